/*
 * Turns a fighter's row of LOOKS into sixteen part meshes and a sheet of palette indices.
 * fighter_meshes settles the costume's banks, then has BodyBuilder make the parts in number order,
 * naming materials by bank. fighter_sheet settles the costume in the same way and paints one tile
 * per part through Sheet. The two share no state beyond the tables, so a change to which parts
 * wear cloth, skin or trim has to be made in both.
 */
#include "fighter_body.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zvforge {

// Row 0 is a blank so that a fighter's id is the index. The last number, style, picks the cloth
// pattern and also the cut of the costume in BodyBuilder::part: 1 bares the shins, 2 covers the
// forearms and 3 bares the chest.
const std::array<FighterLook, FIGHTERS + 1> LOOKS = {{
    {"", 1, 0, 0, 0, 0, 0, 0, 0},
    {"drubal", 1.15f, B_SKIN, B_EARTH, B_RED, B_GOLD, B_BLUE, B_STEEL, 0},
    {"vessa", 0.85f, B_SKIN, B_GOLD, B_BLUE, B_STEEL, B_GREEN, B_GOLD, 1},
    {"ostrik", 1.0f, B_DARKSKIN, B_EARTH, B_GREEN, B_GOLD, B_RED, B_EARTH, 2},
    {"tamrow", 1.3f, B_SKIN, B_RED, B_EARTH, B_STEEL, B_STEEL, B_RED, 3},
    {"nimsa", 0.8f, B_DARKSKIN, B_EARTH, B_RED, B_BLUE, B_GOLD, B_GREEN, 1},
    {"quellin", 0.95f, B_SKIN, B_STEEL, B_GOLD, B_RED, B_BLUE, B_GOLD, 2},
    {"barrad", 1.25f, B_DARKSKIN, B_STEEL, B_STEEL, B_RED, B_GREEN, B_EARTH, 0},
    {"torvex", 1.05f, B_SKIN, B_EARTH, B_BLUE, B_GOLD, B_RED, B_STEEL, 3},
    {"hulmar", 1.2f, B_SKIN, B_GOLD, B_GREEN, B_STEEL, B_EARTH, B_RED, 2},
    {"ilvane", 0.85f, B_DARKSKIN, B_RED, B_GOLD, B_GREEN, B_STEEL, B_BLUE, 0},
    {"gashek", 1.1f, B_SKIN, B_EARTH, B_RED, B_STEEL, B_GOLD, B_GREEN, 1},
    {"morvath", 1.35f, B_STEEL, B_RED, B_EARTH, B_RED, B_GREEN, B_GOLD, 3},
}};

// Rows follow the part numbers, not the hierarchy: the shin in row 0 hangs from the thigh in row
// 5, so positions must be summed along the parents and not in one pass by index. The left ankle,
// for example, lies at z -0.06 - 0.34 - 0.33 = -0.73 from the pelvis.
const std::array<Joint, PARTS> SKELETON = {{
    {P_THIGH_L, 0, 0, -0.34f},     // 0 shin, from the knee
    {P_SHIN_L, 0, 0, -0.33f},      // 1 foot, from the ankle
    {P_CHEST, 0.2f, 0, 0.36f},     // 2 upper arm, from the shoulder
    {P_FARM_L, 0, 0, -0.24f},      // 3 fist, from the wrist
    {P_UARM_L, 0, 0, -0.27f},      // 4 forearm, from the elbow
    {P_PELVIS, 0.11f, 0, -0.06f},  // 5 thigh, from the hip
    {P_PELVIS, 0, 0, 0.08f},       // 6 chest, from the waist
    {-1, 0, 0, 0},                 // 7 pelvis
    {P_THIGH_R, 0, 0, -0.34f},     // 8
    {P_SHIN_R, 0, 0, -0.33f},      // 9
    {P_CHEST, -0.2f, 0, 0.36f},    // 10
    {P_FARM_R, 0, 0, -0.24f},      // 11
    {P_UARM_R, 0, 0, -0.27f},      // 12
    {P_PELVIS, -0.11f, 0, -0.06f}, // 13
    {P_CHEST, 0, 0, 0.44f},        // 14 head, from the neck
    {P_HEAD, 0, 0, 0.17f},         // 15 crown
}};

