// Fighters and arenas assembled from the demo data on both editions.
#include "content.h"
#include "game/config.h"
#include "present/fighter.h"
#include "present/texture.h"
#include "shell_forge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>

using namespace zv;

namespace {

std::vector<std::string> g_names;
// Uploads minus deletes. SetUp zeroes it and TearDown expects zero again, so a leaked texture or a
// double delete leaves it off balance.
int g_live = 0;
// Takes the place of the real upload and checks that the pixels fill w x h at four bytes each. The
// id comes from the live count, so the first is 1001 and an id can come back after a delete; tests
// may only compare it with zero.
unsigned count_upload(const TexImage& t) {
    EXPECT_GT(t.w, 0);
    EXPECT_EQ(t.rgba.size(), size_t(t.w) * t.h * 4);
    return unsigned(++g_live + 1000);
}
// Ignores the id, so only the number of deletes is checked, not which texture was deleted.
void count_delete(unsigned) {
    --g_live;
}

// The program's archive, with the settings' floor and mesh detail.
LoadOpts opts() {
    // Settings and edition are read at the moment of the call, so a test must open the edition and
    // change g_cfg before calling opts().
    LoadOpts o;
    o.pac = &g_pac;
    o.dos = g_dos;
    o.floor_detail = g_cfg.det[5];
    o.lod[0] = g_cfg.lod[0], o.lod[1] = g_cfg.lod[1];
    return o;
}

class PresentFighter : public ::testing::Test {
  protected:
    Fighter fighters[2]; // fresh for every test
    Arena arena;
    void SetUp() override {
        // The hooks must be in place before the first load, or its uploads would go uncounted.
        g_tex_upload = count_upload;
        g_tex_delete = count_delete;
        g_live = 0;
        g_cfg = Config{};
    }
    void TearDown() override {
        // Freeing comes before both the balance check and the unhooking, because the deletes are
        // counted through g_tex_delete.
        for (Fighter& f : fighters) fighter_free(&f);
        arena_free(&arena);
        EXPECT_EQ(g_live, 0) << "every texture is deleted with its owner";
        g_tex_upload = nullptr;
        g_tex_delete = nullptr;
        g_cfg = Config{};
        shelltest::close_edition();
    }
};

} // namespace

TEST_F(PresentFighter, ArenaAndFightersLoadOnBothEditions) {
    // The second edition loads into the same arena and fighters without freeing them here, so the
    // balance in TearDown also needs a reload to release the earlier textures.
    for (bool dos : {false, true}) {
        ASSERT_TRUE(shelltest::open_edition(dos));
        arena_load(&arena, 3, opts());
        EXPECT_EQ(arena.id, 3);
        EXPECT_GT(arena.nparts, 0);
        EXPECT_NE(arena.floor_tex, 0u);
        EXPECT_NE(arena.bg_tex, 0u);
        EXPECT_EQ(arena.have_fi, 1);
        EXPECT_GT(arena.land_half, 0.0f);
        EXPECT_GE(arena.detail, 1) << "the floor is drawn";
        int lit = 0;
        // Counts the palette entries that are not pure black; the sum is compared with zero first,
        // and the result adds 0 or 1.
        for (const Rgb& c : arena.pal) lit += c.r + c.g + c.b > 0;
        EXPECT_GT(lit, 100);
        for (int side = 0; side < 2; ++side) {
            Fighter& f = fighters[side];
            // Side 0 loads fighter 3 and side 1 fighter 5, which gives the texture names f3 and f5
            // below.
            ASSERT_EQ(fighter_load(&f, 3 + side * 2, side, 3, arena.pal, opts()), 1);
            EXPECT_EQ(f.nparts, 16);
            EXPECT_GT(f.anim.nclips, 0);
            EXPECT_GT(f.moves.nmoves, 0);
            EXPECT_EQ(f.have_fi, 1);
            EXPECT_NE(f.tex, 0u);
            EXPECT_EQ(f.px.size(), size_t(SHEET_BYTES));
            EXPECT_EQ(std::string(f.texname), "f" + std::to_string(3 + side * 2));
            fighter_skin_prepare(&f, 16, arena.pal);
            EXPECT_EQ(f.skin_ok, 1);
        }
    }
}

