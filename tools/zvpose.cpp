// zvpose ARCHIVE FIGHTER CLIP FRAME OUT.ppm [ARENA]: draws a fighter of the archive in one frame of a clip
// (clips below 200 from the generic set, 200 and above from the fighter's own) from the front and from the
// side, flat shaded in its bank colours, for checking meshes and animations without the game.
#include "assets/ani.h"
#include "assets/model.h"
#include "assets/pac.h"
#include "assets/pixmap.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace zv;

namespace {

// Size of one view in pixels; the picture holds two side by side, so rows are 2 * W wide.
constexpr int W = 320, H = 320;

// Both views share one colour and one depth buffer. A larger depth is nearer, so the very low
// starting value lets the first triangle over a pixel win.
struct Image {
    std::vector<Rgb> px = std::vector<Rgb>(size_t(2 * W * H), Rgb{40, 40, 48});
    std::vector<float> depth = std::vector<float>(size_t(2 * W * H), -1e9f);
};

// The palette colour of a face's material: the bank's mid shade for bank families, grey otherwise.
Rgb material_colour(const std::string& name, const Rgb* pal, int bank0) {
    // Only names with both a digit and "ANK" select a bank; an empty name ends up grey too. Bank 3
    // with bank0 10 gives entry 10 + 32 + 10 = 52.
    size_t d = name.find_first_of("0123456789");
    if (d == std::string::npos || name.find("ANK") == std::string::npos) return {150, 150, 150};
    int n = atoi(name.c_str() + d);
    if (n < 1 || n > 8) return {150, 150, 150};
    return pal[bank0 + 16 * (n - 1) + 10];
}

void triangle(Image& img, int view, const float (*p)[3], Rgb c) {
    // Screen: view 0 looks along +y (front of a fighter facing -y), view 1 along +x (its left side).
    float sx[3], sy[3], sz[3];
    for (int k = 0; k < 3; ++k) {
        float h = view == 0 ? p[k][0] : p[k][1];
        float dep = view == 0 ? -p[k][1] : p[k][0];
        // One model unit is 140 pixels. Height 0 falls on row 300 and height 1 on row 160, since
        // rows count downwards; view 1 is shifted right by W.
        sx[k] = W / 2 + h * 140 + float(view * W);
        sy[k] = H - 20 - p[k][2] * 140;
        sz[k] = dep;
    }
    // Twice the signed area. Dividing the weights by it makes them positive inside for either
    // winding, so back faces are drawn too; edge-on triangles are dropped before that division.
    float area = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sx[2] - sx[0]) * (sy[1] - sy[0]);
    if (std::abs(area) < 1e-6f) return;
    // Clipping to the view's own half keeps a wide pose from spilling into the other view.
    int x0 = std::max(int(std::min({sx[0], sx[1], sx[2]})), view * W),
        x1 = std::min(int(std::max({sx[0], sx[1], sx[2]})) + 1, view * W + W);
    int y0 = std::max(int(std::min({sy[0], sy[1], sy[2]})), 0),
        y1 = std::min(int(std::max({sy[0], sy[1], sy[2]})) + 1, H);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float px = float(x) + 0.5f, py = float(y) + 0.5f;
            float w0 = ((sx[1] - px) * (sy[2] - py) - (sx[2] - px) * (sy[1] - py)) / area;
            float w1 = ((sx[2] - px) * (sy[0] - py) - (sx[0] - px) * (sy[2] - py)) / area;
            float w2 = 1 - w0 - w1;
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            float z = w0 * sz[0] + w1 * sz[1] + w2 * sz[2];
            size_t i = size_t(y * 2 * W + x);
            // On equal depth the triangle drawn first stays.
            if (z > img.depth[i]) img.depth[i] = z, img.px[i] = c;
        }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        fprintf(stderr, "usage: zvpose ARCHIVE FIGHTER CLIP FRAME OUT.ppm [ARENA]\n");
        return 2;
    }
    Pac pac;
    if (!pac_open(&pac, argv[1])) return fprintf(stderr, "zvpose: cannot open %s\n", argv[1]), 1;
    int id = atoi(argv[2]), clip = atoi(argv[3]), frame = atoi(argv[4]), arena = argc > 6 ? atoi(argv[6]) : 0;
    char name[64];
    size_t n = 0;
    snprintf(name, sizeof name, "revur/fighters/fm%d.dat", id);
    const uint8_t* d = pac_get(&pac, name, &n);
    static Model parts[32];
    int nparts = d ? model_load_all(d, n, parts, 32) : 0;
    // The generic name has no %d, so the extra id argument is simply ignored.
    snprintf(name, sizeof name, clip >= 200 ? "revur/fighters/f%d.ani" : "revur/fighters/f0.ani", id);
    AniSet set;
    d = pac_get(&pac, name, &n);
    if (!nparts || !d || !ani_load(d, n, &set))
        return fprintf(stderr, "zvpose: fighter %d incomplete\n", id), 1;
    // The fighter's own clips are numbered from 200: clip 203 is index 3 of its set.
    int ci = clip >= 200 ? clip - 200 : clip;
    // An empty clip must be refused here, because the clamp below would get an upper bound of -1.
    if (ci < 0 || ci >= set.nclips || set.clips[size_t(ci)].nframes == 0)
        return fprintf(stderr, "zvpose: no clip %d\n", clip), 1;
    const AniClip& c = set.clips[size_t(ci)];
    const AniFrame& f = c.frames[std::clamp(frame, 0, c.nframes - 1)];
    Rgb pal[256] = {};
    // The arena number is written in hexadecimal, so arena 10 reads picpa.cmp.
    snprintf(name, sizeof name, "revur/bgrounds/picp%x.cmp", arena);
    bool dos = false;
    if (const uint8_t* p = pac_get(&pac, name, &n)) {
        pal_load_pixelmap(p, n, pal);
    } else {
        snprintf(name, sizeof name, "revur/bgrounds/pic%x.cmp", arena);
        size_t sz = 0;
        if (const uint8_t* p2 = pac_get(&pac, name, &n))
            if (auto u = cmp_decode(p2, n, &sz)) dos = dos_pic_split(u.get(), sz, pal, nullptr) != nullptr;
    }
    Image img;
    // With a zero root, a point at height 0 is lifted by 0.8 * 140 = 112 pixels, to row 188.
    const float root_up = float(f.root[1]) * ANI_UNIT + 0.8f;
    for (int pi = 0; pi < std::min(nparts, 16); ++pi) {
        float m[4][3];
        // The part index is also the bone index. Rows 0 to 2 of the matrix turn the vertex, row 3
        // moves it.
        ani_bone_matrix(&f, pi, m);
        const Model& md = parts[pi];
        for (const Face& face : md.faces) {
            float w[3][3];
            bool ok = true;
            for (int k = 0; k < 3; ++k) {
                // The index is checked before the vertex is read; one bad corner drops the whole
                // face.
                if (face.v[k] >= md.nverts()) ok = false;
                if (!ok) break;
                const Vec3& v = md.verts[face.v[k]];
                for (int j = 0; j < 3; ++j) w[k][j] = v.x * m[0][j] + v.y * m[1][j] + v.z * m[2][j] + m[3][j];
                w[k][0] += float(f.root[0]) * ANI_UNIT;
                w[k][2] += root_up;
            }
            if (!ok) continue;
            float e1[3], e2[3], nn[3];
            for (int j = 0; j < 3; ++j) e1[j] = w[1][j] - w[0][j], e2[j] = w[2][j] - w[0][j];
            nn[0] = e1[1] * e2[2] - e1[2] * e2[1], nn[1] = e1[2] * e2[0] - e1[0] * e2[2],
            nn[2] = e1[0] * e2[1] - e1[1] * e2[0];
            // The small addend avoids dividing by zero when a face has no area.
            float len = std::sqrt(nn[0] * nn[0] + nn[1] * nn[1] + nn[2] * nn[2]) + 1e-9f;
            // Material numbers start at 1; 0 or one past the list gives an empty name and so grey.
            std::string mat = face.mat >= 1 && face.mat <= md.mats.size() ? md.mats[face.mat - 1] : "";
            Rgb base = material_colour(mat, pal, dos ? 0 : 10);
            for (int view = 0; view < 2; ++view) {
                // A face square to the view gets 0.35 + 0.455 = 0.805, turning grey 150 into 120.
                // The absolute value lights both sides alike, while only upward normals earn the
                // last term.
                float light = 0.35f + 0.65f * std::abs(view == 0 ? -nn[1] / len : nn[0] / len) * 0.7f +
                              0.3f * std::max(0.0f, nn[2] / len);
                Rgb col{uint8_t(std::min(255.0f, base.r * light)), uint8_t(std::min(255.0f, base.g * light)),
                        uint8_t(std::min(255.0f, base.b * light))};
                triangle(img, view, w, col);
            }
        }
    }
    FILE* out = fopen(argv[5], "wb");
    if (!out) return 1;
    fprintf(out, "P6\n%d %d\n255\n", 2 * W, H);
    // Writing channel by channel gives the packed RGB triples P6 needs, whatever the layout of
    // Rgb.
    for (const Rgb& c2 : img.px) fputc(c2.r, out), fputc(c2.g, out), fputc(c2.b, out);
    // Closing flushes buffered pixels, so a failure there also counts as a failed run.
    return fclose(out) == 0 ? 0 : 1;
}