namespace {

// Joins family and number, so "TXBANK" and 3 give "TXBANK3".
std::string bank_mat(const char* family, int bank) {
    char s[32];
    snprintf(s, sizeof s, "%s%d", family, bank);
    return s;
}

// The meshes of one body, for one costume.
struct BodyBuilder {
    const FighterLook& look;
    Detail detail;
    // The banks of the costume chosen by the caller. Parts must take these and not look.cloth or
    // look.trim, or the alternate costume would come out in the normal colours.
    int cloth, trim;

    float b() const { return look.bulk; }
    // Plain gets the same 4 rings as Medium; it differs only in losing its texture coordinates at
    // the end of part().
    int rings() const { return detail == Detail::Low ? 2 : 4; }

    Paint skin() const { return {bank_mat("BANK", look.skin), bank_mat("BANK", look.skin)}; }
    Paint cloth_tex() const { return {bank_mat("TXBANK", cloth), bank_mat("BANK", cloth)}; }
    Paint trim_flat() const { return {bank_mat("FBANK", trim), bank_mat("FBANK", trim)}; }

    Mesh part(int p) const {
        Mesh m;
        char name[8];
        snprintf(name, sizeof name, "part%02d", p % 100); // the bound tells the compiler the name fits
        m.name = name;
        // s scales lengths and w thickness. Limbs end where SKELETON puts the next joint, the
        // thigh at -0.34 and the forearm at -0.24, and the skeleton is the same for each fighter,
        // so s has to stay 1 while w may vary with the build.
        const float s = 1.0f, w = b();
        switch (p) {
        case P_THIGH_L:
        case P_THIGH_R:
            add_taper(m, 0, 0, 0.02f * s, -0.34f * s, 0.08f * w, 0.085f * w, 0.06f * w, 0.065f * w,
                      cloth_tex());
            break;
        case P_SHIN_L:
        case P_SHIN_R:
            add_taper(m, 0, 0, 0, -0.33f * s, 0.058f * w, 0.06f * w, 0.045f * w, 0.047f * w,
                      look.style == 1 ? skin() : cloth_tex());
            break;
        case P_FOOT_L:
        case P_FOOT_R:
            add_taper(m, 0, -0.04f * s, 0, -0.07f * s, 0.05f * w, 0.1f * s, 0.055f * w, 0.11f * s,
                      trim_flat());
            break;
        case P_PELVIS:
            add_taper(m, 0, 0, 0.1f * s, -0.12f * s, 0.15f * w, 0.1f * w, 0.16f * w, 0.1f * w, cloth_tex());
            break;
        case P_CHEST:
            add_taper(m, 0, 0, 0, 0.38f * s, 0.14f * w, 0.1f * w, 0.2f * w, 0.11f * w,
                      look.style == 3 ? Paint{bank_mat("BANK", look.skin), bank_mat("BANK", look.skin)}
                                      : cloth_tex());
            // The neck starts at 0.37, inside the chest that ends at 0.38, and runs to 0.46, past
            // the head's joint at 0.44, so no gap opens at either end.
            add_taper(m, 0, 0, 0.37f * s, 0.46f * s, 0.05f * w, 0.05f * w, 0.045f * w, 0.045f * w, skin());
            break;
        case P_HEAD: {
            add_blob(m, {0, 0, 0.1f * s}, 0.085f * s, 0.095f * s, 0.11f * s, skin(), rings());
            // The face: a textured plate just in front of the head, facing forward (-y).
            uint16_t face = m.mat(bank_mat("TXBANK", look.skin));
            float fy = -0.093f * s;
            // v falls as z rises: 0.9 at the chin and 0.1 at the forehead. This matches the sheet,
            // where the brows are painted in lower rows than the mouth.
            uint16_t a = m.vert({-0.05f * s, fy, 0.03f * s}, 0.2f, 0.9f),
                     c = m.vert({0.05f * s, fy, 0.03f * s}, 0.8f, 0.9f);
            uint16_t d = m.vert({0.05f * s, fy, 0.17f * s}, 0.8f, 0.1f),
                     e = m.vert({-0.05f * s, fy, 0.17f * s}, 0.2f, 0.1f);
            // The corners go round the edge of the plate; another order could cross the quad or
            // turn its face the other way.
            m.quad(a, e, d, c, face);
            break;
        }
        case P_CROWN:
            // The crown's joint is 0.17 above the head's, so the hair spans 0.11 to 0.23 there and
            // is a little wider than the skull, whose top is at 0.21. That keeps the skin from
            // showing through on top.
            add_blob(m, {0, 0.01f * s, 0.0f}, 0.092f * s, 0.1f * s, 0.06f * s,
                     {bank_mat("2BANK", look.hair), bank_mat("2BANK", look.hair)}, rings());
            break;
        case P_UARM_L:
        case P_UARM_R:
            add_taper(m, 0, 0, 0.03f * s, -0.27f * s, 0.055f * w, 0.055f * w, 0.045f * w, 0.045f * w, skin());
            break;
        case P_FARM_L:
        case P_FARM_R:
            add_taper(m, 0, 0, 0, -0.24f * s, 0.045f * w, 0.045f * w, 0.038f * w, 0.04f * w,
                      look.style == 2 ? cloth_tex() : skin());
            break;
        case P_FIST_L:
        case P_FIST_R:
            // Centred 0.05 below the wrist with a half height of 0.06, the fist reaches 0.01 back
            // into the forearm.
            add_blob(m, {0, 0, -0.05f * s}, 0.05f * w, 0.055f * w, 0.06f * s, trim_flat(), rings());
            break;
        }
        if (detail == Detail::Plain) m.uv.clear();
        return m;
    }
};

// Four tiles by four give one for each of the sixteen parts. Sheet::set writes the 64 and the 4
// out, so they must change along with these constants.
constexpr int SHEET = 256;
constexpr int TILE = 64;

struct Sheet {
    Bytes px = Bytes(SHEET * SHEET, 0);
    int bank0;
    // Banks count from 1 and hold 16 shades. With bank0 10, bank 3 and shade 8 give 10 + 32 + 8 =
    // 50. The clamp keeps a bright or dark pattern from running into the neighbouring bank.
    uint8_t idx(int bank, int shade) const {
        return uint8_t(bank0 + 16 * (bank - 1) + std::clamp(shade, 0, 15));
    }
    void set(int tile, int x, int y, uint8_t v) {
        // Tiles run row by row: tile 14, the head, has its corner at x 128, y 192. x and y are not
        // checked and must be 0 to 63, or the pixel lands in another tile or outside the sheet.
        px[(64 * (tile / 4) + y) * SHEET + 64 * (tile % 4) + x] = v;
    }
    void fill(int tile, uint8_t v) {
        for (int y = 0; y < TILE; ++y)
            for (int x = 0; x < TILE; ++x) set(tile, x, y, v);
    }
};

// A costume pattern: shade of the cloth bank at a tile pixel.
int cloth_shade(int style, int tile, int x, int y) {
    // Falls from 9 in the top 16 rows to 6 in the last 16. The patterns add at most 4, so shades
    // stay between 6 and 13 and the clamp in idx never flattens them.
    int base = 9 - y / 16; // lit from above
    switch (style) {
    case 0: return base + ((x / 8 + y / 8) % 2 ? 2 : 0);          // checks
    case 1: return base + ((y / 6) % 2 ? 3 : 0);                  // bands
    case 2: return base + (std::abs(x - 32) < 6 ? 4 : 0);         // a stripe down the middle
    // Three pixels in sixteen are lighter; the tile number shifts the diagonals by 5 from one part
    // to the next.
    default: return base + ((x + y + tile * 5) % 16 < 3 ? 3 : 0); // diagonal trim
    }
}

} // namespace

