// The host interface of the front-end interpreter: start-up and restart, the option block and the
// registers it is exchanged through, the sound queue, the players' inputs, and the flat scene with its
// interpolation between two ticks.
#include "assets/pac.h"
#include "fe3d_fixture.h"
#include "fixtures.h"

#include <cstring>
#include <vector>

using namespace zv;
using namespace zvtest;

namespace {

const char* const IDLE = ".strat 0\n idle\n";

// Degrees, world units and scale factors in the fields' 16.16 units.
constexpr int32_t deg(int d) {
    return int32_t(int64_t(d) * 655360);
}
constexpr int32_t units(double u) {
    return int32_t(u * 65536000.0);
}

std::vector<uint8_t> cfg_of(const FeVm* vm) {
    return std::vector<uint8_t>(vm->cfg, vm->cfg + FE_CFG_SIZE);
}

} // namespace

TEST(Fe3dHost, InitReadsTheTablesAndStartsTheRoot) {
    FeMachine m;
    ASSERT_TRUE(m.load(IDLE));
    std::vector<uint8_t> stored(&m.exe_byte(EXE_OPTIONS), &m.exe_byte(EXE_OPTIONS) + FE_CFG_SIZE);
    ASSERT_EQ(stored[C_SPEED], 1); // the forged program carries stored options
    m.vm->G[70] = 5;
    m.vm->serial = 40;
    ASSERT_EQ(m.init(), 1);
    FeVm* vm = m.vm.get();
    EXPECT_EQ(vm->fe, m.fe.get());
    EXPECT_EQ(vm->G[70], 0); // zeroed
    EXPECT_EQ(vm->rng, 1u);
    // The demo's choices: 30, 60 and 90 seconds, and no clock.
    EXPECT_EQ(std::vector<int32_t>(vm->round_time, vm->round_time + 4),
              (std::vector<int32_t>{30, 60, 90, 0xFFFF}));
    EXPECT_EQ(cfg_of(vm), stored);
    // The root: slot 0, strat 0 at its entry, no model, at the origin, the focus.
    EXPECT_EQ(fe_vm_live(vm), 1);
    EXPECT_EQ(vm->head, 0);
    EXPECT_EQ(vm->focus, 0);
    EXPECT_EQ(vm->last, 0);
    const FeActor& r = vm->a[0];
    EXPECT_EQ(r.strat, 0);
    EXPECT_EQ(r.ip, m.fe->strat[0]);
    EXPECT_EQ(r.model, 255);
    EXPECT_EQ(r.kvtype, 0);
    EXPECT_EQ(r.parent, -1);
    EXPECT_EQ(r.rparent, -1);
    EXPECT_EQ(fget(&r, O_SER), 0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(fget(&r, O_X + 4 * k), 0);
        EXPECT_EQ(fget(&r, O_RX + 4 * k), 0);
        EXPECT_EQ(fget(&r, O_SX + 4 * k), whole(256));
    }
    EXPECT_EQ(vm->G[58], 0);
    EXPECT_EQ(vm->mode, -1);
    EXPECT_EQ(vm->frame, 0u);
    // The registers hold the stored options.
    const int stored_time = stored[C_RTIME] | stored[C_RTIME + 1] << 8;
    int choice = 1; // a time that is not a choice counts as the second
    for (int k = 3; k >= 0; --k)
        if (vm->round_time[k] == stored_time) choice = k;
    EXPECT_EQ(vm->G[20], whole(choice));
    EXPECT_EQ(vm->G[21], whole(2));
    EXPECT_EQ(vm->G[22], whole(1)); // CPU level 4 is neither 0 nor 5
    EXPECT_EQ(vm->G[51], 0);        // speed byte 1
    EXPECT_EQ(vm->G[48], whole(7));
    EXPECT_EQ(vm->G[49], whole(5));
    EXPECT_EQ(vm->G[35], whole(88));
    for (int i = 0; i < 12; ++i) EXPECT_EQ(vm->G[36 + i], whole(stored[C_KEYS + key_g2c[i]])) << i;
    EXPECT_EQ(vm->G[38], whole(stored[C_KEYS + 3]));
    EXPECT_EQ(vm->G[39], whole(stored[C_KEYS + 2]));
}

