// The overlay's pictures from damaged files, then a frame of both layouts over a fight record with arbitrary
// values: every loaded sprite has a size within its picture's, and every command reads inside its picture.
#include "assets/pac.h"
#include "ui/layout.h"

#include <cstring>

namespace {

const char* const NAMES[] = {"revur/boutgfx/ko.pix",    "revur/boutgfx/panel.pix",
                             "revur/boutgfx/doorl.cmp", "revur/boutgfx/p1cont.cmp",
                             "revur/boutgfx/panel.cmp", "revur/boutgfx/rndnumbr.cmp"};

// An archive of one file: the count, one directory record (offset, 80-byte name), the file.
bool open_one(zv::Pac* pac, const char* name, const uint8_t* d, size_t n) {
    const size_t head = 4 + 84;
    auto img = std::make_unique<uint8_t[]>(head + n);
    memset(img.get(), 0, head);
    img[0] = 1;
    img[4] = uint8_t(head);
    memcpy(img.get() + 8, name, strlen(name));
    if (n) memcpy(img.get() + head, d, n);
    return zv::pac_open_image(pac, std::move(img), head + n) == 1;
}

int take(const uint8_t*& d, size_t& n) {
    int v = 0;
    if (n >= 4) {
        memcpy(&v, d, 4);
        d += 4, n -= 4;
    }
    return v;
}

void check(const zv::OverlayList& l) {
    for (int i = 0; i < l.n; ++i) {
        const zv::OverlayCmd& c = l.c[i];
        if (c.kind != zv::OC_SPRITE) continue;
        if (!c.s || !c.s->ok || c.sx < 0 || c.sy < 0 || c.sw <= 0 || c.sh <= 0) __builtin_trap();
        if (c.sx + c.sw > c.s->w || c.sy + c.sh > c.s->h) __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const char* name = NAMES[data[0] % (sizeof NAMES / sizeof NAMES[0])];
    const uint8_t* rest = data + 1;
    size_t n = size - 1;
    // The file takes the first half of the rest, the fight record's values the second.
    const size_t file_n = n / 2;
    zv::Pac pac;
    if (!open_one(&pac, name, rest, file_n)) return 0;
    static zv::Rgb pal[256];
    zv::ui_load_bout(&pac, pal);
    zv::ui_load_bout_dos(&pac, pal);
    for (const zv::Sprite* s : {zv::ui_bout("ko"), zv::ui_bout("panel"), zv::ui_bout("doorl"),
                                zv::ui_bout("p1cont"), zv::ui_dos("panel"), zv::ui_dos("rndnumbr")})
        if (s && (s->w <= 0 || s->h <= 0)) __builtin_trap();
    if (const zv::Sprite* s = zv::ui_dos("panel"); s && s->h > 44) __builtin_trap();

    const uint8_t* d = rest + file_n;
    n -= file_n;
    static zv::Revur f;
    f = zv::Revur{};
    for (zv::Player& p : f.p) p.health = take(d, n), p.wins = take(d, n), p.cpu = take(d, n);
    f.winner = take(d, n) % 3 - 1, f.ko_reason = take(d, n), f.over_timer = take(d, n);
    f.round_age = take(d, n), f.round_secs = take(d, n), f.round_timer = take(d, n);
    for (int i = 0; i < 2; ++i) f.acombo_shown[i] = take(d, n), f.acombo_slide[i] = take(d, n);
    zv::OverlayView v;
    zv::ContView& cont = v.cont;
    cont.on = 1, cont.side = take(d, n), cont.phase = take(d, n) & 1, cont.n_last = take(d, n);
    float x;
    int xi = take(d, n);
    memcpy(&x, &xi, 4);
    cont.x = x;
    zv::DosContView& dcont = v.dcont;
    dcont.on = 1, dcont.left = double(take(d, n)) / 7.0;
    v.f = &f, v.fighter[0] = take(d, n), v.fighter[1] = take(d, n), v.round = take(d, n), v.need = take(d, n);
    v.paused = 1, v.versus = 1, v.champ_side = 0, v.champ_streak = take(d, n);
    static zv::OverlayList list;
    for (int dos : {0, 1}) {
        v.dos = dos;
        zv::overlay_layout(v, &list);
        check(list);
    }
    zv::ui_free();
    return 0;
}
