// One frame of the ladder's planet map as the demo's scene gives it: the orbits and camera stepped, the depth
// buffer cleared and every planet, the sun (textured) and the rocks drawn into the 320 x 200 page. The map
// must draw at least 500 of these a second on one core; frames_per_s reports how many fit.
#include "assets/pixmap.h"
#include "content.h"
#include "dosfe/menus.h"
#include "dosfe/planets.h"
#include "dosfe/screen.h"

#include <benchmark/benchmark.h>
#include <memory>

#include <cstring>

namespace {

// The forge's scene and sun texture, as the map loads them.
bool demo_scene(zv::DosMenus& menus) {
    zvforge::DataSet ds;
    zvforge::forge_front_planets(ds);
    const auto& files = ds.archive(zvforge::DOS);
    const auto& dat = files.at("revur/fighters/planets.dat");
    if (zv::planets_parse(menus, dat.data(), dat.size()) == 0) return false;
    const auto& cmp = files.at("revur/fighters/planets.cmp");
    size_t n = 0;
    auto tex = zv::cmp_decode(cmp.data(), cmp.size(), &n);
    if (tex && n >= 65536) menus.planets.sun_texture.assign(tex.get(), tex.get() + 65536);
    return true;
}

void BM_DosFePlanetFrame(benchmark::State& state) {
    const std::unique_ptr<zv::DosMenus> menus_owned = std::make_unique<zv::DosMenus>(); // a fresh record
    zv::DosMenus& menus = *menus_owned;
    if (!demo_scene(menus)) {
        state.SkipWithError("the demo scene did not load");
        return;
    }
    uint8_t vis[zv::PM_ACTORS];
    memset(vis, 1, sizeof vis);
    const int sel = int(state.range(0));
    zv::PlanetView view;
    view.zoom = 1.85f;
    for (int i = 0; i < 200; ++i) zv::planet_view_step(menus, view, sel, 1); // settled on the planet
    for (auto _ : state) {
        zv::planet_view_step(menus, view, sel, 1);
        zv::planet_draw(menus, view, vis);
        benchmark::DoNotOptimize(menus.pages.drawing);
    }
    state.counters["frames_per_s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    zv::planets_free(menus);
}
// Planet 0 close up, and the final opponent's world with its ring.
BENCHMARK(BM_DosFePlanetFrame)->Arg(0)->Arg(8)->Unit(benchmark::kMicrosecond);

} // namespace
