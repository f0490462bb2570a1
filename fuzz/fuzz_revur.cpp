// A whole fight from fuzzed game files: a moveset header and state list, an animation set (used as both the
// generic and the fighters' own clips), a fighter information file (the fighters' and the arena's) and a part
// mesh file, each preceded by its length (uint32, little-endian), then a few setting bytes. They are packed
// into an archive with an arena palette and set up as every fight is set up; a fight that set-up refuses is
// not run. Both fighters are CPU-played for 2,000 ticks.
#include "assets/pac.h"
#include "core/bytes.h"
#include "formats.h"
#include "shell/sim.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Blob {
    const uint8_t* d = nullptr;
    size_t n = 0;
};

Blob take(const uint8_t* data, size_t size, size_t* at) {
    uint32_t len = zv::rd32le(data, size, *at);
    *at = *at + 4 < size ? *at + 4 : size;
    Blob b{data + *at, len < size - *at ? len : size - *at};
    *at += b.n;
    return b;
}

// An archive image: the file count, 84-byte directory records (offset, 80-byte name), then the files.
std::vector<uint8_t> archive(const std::map<std::string, Blob>& files) {
    std::vector<uint8_t> out(4 + 84 * files.size());
    auto put32 = [&](size_t at, uint32_t v) {
        for (int k = 0; k < 4; ++k) out[at + size_t(k)] = uint8_t(v >> (8 * k));
    };
    put32(0, uint32_t(files.size()));
    size_t rec = 4;
    for (const auto& [name, blob] : files) {
        put32(rec, uint32_t(out.size()));
        memcpy(&out[rec + 4], name.c_str(), std::min<size_t>(name.size(), 79));
        rec += 84;
        out.insert(out.end(), blob.d, blob.d + blob.n);
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const zvforge::Bytes palette = [] {
        zvforge::Palette p{};
        for (int i = 0; i < 256; ++i) p[size_t(i)] = {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)};
        return zvforge::palette_file("picp1", p);
    }();
    size_t at = 0;
    Blob hdr = take(data, size, &at), ste = take(data, size, &at), ani = take(data, size, &at);
    Blob info = take(data, size, &at), mesh = take(data, size, &at);
    auto flag = [&](size_t k) { return zv::rd8(data, size, at + k); };

    std::map<std::string, Blob> files = {{"revur/fighters/f0.ani", ani},
                                         {"revur/bgrounds/picp1.cmp", {palette.data(), palette.size()}}};
    for (const char* id : {"1", "2"}) {
        const std::string n = id;
        files["revur/moves/f" + n + ".hdr"] = hdr;
        files["revur/moves/f" + n + ".ste"] = ste;
        files["revur/fighters/f" + n + ".ani"] = ani;
        files["revur/fighters/fi" + n + ".cmp"] = info;
        files["revur/fighters/fm" + n + ".dat"] = mesh;
    }
    const std::vector<uint8_t> image = archive(files);
    auto bytes = std::make_unique<uint8_t[]>(image.size());
    memcpy(bytes.get(), image.data(), image.size());
    zv::Pac pac;
    if (!zv::pac_open_image(&pac, std::move(bytes), image.size())) return 0;

    const uint8_t bits = flag(0);
    zv::SimSetup s;
    s.dos = bits & 1;
    s.ringouts = (bits >> 1) & 1;
    s.cpu[1] = (bits >> 5) & 1 ? 0 : 1;
    s.ai_level = flag(1) & 7;
    s.round_secs = int(flag(2) & 31) - 1;
    s.seed = flag(5);
    auto sf = std::make_unique<zv::SimFight>();
    if (!zv::sim_setup(sf.get(), &pac, s, nullptr)) return 0;
    zv::Revur& f = sf->f;
    f.no_floor = (bits >> 2) & 1;
    f.ring_guard = (bits >> 3) & 1;
    if ((bits >> 4) & 1) f.land_half = 5.5f;
    f.start_delay = flag(3) & 63;
    f.input_buffer = flag(4) & 7;
    zv::revur_reset(&f);
    for (int t = 0; t < 2000; ++t) {
        if (!f.p[1].cpu) f.p[1].in = unsigned(rand()) & 0x3F;
        zv::revur_tick(&f);
        f.nsnd = 0;
        f.nfx = 0;
        zv::player_frame(&f.p[0]);
        zv::revur_head_turn(&f, 1);
    }
    return 0;
}
