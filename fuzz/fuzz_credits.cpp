// The credits script reader: any text runs the credits to their end in a bounded number of steps, with name
// cards drawn at whatever positions the script gives. Clips are switched off, so no file is looked for.
#include "core/switches.h"
#include "game/game.h"
#include "match/credits.h"

#include <cstdlib>
#include <memory>

namespace {

zv::Pixmap sheet() {
    zv::Pixmap p;
    p.type = 3;
    p.width = p.row_bytes = 640;
    p.height = 72;
    p.pixels.resize(640 * 72);
    for (size_t i = 0; i < p.pixels.size(); ++i) p.pixels[i] = uint8_t(i * 31 + 7);
    return p;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (setenv("ZV_NOVIDEO", "1", 1), zv::switches_read(), true);
    static const zv::Pixmap font = sheet();
    static auto game = std::make_unique<zv::Game>();
    (void)quiet;
    zv::Game& g = *game;
    zv::credits_begin(g, reinterpret_cast<const char*>(data), size, font, nullptr);
    // Every line is read at most once and every phase ends within a few half-second steps.
    const size_t limit = 16 * size + 16;
    size_t steps = 0;
    while (g.credits.on && steps++ < limit) zv::credits_update(g, 0.5);
    if (g.credits.on) abort();
    return 0;
}