TEST_F(PresentFighter, MirrorMatchGivesSideTwoTheOtherCostume) {
    ASSERT_TRUE(shelltest::open_edition(false));
    arena_load(&arena, 1, opts());
    ASSERT_EQ(fighter_load(&fighters[0], 4, 0, -1, arena.pal, opts()), 1);
    // The fourth argument equals this fighter's own number and the side is 1: together they select
    // the alternate sheet f4b. The reload below passes the same number on side 0 and keeps f4.
    ASSERT_EQ(fighter_load(&fighters[1], 4, 1, 4, arena.pal, opts()), 1);
    EXPECT_STREQ(fighters[0].texname, "f4");
    EXPECT_STREQ(fighters[1].texname, "f4b");
    EXPECT_NE(fighters[0].px, fighters[1].px);
    ASSERT_EQ(fighter_load(&fighters[0], 4, 0, 4, arena.pal, opts()), 1)
        << "side 1 never takes the alternate";
    EXPECT_STREQ(fighters[0].texname, "f4");
}

TEST_F(PresentFighter, DosLowDetailUsesTheLowMeshes) {
    ASSERT_TRUE(shelltest::open_edition(true));
    arena_load(&arena, 1, opts());
    size_t nfl = 0, nfm = 0;
    // Both mesh files must exist, or the face counts below could not show that the setting chose
    // between them.
    ASSERT_NE(pac_get(&g_pac, "revur/fighters/fl2.dat", &nfl), nullptr);
    ASSERT_NE(pac_get(&g_pac, "revur/fighters/fm2.dat", &nfm), nullptr);
    // Set before opts() copies it; the same fighter is then reloaded with 1, so the detail level
    // is all that differs between the two counts.
    g_cfg.lod[0] = 0;
    ASSERT_EQ(fighter_load(&fighters[0], 2, 0, -1, arena.pal, opts()), 1);
    size_t low_faces = 0, high_faces = 0;
    for (int i = 0; i < fighters[0].nparts; ++i) low_faces += fighters[0].parts[i].faces.size();
    g_cfg.lod[0] = 1;
    ASSERT_EQ(fighter_load(&fighters[0], 2, 0, -1, arena.pal, opts()), 1);
    for (int i = 0; i < fighters[0].nparts; ++i) high_faces += fighters[0].parts[i].faces.size();
    EXPECT_LT(low_faces, high_faces);
}

TEST_F(PresentFighter, MissingFilesDegrade) {
    ASSERT_TRUE(shelltest::open_edition(false));
    arena_load(&arena, 0x3F, opts()); // no such arena: no palette, nothing else
    EXPECT_EQ(arena.nparts, 0);
    EXPECT_EQ(arena.bg_tex, 0u);
    EXPECT_EQ(arena.have_fi, 0);
    // Floor detail 0 drops the floor's meshes and texture, while the background still loads.
    g_cfg.det[5] = 0;
    arena_load(&arena, 2, opts());
    EXPECT_EQ(arena.nparts, 0);
    EXPECT_EQ(arena.floor_tex, 0u);
    EXPECT_NE(arena.bg_tex, 0u);
    EXPECT_EQ(arena.detail, 0) << "no floor";
    EXPECT_EQ(fighter_load(&fighters[0], 40, 0, -1, arena.pal, opts()), 0);
    EXPECT_EQ(fighters[0].nparts, 0);
}

