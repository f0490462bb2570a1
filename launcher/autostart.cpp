/*
 * Reads and writes the delay as a line of text, and counts it down to a start. Loading hands the
 * file's bytes to the parser; saving formats the line and replaces the file. The countdown's state
 * belongs to the caller, who begins it once and then ticks it until a step reports Play or
 * Cancelled.
 */
#include "autostart.h"

#include "core/files.h"
#include "core/numbers.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace zv {

int autostart_parse(std::string_view text, int delay) {
    constexpr std::string_view KEY = "autostart=";
    while (!text.empty()) {
        const size_t nl = text.find('\n');
        const std::string_view line = text.substr(0, nl);
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        if (!line.starts_with(KEY)) continue;
        int v = 0;
        // A result of 0 skips the line, so that the initial 0 in v is not taken for a delay of 0.
        if (scan_int_saturated(line.data() + KEY.size(), line.size() - KEY.size(), &v) == 0) continue;
        if (v >= 0 && v <= AUTOSTART_MAX) delay = v;
    }
    return delay;
}

std::string autostart_format(int delay) {
    return "autostart=" + std::to_string(delay) + "\n";
}

int autostart_load(const char* path, int delay) {
    std::vector<uint8_t> bytes;
    // The file is one short line; a damaged one is read no further than this.
    if (!read_file_capped(path, 1 << 16, &bytes)) return delay;
    return autostart_parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                           delay);
}

bool autostart_save(const char* path, int delay) {
    const std::string text = autostart_format(delay);
    std::string why;
    return replace_file(path, text.data(), text.size(), &why);
}

Countdown countdown_begin(int delay, bool play_enabled, int x, int y) {
    return {play_enabled ? delay : 0, 0, x, y};
}

CountdownStep countdown_tick(Countdown* c, int x, int y, bool input_held, bool ignore_user) {
    if (c->secs <= 0) return CountdownStep::Idle;
    ++c->ticks;
    // Ticks 1 to 10 keep moving the resting place, so tick 11 compares with the cursor at tick 10.
    if (c->ticks <= COUNTDOWN_TICKS_PER_SEC) {
        c->x = x;
        c->y = y;
    } else if (!ignore_user &&
               (abs(x - c->x) > COUNTDOWN_SLACK || abs(y - c->y) > COUNTDOWN_SLACK || input_held)) {
        c->secs = 0;
        return CountdownStep::Cancelled;
    }
    // With a delay of 3, ticks 10 and 20 give Second and tick 30 gives Play, leaving secs at 0 so
    // that later ticks are Idle.
    if (c->ticks % COUNTDOWN_TICKS_PER_SEC != 0) return CountdownStep::Idle;
    return --c->secs > 0 ? CountdownStep::Second : CountdownStep::Play;
}

} // namespace zv
