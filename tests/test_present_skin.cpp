// Skin noise, flat-tile repainting and skin sample points.
#include "game/state.h"
#include "present/fighter.h"
#include "present/skin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace zv;

// Checks the skin code from the bottom up: the tiling noise, the palette indices built from it,
// the repainting of one-colour sheet tiles, and the per-tile sample points with the bank mask.
// Colours are palette indices in banks of 16 shades starting at 10, so 10 + 16 * (bank - 1) +
// shade recurs in the expected values. Small models built by two helpers carry just the material
// names and face references the skin code reads. Tests that use models clear g_dos before calling
// it.
TEST(PresentSkin, NoiseHitsLatticeValuesAndTiles) {
    for (int seed : {0, 11, 31})
        for (int x = -3; x < 10; ++x)
            for (int y = 0; y < 10; y += 3) {
                EXPECT_FLOAT_EQ(noise_smooth(float(x), float(y), 8, seed), noise_lattice(x, y, 8, seed));
                float fx = x + 0.37f, fy = y + 0.81f;
                // The pattern repeats every 8 units in x. The tolerance covers float rounding,
                // since fx + 8 has fewer bits left for the fraction than fx.
                EXPECT_NEAR(noise_smooth(fx + 8, fy, 8, seed), noise_smooth(fx, fy, 8, seed), 1e-5f);
                float v = noise_smooth(fx, fy, 8, seed);
                EXPECT_GE(v, 0.0f);
                EXPECT_LE(v, 1.0f);
            }
    // The lattice is the documented hash: seed 1 at (0, 0).
    uint32_t h = 0x85EBCA77u;
    h = (h ^ (h >> 13)) * 0x4BF19F61u;
    h ^= h >> 16;
    EXPECT_FLOAT_EQ(noise_lattice(0, 0, 8, 1), float(h & 0x3FF) / 1023.0f);
    // Coordinates wrap into 0..7 before hashing, negative ones too: -1 becomes 7 and 10 becomes 2,
    // so both calls read lattice point (7, 2).
    EXPECT_FLOAT_EQ(noise_lattice(-1, 2, 8, 1), noise_lattice(7, 10, 8, 1));
}

TEST(PresentSkin, GeneratedSkinStaysInItsBankAndVariesAroundTheMode) {
    uint8_t px[64 * 64];
    for (int bank = 1; bank <= 8; ++bank)
        for (int mode : {0, 7, 15}) {
            // Bank 1 covers 10..25 and bank 8 covers 122..137. Modes 0 and 15 put the centre on
            // the edge of a bank, where an unclamped step would spill into the neighbouring one.
            const int base = 10 + 16 * (bank - 1);
            gen_skin_indices(px, base, mode, bank);
            int lo = 255, hi = 0;
            for (uint8_t v : px) lo = std::min(lo, int(v)), hi = std::max(hi, int(v));
            EXPECT_GE(lo, base);
            EXPECT_LE(hi, base + 15);
            EXPECT_LE(hi - lo, 8) << "a few steps either side of the mode";
            EXPECT_GT(hi, lo) << "noise, not a flat colour";
            if (mode == 7) {
                EXPECT_TRUE(lo <= base + 7 && hi >= base + 7);
            }
        }
    uint8_t a[64 * 64], b[64 * 64];
    gen_skin_indices(a, 10, 7, 1);
    gen_skin_indices(b, 10, 7, 1);
    EXPECT_EQ(memcmp(a, b, sizeof a), 0);
    // Base and mode are unchanged, so the difference shows that the bank number itself feeds the
    // noise.
    gen_skin_indices(b, 10, 7, 2);
    EXPECT_NE(memcmp(a, b, sizeof a), 0);
}

namespace {

// Every face uses material 1, the first name in the list; further names are present in the model
// but no face refers to them.
Model part_with(std::vector<std::string> mats, int faces_of_first) {
    Model m;
    m.mats = std::move(mats);
    m.verts.resize(3);
    for (int i = 0; i < faces_of_first; ++i) {
        Face f;
        f.mat = 1;
        m.faces.push_back(f);
    }
    return m;
}

} // namespace

