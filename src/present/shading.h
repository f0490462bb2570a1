// The fight renderer's 8-bit look, as arithmetic: faces are lit by walking a 16-shade palette bank with a
// Phong-like intensity, textured faces darken and brighten the way a shade table does, and the DOS data's
// built-in material table. No GL here: the renderer feeds these into its vertex colours.
#pragma once

#include "assets/model.h"
#include "core/types.h"

#include <string>
#include <string_view>
#include <vector>

namespace zv {

enum : int { SH_GL = 0, SH_RAW = 1, SH_TEXLIT = 2, SH_RAMP = 3, SH_FLAT = 4 };
enum : int { DM_TEX = 1, DM_SMOOTH = 2 };

struct Shade {
    int kind = SH_GL;
    int smooth = 0;
    int base = 0;
    int range = 0;
    float ka = 0, kd = 0, ks = 0, pw = 0;
};

// Light in eye space and its strength; the arena palette; where the banks start; the current draw mode.
extern float g_light_eye[3];
extern float g_light_s;
extern const Rgb* g_cur_pal;
extern int g_bank0;
extern int g_draw_mode;
// The fight's material table: the archive's library, or the built-in DOS table.
extern const Material* g_mats;
extern int g_nmats;
// Palette index the highlight fades bright texels towards.
extern int g_hl_col;
constexpr int HL_COL_FULL = 137, HL_COL_DOS = 127;

// The data set's shading defaults: where the banks start, the highlight colour and the light strength.
void shading_defaults(bool dos);

// Bank shading coefficients with the full archive, by draw mode (1 for smooth, plus 2 for textured).
struct BankK {
    float ka, kd, ks;
};
constexpr BankK BANK_K[4] = {{0.3f, 0.3f, 0.5f}, {0.3f, 0.3f, 0.5f}, {0.4f, 0.3f, 0.5f}, {0.5f, 0.2f, 0.1f}};

// Intensity of a face or vertex with normal n under the modelview rotation m (row vector times matrix).
float shade_l(const Shade& sh, const float m[3][3], const float n[3]);

struct ShadeRgba {
    bool set = false; // false: the kind sets no colour here
    float r = 0, g = 0, b = 0, a = 1;
};
// The colour of intensity l; hl_on: the two-texture highlight is on (its fade goes in alpha).
ShadeRgba shade_color(const Shade& sh, float l, bool hl_on);

// Unit normal of a triangle, zero for a degenerate one.
void face_normal(const Vec3& a, const Vec3& b, const Vec3& c, float n[3]);
// The bank number (1 to 8) that ends a material name, 0 when there is none or it is out of range.
int mat_bank(std::string_view s);

// How a bank face ("BANK", "FBANK", "2BANK", "TXBANK" ... followed by its bank) is shaded: false when the
// name is no bank name. `textured`: the face has coordinates, a texture is bound and textures are allowed.
bool bank_shade(std::string_view name, bool textured, bool dos, Shade* out);
// The same for a given first bank and draw mode instead of the current ones.
bool bank_shade(std::string_view name, bool textured, bool dos, int bank0, int draw_mode, Shade* out);

// The built-in material table used when the archive has no material library (DOS data): its 110 rows in
// order.
std::vector<Material> dos_materials();

} // namespace zv