TEST(Fe3dHost, DefaultsReplaceAStoredBlockWithoutSpeed) {
    FeMachine m;
    ASSERT_TRUE(m.load(IDLE));
    for (int k = 0; k < FE_CFG_SIZE; ++k) m.exe_byte(EXE_OPTIONS + k) = 0xAB;
    m.exe_byte(EXE_OPTIONS + C_SPEED) = 0;
    for (int k = 0; k < 6; ++k) {
        m.exe_byte(EXE_KEYS_P1 + k) = uint8_t(10 + k);
        m.exe_byte(EXE_KEYS_P2 + k) = uint8_t(20 + k);
    }
    ASSERT_EQ(m.init(), 1);
    // Bytes 5, 30, 40 and 41 keep what was stored.
    // clang-format off
    const std::vector<uint8_t> want = {
        2, 2, 0, 0, 2, 0xAB, 30, 0, 2, 1, 1,           // handicaps, difficulty, (5), round time, rounds, joysticks
        1, 1, 1, 1, 2, 2, 1,                            // detail levels
        10, 11, 12, 13, 14, 15, 20, 21, 22, 23, 24, 25, // key codes
        0xAB, 0, 88, 1, 7, 3, 0, 1, 0, 2, 0xAB, 0xAB,   // (30), autosave, extra key, speed, volumes, 36-39, (40, 41)
    };
    // clang-format on
    EXPECT_EQ(cfg_of(m.vm.get()), want);
    EXPECT_EQ(m.vm->G[51], 0);
    EXPECT_EQ(m.vm->G[20], whole(0)) << "30 seconds, the demo's first choice";
    // The instruction's defaults are the same.
    FeVm* vm = m.vm.get();
    for (uint8_t& b : vm->cfg) b = 0xAB;
    fe_vm_cfg_defaults(vm);
    EXPECT_EQ(cfg_of(vm), want);

    // Stored options with speed 3 are kept as they are: the scripts' speed choice is 2.
    FeMachine s;
    ASSERT_TRUE(s.load(IDLE));
    s.exe_byte(EXE_OPTIONS + C_SPEED) = 3;
    s.exe_byte(EXE_OPTIONS + C_SVOL) = 4;
    ASSERT_EQ(s.init(), 1);
    EXPECT_EQ(s.vm->cfg[C_SPEED], 3);
    EXPECT_EQ(s.vm->cfg[C_SVOL], 4);
    EXPECT_EQ(s.vm->G[51], whole(2));
    EXPECT_EQ(s.vm->G[48], whole(4));
}

TEST(Fe3dHost, RoundTimes) {
    FeMachine m;
    ASSERT_TRUE(m.load(IDLE));
    m.exe_byte(EXE_ROUND_TIMES + 12) = 300 & 0xFF; // the fourth choice takes both bytes
    m.exe_byte(EXE_ROUND_TIMES + 13) = 300 >> 8;
    ASSERT_EQ(m.init(), 1);
    FeVm* vm = m.vm.get();
    ASSERT_EQ(vm->round_time[3], 300);
    // A time that is not a choice is the second choice, and comes back as that.
    vm->cfg[C_RTIME] = 45;
    vm->cfg[C_RTIME + 1] = 0;
    fe_vm_cfg_to_g(vm);
    EXPECT_EQ(vm->G[20], whole(1));
    fe_vm_g_to_cfg(vm);
    EXPECT_EQ(vm->cfg[C_RTIME] | vm->cfg[C_RTIME + 1] << 8, vm->round_time[1]);
    // Each choice is found by its 16-bit value.
    for (int k = 0; k < 4; ++k) {
        vm->cfg[C_RTIME] = uint8_t(vm->round_time[k]);
        vm->cfg[C_RTIME + 1] = uint8_t(vm->round_time[k] >> 8);
        fe_vm_cfg_to_g(vm);
        EXPECT_EQ(vm->G[20], whole(k)) << k;
        vm->cfg[C_RTIME] = vm->cfg[C_RTIME + 1] = 0;
        fe_vm_g_to_cfg(vm);
        EXPECT_EQ(vm->cfg[C_RTIME] | vm->cfg[C_RTIME + 1] << 8, vm->round_time[k]) << k;
    }
    vm->cfg[C_RTIME] = 44; // 44 alone is not 300
    vm->cfg[C_RTIME + 1] = 0;
    fe_vm_cfg_to_g(vm);
    EXPECT_EQ(vm->G[20], whole(1));
    // The register's choice is taken modulo 4.
    vm->G[20] = whole(6);
    fe_vm_g_to_cfg(vm);
    EXPECT_EQ(vm->cfg[C_RTIME] | vm->cfg[C_RTIME + 1] << 8, vm->round_time[2]);
}