// id is not checked and must be 1 to 12. The result holds PARTS meshes, and a mesh's index is its
// part number.
std::vector<Mesh> fighter_meshes(int id, Detail detail, bool alt) {
    const FighterLook& look = LOOKS[size_t(id)];
    BodyBuilder builder{look, detail, alt ? look.alt_cloth : look.cloth, alt ? look.alt_trim : look.trim};
    std::vector<Mesh> meshes;
    for (int p = 0; p < PARTS; ++p) {
        Mesh m = builder.part(p);
        // The boss is built without feet and crown of his own: his body is completed from fighter 1's.
        if (id == 12 && (p == P_FOOT_L || p == P_FOOT_R))
            for (V3& v : m.verts) v = {0, 0, -0.05f};
        // The boss's feet keep their vertices, but with all of them on one point their faces have
        // no area; the crown keeps just its name. Both are still pushed, since leaving one out
        // would shift the numbers of the parts after it.
        if (id == 12 && p == P_CROWN) m = Mesh{m.name, {}, {}, {}, {}};
        meshes.push_back(std::move(m));
    }
    return meshes;
}

// Paints in layers, each over the last: cloth on all tiles with belt and head skin, then the face,
// then the flat tiles. The flat fills need to come after the first loop, which would otherwise
// cover them with cloth.
Bytes fighter_sheet(int id, bool alt, int bank0) {
    const FighterLook& look = LOOKS[size_t(id)];
    const int cloth = alt ? look.alt_cloth : look.cloth, trim = alt ? look.alt_trim : look.trim;
    Sheet sh{Bytes(SHEET * SHEET, 0), bank0};
    for (int t = 0; t < PARTS; ++t) {
        for (int y = 0; y < TILE; ++y)
            for (int x = 0; x < TILE; ++x) {
                int shade = cloth_shade(look.style, t, x, y);
                uint8_t v = sh.idx(cloth, shade);
                // Rows 6 to 13 form the belt, with each eighth column one shade darker, 10 instead
                // of 11.
                if (t == P_PELVIS && y >= 6 && y < 14) v = sh.idx(trim, 11 - (x % 8 == 0)); // belt
                // Replaces the cloth over the whole head tile. One pixel in five gets shade 10
                // instead of 9, such as (0, 0) and (1, 1).
                if (t == P_HEAD) v = sh.idx(look.skin, 9 + ((x * 7 + y * 3) % 5 == 0)); // skin with freckles
                sh.set(t, x, y, v);
            }
    }
    // The face: eyes and mouth on the skin.
    for (int y = 0; y < TILE; ++y)
        for (int x = 0; x < TILE; ++x) {
            // Eyes, brows and mouth are each mirrored about the middle of the tile: columns 14 to
            // 23 and 40 to 49 for the eyes. Their rows do not overlap, so the order of the three
            // writes below does not matter.
            bool eye = (y >= 22 && y < 28) && ((x >= 14 && x < 24) || (x >= 40 && x < 50));
            bool brow = (y >= 17 && y < 19) && ((x >= 12 && x < 26) || (x >= 38 && x < 52));
            bool mouth = (y >= 46 && y < 50) && x >= 22 && x < 42;
            // The right half of the sheet's second eye, columns 45 to 49, is light and 40 to 44
            // dark; in the first, 15 to 19 are light and the rest dark.
            if (eye) sh.set(P_HEAD, x, y, sh.idx(B_STEEL, (x % 10) < 5 ? 2 : 14));
            if (brow) sh.set(P_HEAD, x, y, sh.idx(look.hair, 3));
            if (mouth) sh.set(P_HEAD, x, y, sh.idx(B_RED, 5));
        }
    // Tiles of parts drawn without texture are one flat colour, the skin tone or the boots.
    for (int t : {P_FOOT_L, P_FOOT_R, P_FIST_L, P_FIST_R}) sh.fill(t, sh.idx(trim, 8));
    // Forearms, shins and chest are left out because they wear cloth in some styles and need their
    // patterned tiles.
    for (int t : {P_UARM_L, P_UARM_R, P_CROWN}) sh.fill(t, sh.idx(t == P_CROWN ? look.hair : look.skin, 8));
    return sh.px;
}

} // namespace zvforge
