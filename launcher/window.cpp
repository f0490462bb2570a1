/*
 * Builds the settings window from the LAYOUT table and runs it under FLTK. One Launcher object
 * holds the store, the countdown and the controls by identifier; the controls' callbacks and the
 * timer get a pointer to it. Values go from the store to the controls when the window is built or
 * the defaults are restored, and back just before a save, so in between the widgets hold the
 * user's edits. Play saves, starts the game and hides the window, which ends the event loop; a
 * countdown that runs out goes the same way.
 */
#include "window.h"

#include "autostart.h"
#include "folders.h"
#include "game_start.h"
#include "layout.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Slider.H>
#include <FL/fl_ask.H>
#include <FL/x.H>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <span>
#include <string>

namespace zv {

namespace {

constexpr int LIST_CLOSED_H = 24;
constexpr int FONT_SIZE = 14;

struct Launcher {
    LauncherSetup s;
    Countdown cd;
    Fl_Double_Window* win = nullptr;
    Fl_Widget* ctl[ID_LAST - ID_FIRST + 1] = {};
    std::string auto_items[std::size(AUTOSTART_DELAYS)];

    // No range check: id must lie within ID_FIRST to ID_LAST. ID_MUSIC, 116, is slot 16.
    Fl_Widget* at(int id) { return ctl[id - ID_FIRST]; }
};

std::span<const ListItem> list_items(int id) {
    switch (id) {
    case 120: return LEVEL_ITEMS;
    case 121: return SPEED_ITEMS;
    default: return HANDICAP_ITEMS; // 122, 123
    }
}

// Selects the item of the list whose value is v, or the first.
void list_select(Fl_Choice* c, std::span<const int> values, int v) {
    // A value outside the list shows as the first item, and the next save stores that item's
    // value: a speed of 9 shows as "0 (*: slowest)" and is saved as 0.
    auto it = std::find(values.begin(), values.end(), v);
    c->value(it == values.end() ? 0 : int(it - values.begin()));
}

// Position i here is the value of menu item i, so the order must match the one in which
// make_control adds the items.
std::vector<int> list_values(int id) {
    std::vector<int> out;
    if (id == ID_AUTOSTART) return {std::begin(AUTOSTART_DELAYS), std::end(AUTOSTART_DELAYS)};
    for (const ListItem& i : list_items(id)) out.push_back(i.value);
    return out;
}

void show_slider_value(Launcher& l, int slider_id) {
    const int v = int(static_cast<Fl_Slider*>(l.at(slider_id))->value());
    // The number's identifier lies as far from its slider's as ID_MUSIC_VALUE from ID_MUSIC: 116
    // gives 118, 117 gives 119. The string is a temporary, hence copy_label and not label.
    l.at(slider_id + ID_MUSIC_VALUE - ID_MUSIC)->copy_label(std::to_string(v).c_str());
}

void fill_controls(Launcher& l) {
    for (const Control& c : LAYOUT) {
        if (!c.setting) continue;
        const int v = kv_setting(l.s.store, c.setting);
        Fl_Widget* w = l.at(c.id);
        if (c.kind == Ctl::Check) static_cast<Fl_Check_Button*>(w)->value(v != 0);
        if (c.kind == Ctl::Slider) {
            static_cast<Fl_Slider*>(w)->value(std::clamp(v, 0, SLIDER_MAX));
            // Setting a value from code does not run the slider's callback, so the number beside
            // it has to be refreshed here.
            show_slider_value(l, c.id);
        }
        if (c.kind == Ctl::List) list_select(static_cast<Fl_Choice*>(w), list_values(c.id), v);
    }
}

// The controls into the store, in the order of the window's table: names the file lacked are appended so.
void take_controls(Launcher& l) {
    for (const Control& c : LAYOUT) {
        // The auto-start list has no setting name and is skipped: its delay goes to launcher.cfg,
        // through on_autostart.
        if (!c.setting) continue;
        Fl_Widget* w = l.at(c.id);
        int v = 0;
        // Any nonzero stored value shows as checked and comes back as 1.
        if (c.kind == Ctl::Check) v = static_cast<Fl_Check_Button*>(w)->value() != 0;
        if (c.kind == Ctl::Slider) v = int(static_cast<Fl_Slider*>(w)->value());
        if (c.kind == Ctl::List) {
            const int i = static_cast<Fl_Choice*>(w)->value();
            const std::vector<int> values = list_values(c.id);
            // Fl_Choice gives -1 when nothing is selected; that must not become an index.
            v = i >= 0 && i < int(values.size()) ? values[size_t(i)] : 0;
        }
        kv_set(&l.s.store, c.setting, v);
    }
}

void error_box(const char* text) {
    // FLTK uses this title for the next dialog only, so it is set before each one.
    fl_message_title(BOX_TITLE);
    fl_alert("%s", text);
}

// Run when the window is built and again after each press of Save, so game files put in place
// meanwhile can enable Play without a restart.
void check_game(Launcher& l) {
    const GameFiles g = game_files_check(l.s.program_folder, l.s.game_folder);
    l.at(ID_STATUS)->copy_label(g.status.c_str());
    if (g.ok)
        l.at(ID_PLAY)->activate();
    else
        l.at(ID_PLAY)->deactivate();
}

void show_play_caption(Launcher& l) {
    const std::string caption = l.cd.secs > 0 ? "Play (" + std::to_string(l.cd.secs) + ")" : "Play";
    l.at(ID_PLAY)->copy_label(caption.c_str());
}

void on_tick(void* data);

void stop_countdown(Launcher& l) {
    l.cd.secs = 0;
    // A timeout is matched by function and pointer, so both must be those it was added with.
    // Removing one that is not pending does no harm, as when Play is pressed with no countdown
    // running.
    Fl::remove_timeout(on_tick, &l);
    show_play_caption(l);
}

bool save_options(Launcher& l) {
    take_controls(l);
    // A reason already present skips kv_save through the "&&" below: the store came up empty then,
    // and writing it would replace the file's contents with only the names shown here.
    std::string why = l.s.unreadable.empty() ? "" : "it could not be read (" + l.s.unreadable + ")";
    if (why.empty() && kv_save(l.s.options_path.c_str(), l.s.store, &why)) return true;
    fprintf(stderr, "zarvok-launcher: cannot save %s: %s\n", l.s.options_path.c_str(), why.c_str());
    error_box("The settings file could not be written.");
    return false;
}

void on_save(Fl_Widget*, void* data) {
    Launcher& l = *static_cast<Launcher*>(data);
    if (save_options(l)) l.at(ID_MESSAGE)->copy_label("Settings saved.");
    check_game(l);
}

void on_play(Fl_Widget*, void* data) {
    Launcher& l = *static_cast<Launcher*>(data);
    // Saved before the start, so that the game finds the new settings; if that fails, the game is
    // not started and the window stays. on_tick calls this with a null widget, so the first
    // parameter must stay unused.
    if (!save_options(l)) return;
    if (start_program(l.s.program_folder + GAME_PROGRAM, l.s.game_folder)) {
        stop_countdown(l);
        l.win->hide();
        return;
    }
    error_box("The game could not be started.");
}

void on_defaults(Fl_Widget*, void* data) {
    Launcher& l = *static_cast<Launcher*>(data);
    fl_message_title(BOX_TITLE);
    // Escape and the window's close give "No"; Enter gives "Yes".
    if (fl_choice(
            "Reset the settings shown here to the defaults?\n(Nothing is written until you press Save or "
            "Play.)",
            "No", "Yes", nullptr) != 1)
        return;
    kv_set_defaults(&l.s.store);
    // Refills every control that has a setting, so edits not yet saved are dropped. The auto-start
    // choice is not among the defaults and stays.
    fill_controls(l);
    l.at(ID_MESSAGE)->copy_label("Defaults restored (not saved yet).");
}

void on_close(Fl_Widget*, void* data) {
    static_cast<Launcher*>(data)->win->hide();
}

void on_window(Fl_Widget* w, void*) {
    // Escape belongs to no button of this window; only the close button of the frame ends it.
    if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
    w->hide();
}

void on_slider(Fl_Widget* w, void* data) {
    show_slider_value(*static_cast<Launcher*>(data),
                      w == static_cast<Launcher*>(data)->at(ID_MUSIC) ? ID_MUSIC : ID_SFX);
}

void on_autostart(Fl_Widget* w, void* data) {
    Launcher& l = *static_cast<Launcher*>(data);
    const int i = static_cast<Fl_Choice*>(w)->value();
    if (i < 0 || i >= int(std::size(AUTOSTART_DELAYS))) return;
    // Saved at once, without waiting for Save. A countdown already running keeps its length, as
    // that was taken from the delay when the window opened.
    l.s.delay = AUTOSTART_DELAYS[i];
    autostart_save(l.s.autostart_path.c_str(), l.s.delay); // a failure only loses the choice for next time
}

// Any key or mouse button held down, anywhere on the display.
bool input_held() {
    // One bit for each of the 256 keycodes, set while that key is down.
    char keys[32];
    XQueryKeymap(fl_display, keys);
    if (std::any_of(std::begin(keys), std::end(keys), [](char k) { return k != 0; })) return true;
    Window root, child;
    int rx, ry, wx, wy;
    unsigned mask = 0;
    XQueryPointer(fl_display, DefaultRootWindow(fl_display), &root, &child, &rx, &ry, &wx, &wy, &mask);
    // The mask also carries modifier states such as Caps Lock, so only the button bits are tested;
    // a lock left on would otherwise count as held input.
    return (mask & (Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask)) != 0;
}

void on_tick(void* data) {
    Launcher& l = *static_cast<Launcher*>(data);
    int x = 0, y = 0;
    Fl::get_mouse(x, y);
    // Held input is looked at only once the tick count reaches a full second, so a key still down
    // from starting the launcher does not cancel the countdown at once.
    const bool held = !l.s.ignore_user && l.cd.ticks >= COUNTDOWN_TICKS_PER_SEC && input_held();
    switch (countdown_tick(&l.cd, x, y, held, l.s.ignore_user)) {
    case CountdownStep::Idle: break;
    case CountdownStep::Cancelled: stop_countdown(l); return;
    case CountdownStep::Second: show_play_caption(l); break;
    case CountdownStep::Play:
        // Stopped first, so that if the save or the start fails, the window stays with a plain
        // "Play" and no timer.
        stop_countdown(l);
        on_play(nullptr, &l);
        return;
    }
    // The timer fires once per request: Idle and Second get here and ask for the next tick, while
    // the other steps return and so end it.
    Fl::repeat_timeout(COUNTDOWN_TICK_MS / 1000.0, on_tick, &l);
}

// FLTK adds a new widget to the group being built, so this must run between the window's creation
// and its end(); the window then owns the widget.
Fl_Widget* make_control(Launcher& l, const Control& c) {
    switch (c.kind) {
    case Ctl::Group: {
        auto* b = new Fl_Box(FL_ENGRAVED_FRAME, c.x, c.y, c.w, c.h, c.text);
        b->align(FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE);
        return b;
    }
    case Ctl::Check: return new Fl_Check_Button(c.x, c.y, c.w, c.h, c.text);
    case Ctl::Label:
    case Ctl::Value: {
        auto* b = new Fl_Box(c.x, c.y, c.w, c.h, c.text);
        b->align(FL_ALIGN_INSIDE | (c.kind == Ctl::Value ? FL_ALIGN_RIGHT : FL_ALIGN_LEFT));
        return b;
    }
    case Ctl::Slider: {
        auto* s = new Fl_Slider(FL_HOR_NICE_SLIDER, c.x, c.y, c.w, c.h, nullptr);
        s->bounds(0, SLIDER_MAX);
        s->step(1);
        s->callback(on_slider, &l);
        return s;
    }
    case Ctl::List: {
        // The table's height for a list is that of its open state, so the closed height is used
        // instead.
        auto* ch = new Fl_Choice(c.x, c.y, c.w, LIST_CLOSED_H);
        if (c.id == ID_AUTOSTART) {
            for (size_t i = 0; i < std::size(AUTOSTART_DELAYS); ++i) {
                // Items are added in the order of AUTOSTART_DELAYS, since on_autostart uses the
                // item's position as an index into that array.
                l.auto_items[i] = i == 0 ? "Off" : std::to_string(AUTOSTART_DELAYS[i]) + " s";
                ch->add(l.auto_items[i].c_str());
            }
            ch->callback(on_autostart, &l);
        } else {
            // Fl_Choice splits an item's text at "/" into submenus; a text with one would shift
            // the positions that list_values relies on.
            for (const ListItem& i : list_items(c.id)) ch->add(i.text);
        }
        return ch;
    }
    case Ctl::Button:
    case Ctl::DefaultButton: {
        Fl_Button* b = c.kind == Ctl::DefaultButton ? new Fl_Return_Button(c.x, c.y, c.w, c.h, c.text)
                                                    : new Fl_Button(c.x, c.y, c.w, c.h, c.text);
        b->callback(c.id == ID_SAVE       ? on_save
                    : c.id == ID_PLAY     ? on_play
                    : c.id == ID_DEFAULTS ? on_defaults
                                          : on_close,
                    &l);
        return b;
    }
    }
    return nullptr;
}

} // namespace

namespace {

// The window and the state its callbacks point to, which live as long as the program.
Launcher& build(LauncherSetup setup) {
    static Launcher l;
    l.s = std::move(setup);
    // The font the window was laid out for; the system substitutes its nearest sans face when it lacks it.
    Fl::set_font(FL_HELVETICA, " Segoe UI,DejaVu Sans Condensed");
    // Set before any widget is made, because the lists take their item text size from it at
    // construction; labelsize below reaches only the labels.
    FL_NORMAL_SIZE = FONT_SIZE;
    fl_message_font(FL_HELVETICA, FONT_SIZE);

    l.win = new Fl_Double_Window(WINDOW_W, WINDOW_H, WINDOW_TITLE);
    l.win->xclass(WINDOW_CLASS);
    l.win->callback(on_window);
    for (const Control& c : LAYOUT) {
        Fl_Widget* w = make_control(l, c);
        w->labelsize(FONT_SIZE);
        if (c.id) l.ctl[c.id - ID_FIRST] = w;
    }
    l.win->end();
    // Equal smallest and largest sizes keep the window from being resized.
    l.win->size_range(WINDOW_W, WINDOW_H, WINDOW_W, WINDOW_H);

    fill_controls(l);
    check_game(l);
    list_select(static_cast<Fl_Choice*>(l.at(ID_AUTOSTART)), AUTOSTART_DELAYS, l.s.delay);
    return l;
}

} // namespace

Fl_Double_Window* launcher_window_make(LauncherSetup setup) {
    return build(std::move(setup)).win;
}

int launcher_window_run(LauncherSetup setup) {
    Launcher& l = build(std::move(setup));
    int x = 0, y = 0;
    Fl::get_mouse(x, y);
    // Needs build to have run check_game, which decides whether Play is active. The mouse position
    // now is the starting one; each tick passes in the current one.
    l.cd = countdown_begin(l.s.delay, l.at(ID_PLAY)->active(), x, y);
    show_play_caption(l);
    if (l.cd.secs > 0) Fl::add_timeout(COUNTDOWN_TICK_MS / 1000.0, on_tick, &l);

    l.win->position((Fl::w() - WINDOW_W) / 2, (Fl::h() - WINDOW_H) / 2);
    l.win->show();
    // Returns once no window is shown, which is why hiding the window is enough to end the
    // program.
    return Fl::run();
}

} // namespace zv