TEST(Fe3dHost, Difficulty) {
    struct Case {
        uint8_t byte;
        int32_t reg;
        uint8_t back;
    } cases[] = {{0, 0, 0}, {5, whole(2), 5}, {7, whole(1), 7}, {3, whole(1), 7}, {2, whole(1), 7}};
    auto vm = std::make_unique<FeVm>();
    fe_vm_clear(vm.get(), nullptr);
    for (const Case& c : cases) {
        vm->cfg[C_DIFF] = c.byte;
        fe_vm_cfg_to_g(vm.get());
        EXPECT_EQ(vm->G[22], c.reg) << int(c.byte);
        fe_vm_g_to_cfg(vm.get());
        EXPECT_EQ(vm->cfg[C_DIFF], c.back) << int(c.byte);
    }
    vm->G[22] = whole(-1); // any other choice is the hardest
    fe_vm_g_to_cfg(vm.get());
    EXPECT_EQ(vm->cfg[C_DIFF], 7);
}

TEST(Fe3dHost, EveryRegisterRoundTrips) {
    auto vm = std::make_unique<FeVm>();
    fe_vm_clear(vm.get(), nullptr);
    const int32_t rt[4] = {20, 30, 60, 99};
    for (int k = 0; k < 4; ++k) vm->round_time[k] = rt[k];
    // Every register of the exchange, with a value each: through the block and back.
    std::vector<int> regs;
    for (int r = 20; r <= 57; ++r)
        if (r != 50 && r != 53) regs.push_back(r);
    for (int pass = 0; pass < 4; ++pass) {
        for (int r = 0; r < 256; ++r) vm->G[r] = whole(1000 + r);
        for (int r : regs) vm->G[r] = whole((r * 37 + pass * 91) & 0xFF);
        vm->G[20] = whole(pass);
        vm->G[22] = whole(pass % 3);
        vm->G[51] = whole(pass == 3 ? -1 : 250 + pass); // the byte holds the choice + 1
        vm->G[53] = whole(9);
        std::vector<int32_t> before(vm->G, vm->G + 256);
        fe_vm_g_to_cfg(vm.get());
        EXPECT_EQ(vm->G[53], 0);
        for (int r : regs) vm->G[r] = whole(-7);
        fe_vm_cfg_to_g(vm.get());
        for (int r : regs) EXPECT_EQ(vm->G[r], before[size_t(r)]) << "G[" << r << "] pass " << pass;
        EXPECT_EQ(vm->G[53], 0);
        // Registers outside the exchange are left alone.
        for (int r : {0, 19, 50, 58, 66, 255}) EXPECT_EQ(vm->G[r], before[size_t(r)]) << r;
    }
    // And every byte of the block through the registers and back, but for the canonical forms.
    for (int k = 0; k < FE_CFG_SIZE; ++k) vm->cfg[k] = uint8_t(k * 5 + 3);
    vm->cfg[C_DIFF] = 5;
    vm->cfg[C_RTIME] = 60;
    vm->cfg[C_RTIME + 1] = 0;
    std::vector<uint8_t> before = cfg_of(vm.get());
    fe_vm_cfg_to_g(vm.get());
    EXPECT_EQ(vm->cfg[C_X24], 0);
    for (uint8_t& b : vm->cfg) b = 0xEE;
    fe_vm_g_to_cfg(vm.get());
    for (int k = 0; k < FE_CFG_SIZE; ++k) {
        if (k == 5 || k == 30 || k == 40 || k == 41)
            EXPECT_EQ(vm->cfg[k], 0xEE) << k; // no register holds them
        else if (k == C_X24)
            EXPECT_EQ(vm->cfg[k], 0);
        else
            EXPECT_EQ(vm->cfg[k], before[size_t(k)]) << k;
    }
    // A register beyond a byte keeps its low 8 bits.
    vm->G[21] = whole(300);
    fe_vm_g_to_cfg(vm.get());
    EXPECT_EQ(vm->cfg[C_ROUNDS], 300 & 0xFF);
}