TEST(PresentSkin, RepaintReplacesOnlyFlatTilesOfUntexturedParts) {
    g_dos = 0;
    std::vector<Model> parts(16, part_with({"BANK2"}, 1));
    // All three faces point at BANK3. The other untextured parts name BANK2, yet the tiles are
    // expected to get bank 3 noise.
    parts[6] = part_with({"BANK3", "BANK2"}, 3); // neck: bank 3 most often
    parts[1] = part_with({"TXBANK3"}, 1);
    std::vector<uint8_t> sheet(SHEET_BYTES, 0);
    const int base = 10 + 32; // bank 3
    auto tile = [&](int t, int x, int y) -> uint8_t& {
        // The sheet is 256 pixels wide with four 64 x 64 tiles per row. Pixel (10, 10) of tile 5
        // lies at (64 + 10) * 256 + 64 + 10 = 19018.
        return sheet[(t / 4 * 64 + y) * 256 + t % 4 * 64 + x];
    };
    for (int t = 0; t < 16; ++t)
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) tile(t, x, y) = uint8_t(base + 5);
    tile(4, 10, 10) = uint8_t(base + 6); // two colours: kept
    std::vector<uint8_t> before = sheet;
    repaint_flat_tiles(sheet.data(), parts.data(), 16);
    uint8_t noise[64 * 64];
    // The flat value 47 is shade 5 of bank 3, so 5 is the mode expected here. Each repainted tile
    // holds this same block from its own top left corner.
    gen_skin_indices(noise, base, 5, 3);
    for (int t = 0; t < 16; ++t) {
        bool same = true, is_noise = true;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                same &= tile(t, x, y) == before[(t / 4 * 64 + y) * 256 + t % 4 * 64 + x];
                is_noise &= tile(t, x, y) == noise[y * 64 + x];
            }
        // Tile 1 belongs to the textured part and tile 4 has a second colour; either is reason
        // enough to leave a tile alone.
        if (t == 1 || t == 4)
            EXPECT_TRUE(same) << "tile " << t;
        else
            EXPECT_TRUE(is_noise) << "tile " << t;
    }
    // Too few parts: nothing happens.
    std::vector<uint8_t> flat(SHEET_BYTES, uint8_t(base));
    // Six parts end at index 5, so the neck at index 6 is not there to give a bank.
    repaint_flat_tiles(flat.data(), parts.data(), 6);
    EXPECT_EQ(flat, std::vector<uint8_t>(SHEET_BYTES, uint8_t(base)));
}

TEST(PresentSkin, SamplePointsFollowEachTilesDominantShade) {
    g_dos = 0;
    auto fighter = std::make_unique<Fighter>();
    Fighter& f = *fighter;
    f.nparts = 16;
    for (int i = 0; i < 16; ++i) f.parts[i] = part_with({"BANK1"}, 2);
    // One textured bank 1 material is needed for the bank to enter skin_mask; the end of the test
    // takes it away again.
    f.parts[3] = part_with({"TXBANK1"}, 1);
    f.parts[6] = part_with({"BANK1"}, 1);
    // 200 lies outside bank 1 (10..25) and bank 2 (26..41), so the background counts as no shade
    // of either.
    f.px.assign(SHEET_BYTES, 200);
    const int base = 10;
    // Tile 0: shade 4 from (5, 7) down; tile 5: shade 9 around (70, 70); tile 2 holds no bank 1 colour.
    for (int y = 7; y < 40; ++y)
        for (int x = 5; x < 40; ++x) f.px[y * 256 + x] = uint8_t(base + 4);
    // In a 3 x 3 patch only the middle pixel (70, 70) has neighbours of its own shade on all
    // sides, which is the point expected below.
    for (int y = 69; y < 72; ++y)
        for (int x = 69; x < 72; ++x) f.px[y * 256 + x] = uint8_t(base + 9);
    fighter_skin_prepare(&f, 16, nullptr);
    EXPECT_EQ(f.skin_ok, 1);
    EXPECT_EQ(f.neck_bank, 1);
    // The mode is taken over the whole sheet: 35 * 33 = 1155 pixels of shade 4 outweigh the 9 of
    // shade 9, though tile 5 still samples its own shade.
    EXPECT_EQ(f.skin_mode[1], 4);
    EXPECT_EQ(f.skin_mode[2], -1);
    EXPECT_EQ(f.skin_mask, 1 << 1);
    // The patch starts at (5, 7); one pixel inwards is (6, 8), and adding 0.5 gives the texel
    // centre.
    EXPECT_FLOAT_EQ(f.skin_uv[1][0][0], 6.5f / 256);
    EXPECT_FLOAT_EQ(f.skin_uv[1][0][1], 8.5f / 256);
    EXPECT_FLOAT_EQ(f.skin_uv[1][5][0], 70.5f / 256);
    EXPECT_FLOAT_EQ(f.skin_uv[1][5][1], 70.5f / 256);
    EXPECT_FLOAT_EQ(f.skin_uv[1][2][0], 6.5f / 256) << "no shade: the sheet's default point";
    EXPECT_EQ(f.gen_tex[1], 0u) << "no palette, no texture";
    // Without TXB materials no bank is prepared.
    f.parts[3] = part_with({"BANK1"}, 1);
    // Preparing the same fighter again must clear the mask left by the first call.
    fighter_skin_prepare(&f, 16, nullptr);
    EXPECT_EQ(f.skin_mask, 0);
    fighter_free(&f);
}

