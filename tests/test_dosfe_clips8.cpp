// The DOS menus' full-screen clip player and the fighter information screen, run headless on a host
// whose clock, events and inputs the test drives: the skip rules by time, key and input bits, missing
// clips, the clip centred with its palette, and the information screen's two ends.
#include "assets/pac.h"
#include "dosfe/clips8.h"
#include "dosfe/clock.h"
#include "dosfe/host.h"
#include "dosfe/info.h"
#include "dosfe/input.h"
#include "dosfe/menus.h"
#include "dosfe/names.h"
#include "dosfe/screen.h"
#include "formats.h"
#include "video_clip.h"

#include <gtest/gtest.h>
#include <memory>

#include <filesystem>
#include <fstream>

using namespace zv;
using namespace zvtest;

namespace {

constexpr uint64_t US = 1000000;

// A host on a clock of microseconds that only moves when the menus sleep; one key press and one held
// input, each from a given time on.
struct Fake {
    static inline uint64_t us = 0;
    static inline uint64_t key_at = UINT64_MAX, bits_at = UINT64_MAX;
    static inline bool key_sent = false;
    static inline unsigned bits = 0;
    static inline int presented = 0;

    static uint64_t counter() { return us; }
    static uint64_t frequency() { return US; }
    static void sleep_ms(unsigned ms) { us += uint64_t(ms) * 1000; }
    static void present(SDL_Window*, const uint8_t*) { ++presented; }
    static int scan(int sc) { return sc; }
    static unsigned input(int) { return us >= bits_at ? bits : 0; }
    static int poll(DosFeEvent* e) {
        if (key_sent || us < key_at) return 0;
        key_sent = true;
        *e = DosFeEvent{};
        e->kind = DOSFE_EV_KEY;
        e->down = 1;
        e->code = 57;
        return 1;
    }
};

double seconds_since(uint64_t start) {
    return double(Fake::us - start) / US;
}

struct ClipScreen : ::testing::Test {
    std::unique_ptr<DosMenus> menus_owned = std::make_unique<DosMenus>(); // a fresh record for each test
    DosMenus& menus = *menus_owned;
    TempDir dir;
    std::string root;
    Pac pac{};

    void SetUp() override {
        Fake::us = US;
        Fake::key_at = Fake::bits_at = UINT64_MAX;
        Fake::key_sent = false;
        Fake::bits = 0;
        Fake::presented = 0;
        root = dir.str() + "/";
        DosFeHost h;
        h.root = root.c_str();
        h.pac = &pac;
        h.counter = Fake::counter;
        h.frequency = Fake::frequency;
        h.sleep_ms = Fake::sleep_ms;
        h.present = Fake::present;
        h.poll = Fake::poll;
        h.scan = Fake::scan;
        h.input = Fake::input;
        dosfe_init(menus, h);
        key_script(menus, 57, 0); // a key left held by the last run is let go
        menus.flow.quit = 0;
        menus.flow.clip_sound = 0;
    }
    void use_demo_data() {
        ASSERT_EQ(pac_open_dir(&pac, (demo_dir() + "/dos").c_str()), 1);
        root = demo_dir() + "/dos/";
        menus.host.root = root.c_str();
    }
    void TearDown() override {
        pac_close(&pac);
        cmp_dos_bias = 0; // the DOS folder's bias stays with the folder's tests
    }

