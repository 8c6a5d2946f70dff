// The calls into the page (site/dom.js). Elements are known by number; 0 is the stage.
#pragma once

#include <string>

namespace orvane::platform::web::dom {

void make(int id, const std::string& kind, double w, double h);
void makePart(int holder, int id, const std::string& name, const std::string& kind, double w, double h);
void finish(int id);  // the kind's look draws the element and its parts
void drop(int id);    // the element goes, with everything that is not an element of its own
void place(int id, double left, double top, double scale);
void size(int id, double w, double h);
void show(int id, bool visible);
void alpha(int id, double a);
void state(int id, int number, const std::string& label);
void text(int id, const std::string& text);
void color(int id, unsigned rgb);
// Puts child into parent's element before the element `before` (-1: on top).
void insert(int parent, int child, int before);
void detach(int id);

void list(int id);
void listStyle(int id, double rowHeight, double textSize, const std::string& font, unsigned rgb);
void listClear(int id);
void listAdd(int id, const std::string& text);
void listScroll(int id, int index);

// Role (platform::AccessRole as a number), name and keyboard reach of an element.
void access(int id, int role, const std::string& name, bool tabStop, bool on, double value, double min,
            double max);
void focus(int id);
int focused();  // the element with the keyboard focus, -1 for none of the app's
void announce(const std::string& text);
void field(int id, const std::string& label);
std::string fieldText(int id);

double stageWidth();
double stageHeight();
bool turned();
void requestTurn(bool landscape);
void keepAwake(bool on);

int loadSound(const std::string& path);
void playSound(int id);
void openUrl(const std::string& url);
std::string userAgent();
void log(const std::string& line);

}  // namespace orvane::platform::web::dom
