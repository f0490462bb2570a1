// The planet map's scene: the meshes with their centres and vertex normals, the sun's texture, the nine
// planet descriptions kept in the DOS program file, and the DOS game's material table the map is shaded with.
#include "dosfe/planets.h"

#include "assets/pac.h"
#include "core/files.h"
#include "dosfe/host.h"
#include "dosfe/menus.h"
#include "dosfe/screen.h"

#include <cmath>
#include <cstring>
#include <string>

namespace zv {

// Families of eight, one per palette bank: the ramp starts at 16 x (bank - 1).
#define ZV_BANK(name, k, range)                                                                              \
    { name #k, {}, 0, 0.05f, 0.3f, 0, 0, 0, 16 * ((k)-1), range }
// The number is joined to the name as text: ZV_FAMILY("BANK", 15) makes BANK1 to BANK8, and BANK3
// has base 32 and shades up to entry 46.
#define ZV_FAMILY(name, range)                                                                               \
    ZV_BANK(name, 1, range), ZV_BANK(name, 2, range), ZV_BANK(name, 3, range), ZV_BANK(name, 4, range),      \
        ZV_BANK(name, 5, range), ZV_BANK(name, 6, range), ZV_BANK(name, 7, range), ZV_BANK(name, 8, range)
#define ZV_MAT(name, ka, kd, base, range)                                                                    \
    { name, {}, 0, ka, kd, 0, 0, 0, base, range }

// Twelve families of eight and fourteen single entries make the 110 of DOS_MAT_COUNT. Change both
// together: a count too high leaves entries with a null name at the end, which strcmp in mat_find
// must not be given.
constexpr DosMat_ DOS_MATERIALS[DOS_MAT_COUNT] = {
    ZV_FAMILY("BANK", 15),
    ZV_FAMILY("FBANK", 15),
    ZV_FAMILY("2ANK", 15),
    ZV_FAMILY("2BANK", 15),
    ZV_FAMILY("TXBANK", 15),
    ZV_FAMILY("TXFBANK", 15),
    ZV_FAMILY("TX2ANK", 15),
    ZV_FAMILY("TX2BANK", 15),
    ZV_FAMILY("GFLOOR", 10),
    ZV_FAMILY("TXGFLOOR", 10),
    ZV_FAMILY("FFLOOR", 10),
    ZV_FAMILY("TXFFLOOR", 10),
    ZV_MAT("SELECT", 0.05f, 0.3f, 0, 63),
    ZV_MAT("SHADOW", 0.2f, 0.0f, 104, 1),
    ZV_MAT("2HADOW", 0.2f, 0.0f, 104, 1),
    ZV_MAT("LETTERS", 0.55f, 0.1f, 16, 16),
    ZV_MAT("PLANETS", 0.55f, 0.2f, 0, 64),
    ZV_MAT("THESUN", 0.55f, 0.55f, 0, 60),
    ZV_MAT("PLANETS1", 0.55f, 0.2f, 0, 16),
    ZV_MAT("PLANETS2", 0.55f, 0.2f, 16, 16),
    ZV_MAT("PLANETS3", 0.55f, 0.2f, 32, 16),
    ZV_MAT("PLANETS4", 0.55f, 0.2f, 48, 16),
    ZV_MAT("PLANETS5", 0.55f, 0.2f, 64, 16),
    ZV_MAT("PLANETS6", 0.55f, 0.2f, 80, 16),
    ZV_MAT("PLANETS7", 0.55f, 0.2f, 96, 16),
    ZV_MAT("PLANETS8", 0.55f, 0.2f, 114, 16), // the eighth bank's ramp sits two entries higher
};

#undef ZV_MAT
#undef ZV_FAMILY
#undef ZV_BANK

// The match is exact, case included. The result points into the constant table, so callers may
// keep it and compare addresses.
const DosMat_* mat_find(const char* name) {
    for (const DosMat_& m : DOS_MATERIALS)
        if (strcmp(m.name, name) == 0) return &m;
    return nullptr;
}

namespace {

constexpr const char* SCENE_FILE = "revur/fighters/planets.dat";
constexpr const char* TEXTURE_FILE = "revur/fighters/planets.cmp";
constexpr const char* PDESC_MARK = "Vulkara  :";
// The mark is compared without its terminator, and the block is 9 * 256 = 2304 bytes.
constexpr size_t PDESC_MARK_LEN = 10, PDESC_BLOCK = size_t(PDESC_COUNT) * PDESC_LEN;
constexpr size_t EXE_CAP = size_t(64) << 20;

Vec3 sub(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// Centre and vertex normals: each usable face adds its (unnormalised) normal, turned away from the centre,
// to its three corners.
void shape(DosMenus& menus, int k) {
    // Needs the mesh already loaded. The centre is the plain average of the vertices, before any
    // orbit turn, and is the point planet_view_step steers to.
    const Model& m = menus.planets.meshes[k];
    Vec3 c;
    for (const Vec3& v : m.verts) c.x += v.x, c.y += v.y, c.z += v.z;
    if (!m.verts.empty()) {
        const float n = float(m.verts.size());
        c = {c.x / n, c.y / n, c.z / n};
    }
    menus.planets.centres[k] = c;
    std::vector<Vec3>& nv = menus.planets.normals[k];
    nv.assign(m.verts.size(), Vec3{});
    for (const Face& f : m.faces) {
        if (f.v[0] >= nv.size() || f.v[1] >= nv.size() || f.v[2] >= nv.size()) continue;
        const Vec3 a = m.verts[f.v[0]], e1 = sub(m.verts[f.v[1]], a), e2 = sub(m.verts[f.v[2]], a);
        Vec3 n{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
        const Vec3 out = sub(a, c);
        // Makes the result independent of the order in which the file lists a face's corners; the
        // light in draw_mesh relies on normals that point outward.
        if (out.x * n.x + out.y * n.y + out.z * n.z < 0) n = {-n.x, -n.y, -n.z};
        // The cross product is as long as twice the face's area, so large faces weigh more in the
        // corner's normal.
        for (uint16_t i : f.v) nv[i].x += n.x, nv[i].y += n.y, nv[i].z += n.z;
    }
    for (Vec3& n : nv) {
        const float len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        // A vertex used by no face keeps a zero normal and gets no sunlight, only its material's
        // ka.
        if (len > 0) n = {n.x / len, n.y / len, n.z / len};
    }
}

void load_texture(DosMenus& menus) {
    menus.planets.sun_texture.clear();
    size_t n = 0;
    auto d = load_cmp(menus, TEXTURE_FILE, &n);
    // Only the first 65536 bytes are kept. Anything shorter leaves the texture empty, so a texture
    // that is present always covers every index tri can form.
    if (!d || n < size_t(PTEX_SIZE) * PTEX_SIZE) return;
    menus.planets.sun_texture.assign(d.get(), d.get() + size_t(PTEX_SIZE) * PTEX_SIZE);
}

void load_descriptions(DosMenus& menus) {
    std::vector<uint8_t> exe;
    // The root and the name are joined without a separator, so the root has to end with its own.
    // If the file cannot be read, the descriptions stay empty as planets_free left them.
    const std::string path = path_any_case(std::string(menus.host.root ? menus.host.root : "") + "REVUR.EXE");
    if (read_file_capped(path.c_str(), EXE_CAP, &exe)) pdesc_find(menus, exe.data(), exe.size());
}

} // namespace

void planets_free(DosMenus& menus) {
    for (int k = 0; k < PM_MAX; ++k) {
        menus.planets.meshes[k] = Model{};
        menus.planets.centres[k] = Vec3{};
        menus.planets.normals[k].clear();
    }
    menus.planets.mesh_count = 0;
    menus.planets.sun_texture.clear();
    memset(menus.planets.descriptions, 0, sizeof menus.planets.descriptions);
    // Comes after mesh_count is set to 0, so it empties every material list and the vertex scratch
    // instead of measuring the old scene.
    planets_reserve(menus);
    menus.planets.loaded = false;
}

int planets_parse(DosMenus& menus, const uint8_t* d, size_t n) {
    for (int k = 0; k < PM_MAX; ++k)
        menus.planets.meshes[k] = Model{}, menus.planets.centres[k] = Vec3{},
        menus.planets.normals[k].clear();
    menus.planets.mesh_count = d ? model_load_all(d, n, menus.planets.meshes, PM_MAX) : 0;
    // A negative result from the loader counts as no meshes, so the loops and comparisons on
    // mesh_count need no error case.
    if (menus.planets.mesh_count < 0) menus.planets.mesh_count = 0;
    for (int k = 0; k < menus.planets.mesh_count; ++k) shape(menus, k);
    // Has to follow the loading, since it takes its sizes and material names from the new meshes.
    planets_reserve(menus);
    return menus.planets.mesh_count;
}

int pdesc_find(DosMenus& menus, const uint8_t* d, size_t n) {
    memset(menus.planets.descriptions, 0, sizeof menus.planets.descriptions);
    if (!d || n < PDESC_BLOCK) return 0;
    // The whole block must fit from the mark on, so the copies below stay inside the data: with
    // exactly 2304 bytes only offset 0 is tried, and a mark too near the end is passed over.
    for (size_t at = 0; at + PDESC_BLOCK <= n; ++at) {
        if (memcmp(d + at, PDESC_MARK, PDESC_MARK_LEN) != 0) continue;
        for (int i = 0; i < PDESC_COUNT; ++i)
            memcpy(menus.planets.descriptions[i], d + at + size_t(i) * PDESC_LEN, PDESC_LEN);
        return 1;
    }
    return 0;
}

int planets_load(DosMenus& menus) {
    // A failed load counts as done too: later calls return 0 without reading again until
    // planets_free.
    if (menus.planets.loaded) return menus.planets.mesh_count;
    planets_free(menus);
    // Set after planets_free, which clears the flag; the other way round the scene would be read
    // again at every call.
    menus.planets.loaded = true;
    size_t n = 0;
    const uint8_t* d = menus.host.pac ? pac_get(menus.host.pac, SCENE_FILE, &n) : nullptr;
    planets_parse(menus, d, n);
    // Without meshes there is no map to show, so the texture and the program file are not read.
    if (menus.planets.mesh_count == 0) return 0;
    load_texture(menus);
    load_descriptions(menus);
    return menus.planets.mesh_count;
}

} // namespace zv
