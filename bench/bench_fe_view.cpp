// The processor's share of one frame of the 3D menus with a full scene: the layout and the views' viewports,
// the screens' arena pictures, the placement of 512 nodes through their parents, and the look of every face
// drawn. Reported as frames per second (items_per_second).
#include "present/fe_view.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>

using namespace zv;

namespace {

// 300 materials (the screens, the arenas and plain colours) and 8 models of 96 faces over 6 of them.
std::unique_ptr<FeAssets> menu_assets() {
    auto fe = std::make_unique<FeAssets>();
    // -1 means no model. Only types 0 to 99 get one below, while the scene uses types up to 119,
    // so some nodes have nothing to draw.
    for (int& t : fe->type_model) t = -1;
    fe->nmaps = 64;
    for (int k = 0; k < fe->nmaps; ++k) snprintf(fe->maps[k].name, sizeof fe->maps[k].name, "MAP%d", k);
    fe->nmats = 300;
    for (int m = 0; m < fe->nmats; ++m) {
        Material& mt = fe->mats[m];
        if (m < 4)
            snprintf(mt.name, sizeof mt.name, "FRONT%c", 'A' + m);
        else if (m < 20)
            snprintf(mt.name, sizeof mt.name, "ARENA%d", m - 4);
        else
            snprintf(mt.name, sizeof mt.name, "COLOUR%d", m);
        mt.r = uint8_t(m), mt.g = uint8_t(2 * m), mt.b = uint8_t(3 * m);
        // Every third material has no map: material 69 gets -1, material 70 gets map 70 % 64 = 6.
        fe->mat_map[m] = m % 3 ? m % fe->nmaps : -1;
    }
    fe->nmodels = 8;
    for (int md = 0; md < fe->nmodels; ++md) {
        Model& m = fe->models[md];
        snprintf(m.name, sizeof m.name, "MODEL%d", md);
        for (int k = 0; k < 6; ++k) m.mats.push_back(fe->mats[(md * 37 + k * 41) % 300].name);
        // Replaces the first pick, so that every model carries one of the FRONT screen materials.
        m.mats[0] = "FRONTC";
        for (int i = 0; i < 50; ++i) {
            // The step is a fiftieth of a full turn, so the 50 vertices go once round a circle
            // while z cycles through 0 to 4.
            const float a = 0.1256637f * float(i);
            m.verts.push_back({std::cos(a), std::sin(a), float(i % 5)});
            m.uvs.push_back({float(i) / 50, float(i % 5) / 5});
        }
        for (int f = 0; f < 96; ++f) {
            Face fc;
            // The remainders keep the indices inside the 50 vertices: face 49 joins 49, 0 and 6.
            fc.v[0] = uint16_t(f % 50), fc.v[1] = uint16_t((f + 1) % 50), fc.v[2] = uint16_t((f + 7) % 50);
            // Runs from 0 to 6, one value more than the 6 materials, because slot 0 is valid as
            // well; the frame loop fills a look for it too.
            fc.mat = uint16_t(f % 7);
            m.faces.push_back(fc);
        }
    }
    for (int t = 0; t < 100; ++t) fe->type_model[t] = t % fe->nmodels;
    return fe;
}

// 512 nodes in short chains of five, spread over the three worlds.
std::unique_ptr<FeScene> full_scene() {
    auto sc = std::make_unique<FeScene>();
    sc->count = FE_MAX_ACTORS;
    for (int i = 0; i < sc->count; ++i) {
        FeNode& n = sc->n[i];
        n.type = i % 120;
        n.world = i % 16 == 1 ? 1 : i % 16 == 2 ? 2 : 0;
        // Every fifth node is a root and the others hang on the node before them: 5 is a root, 6
        // hangs on 5, and 9 on 8. A parent therefore always has a lower index than its child.
        n.parent = i % 5 ? i - 1 : -1;
        n.hidden = i % 37 == 0;
        for (int k = 0; k < 3; ++k) {
            n.pos[k] = 0.01f * float((i * (k + 3)) % 17);
            n.rot[k] = float((i * 13 + k * 71) % 360);
            n.scale[k] = 1;
        }
    }
    sc->face_src[2] = 3;
    return sc;
}

// Assets, scene and material index are built once, outside the timing. Each pass then repeats the
// per-frame work in order: faces_update fills fs before fe_mat_look reads it, and fe_draw_items
// fills the list before it is walked.
void BM_FeFrame(benchmark::State& state) {
    const auto fe = menu_assets();
    const auto sc = full_scene();
    auto index = std::make_unique<FeMatIndex>();
    fe_mat_index(*fe, index.get());
    auto items = std::make_unique<FeDrawList>();
    FeFaceSwap fs;
    for (auto _ : state) {
        const FeLayout l = fe_layout(1920, 1080);
        // Collects results from every stage, so that the compiler cannot drop the work as unused.
        int sum = 0;
        for (const FeView& v : FE_VIEWS) sum += fe_viewport(l, 1080, v.rect).w;
        faces_update(*fe, *sc, &fs);
        fe_draw_items(*fe, *sc, items.get());
        float uv[2] = {};
        for (int i = 0; i < items->n; ++i) {
            const FeDrawItem& it = items->item[i];
            const bool has_uv = fe_has_uv(*it.mesh);
            // Slots run from 0 to nmats() inclusive, hence the extra element. Working the looks
            // out once per item leaves each face with only an array read.
            FeLook looks[FE_MODEL_MATS + 1];
            for (int k = 0; k <= it.mesh->nmats(); ++k)
                looks[k] = fe_mat_look(*fe, fe_index_mat(*index, it.model, k), has_uv, fs);
            for (const Face& f : it.mesh->faces) {
                const FeLook& lk = looks[f.mat];
                sum += lk.map;
                fe_look_uv(lk, it.mesh->uvs[f.v[0]], uv);
            }
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(uv);
    }
    // One pass is one frame, so items per second reads as frames per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FeFrame);

} // namespace
