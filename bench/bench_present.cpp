// The processor's share of drawing a fighter: vertex normals, the class of every material and the palette
// shade of every vertex of 16 parts, as the renderer does each frame. Reported as fighters per second
// (items_per_second); a 60-frame picture needs 120 of them.
#include "present/scene.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

using namespace zv;

namespace {

// 16 closed parts of 14 x 8 quads, their faces spread over skin, textured and plain materials.
std::vector<Model> fighter_parts() {
    std::vector<Model> parts(16);
    const char* mats[4] = {"BANK2", "TXBANK2", "FBANK5", "GLOVES"};
    for (Model& m : parts) {
        for (const char* n : mats) m.mats.push_back(n);
        constexpr int U = 14, V = 8;
        for (int j = 0; j <= V; ++j)
            for (int i = 0; i < U; ++i) {
                const float a = 6.2831853f * float(i) / U, b = 3.1415926f * float(j) / V;
                m.verts.push_back({0.08f * std::cos(a) * std::sin(b), 0.06f * std::sin(a) * std::sin(b),
                                   0.15f * std::cos(b)});
                m.uvs.push_back({float(i) / U, float(j) / V});
            }
        for (int j = 0; j < V; ++j)
            for (int i = 0; i < U; ++i) {
                const uint16_t p = uint16_t(j * U + i), q = uint16_t(j * U + (i + 1) % U);
                Face f1, f2;
                f1.v[0] = p, f1.v[1] = q, f1.v[2] = uint16_t(p + U);
                f2.v[0] = q, f2.v[1] = uint16_t(q + U), f2.v[2] = uint16_t(p + U);
                f1.mat = f2.mat = uint16_t(1 + (i + j) % 4);
                m.faces.push_back(f1);
                m.faces.push_back(f2);
            }
    }
    return parts;
}

void BM_FighterShading(benchmark::State& state) {
    const std::vector<Model> parts = fighter_parts();
    Rgb pal[256] = {};
    for (int i = 0; i < 256; ++i) pal[i] = {uint8_t(i), uint8_t(i), uint8_t(i)};
    FaceEnv env;
    env.draw_mode = DM_TEX | DM_SMOOTH;
    env.dos = 1;
    env.has_uv = 1;
    env.tex = 1;
    env.skin_mask = 1 << 2;
    env.bank0 = 0;
    env.pal = pal;
    const float M[3][3] = {{0.8f, 0.6f, 0}, {-0.6f, 0.8f, 0}, {0, 0, 1}};
    std::vector<float> vn;
    for (auto _ : state) {
        float sum = 0;
        for (size_t p = 0; p < parts.size(); ++p) {
            const Model& m = parts[p];
            env.tile = int(p);
            vertex_normals(m, &vn);
            FaceClass cls[5];
            for (int k = 1; k <= m.nmats(); ++k) cls[k] = classify_face(m.mats[size_t(k - 1)].c_str(), env);
            for (const Face& f : m.faces) {
                const FaceClass& c = cls[f.mat];
                for (uint16_t v : f.v) {
                    const float l = shade_l(c.sh, M, &vn[size_t(v) * 3]);
                    sum += shade_color(c.sh, l, c.hl).r;
                }
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FighterShading);

} // namespace
