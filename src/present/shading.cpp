/*
 * Shades surfaces by material name. bank_shade turns a name into lighting constants and a palette
 * range, shade_l turns those and a normal into a brightness level, and shade_color turns the level
 * into a colour. The light, the palette and the draw mode are shared globals, so they must be set
 * for the current scene before shading starts. The DOS material table is built here as well.
 */
#include "present/shading.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace zv {

// shade_l uses this vector without normalising it, so it must have unit length and be in the same
// space as the transformed normals.
float g_light_eye[3] = {0, 0, 1};
float g_light_s = 1.111f;
// While this is null, shade_color gives ramp faces its default result. A palette needs all 256
// entries, since the index is masked to 255 and not checked further.
const Rgb* g_cur_pal = nullptr;
int g_bank0 = 10;
int g_draw_mode = DM_TEX;
const Material* g_mats = nullptr;
int g_nmats = 0;
int g_hl_col = HL_COL_FULL;

void shading_defaults(bool dos) {
    g_bank0 = dos ? 0 : 10;
    g_hl_col = dos ? HL_COL_DOS : HL_COL_FULL;
    // The strength is set here for DOS alone; otherwise it keeps its last value, so the arena's
    // strength has to be assigned separately.
    if (dos) g_light_s = 1;
}

namespace {
constexpr float MAX_L = 0.99998474f;
}

float shade_l(const Shade& sh, const float m[3][3], const float n[3]) {
    float v[3];
    for (int j = 0; j < 3; ++j) v[j] = n[0] * m[0][j] + n[1] * m[1][j] + n[2] * m[2][j];
    float len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero normal, as face_normal gives for a face without area, gets the ambient level instead
    // of a division by zero.
    if (len == 0) return std::clamp(sh.ka, 0.0f, MAX_L);
    for (float& c : v) c /= len;
    const float* L = g_light_eye;
    float d = (v[0] * L[0] + v[1] * L[1] + v[2] * L[2]) * g_light_s;
    float l = sh.ka;
    // Surfaces turned away from the light get neither diffuse nor specular light. The strength is
    // already part of d, so its sign decides which side counts as lit.
    if (d > 0) {
        l += d * sh.kd;
        if (sh.ks != 0) {
            // The viewer is taken to be along +z, so adding 1 to z gives the halfway vector
            // between light and viewer.
            float H[3] = {L[0], L[1], L[2] + 1};
            float hl = std::sqrt(H[0] * H[0] + H[1] * H[1] + H[2] * H[2]);
            float h = hl > 0 ? (v[0] * H[0] + v[1] * H[1] + v[2] * H[2]) / hl : 0;
            // Schlick's approximation replaces a costly power function. It is 1 at h = 1; with pw
            // 20 and h = 0.9 it gives 0.9 / 2.9, about 0.31.
            if (h > 0.6172f) l += sh.ks * h * g_light_s / (sh.pw - sh.pw * h + h);
        }
    }
    return std::clamp(l, 0.0f, MAX_L);
}

ShadeRgba shade_color(const Shade& sh, float l, bool hl_on) {
    ShadeRgba c;
    if (sh.kind == SH_TEXLIT) {
        // The level is split into 64 steps. Up to step 48 the grey rises to full; the next 12
        // steps raise the highlight through alpha. Level 0.5 is step 32, so grey 0.667 and alpha
        // 0.
        float row = std::floor(l * 63 + 0.5f);
        float g = std::min(1.0f, row / 48);
        c = {true, g, g, g, hl_on ? std::clamp((row - 48) / 12, 0.0f, 1.0f) : 1.0f};
    } else if (sh.kind == SH_RAMP && g_cur_pal) {
        // Adding 0.5 before floor rounds to the nearest entry: base 42, range 10 and level 0.5
        // pick entry 47.
        const Rgb& p = g_cur_pal[int(std::floor(float(sh.base) + 0.5f + float(sh.range) * l)) & 255];
        c = {true, p.r / 255.0f, p.g / 255.0f, p.b / 255.0f, 1};
    }
    return c;
}