namespace {

// A part whose faces use the given materials (1-based; 0 is a face without one).
Model part_faces(std::vector<std::string> mats, std::vector<int> face_mats) {
    Model m;
    m.mats = std::move(mats);
    m.verts.resize(3);
    for (int k : face_mats) {
        Face f;
        f.mat = uint16_t(k);
        m.faces.push_back(f);
    }
    return m;
}

} // namespace

TEST(PresentSkin, OnlyFlatSkinFacesVoteForTheAllowedBank) {
    g_dos = 0;
    // Parts 2 and 10 also carry textured faces, eyes and faces without a material; only BANK faces count.
    const std::vector<std::string> mats = {"TXBANK1", "BANK1", "EYE", "BANK2", "TXBANK2"};
    struct Case {
        const char* what;
        std::vector<int> part2, part10;
        int mask;
    };
    const Case cases[] = {
        {"one BANK face among textured and other faces", {1, 1, 1, 2, 3, 3, 0}, {}, 1 << 1},
        {"more BANK2 than BANK1 faces, fewer than the rest", {2, 4, 4, 1, 1, 1, 1, 5, 5}, {3, 3}, 1 << 2},
        {"parts 2 and 10 vote together", {2, 1, 1, 1}, {4, 4, 5, 5, 5}, 1 << 2},
        {"a tie goes to the lower bank", {2, 4, 1, 1, 1}, {3, 3, 3}, 1 << 1},
        {"no BANK face at all", {1, 1, 3, 5, 0}, {3}, 0},
    };
    auto fighter = std::make_unique<Fighter>();
    for (const Case& c : cases) {
        Fighter& f = *fighter;
        // One Fighter serves all cases, so what the previous case prepared is released before the
        // parts are filled again.
        fighter_free(&f);
        f.nparts = 11;
        // Filler parts name only EYE, which leaves parts 2 and 10 as the sole source of votes.
        // Eleven parts are the fewest that include index 10.
        for (int i = 0; i < f.nparts; ++i) f.parts[i] = part_faces({"EYE"}, {1});
        f.parts[2] = part_faces(mats, c.part2);
        f.parts[10] = part_faces(mats, c.part10);
        // Both banks are textured and both have a sample point in the sheet.
        f.px.assign(SHEET_BYTES, 200);
        for (int y = 5; y < 13; ++y)
            for (int x = 5; x < 13; ++x) {
                f.px[y * 256 + x] = uint8_t(10 + 4);           // bank 1, shade 4
                // The value is 32, in tile 1 because of the 64 pixel shift. Each bank thus has a
                // different tile, shade and sample point, so a wrong choice shows up in the checks
                // below.
                f.px[y * 256 + 64 + x] = uint8_t(10 + 16 + 6); // bank 2, shade 6
            }
        fighter_skin_prepare(&f, f.nparts, nullptr);
        EXPECT_EQ(f.skin_mask, c.mask) << c.what;
        if (c.mask == 1 << 1) {
            EXPECT_EQ(f.skin_mode[1], 4) << c.what;
            EXPECT_FLOAT_EQ(f.skin_uv[1][0][0], 6.5f / 256) << c.what;
        }
        if (c.mask == 1 << 2) {
            EXPECT_EQ(f.skin_mode[2], 6) << c.what;
            EXPECT_FLOAT_EQ(f.skin_uv[2][1][0], 70.5f / 256) << c.what;
        }
    }
    fighter_free(fighter.get());
}
