// The launcher's window as the player sees it at the launcher's font: every text is measured where FLTK draws
// it, and none may cross another control, another text, the frame of its group or the window's edge; every
// item of a drop-down list fits the list. Needs an X display (the tests run under xvfb-run).
#include "fixtures.h"
#include "kv_store.h"
#include "window.h"

#include <gtest/gtest.h>
// After the test framework, whose names Xlib's macros (None, Bool) would replace.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/Fl_Return_Button.H>
#include <FL/fl_draw.H>
#include <X11/Xlib.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Rect {
    int x, y, w, h;
    bool meets(const Rect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
    bool holds(const Rect& o) const {
        return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h;
    }
    bool holds_point(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

std::string show(const Rect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
           std::to_string(r.h);
}

// The width and height of one line of text in a font, as FLTK draws it.
Rect measure(const char* text, Fl_Font font, Fl_Fontsize size) {
    fl_font(font, size);
    int w = 0, h = 0;
    fl_measure(text, w, h, 0);
    return {0, 0, w, h};
}

// Where FLTK draws a widget's label: the area the widget's draw() hands to draw_label(), with the label's
// alignment inside it.
Rect label_area(const Fl_Widget& w) {
    if (dynamic_cast<const Fl_Check_Button*>(&w)) {
        // The check mark, a square of the label's size, comes first.
        const int bx = Fl::box_dx(w.box()), lx = bx + 2 + w.labelsize() + 2;
        return {w.x() + lx, w.y(), w.w() - lx - bx, w.h()};
    }
    if (dynamic_cast<const Fl_Return_Button*>(&w)) {
        // The Enter arrow takes the right end.
        const int arrow = std::min(w.h(), w.w() / 3);
        return {w.x(), w.y(), w.w() - arrow + 4, w.h()};
    }
    Rect r{w.x() + Fl::box_dx(w.box()), w.y() + Fl::box_dy(w.box()), w.w() - Fl::box_dw(w.box()),
           w.h() - Fl::box_dh(w.box())};
    if (r.w > 11 && (w.align() & (FL_ALIGN_LEFT | FL_ALIGN_RIGHT))) r.x += 3, r.w -= 6;
    return r;
}

Rect label_box(const Fl_Widget& w) {
    const Rect area = label_area(w), t = measure(w.label(), w.labelfont(), w.labelsize());
    const Fl_Align a = w.align();
    const int x = a & FL_ALIGN_LEFT    ? area.x
                  : a & FL_ALIGN_RIGHT ? area.x + area.w - t.w
                                       : area.x + (area.w - t.w) / 2;
    const int y = a & FL_ALIGN_TOP      ? area.y
                  : a & FL_ALIGN_BOTTOM ? area.y + area.h - t.h
                                        : area.y + (area.h - t.h) / 2;
    return {x, y, t.w, t.h};
}

std::string name(const Fl_Widget& w) {
    const std::string label = w.label() && *w.label()              ? std::string("\"") + w.label() + "\""
                              : dynamic_cast<const Fl_Choice*>(&w) ? "the list"
                                                                   : "the control";
    return label + " at " + show({w.x(), w.y(), w.w(), w.h()});
}

// A frame with a title, which holds the controls whose corner lies inside it.
bool is_group_frame(const Fl_Widget& w) {
    return dynamic_cast<const Fl_Box*>(&w) && w.box() == FL_ENGRAVED_FRAME;
}

// Every text that crosses something it must not, in words.
std::vector<std::string> layout_faults(const Fl_Window& win) {
    std::vector<const Fl_Widget*> all;
    for (int i = 0; i < win.children(); ++i) all.push_back(win.child(i));
    std::vector<std::string> out;
    const Rect window{0, 0, win.w(), win.h()};
    for (const Fl_Widget* a : all) {
        if (const auto* list = dynamic_cast<const Fl_Choice*>(a)) {
            // The shown item is drawn 3 pixels into the list's frame, and ends at the arrow button.
            const int dx = Fl::box_dx(FL_DOWN_BOX), dy = Fl::box_dy(FL_DOWN_BOX);
            const int arrow = std::min(20, list->h() - 2 * dy), room = list->w() - arrow - 2 * dx - 3;
            for (int i = 0; i < list->size() - 1; ++i) {
                const char* item = list->menu()[i].label();
                if (item && measure(item, list->textfont(), list->textsize()).w > room)
                    out.push_back(std::string("the item \"") + item + "\" is wider than the list " +
                                  name(*a));
            }
        }
        if (!a->label() || !*a->label()) continue;
        const Rect text = label_box(*a);
        if (!window.holds(text)) out.push_back(name(*a) + ": its text runs off the window");
        for (const Fl_Widget* b : all) {
            if (b == a) continue;
            const Rect box{b->x(), b->y(), b->w(), b->h()};
            if (is_group_frame(*b) && box.holds_point(a->x(), a->y())) {
                const Rect inside{box.x + 2, box.y + 2, box.w - 4, box.h - 4};
                if (!inside.holds(text))
                    out.push_back(name(*a) + ": its text crosses the frame of " + name(*b));
                continue;
            }
            if (text.meets(box))
                out.push_back(name(*a) + ": its text runs into " + name(*b));
            else if (b->label() && *b->label() && text.meets(label_box(*b)))
                out.push_back(name(*a) + ": its text runs into the text of " + name(*b));
        }
    }
    return out;
}

bool have_display() {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return false;
    XCloseDisplay(d);
    return true;
}

} // namespace

TEST(LauncherLayout, NoTextCrossesAnotherControlOrTheWindowEdge) {
    if (!have_display()) GTEST_SKIP() << "no X display (the test runs under xvfb-run)";
    fl_open_display();
    // The widest values: both sliders at 10, and the status line of a missing game.
    zvtest::TempDir dir;
    zv::LauncherSetup s;
    s.program_folder = s.game_folder = dir.str() + "/";
    zv::kv_set(&s.store, "music", 10);
    zv::kv_set(&s.store, "sfx", 10);
    s.delay = 60;
    const Fl_Double_Window* win = zv::launcher_window_make(std::move(s));
    ASSERT_NE(win, nullptr);
    ASSERT_GT(win->children(), 40);
    std::string all;
    for (const std::string& f : layout_faults(*win)) all += f + "\n";
    EXPECT_EQ(all, "");
}