void face_normal(const Vec3& a, const Vec3& b, const Vec3& c, float n[3]) {
    float e1[3] = {b.x - a.x, b.y - a.y, b.z - a.z}, e2[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
    n[0] = e1[1] * e2[2] - e1[2] * e2[1];
    n[1] = e1[2] * e2[0] - e1[0] * e2[2];
    n[2] = e1[0] * e2[1] - e1[1] * e2[0];
    float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (len == 0) {
        n[0] = n[1] = n[2] = 0;
        return;
    }
    for (int i = 0; i < 3; ++i) n[i] /= len;
}

int mat_bank(std::string_view s) {
    // The number follows the family's name, which may hold a digit of its own ("2BANK7", "TX2ANK3").
    size_t d = s.size();
    while (d > 0 && isdigit(uint8_t(s[d - 1]))) --d;
    // A name without a final number, or with more than two final digits, has no bank. BANK12
    // passes this test but is refused below, because banks end at 8.
    if (d == s.size() || s.size() - d > 2) return 0;
    int n = 0;
    for (size_t i = d; i < s.size(); ++i) n = n * 10 + (s[i] - '0');
    return n >= 1 && n <= 8 ? n : 0;
}

// Applies the same rule with the bank offset and draw mode taken from the globals.
bool bank_shade(std::string_view name, bool textured, bool dos, Shade* out) {
    return bank_shade(name, textured, dos, g_bank0, g_draw_mode, out);
}

bool bank_shade(std::string_view name, bool textured, bool dos, int bank0, int draw_mode, Shade* out) {
    const bool tx = name.substr(0, 2) == "TX";
    const std::string_view rest = tx ? name.substr(2) : name;
    const int n = mat_bank(name);
    // Searching for ANK covers both the BANK and the 2ANK spellings. On a refusal out is not
    // written, so callers can keep their defaults.
    if (rest.find("ANK") == std::string_view::npos || n == 0) return false;
    Shade sh;
    sh.base = bank0 + 16 * (n - 1);
    sh.range = 15;
    // Families whose name starts with F after any TX stay flat even in smooth mode.
    sh.smooth = (draw_mode & DM_SMOOTH) && !rest.empty() && rest[0] != 'F';
    const bool with_texture = tx && textured;
    if (dos) {
        if (with_texture)
            sh.ka = 0.45f, sh.kd = 0.35f, sh.ks = 0, sh.pw = 100;
        else
            sh.ka = 0.05f, sh.kd = 0.3f, sh.ks = 0.99f, sh.pw = 20;
    } else {
        // The row follows the draw mode alone: smooth adds 1 and texturing adds 2, whether or not
        // this mesh has a usable texture.
        const BankK& k = BANK_K[(draw_mode & DM_SMOOTH ? 1 : 0) + (draw_mode & DM_TEX ? 2 : 0)];
        sh.ka = k.ka, sh.kd = k.kd, sh.ks = k.ks, sh.pw = 20;
    }
    sh.kind = with_texture ? (sh.smooth ? SH_TEXLIT : SH_RAW) : SH_RAMP;
    *out = sh;
    return true;
}

std::vector<Material> dos_materials() {
    std::vector<Material> rows;
    auto add = [&rows](const std::string& name, float ka, float kd, float ks, float pw, int flags, int base,
                       int range) {
        Material m;
        snprintf(m.name, sizeof m.name, "%s", name.c_str());
        // Each row is opaque white, because the colour is meant to come from its palette range;
        // classify_face uses the white when it has no palette.
        m.r = m.g = m.b = 255;
        m.opacity = 255;
        m.ka = ka, m.kd = kd, m.ks = ks, m.power = pw;
        m.flags = uint16_t(flags);
        m.index_base = uint8_t(base), m.index_range = uint8_t(range);
        rows.push_back(m);
    };
    for (const char* family : {"BANK", "FBANK", "2ANK", "2BANK", "TXBANK", "TXFBANK", "TX2ANK", "TX2BANK"})
        for (int n = 1; n <= 8; ++n) {
            std::string name = family + std::to_string(n);
            // Bank n starts at 16 * (n - 1), so bank 3 covers entries 32 to 47. This agrees with
            // the bank offset of 0 that shading_defaults sets for DOS.
            add(name, 0.05f, 0.3f, name == "TX2ANK3" ? 0.59f : 0.99f, 20, 1, 16 * (n - 1), 15);
        }
    for (int n = 1; n <= 8; ++n)
        add("GFLOOR" + std::to_string(n), 0.05f, 0.3f, 0.99f, 20, 5, 16 * (n - 1), 10);
    for (int n = 1; n <= 8; ++n)
        add("TXGFLOOR" + std::to_string(n), 0.05f, 0.3f, 0.99f, 20, 37, 16 * (n - 1), 10);
    for (const char* family : {"FFLOOR", "TXFFLOOR"})
        for (int n = 1; n <= 8; ++n)
            add(family + std::to_string(n), 0.05f, 0.3f, 0.99f, 20, 1, 16 * (n - 1), 10);
    add("SELECT", 0.05f, 0.3f, 0.99f, 20, 0, 0, 63);
    add("SHADOW", 0.2f, 0, 0.99f, 20, 0, 104, 1);
    add("2HADOW", 0.2f, 0, 0.99f, 20, 0, 104, 1);
    add("LETTERS", 0.55f, 0.1f, 0, 50, 5, 16, 16);
    add("PLANETS", 0.55f, 0.2f, 0, 50, 5, 0, 64);
    add("THESUN", 0.55f, 0.55f, 0.5f, 100, 0, 0, 60);
    for (int n = 1; n <= 8; ++n)
        add("PLANETS" + std::to_string(n), 0.55f, 0.2f, 0, 50, 5, n == 8 ? 114 : 16 * (n - 1), 16);
    // The rows above come to 110, so the cut takes effect only if many more are added.
    if (rows.size() > 256) rows.resize(256); // the fight's table holds 256
    return rows;
}

} // namespace zv
