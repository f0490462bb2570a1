#include "dosfe/planets.h"
#include "dosfe/screen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// "planets.dat" as the ladder map reads it: any file gives at most 24 meshes with a centre and one normal per
// vertex, and drawing them from a few cameras (and with the sun's texture or without) stays on the page.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zv::planets_free();
    const int n = zv::planets_parse(data, size);
    if (n < 0 || n > zv::PM_MAX) abort();
    for (int k = 0; k < n; ++k)
        if (zv::g_pn[k].size() != zv::g_pm[k].verts.size()) abort();
    if (size & 1) zv::g_ptex.assign(size_t(zv::PTEX_SIZE) * zv::PTEX_SIZE, 7);
    uint8_t vis[zv::PM_ACTORS];
    for (int l = 0; l < zv::PM_ACTORS; ++l) vis[l] = uint8_t(size > size_t(l) ? data[l] & 1 : 1);
    for (int sel = 0; sel < 9; sel += 4) {
        zv::PlanetView v;
        v.zoom = 0.35f;
        zv::planet_view_step(v, sel, 40);
        zv::planet_draw(v, vis);
    }
    zv::planets_free();
    return 0;
}