TEST(Fe3dHost, RestartKeepsTheRegistersAndStartsAFreshRoot) {
    FeMachine m;
    ASSERT_TRUE(m.load(R"(
.strat 0
        set G[60], 5
        set G[21], 9
        child 0, 0, 0, 0, 0, 0, 256, 1, 3, 0, 0, 1
        child 0, 0, 0, 0, 0, 0, 256, 1, 3, 0, 0, 2
        trig 1, tick
        sound 4
        rand F[100], 10
        idle
tick:   ret
.strat 1
        trig 2, tick1
        idle
tick1:  ret
)"));
    ASSERT_EQ(m.init(), 1);
    FeVm* vm = m.vm.get();
    fe_vm_seed(vm, 1234);
    m.tick(2);
    ASSERT_EQ(fe_vm_live(vm), 3);
    int used = 0;
    for (const FeTrig& t : vm->t) used += t.used;
    ASSERT_EQ(used, 3);
    vm->OPT[3] = 9;
    vm->raw_wait = 1;
    vm->mode = 2;
    vm->focus = 1;
    const uint32_t rng = vm->rng;
    const int32_t serial = vm->serial;
    ASSERT_NE(rng, 1234u);
    ASSERT_EQ(serial, 3);

    fe_vm_restart(vm, 7);
    EXPECT_EQ(fe_vm_live(vm), 1);
    EXPECT_EQ(vm->head, 0);
    EXPECT_EQ(vm->focus, 0);
    EXPECT_EQ(vm->last, 0);
    EXPECT_EQ(vm->a[0].strat, 0);
    EXPECT_EQ(vm->a[0].ip, m.fe->strat[0]);
    EXPECT_EQ(vm->a[0].child, -1);
    EXPECT_EQ(vm->a[0].trig, -1);
    EXPECT_EQ(vm->a[0].sp, 0);
    EXPECT_EQ(fget(&vm->a[0], O_SER), serial); // numbering goes on
    EXPECT_EQ(vm->serial, serial + 1);
    used = 0;
    for (const FeTrig& t : vm->t) used += t.used;
    EXPECT_EQ(used, 0);
    EXPECT_EQ(vm->G[58], whole(7));
    EXPECT_EQ(vm->G[60], whole(5)); // kept
    EXPECT_EQ(vm->G[21], whole(2)); // taken again from the block
    EXPECT_EQ(vm->OPT[3], 9);
    EXPECT_EQ(vm->rng, rng);
    EXPECT_EQ(vm->mode, -1);
    EXPECT_EQ(vm->raw_wait, 0);
    EXPECT_EQ(vm->nsnd, 0);
    EXPECT_EQ(vm->frame, 0u);
    EXPECT_EQ(vm->iter_next, -1);
    EXPECT_EQ(vm->trig_cur, -1);
    EXPECT_EQ(vm->trig_next, -1);
    EXPECT_EQ(vm->yield, 0);
    EXPECT_EQ(vm->in_trig, 0);
    // The root runs strat 0 from its start again.
    m.tick();
    EXPECT_EQ(fe_vm_live(vm), 3);
    EXPECT_EQ(fe_vm_pop_sound(vm), 4);
    EXPECT_EQ(vm->errors, 0);
    // Any entry is recorded, negative ones too.
    fe_vm_restart(vm, -1);
    EXPECT_EQ(vm->G[58], -65536);
    EXPECT_EQ(fe_vm_live(vm), 1);
}

TEST(Fe3dHost, InitFailsWithoutAStratTable) {
    auto vm = std::make_unique<FeVm>();
    EXPECT_EQ(fe_vm_init(vm.get(), nullptr), 0);
    auto fe = std::make_unique<FeAssets>();
    EXPECT_EQ(fe_vm_init(vm.get(), fe.get()), 0); // nothing loaded
    EXPECT_EQ(vm->head, -1);
    EXPECT_EQ(fe_vm_live(vm.get()), 0);
    // A section that starts inside the table, or ends inside it.
    ExeData& x = fe->exe;
    x.data = std::make_unique<uint8_t[]>(0x10000);
    x.base = EXE_STRAT_TABLE + 4;
    x.size = 0x10000;
    EXPECT_EQ(fe_vm_init(vm.get(), fe.get()), 0);
    x.base = EXE_STRAT_TABLE + 4 * EXE_NSTRATS - 1 - x.size;
    EXPECT_EQ(fe_vm_init(vm.get(), fe.get()), 0);
    // Just the table: it starts, with no round times, and the defaults (without key codes) for options.
    x.base = EXE_STRAT_TABLE;
    x.size = 4 * EXE_NSTRATS;
    ASSERT_EQ(fe_vm_init(vm.get(), fe.get()), 1);
    EXPECT_EQ(vm->round_time[1], 0);
    EXPECT_EQ(vm->cfg[C_SPEED], 1);
    EXPECT_EQ(vm->cfg[C_KEYS], 0);
    EXPECT_EQ(vm->G[20], whole(1));
    for (int k = 0; k < 3; ++k) fe_vm_tick(vm.get()); // the root's code is outside: it halts
    EXPECT_EQ(fe_vm_live(vm.get()), 1);
}

TEST(Fe3dHost, SeedAndLiveCount) {
    FeMachine m;
    ASSERT_TRUE(m.load(IDLE));
    ASSERT_EQ(m.init(), 1);
    FeVm* vm = m.vm.get();
    fe_vm_seed(vm, 1);
    EXPECT_EQ(msrand(vm), 41);
    fe_vm_seed(vm, 0xDEADBEEF);
    EXPECT_EQ(vm->rng, 0xDEADBEEFu);
    int a = m.start(1), b = m.start(1);
    spawn(vm, 0, 0, 0, 0, 0, 0, 256, 0, 1, b);
    EXPECT_EQ(fe_vm_live(vm), 4);
    kill(vm, b);
    EXPECT_EQ(fe_vm_live(vm), 2);
    kill(vm, a);
    EXPECT_EQ(fe_vm_live(vm), 1);
}

TEST(Fe3dHost, SoundsComeOutOldestFirst) {
    FeMachine m;
    ASSERT_TRUE(m.load(".strat 0\n sound 5\n sound 6\n sound 7\n yield more\nmore: sound 8\n idle\n"));
    ASSERT_EQ(m.init(), 1);
    FeVm* vm = m.vm.get();
    EXPECT_EQ(fe_vm_pop_sound(vm), -1);
    m.tick();
    EXPECT_EQ(fe_vm_pop_sound(vm), 5);
    m.tick(); // queued after the two left
    EXPECT_EQ(vm->nsnd, 3);
    EXPECT_EQ(fe_vm_pop_sound(vm), 6);
    EXPECT_EQ(fe_vm_pop_sound(vm), 7);
    EXPECT_EQ(fe_vm_pop_sound(vm), 8);
    EXPECT_EQ(fe_vm_pop_sound(vm), -1);
    EXPECT_EQ(fe_vm_pop_sound(vm), -1);
    EXPECT_EQ(vm->nsnd, 0);
    // A full queue gives its 32 in order; the requests beyond were dropped.
    FeMachine f;
    ASSERT_TRUE(
        f.load(".strat 0\n set F[100], 0\n loop 40\n sound F[100]\n add F[100], 1\n loopnext\n idle\n"));
    ASSERT_EQ(f.init(), 1);
    f.tick();
    for (int k = 0; k < FE_MAX_SOUNDS; ++k) EXPECT_EQ(fe_vm_pop_sound(f.vm.get()), k);
    EXPECT_EQ(fe_vm_pop_sound(f.vm.get()), -1);
}

TEST(Fe3dHost, PressingPunchTwiceWithoutAReleaseCountsOnce) {
    FeMachine m;
    ASSERT_TRUE(m.load(".strat 0\n trig 15, t, 45\n idle\nt: add F[100], 1\n ret\n"));
    ASSERT_EQ(m.init(), 1);
    FeVm* vm = m.vm.get();
    m.tick(); // the trigger is set up
    fe_vm_set_input(vm, 0, 16);
    fe_vm_set_input(vm, 0, 16);
    EXPECT_EQ(vm->pad[0][4], 0xFF);
    m.tick();
    EXPECT_EQ(m.field(0, 100), whole(1));
    fe_vm_set_input(vm, 0, 16); // still held
    m.tick();
    EXPECT_EQ(m.field(0, 100), whole(1));
    fe_vm_set_input(vm, 0, 0);
    fe_vm_set_input(vm, 0, 16);
    m.tick();
    EXPECT_EQ(m.field(0, 100), whole(2));
    // The other bits are the other inputs; players other than 0 and 1 are ignored.
    fe_vm_set_input(vm, 1, 1 | 32);
    EXPECT_EQ(vm->pad[1][0], 0xFF);
    EXPECT_EQ(vm->pad[1][5], 0xFF);
    EXPECT_EQ(vm->pad[1][1], 0);
    uint8_t pads[2][6];
    memcpy(pads, vm->pad, sizeof pads);
    fe_vm_set_input(vm, 2, 63);
    fe_vm_set_input(vm, -1, 63);
    EXPECT_EQ(memcmp(pads, vm->pad, sizeof pads), 0);
    // Raw keys 1 to 255 and Escape.
    fe_vm_key_raw(vm, 30, 1);
    EXPECT_EQ(vm->keys[30], 0xFF);
    fe_vm_key_raw(vm, 30, 0);
    EXPECT_EQ(vm->keys[30], 0x30);
    fe_vm_key_raw(vm, 0, 1);
    fe_vm_key_raw(vm, 256, 1);
    EXPECT_EQ(vm->keys[0], 0);
    fe_vm_key_esc(vm, 1);
    EXPECT_EQ(vm->keys[1], 0xFF);
}

TEST(Fe3dHost, TickRecordsThePreviousState) {
    FeMachine m;
    ASSERT_TRUE(
        m.load(".strat 0\n idle\n.strat 1\nmove: add X, 100\n addry 50\n spawn 0,0,0,0,0,0,256,2,9,0,0\n"
               " idle\n.strat 2\n idle\n"));
    ASSERT_EQ(m.init(), 1);
    FeVm* vm = m.vm.get();
    int a = m.start(1);
    m.set_field(a, O_X, 123);
    m.set_field(a, O_SZ, whole(300));
    m.tick();
    EXPECT_EQ(vm->has_prev[a], 1);
    EXPECT_EQ(vm->prev[a][3], 123); // X before the tick
    EXPECT_EQ(vm->prev[a][8], whole(300));
    EXPECT_EQ(vm->prev[a][1], 0);
    EXPECT_EQ(m.field(a, O_X), 123 + whole(100));
    int child = vm->last;
    ASSERT_NE(child, a);
    EXPECT_EQ(vm->has_prev[child], 0); // born during the tick
    EXPECT_EQ(vm->has_prev[5], 0);     // a free slot
    m.tick();
    EXPECT_EQ(vm->has_prev[child], 1);
    EXPECT_EQ(vm->prev[a][3], 123 + whole(100));
    EXPECT_EQ(vm->prev[a][1], whole(50));
    EXPECT_EQ(vm->frame, 2u);
}

TEST(Fe3dHost, SceneNodesInSlotOrder) {
    FeMachine m;
    ASSERT_TRUE(m.load(IDLE));
    FeVm* vm = m.vm.get();
    int s0 = spawn(vm, units(1.5), units(-0.25), units(2), deg(90), deg(-45), deg(10), 512, 3, 0, -1);
    int s1 = spawn(vm, 0, 0, 0, 0, 0, 0, 256, 7, 0, s0);
    int s2 = spawn(vm, 0, 0, 0, 0, 0, 0, 256, 212, 0, -1);
    int s3 = spawn(vm, 0, 0, 0, 0, 0, 0, 256, 254, 0, -1);
    int s4 = spawn(vm, 0, 0, 0, 0, 0, 0, 128, 255, 0, -1);
    int s5 = spawn(vm, 0, 0, 0, 0, 0, 0, 256, 211, 0, s4);
    ASSERT_EQ(s5, 5);
    kill(vm, s1);
    int s6 = spawn(vm, 0, 0, 0, 0, 0, 0, 256, 0, 0, s5); // takes slot 1, its parent is in a later slot
    ASSERT_EQ(s6, 1);
    vm->a[s2].rstyle = 1;
    vm->a[s3].rstyle = 4;
    vm->a[s3].rworld = 2;
    vm->a[s6].rworld = 1;
    vm->bg[1] = {5, 1, 1};
    vm->bg[2] = {7, 3, 0}; // never set by a script
    vm->bg[3] = {0, 2, 1};
    auto sc = std::make_unique<FeScene>();
    sc->count = 99;
    fe_vm_scene(vm, sc.get());
    ASSERT_EQ(sc->count, 6);
    EXPECT_EQ(sc->face_src[0], -1);
    EXPECT_EQ(sc->face_src[1], 5);
    EXPECT_EQ(sc->face_src[2], -1);
    EXPECT_EQ(sc->face_src[3], 0);
    EXPECT_EQ(sc->face_mode[1], 1);
    EXPECT_EQ(sc->face_mode[2], 3);
    EXPECT_EQ(sc->face_mode[3], 2);
    const FeNode* n = sc->n;
    // Types: models below 212 only.
    const int types[6] = {3, 0, -1, -1, -1, 211};
    const int parents[6] = {-1, 5, -1, -1, -1, 4};
    const int worlds[6] = {0, 1, 0, 2, 0, 0};
    const int hidden[6] = {0, 0, 1, 0, 0, 0};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(n[k].type, types[k]) << k;
        EXPECT_EQ(n[k].parent, parents[k]) << k;
        EXPECT_EQ(n[k].world, worlds[k]) << k;
        EXPECT_EQ(n[k].hidden, hidden[k]) << k;
    }
    EXPECT_FLOAT_EQ(n[0].pos[0], 1.5f);
    EXPECT_FLOAT_EQ(n[0].pos[1], -0.25f);
    EXPECT_FLOAT_EQ(n[0].pos[2], 2.0f);
    EXPECT_FLOAT_EQ(n[0].rot[0], 90.0f);
    EXPECT_FLOAT_EQ(n[0].rot[1], -45.0f);
    EXPECT_FLOAT_EQ(n[0].rot[2], 10.0f);
    for (int k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(n[0].scale[k], 2.0f);
        EXPECT_FLOAT_EQ(n[4].scale[k], 0.5f);
        EXPECT_FLOAT_EQ(n[1].scale[k], 1.0f);
    }
    // Killing the middle renumbers the nodes after it; the transform parent follows.
    kill(vm, s2);
    fe_vm_scene(vm, sc.get());
    ASSERT_EQ(sc->count, 5);
    EXPECT_EQ(sc->n[1].parent, 4);
    EXPECT_EQ(sc->n[4].parent, 3);
    EXPECT_EQ(sc->n[4].type, 211);
}

