/*
 * Reads, writes and removes text entries in the page's localStorage through three small JavaScript
 * functions. Those functions catch what the browser throws and turn it into a null pointer or a 0,
 * so the C++ methods only have to test a return value. Names are checked before a call crosses
 * over. A refused write or removal is reported through failed(), while a read that finds nothing
 * stays silent.
 */
#include "web_store.h"

#include <emscripten.h>

#include <cstdlib>

// clang-format off
// Each returns what it did: a value (or null), 1 for done, 0 for refused.
EM_JS(char*, js_store_get, (const char* name), {
    let v = null;
    try { v = window.localStorage.getItem("orvane:" + UTF8ToString(name)); } catch (e) { v = null; }
    if (v === null) return 0;
    const n = lengthBytesUTF8(v) + 1;
    const p = _malloc(n);
    stringToUTF8(v, p, n);
    return p;
});
EM_JS(int, js_store_set, (const char* name, const char* value), {
    try {
        window.localStorage.setItem("orvane:" + UTF8ToString(name), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;
    }
});
EM_JS(int, js_store_remove, (const char* name), {
    try {
        window.localStorage.removeItem("orvane:" + UTF8ToString(name));
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

namespace orvane::platform::web {

// The flag lasts as long as the object and is shared by set and remove, so only the first refusal
// of either is logged.
void WebStoredValues::failed(const std::string& what) {
    if (failureLogged_) return;
    failureLogged_ = true;
    platform_.log("stored values: the browser refused to " + what + "; nothing is saved");
}

std::optional<std::string> WebStoredValues::get(const std::string& name) {
    if (!validName(name)) return std::nullopt;
    char* p = js_store_get(name.c_str());
    if (p == nullptr) return std::nullopt;
    std::string value = p;
    // js_store_get took this copy from _malloc, so it is freed here once the string holds its own.
    std::free(p);
    if (value.size() > maxStoredValueSize) return std::nullopt;
    return value;
}

// A value holding a NUL byte cannot go through the page's text and is refused whole.
bool WebStoredValues::set(const std::string& name, const std::string& value) {
    if (!validName(name) || value.size() > maxStoredValueSize || value.find('\0') != std::string::npos)
        return false;
    if (js_store_set(name.c_str(), value.c_str()) == 1) return true;
    failed("store '" + name + "'");
    return false;
}

bool WebStoredValues::remove(const std::string& name) {
    if (!validName(name)) return false;
    if (js_store_remove(name.c_str()) == 1) return true;
    failed("remove '" + name + "'");
    return false;
}

}  // namespace orvane::platform::web
