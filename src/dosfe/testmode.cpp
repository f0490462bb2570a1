// The headless test mode.
#include "dosfe/testmode.h"

#include "core/switches.h"
#include "core/types.h"
#include "dosfe/input.h"
#include "dosfe/menus.h"
#include "dosfe/screen.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zv {

namespace {

// How long a scripted input is held: its frame and the two after it.
constexpr int HOLD_FRAMES = 3;

struct InputName {
    const char* name;
    unsigned p1, p2; // player 2 faces left: his left is forward
};
constexpr InputName INPUT_NAMES[] = {
    {"UP", IN_UP, IN_UP},       {"DOWN", IN_DOWN, IN_DOWN},    {"LEFT", IN_BACK, IN_FWD},
    {"RIGHT", IN_FWD, IN_BACK}, {"PUNCH", IN_PUNCH, IN_PUNCH}, {"KICK", IN_KICK, IN_KICK},
};

// One token after the colon; false when it means nothing.
bool parse_token(const char* t, size_t n, ScriptEntry* e) {
    // The token is a slice of the script with no terminator of its own, so every comparison here
    // is bounded by its length n.
    if (n == 3 && memcmp(t, "ESC", 3) == 0) {
        e->esc = 1;
        return true;
    }
    if (n >= 2 && t[0] == 'K') {
        char hex[8] = {};
        // At most seven digits fit, which leaves the last zero of the buffer to end the string for
        // strtol.
        if (n - 1 >= sizeof hex) return false;
        memcpy(hex, t + 1, n - 1);
        char* end = nullptr;
        const long sc = strtol(hex, &end, 16);
        // The whole token must be hexadecimal: K1C gives 28, while K1G leaves the G unread and is
        // rejected. Zero is refused because a key of 0 marks an entry without one.
        if (*end || sc <= 0 || sc > 255) return false;
        e->key = int(sc);
        return true;
    }
    if (n > 2 && t[0] == 'P' && (t[1] == '1' || t[1] == '2')) {
        for (const InputName& in : INPUT_NAMES) {
            if (strlen(in.name) != n - 2 || memcmp(in.name, t + 2, n - 2) != 0) continue;
            e->player = t[1] - '1';
            e->bits = e->player ? in.p2 : in.p1;
            return true;
        }
    }
    return false;
}

} // namespace

std::vector<ScriptEntry> script_parse(const char* s) {
    std::vector<ScriptEntry> out;
    if (!s) return out;
    while (*s) {
        while (*s == ' ') ++s;
        // For "12:P1UP" n is 7 and the token after the colon is 4 long; atoi stops at the colon
        // and gives frame 12.
        const size_t n = strcspn(s, " ");
        if (n == 0) break;
        const char* colon = static_cast<const char*>(memchr(s, ':', n));
        if (!colon) break;
        ScriptEntry e;
        e.frame = atoi(s);
        const char* tok = colon + 1;
        if (parse_token(tok, n - size_t(tok - s), &e)) out.push_back(e);
        s += n;
    }
    return out;
}

void script_apply(DosMenus& menus, TestMode& t, int n) {
    // The held bits are rebuilt from the whole script each frame, so an entry at frame 10 counts
    // in frames 10, 11 and 12, and overlapping entries combine. The Escape flag is only ever set
    // here, not cleared.
    t.bits[0] = t.bits[1] = 0;
    for (const ScriptEntry& e : t.script) {
        if (e.player >= 0 && n >= e.frame && n < e.frame + HOLD_FRAMES) t.bits[e.player] |= e.bits;
        if (e.esc && n == e.frame) t.esc = 1;
        // A scripted key is down for its one frame.
        if (e.key && n == e.frame) key_script(menus, e.key, 1);
        if (e.key && n == e.frame + 1) key_script(menus, e.key, 0);
    }
}

void testmode_init(DosMenus& menus) {
    menus.test = TestMode{};
    menus.test.shot = sw_value(SW_DOSFE_SHOT);
    if (!menus.test.shot) return;
    menus.test.on = 1;
    if (const char* f = sw_value(SW_DOSFE_FRAMES)) menus.test.frames = atoi(f);
    menus.test.script = script_parse(sw_value(SW_DOSFE_INPUT));
    // testmode_frame counts up before it applies the script, so entries for frame 0 take effect
    // only through this call.
    script_apply(menus, menus.test, 0);
}

int page_write_ppm(const char* path, const uint8_t* page, const uint8_t* dac) {
    FILE* f = fopen(path, "wb");
    if (!f) return 0;
    fprintf(f, "P6\n%d %d\n255\n", SCR_W, SCR_H);
    uint8_t row[SCR_W * 3];
    bool ok = true;
    for (int y = 0; y < SCR_H && ok; ++y) {
        // Each pixel is an index into the palette's three-byte entries, copied unscaled under the
        // header's maximum of 255.
        for (int x = 0; x < SCR_W; ++x) memcpy(row + 3 * x, dac + 3 * page[y * SCR_W + x], 3);
        ok = fwrite(row, 1, sizeof row, f) == sizeof row;
    }
    // Buffered data may fail to reach the disk only at closing, so that result counts too. fclose
    // stands first so that the file is closed even after a failed write.
    return fclose(f) == 0 && ok;
}

void testmode_frame(DosMenus& menus, const uint8_t* page) {
    menus.test.vtime += VGA_FRAME_PIT;
    ++menus.test.frame;
    script_apply(menus, menus.test, menus.test.frame);
    // With a limit of 300, the first 299 calls return here and the 300th writes its page.
    if (menus.test.frame < menus.test.frames) return;
    // A picture that could not be written is a failed run, not a finished one.
    if (!page_write_ppm(menus.test.shot, page, menus.pages.palette)) {
        fprintf(stderr, "dosfe: cannot write %s\n", menus.test.shot);
        exit(1);
    }
    printf("dosfe: frame %d -> %s\n", menus.test.frame, menus.test.shot);
    fflush(stdout);
    exit(0);
}

} // namespace zv