TEST(Fe3dHost, SceneHoldsAll512Actors) {
    FeMachine m;
    ASSERT_TRUE(m.load(IDLE));
    FeVm* vm = m.vm.get();
    for (int k = 0; k < FE_MAX_ACTORS; ++k) ASSERT_EQ(m.start(0, k % 300), k);
    vm->a[511].rparent = 0;
    vm->a[0].rparent = 511;
    auto sc = std::make_unique<FeScene>();
    fe_vm_scene_lerp(vm, sc.get(), 0.5);
    ASSERT_EQ(sc->count, FE_MAX_ACTORS);
    EXPECT_EQ(sc->n[511].parent, 0);
    EXPECT_EQ(sc->n[0].parent, 511);
    EXPECT_EQ(sc->n[211].type, 211);
    EXPECT_EQ(sc->n[212].type, -1);
    EXPECT_EQ(sc->n[255].type, -1);
    EXPECT_EQ(sc->n[511].type, 211);
}

TEST(Fe3dHost, InterpolationBetweenTwoTicks) {
    FeMachine m;
    ASSERT_TRUE(m.load(R"(
.strat 0
        idle
.strat 1
        yield go
go:     add RY, -3400      ; 170 to -170 degrees: 20 degrees the short way
        add RX, 1300       ; 130 degrees: a jump
        add RZ, -1100      ; 110 degrees back: turned smoothly
        add X, 500         ; 0.5 world units: a jump
        add Y, 300         ; 0.3 world units
        add Z, -400        ; 0.4 world units: still smooth
        add SX, 2560       ; scales never jump
        idle
)"));
    ASSERT_EQ(m.init(), 1);
    FeVm* vm = m.vm.get();
    int a = m.start(1);
    m.set_field(a, O_RY, deg(170));
    m.tick(); // the first frame only yields
    m.tick();
    ASSERT_EQ(m.field(a, O_RY), deg(-170));
    auto sc = std::make_unique<FeScene>();
    fe_vm_scene_lerp(vm, sc.get(), 0.5);
    const FeNode& n = sc->n[1];
    EXPECT_FLOAT_EQ(n.rot[1], -180.0f);
    EXPECT_FLOAT_EQ(n.rot[0], 130.0f);
    EXPECT_FLOAT_EQ(n.rot[2], -55.0f);
    EXPECT_FLOAT_EQ(n.pos[0], 0.5f);
    EXPECT_FLOAT_EQ(n.pos[1], 0.15f);
    EXPECT_FLOAT_EQ(n.pos[2], -0.2f);
    EXPECT_FLOAT_EQ(n.scale[0], 6.0f);
    EXPECT_FLOAT_EQ(n.scale[1], 1.0f);
    // t = 0 shows the previous state (but for the jumps), t >= 1 the present one.
    fe_vm_scene_lerp(vm, sc.get(), 0.0);
    EXPECT_FLOAT_EQ(sc->n[1].rot[1], -190.0f);
    EXPECT_FLOAT_EQ(sc->n[1].pos[1], 0.0f);
    EXPECT_FLOAT_EQ(sc->n[1].pos[0], 0.5f);
    EXPECT_FLOAT_EQ(sc->n[1].scale[0], 1.0f);
    for (double t : {1.0, 1.5}) {
        fe_vm_scene_lerp(vm, sc.get(), t);
        EXPECT_FLOAT_EQ(sc->n[1].rot[1], -170.0f);
        EXPECT_FLOAT_EQ(sc->n[1].pos[1], 0.3f);
        EXPECT_FLOAT_EQ(sc->n[1].scale[0], 11.0f);
    }
    // An actor without a previous state is shown where it is.
    int b = m.start(1);
    m.set_field(b, O_X, units(1));
    fe_vm_scene_lerp(vm, sc.get(), 0.25);
    EXPECT_FLOAT_EQ(sc->n[2].pos[0], 1.0f);
}

TEST(Fe3dHost, LerpFieldLimits) {
    // Rotations: the short way round, and at most 120 degrees.
    EXPECT_DOUBLE_EQ(lerp_field(deg(-170), deg(170), 1, 0.5, FeLerp::ROT), double(deg(-180)));
    EXPECT_DOUBLE_EQ(lerp_field(deg(170), deg(-170), 1, 0.5, FeLerp::ROT), double(deg(180)));
    EXPECT_DOUBLE_EQ(lerp_field(deg(120), 0, 1, 0.5, FeLerp::ROT), double(deg(60)));
    EXPECT_DOUBLE_EQ(lerp_field(deg(120) + 1, 0, 1, 0.5, FeLerp::ROT), double(deg(120) + 1));
    // From 10 to -10 degrees (as -350 and 350): halfway is 0 (as 360).
    EXPECT_DOUBLE_EQ(lerp_field(deg(350), deg(-350), 1, 0.5, FeLerp::ROT), double(deg(360)));
    // Positions: at most 0.4 world units.
    EXPECT_DOUBLE_EQ(lerp_field(0x1900000, 0, 1, 0.5, FeLerp::POS), double(0x1900000 / 2));
    EXPECT_DOUBLE_EQ(lerp_field(0x1900001, 0, 1, 0.5, FeLerp::POS), double(0x1900001));
    EXPECT_DOUBLE_EQ(lerp_field(-0x1900001, 0, 1, 0.5, FeLerp::POS), double(-0x1900001));
    EXPECT_DOUBLE_EQ(lerp_field(INT32_MIN, INT32_MAX, 1, 0.5, FeLerp::POS), double(INT32_MIN) - 0.5);
    // Scales: no limit.
    EXPECT_DOUBLE_EQ(lerp_field(INT32_MAX, 0, 1, 0.5, FeLerp::SCALE), double(INT32_MAX) / 2);
    // No previous state, or t at or past 1: the present value.
    EXPECT_DOUBLE_EQ(lerp_field(100, 0, 0, 0.5, FeLerp::SCALE), 100.0);
    EXPECT_DOUBLE_EQ(lerp_field(100, 0, 1, 1.0, FeLerp::SCALE), 100.0);
    EXPECT_DOUBLE_EQ(lerp_field(100, 0, 1, 7.0, FeLerp::POS), 100.0);
    EXPECT_DOUBLE_EQ(lerp_field(100, 0, 1, 0.25, FeLerp::POS), 25.0);
}

TEST(Fe3dHost, TheDemoMenus) {
    const std::string dir = demo_dir() + "/vektra";
    Pac pac;
    ASSERT_EQ(pac_open(&pac, (dir + "/REVUR.PAC").c_str()), 1);
    auto fe = std::make_unique<FeAssets>();
    const char* err = nullptr;
    ASSERT_EQ(fe_assets_load(fe.get(), &pac, (dir + "/REVUR.EXE").c_str(), &err), 1) << err;
    auto vm = std::make_unique<FeVm>();
    ASSERT_EQ(fe_vm_init(vm.get(), fe.get()), 1);
    for (int k = 0; k < 3; ++k) fe_vm_tick(vm.get());
    EXPECT_EQ(vm->errors, 0);
    // The title screen: the root first, then the scene's actors; the main view shows models, and every parent
    // is a node of the scene.
    auto sc = std::make_unique<FeScene>();
    fe_vm_scene_lerp(vm.get(), sc.get(), 0.5);
    ASSERT_GT(sc->count, 3);
    EXPECT_EQ(sc->n[0].type, -1);
    int worlds[3] = {};
    for (int k = 0; k < sc->count; ++k) {
        const FeNode& n = sc->n[k];
        EXPECT_GE(n.parent, -1);
        EXPECT_LT(n.parent, sc->count);
        ASSERT_GE(n.world, 0);
        ASSERT_LE(n.world, 2);
        worlds[n.world] += fe_type_model(fe.get(), n.type) && !n.hidden;
    }
    EXPECT_GT(worlds[0], 0) << "the main view shows models";
    EXPECT_EQ(vm->focus, 0);
    fe_assets_free(fe.get());
    pac_close(&pac);
}
