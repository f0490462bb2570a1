// Setting up a command-line match on the demo archive: the arena, both fighters with their sheets, skins and
// sound banks, as begin_match does it before the first fight tick (no GL: textures are converted, not
// uploaded).
#include "assets/pac.h"
#include "content.h"
#include "game/config.h"
#include "game/state.h"
#include "match/match.h"
#include "match/step.h"
#include "present/fighter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

void open_demo() {
    static bool done = false;
    if (done) return;
    zvforge::DataSet ds;
    zvforge::forge_all(ds);
    zvforge::Bytes img = zvforge::pac_image(ds.archive(zvforge::VEKTRA));
    auto data = std::make_unique<uint8_t[]>(img.size());
    std::copy(img.begin(), img.end(), data.get());
    zv::pac_open_image(&zv::g_pac, std::move(data), img.size());
    size_t n = 0;
    const uint8_t* a = zv::pac_get(&zv::g_pac, "revur/fighters/f0.ani", &n);
    zv::ani_load(a, n, &zv::g_generic);
    done = true;
}

void BM_BeginMatch(benchmark::State& state) {
    open_demo();
    auto g = std::make_unique<zv::Game>();
    int k = 0;
    for (auto _ : state) {
        zv::begin_match(*g, 1 + k % 12, 1 + (k + 5) % 12, 1 + k % 11, 1, 1);
        benchmark::DoNotOptimize(g->revur.p[0].health);
        ++k;
    }
}
BENCHMARK(BM_BeginMatch)->Unit(benchmark::kMillisecond);

// The whole fight step of a running match: the fight engine, its sounds, the match, the camera and the
// sprite effects (target: at most 10 us).
void BM_FightStep(benchmark::State& state) {
    open_demo();
    auto g = std::make_unique<zv::Game>();
    g->flow.debug_revur = 1; // a command-line match starts over for ever
    zv::begin_match(*g, 3, 5, 3, 1, 1);
    for (auto _ : state) zv::fight_step(*g, zv::FightHooks{});
}
BENCHMARK(BM_FightStep);

// A 10 MB options.cfg of valid pairs: read up to the cap and parsed in one pass, where scanning each pair
// with sscanf took minutes. Compare with the game's own file of under a kilobyte below.
struct SettingsFile {
    std::string path;
    explicit SettingsFile(size_t size) {
        char tmpl[] = "/tmp/zvbench-cfg-XXXXXX";
        int fd = mkstemp(tmpl);
        if (fd >= 0) close(fd);
        path = tmpl;
        std::string text;
        while (text.size() < size) text += "music=5\nunknown_setting=12\n";
        std::ofstream(path, std::ios::binary) << text;
    }
    ~SettingsFile() { std::filesystem::remove(path); }
};

void BM_SettingsFileOf10MB(benchmark::State& state) {
    static const SettingsFile file(10u << 20);
    for (auto _ : state) {
        zv::cfg_load_file(file.path.c_str());
        benchmark::DoNotOptimize(zv::g_cfg.music);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(zv::CFG_FILE_MAX));
}
BENCHMARK(BM_SettingsFileOf10MB)->Unit(benchmark::kMillisecond);

void BM_SettingsFileOfTheGame(benchmark::State& state) {
    static const SettingsFile file(zv::cfg_format(zv::Config{}).size());
    for (auto _ : state) {
        zv::cfg_load_file(file.path.c_str());
        benchmark::DoNotOptimize(zv::g_cfg.music);
    }
}
BENCHMARK(BM_SettingsFileOfTheGame);

} // namespace