TEST_F(PresentFighter, MorvathBorrowsFlatPartsFromFighterOne) {
    ASSERT_TRUE(shelltest::open_edition(false));
    arena_load(&arena, 1, opts());
    ASSERT_EQ(fighter_load(&fighters[0], 12, 0, -1, arena.pal, opts()), 1);
    Fighter& f = fighters[0];
    // Flatten one part and give it back to the boss's body builder.
    std::string name = f.parts[5].name;
    // Copied beforehand, since morvath_body rewrites the part and must keep its name and material
    // list.
    std::vector<std::string> mats = f.parts[5].mats;
    // With all vertices at the origin the extent summed below would be 0, so a positive sum proves
    // that new geometry was put in.
    for (Vec3& v : f.parts[5].verts) v = {};
    morvath_body(&g_pac, &f);
    EXPECT_STREQ(f.parts[5].name, name.c_str());
    EXPECT_EQ(f.parts[5].mats, mats);
    float ext = 0;
    for (const Vec3& v : f.parts[5].verts) ext += std::fabs(v.x) + std::fabs(v.y) + std::fabs(v.z);
    EXPECT_GT(ext, 0.0f);
    for (const Face& fc : f.parts[5].faces) EXPECT_EQ(fc.mat, 1);
}

// Every file a fight cannot do without: when it is missing or damaged the fight is refused, and the reason
// names the file.
TEST_F(PresentFighter, AFightIsRefusedNamingTheFileItCannotDoWithout) {
    zvforge::DataSet ds;
    zvforge::forge_fighters(ds);
    zvforge::forge_arenas(ds);
    zvforge::forge_fighter_info(ds);
    zvforge::forge_movesets(ds);
    const std::map<std::string, zvforge::Bytes> whole = ds.archive(zvforge::VEKTRA);
    // A null file means the complete data, the one case that must load; says is the expected start
    // of the reason.
    struct Case {
        const char* file;
        bool damage; // else removed
        const char* says;
    } cases[] = {
        {nullptr, false, ""},
        {"revur/bgrounds/picp3.cmp", false, "arena 3: no palette in revur/bgrounds/picp3.cmp or pic3.cmp"},
        {"revur/bgrounds/picp3.cmp", true, "arena 3: no palette"},
        {"revur/fighters/fm5.dat", false, "fighter 5: no mesh file revur/fighters/fm5.dat"},
        {"revur/fighters/f5.ani", true, "fighter 5: revur/fighters/f5.ani is missing or damaged"},
        {"revur/moves/f4.ste", false, "fighter 4: revur/moves/f4.hdr or f4.ste is missing or damaged"},
        {"revur/moves/f4.hdr", true, "fighter 4: revur/moves/f4.hdr or f4.ste is missing or damaged"},
    };
    for (const Case& c : cases) {
        std::map<std::string, zvforge::Bytes> files = whole;
        if (c.file) {
            // Guards against a misspelt path: erasing an absent file would change nothing, and
            // operator[] would quietly create an entry.
            ASSERT_EQ(files.count(c.file), 1u) << c.file;
            // Damage cuts the file to 7 bytes, so it is still found in the archive but cannot be
            // parsed.
            if (c.damage)
                files[c.file].resize(7);
            else
                files.erase(c.file);
        }
        const zvforge::Bytes image = zvforge::pac_image(files);
        // The archive takes ownership of its buffer, so it gets a heap copy of the image.
        auto data = std::make_unique<uint8_t[]>(image.size());
        memcpy(data.get(), image.data(), image.size());
        Pac pac;
        ASSERT_EQ(pac_open_image(&pac, std::move(data), image.size()), 1);
        // Built by hand because opts() points at g_pac, while this test reads from its own local
        // archive.
        LoadOpts o;
        o.pac = &pac;
        std::string why;
        // Fighters 4 and 5 in arena 3, matching the numbers in the file names above.
        const int ok = fight_load(fighters, &arena, 4, 5, 3, o, &why);
        EXPECT_EQ(ok, c.file ? 0 : 1) << (c.file ? c.file : "the whole data");
        // rfind from position 0 matches only at the start, so "arena 3: no palette" accepts
        // whatever follows it.
        EXPECT_EQ(why.rfind(c.says, 0), 0u) << why;
        pac_close(&pac);
    }
}