    // A 4 x 2 clip of `frames` run-length frames, frame k filled with colour k + 1, and a palette chunk.
    void write_clip(const char* name, int frames) {
        std::vector<Bytes> chunks = {raw_chunk(0, 0, {'P', 'A', 'L', '8', 1, 0, 1, 0, 10, 20, 30})};
        for (int k = 0; k < frames; ++k) chunks.push_back(frame_chunk(0, {8, uint8_t(k + 1)}, "RLED"));
        chunks.push_back(end_chunk());
        const Bytes file = clip_file({bvid(4, 2, 8)}, chunks);
        std::filesystem::create_directories((dir.path / name).parent_path());
        std::ofstream(dir.path / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    }
};

TEST_F(ClipScreen, PlaysEveryFrameCentredWithItsPalette) {
    write_clip("REVUR/VIDEO/T.KVP", 5);
    menus.flow.clip_sound = 1;
    const uint64_t start = Fake::us;
    play_video(menus, "revur/video/t.kvp", 0, 0);
    EXPECT_EQ(Fake::presented, 5);
    EXPECT_NEAR(seconds_since(start), 5.0 / 15, 0.01) << "15 frames a second";
    EXPECT_EQ(menus.flow.clip_sound, 0);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            ASSERT_EQ(menus.pages.front[y * 320 + x], x >= 158 && x < 162 && y >= 99 && y < 101 ? 5 : 0)
                << x << "," << y;
    EXPECT_EQ(menus.pages.palette[3], 10);
    EXPECT_EQ(menus.pages.palette[5], 30);
    EXPECT_EQ(std::count(menus.pages.drawing, menus.pages.drawing + SCR_SIZE, 0), SCR_SIZE)
        << "the screen is cleared after";
}

TEST_F(ClipScreen, MissingClipsAndNoVideoPlayNothing) {
    write_clip("REVUR/VIDEO/T.KVP", 5);
    {
        EnvVar novideo("ZV_NOVIDEO");
        menus.flow.clip_sound = 1;
        play_video(menus, "revur/video/t.kvp", 1, 0);
        EXPECT_EQ(menus.flow.clip_sound, 0);
    }
    menus.flow.clip_sound = 1;
    play_video(menus, "revur/video/none.kvp", 1, 0);
    EXPECT_EQ(menus.flow.clip_sound, 0);
    EXPECT_EQ(Fake::presented, 0);
    EXPECT_EQ(Fake::us, US);
}

// A 60-frame clip (4 s). Keys inside the hold-off are used up and ignored; input bits count while held.
TEST_F(ClipScreen, SkipRulesByTimeKeyAndInput) {
    write_clip("REVUR/VIDEO/LONG.KVP", 60);
    struct Case {
        const char* what;
        int skippable, min_secs;
        double key_at, bits_at;
        int frames;
    };
    const Case cases[] = {
        {"not skippable", 0, 0, 0.5, 0.5, 60},
        {"a key at once", 1, 0, 0.5, -1, 8},
        {"a key in the first two seconds", 1, 2, 1.0, -1, 60},
        {"a key after two seconds", 1, 2, 2.5, -1, 38},
        {"punch held from 1 s", 1, 2, -1, 1.0, 31},
    };
    for (const Case& c : cases) {
        SetUp();
        write_clip("REVUR/VIDEO/LONG.KVP", 60);
        const uint64_t start = Fake::us;
        if (c.key_at >= 0) Fake::key_at = start + uint64_t(c.key_at * US);
        if (c.bits_at >= 0) Fake::bits_at = start + uint64_t(c.bits_at * US), Fake::bits = 16;
        play_video(menus, "revur/video/long.kvp", c.skippable, c.min_secs);
        EXPECT_NEAR(Fake::presented, c.frames, 1) << c.what;
    }
}

TEST_F(ClipScreen, ClosingTheWindowEndsTheClip) {
    write_clip("REVUR/VIDEO/T.KVP", 30);
    menus.flow.quit = 1;
    play_video(menus, "revur/video/t.kvp", 0, 0);
    EXPECT_LE(Fake::presented, 1);
}

// Fighter 1's description is typed a character a frame (a frame of 1/30 s outlasts the 4969 ticks of a
// character), then the screen lingers 3 s; without a description it lingers 3 s from the start; a key ends
// it at once.
TEST_F(ClipScreen, InformationScreenRunsOutOrIsLeft) {
    use_demo_data();
    size_t n = 0;
    auto fi = load_cmp(menus, "revur/fighters/fi1.cmp", &n);
    ASSERT_GT(n, 326u);
    const double typing = double(strlen(reinterpret_cast<const char*>(&fi[326]))) * 39758 / PIT_HZ;
    ASSERT_GT(typing, 1.0);

    uint64_t start = Fake::us;
    EXPECT_EQ(info_screen(menus, 1), 0);
    EXPECT_NEAR(seconds_since(start), typing + 3.0, 0.1);
    EXPECT_GT(Fake::presented, 60) << "30 frames a second, the portrait looping";

    start = Fake::us;
    EXPECT_EQ(info_screen(menus, 20), 0) << "fighter 20 has no parameter file";
    EXPECT_NEAR(seconds_since(start), 3.0, 0.1);

    start = Fake::us;
    Fake::key_at = start + US;
    EXPECT_EQ(info_screen(menus, 2), -1);
    EXPECT_NEAR(seconds_since(start), 1.0, 0.1);
    EXPECT_EQ(std::count(menus.pages.drawing, menus.pages.drawing + SCR_SIZE, 0), SCR_SIZE);
}

TEST_F(ClipScreen, InformationScreenShowsThePortraitAtItsPaletteBase) {
    use_demo_data();
    Fake::key_at = Fake::us + US / 2;
    info_screen(menus, 3);
    int portrait = 0;
    for (int y = 16; y < 16 + 96; ++y)
        for (int x = 64; x < 64 + 80; ++x)
            portrait += menus.pages.front[y * 320 + x] >= 128 && menus.pages.front[y * 320 + x] < 192;
    EXPECT_EQ(portrait, 80 * 96) << "every pixel of the 80 x 96 portrait in colours 128 to 191";
}

// A fighter record stored as the data stores it, every byte plus one: in an archive the decoder leaves the
// bytes as stored, from a DOS folder it takes the one off. Either way the name and the description read
// as written.
TEST(DosFeFighterText, NameAndDescriptionReadTheSameBytesFromAFolderOrAnArchive) {
    const std::unique_ptr<DosMenus> menus_owned = std::make_unique<DosMenus>(); // a fresh record
    DosMenus& menus = *menus_owned;
    Bytes rec(400, 0);
    memcpy(rec.data(), "KARVAL", 6);
    memcpy(rec.data() + 326, "A TALE OF|TWO LINES", 19);
    auto pac = std::make_unique<Pac>();
    Bytes image = zvforge::pac_image({{"revur/fighters/fi3.cmp", zvforge::cmp_encode(rec, true)}});
    auto data = std::make_unique<uint8_t[]>(image.size());
    memcpy(data.get(), image.data(), image.size());
    ASSERT_EQ(pac_open_image(pac.get(), std::move(data), image.size()), 1);
    for (int from_folder : {0, 1}) {
        cmp_dos_bias = from_folder;
        DosFeHost h;
        h.pac = pac.get();
        dosfe_init(menus, h);
        names_load(menus);
        EXPECT_STREQ(fighter_name(menus, 3), "KARVAL") << "from a folder: " << from_folder;
        char desc[DESC_MAX + 1];
        fighter_description(menus, 3, desc);
        EXPECT_STREQ(desc, "A TALE OF|TWO LINES") << "from a folder: " << from_folder;
        fighter_description(menus, 4, desc);
        EXPECT_STREQ(desc, "") << "no record, no description";
    }
    cmp_dos_bias = 0;
    dosfe_init(menus, DosFeHost{});
}

} // namespace
