#include "dom.h"

#include <emscripten.h>

#include <cstdlib>

// clang-format off
EM_JS(void, js_make, (int id, const char* kind, double w, double h), {
    OrvaneDom.make(id, UTF8ToString(kind), w, h);
});
EM_JS(void, js_make_part, (int holder, int id, const char* name, const char* kind, double w, double h), {
    OrvaneDom.makePart(holder, id, UTF8ToString(name), UTF8ToString(kind), w, h);
});
EM_JS(void, js_finish, (int id), { OrvaneDom.finish(id); });
EM_JS(void, js_drop, (int id), { OrvaneDom.drop(id); });
EM_JS(void, js_place, (int id, double left, double top, double scale), {
    OrvaneDom.place(id, left, top, scale);
});
EM_JS(void, js_size, (int id, double w, double h), { OrvaneDom.size(id, w, h); });
EM_JS(void, js_show, (int id, int visible), { OrvaneDom.show(id, visible !== 0); });
EM_JS(void, js_alpha, (int id, double a), { OrvaneDom.alpha(id, a); });
EM_JS(void, js_state, (int id, int number, const char* label), {
    OrvaneDom.state(id, number, UTF8ToString(label));
});
EM_JS(void, js_text, (int id, const char* text), { OrvaneDom.text(id, UTF8ToString(text)); });
EM_JS(void, js_color, (int id, unsigned rgb), { OrvaneDom.color(id, rgb); });
EM_JS(void, js_insert, (int parent, int child, int before), { OrvaneDom.insert(parent, child, before); });
EM_JS(void, js_detach, (int id), { OrvaneDom.detach(id); });
EM_JS(void, js_list, (int id), { OrvaneDom.list(id); });
EM_JS(void, js_list_style, (int id, double rowHeight, double textSize, const char* font, unsigned rgb), {
    OrvaneDom.listStyle(id, rowHeight, textSize, UTF8ToString(font), rgb);
});
EM_JS(void, js_list_clear, (int id), { OrvaneDom.listClear(id); });
EM_JS(void, js_list_add, (int id, const char* text), { OrvaneDom.listAdd(id, UTF8ToString(text)); });
EM_JS(void, js_list_scroll, (int id, int index), { OrvaneDom.listScroll(id, index); });
EM_JS(double, js_stage_width, (), { return OrvaneDom.stageWidth(); });
EM_JS(double, js_stage_height, (), { return OrvaneDom.stageHeight(); });
EM_JS(int, js_turned, (), { return OrvaneDom.turned ? 1 : 0; });
EM_JS(void, js_request_turn, (int landscape), { OrvaneDom.requestTurn(landscape !== 0); });
EM_JS(void, js_keep_awake, (int on), { OrvaneDom.keepAwake(on !== 0); });
EM_JS(int, js_load_sound, (const char* path), { return OrvaneDom.loadSound(UTF8ToString(path)); });
EM_JS(void, js_play_sound, (int id), { OrvaneDom.playSound(id); });
EM_JS(void, js_open_url, (const char* url), { OrvaneDom.openUrl(UTF8ToString(url)); });
EM_JS(char*, js_user_agent, (), {
    const s = navigator.userAgent || "";
    const n = lengthBytesUTF8(s) + 1;
    const p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
});
EM_JS(void, js_access, (int id, int role, const char* name, int tabStop, int on, double value, double min, double max), {
    OrvaneDom.access(id, role, UTF8ToString(name), tabStop !== 0, on !== 0, value, min, max);
});
EM_JS(void, js_focus, (int id), { OrvaneDom.focus(id); });
EM_JS(int, js_focused, (), { return OrvaneDom.focused(); });
EM_JS(void, js_announce, (const char* text), { OrvaneDom.announce(UTF8ToString(text)); });
EM_JS(void, js_field, (int id, const char* label), { OrvaneDom.field(id, UTF8ToString(label)); });
EM_JS(char*, js_field_text, (int id), {
    const s = OrvaneDom.fieldText(id);
    const n = lengthBytesUTF8(s) + 1;
    const p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
});
EM_JS(void, js_log, (const char* line), { OrvaneDom.log(UTF8ToString(line)); });
// clang-format on

namespace orvane::platform::web::dom {

// The pointer from c_str is good for this call because the JavaScript body copies the text before
// returning. Text ends at the first zero byte, here and in the other wrappers that pass strings.
void make(int id, const std::string& kind, double w, double h) { js_make(id, kind.c_str(), w, h); }
void makePart(int holder, int id, const std::string& name, const std::string& kind, double w, double h) {
    js_make_part(holder, id, name.c_str(), kind.c_str(), w, h);
}
void finish(int id) { js_finish(id); }
void drop(int id) { js_drop(id); }
void place(int id, double left, double top, double scale) { js_place(id, left, top, scale); }
void size(int id, double w, double h) { js_size(id, w, h); }
void show(int id, bool visible) { js_show(id, visible ? 1 : 0); }
void alpha(int id, double a) { js_alpha(id, a); }
void state(int id, int number, const std::string& label) { js_state(id, number, label.c_str()); }
void text(int id, const std::string& text) { js_text(id, text.c_str()); }
void color(int id, unsigned rgb) { js_color(id, rgb); }
void insert(int parent, int child, int before) { js_insert(parent, child, before); }
void detach(int id) { js_detach(id); }

void list(int id) { js_list(id); }
void listStyle(int id, double rowHeight, double textSize, const std::string& font, unsigned rgb) {
    js_list_style(id, rowHeight, textSize, font.c_str(), rgb);
}
void listClear(int id) { js_list_clear(id); }
void listAdd(int id, const std::string& text) { js_list_add(id, text.c_str()); }
void listScroll(int id, int index) { js_list_scroll(id, index); }

void access(int id, int role, const std::string& name, bool tabStop, bool on, double value, double min,
            double max) {
    js_access(id, role, name.c_str(), tabStop ? 1 : 0, on ? 1 : 0, value, min, max);
}
void focus(int id) { js_focus(id); }
int focused() { return js_focused(); }
void announce(const std::string& text) { js_announce(text.c_str()); }
void field(int id, const std::string& label) { js_field(id, label.c_str()); }
std::string fieldText(int id) {
    char* p = js_field_text(id);
    std::string s = p ? p : "";
    std::free(p);
    return s;
}

double stageWidth() { return js_stage_width(); }
double stageHeight() { return js_stage_height(); }
bool turned() { return js_turned() != 0; }
void requestTurn(bool landscape) { js_request_turn(landscape ? 1 : 0); }
void keepAwake(bool on) { js_keep_awake(on ? 1 : 0); }

int loadSound(const std::string& path) { return js_load_sound(path.c_str()); }
void playSound(int id) { js_play_sound(id); }
void openUrl(const std::string& url) { js_open_url(url.c_str()); }
std::string userAgent() {
    // The buffer was made with the module's malloc, so std::free is its match. The text is copied
    // out before that, and a null pointer gives an empty string, which free also accepts.
    char* p = js_user_agent();
    std::string s = p ? p : "";
    std::free(p);
    return s;
}
void log(const std::string& line) { js_log(line.c_str()); }

}  // namespace orvane::platform::web::dom
