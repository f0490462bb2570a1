#include "dosfe/menus.h"
#include "dosfe/planets.h"
#include "dosfe/screen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

// "planets.dat" as the ladder map reads it: any file gives at most 24 meshes with a centre and one normal per
// vertex, and drawing them from a few cameras (and with the sun's texture or without) stays on the page.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::unique_ptr<zv::DosMenus> menus_owned = std::make_unique<zv::DosMenus>(); // a fresh record
    zv::DosMenus& menus = *menus_owned;
    zv::planets_free(menus);
    const int n = zv::planets_parse(menus, data, size);
    if (n < 0 || n > zv::PM_MAX) abort();
    for (int k = 0; k < n; ++k)
        if (menus.planets.normals[k].size() != menus.planets.meshes[k].verts.size()) abort();
    if (size & 1) menus.planets.sun_texture.assign(size_t(zv::PTEX_SIZE) * zv::PTEX_SIZE, 7);
    uint8_t vis[zv::PM_ACTORS];
    for (int l = 0; l < zv::PM_ACTORS; ++l) vis[l] = uint8_t(size > size_t(l) ? data[l] & 1 : 1);
    for (int sel = 0; sel < 9; sel += 4) {
        zv::PlanetView v;
        v.zoom = 0.35f;
        zv::planet_view_step(menus, v, sel, 40);
        zv::planet_draw(menus, v, vis);
    }
    zv::planets_free(menus);
    return 0;
}
