// The strat instruction set, written in the assembler and run in the machine.
#include "fe3d_fixture.h"

#include <cmath>
#include <set>

using namespace zv;
using namespace zvtest;

namespace {

// Instruction lengths, 0 for the codes that are errors.
// clang-format off
constexpr int LEN[256] = {
    1, 3, 2, 3, 2, 3, 2, 3, 3, 4, 3, 3, 4, 3, 3, 4, 3, 3, 4, 3,      // 0-19
    3, 2, 3, 2, 2, 3, 1, 3, 1, 2, 3, 3, 5, 3, 3, 4, 4, 20, 21, 1,    // 20-39
    4, 1, 1, 2, 3, 2, 3, 2, 3, 2, 3, 4, 5, 2, 2, 7, 3, 1, 2, 3,      // 40-59
    2, 2, 3, 4, 3, 3, 4, 3, 5, 6, 5, 6, 8, 8, 5, 6, 5, 6, 3, 4,      // 60-79
    3, 4, 9, 3, 2, 2, 3, 2, 3, 4, 5, 3, 4, 3, 3, 4, 3, 1, 1, 12,     // 80-99
    13, 2, 3, 2, 3, 2, 3, 2, 3, 2, 3, 2, 3, 1, 5, 3, 4, 3, 3, 4,     // 100-119
    3, 2, 1, 1, 4, 5, 2, 2, 3, 3, 0, 0, 4, 7, 5, 5, 5, 6, 5, 5,      // 120-139
    5, 6, 5, 5, 5, 6, 5, 5, 5, 6, 2, 4, 2, 2, 2, 2, 2, 2, 2, 2,      // 140-159
    2, 2, 1, 1, 1, 2, 2, 2, 2, 1, 5, 5, 1, 1, 2, 3, 2, 3, 4, 4,      // 160-179
    4, 4, 4, 4, 1, 3, 1, 4, 4, 4, 7, 2, 2, 2, 4, 4, 2, 2, 2, 3,      // 180-199
    4, 7, 3, 2, 2, 6, 5, 6, 6, 1, 6, 6, 3, 2, 3, 7, 1, 1, 1, 1,      // 200-219
    1, 1, 1, 1, 1, 2, 2, 2, 3, 3, 5, 3, 1, 1, 1, 3, 1, 1,            // 220-237
};
// clang-format on

// Codes whose next address with all-zero operands is not the following instruction (they halt, jump,
// wait, or run a with block); their flow is checked by the behaviour tests below.
// clang-format off
const std::set<int> FLOW = {0,   1,   27,  28,  39,  49,  50,  56,  68,  69,  72,  82,  113, 114, 121, 122,
                            123, 142, 143, 144, 145, 159, 163, 164, 170, 171, 172, 173, 180, 181, 185, 208, 228};
// clang-format on

int32_t run_for(FeMachine& m, const std::string& body, int off = 100, int ticks = 1) {
    // EXPECT rather than ASSERT, because a gtest ASSERT can only be used in a function that
    // returns void. The closing idle is appended here, so a body may end on its last label, as
    // "yes: set F[100], 2" does, without running on into whatever follows.
    EXPECT_TRUE(m.load(".strat 0\n" + body + "\n idle\n"));
    int a = m.start(0);
    m.tick(ticks);
    // The field comes back as stored. A program's "set F[100], 2" is therefore read as whole(2),
    // which is 2 << 16, and not as 2.
    return m.field(a, off);
}

} // namespace

// One strat of zero bytes is reused for the 256 codes. Its first byte is overwritten with the code
// and a single instruction is run, so the operands are zeros and the length shows as the distance
// from the start to the returned address.
TEST(Fe3dOps, EveryCodeHasItsLengthAndTheRestAreErrors) {
    FeMachine m;
    ASSERT_TRUE(m.load(".strat 0\ncode: .db 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n"));
    uint32_t at = m.label("code");
    // Turns the machine address of the label into a pointer to the loaded bytes, by taking off the
    // base the data is loaded at.
    uint8_t* byte = m.fe->exe.data.get() + (at - m.fe->exe.base);
    for (int op = 0; op < 256; ++op) {
        *byte = uint8_t(op);
        // A code may spawn actors, push values or set flags, so the machine is cleared before each
        // one. Otherwise the result for one code could depend on the codes before it.
        fe_vm_clear(m.vm.get(), m.fe.get());
        int a = m.start(0);
        // Set to null so that a message found after exec belongs to this instruction.
        m.vm->last_err = nullptr;
        // exec is called directly instead of through tick, because tick would go on to run the
        // following instructions and the address after this one would be lost.
        uint32_t next = exec(m.vm.get(), a);
        bool bad = m.vm->last_err && std::string(m.vm->last_err) == "bad opcode";
        // The table spells out codes 0 to 237. The rest of the array is zero by C++
        // initialisation, so 238 to 255 are expected to be bad, along with 130 and 131.
        EXPECT_EQ(bad, LEN[op] == 0) << op;
        if (LEN[op] == 0) {
            EXPECT_EQ(next, at) << op; // halts on the instruction
            // Returning the same address is not enough by itself: the yield flag must also be set,
            // or the actor would run the bad code again within the same frame.
            EXPECT_EQ(m.vm->yield, 1) << op;
        } else if (!FLOW.count(op)) {
            // With zero operands code 9 must return at + 4, for example. Codes in FLOW are left
            // out here, though the test above still checks that they are known.
            EXPECT_EQ(next, at + LEN[op]) << op;
        }
    }
}

TEST(Fe3dOps, AnOpcodeOutsideTheDataHalts) {
    FeMachine m;
    ASSERT_TRUE(m.load(".strat 0\n idle\n"));
    int a = m.start(0);
    // Points the actor at an address that holds no loaded data. It stays there without an error
    // being counted, and the frame update still runs, so the tick count reaches 2.
    m.vm->a[a].ip = 0x100;
    m.tick(2);
    EXPECT_EQ(m.vm->a[a].ip, 0x100u);
    EXPECT_EQ(m.vm->errors, 0);
    EXPECT_EQ(m.field(a, O_TICK), 2);
}

// The trigger body runs once in each of the three frames, on top of the actor's own idle, which is
// why F[100] reaches 3.
TEST(Fe3dOps, HaltInsideATriggerEndsOnlyTheBody) {
    FeMachine m;
    ASSERT_TRUE(m.load(".strat 0\n trig 1, body\n idle\nbody: add F[100], 1\n halt\n"));
    int a = m.start(0);
    m.tick(3);
    EXPECT_EQ(m.field(a, 100), whole(3));
    // The tick field is a plain count, unlike F[100], which the program raises by 1 << 16 at a
    // time.
    EXPECT_EQ(m.field(a, O_TICK), 3); // the body's halt did not update the actor a second time
    EXPECT_EQ(m.vm->errors, 0);
}

TEST(Fe3dOps, ControlFlow) {
    FeMachine m;
    ASSERT_TRUE(m.load(R"(
.strat 0
        call sub
        set F[104], 2
        yield later
        halt
later:  set F[108], 3
        halt
sub:    set F[100], 1
        ret
)"));
    int a = m.start(0);
    // The first frame covers the call, the return and the set after it, then yield ends it. The
    // code at later waits for the next frame, so F[108] is still 0.
    m.tick();
    EXPECT_EQ(m.field(a, 100), whole(1));
    EXPECT_EQ(m.field(a, 104), whole(2));
    EXPECT_EQ(m.field(a, 108), 0);
    // Two frames, so that the halt is reached in the first and met again in the second. The
    // address must be the same after both.
    m.tick(2);
    EXPECT_EQ(m.field(a, 108), whole(3));
    EXPECT_EQ(m.vm->a[a].sp, 0);
    // The set at later takes four bytes, so the halt lies at later + 4.
    EXPECT_EQ(m.vm->a[a].ip, m.label("later") + 4); // halted on the halt, staying there
}

// loopend gives up the frame between passes, while loopnext goes straight back for the next pass.
// Strats 0 and 1 have the same body to show the difference: after one frame the first has added 1
// and the second 4.
TEST(Fe3dOps, LoopsRunOnePassPerFrameOrAllAtOnce) {
    FeMachine m;
    ASSERT_TRUE(m.load(R"(
.strat 0
        loop 3
        add F[100], 1
        loopend
        set F[104], 7
        idle
.strat 1
        set F[108], 4
        loop F[108]
        add F[100], 1
        loopnext
        idle
.strat 2
        loop 1
        loopend            ; count 1: falls through with both values removed
        idle
)"));
    int a = m.start(0), b = m.start(1), c = m.start(2);
    m.tick();
    EXPECT_EQ(m.field(a, 100), whole(1));
    EXPECT_EQ(m.field(a, 104), 0);
    EXPECT_EQ(m.field(b, 100), whole(4));
    EXPECT_EQ(m.vm->a[c].sp, 0);
    m.tick(2);
    EXPECT_EQ(m.field(a, 100), whole(3));
    // The last pass does not cost a frame of its own. In the third frame the add runs, loopend
    // finds the count used up and the set after it follows at once.
    EXPECT_EQ(m.field(a, 104), whole(7));
    // The loop keeps its state on the actor's stack, so an empty stack shows that it was cleaned
    // up on the way out.
    EXPECT_EQ(m.vm->a[a].sp, 0);
}

// A wait of n holds the actor for n frames, and the next instruction runs in frame n + 1. The wait
// of 3 therefore ends in the fourth tick and the wait of 2, taken from a field, in the third.
TEST(Fe3dOps, WaitCountsFrames) {
    FeMachine m;
    ASSERT_TRUE(m.load(".strat 0\n wait 3\n set F[100], 1\n idle\n.strat 1\n set F[104], 2\n wait F[104]\n"
                       " set F[100], 1\n idle\n"));
    int a = m.start(0), b = m.start(1);
    m.tick(2);
    EXPECT_EQ(m.field(a, 100), 0);
    // The busy flag is held for as long as the wait lasts and is dropped when it ends, as the last
    // checks show.
    EXPECT_NE(m.field(a, O_FLAGS) & FL_BUSY, 0);
    EXPECT_EQ(m.field(b, 100), 0);
    m.tick();
    EXPECT_EQ(m.field(a, 100), 0);
    EXPECT_EQ(m.field(b, 100), whole(1));
    m.tick();
    EXPECT_EQ(m.field(a, 100), whole(1));
    EXPECT_EQ(m.field(b, 100), whole(1));
    EXPECT_EQ(m.field(a, O_FLAGS) & FL_BUSY, 0);
    EXPECT_EQ(m.vm->a[a].sp, 0);
}

TEST(Fe3dOps, RandomBranchesAndCalls) {
    FeMachine m;
    // The second operand is a chance in percent. 100 always jumps and 0 does not, so the results
    // here do not depend on the number drawn.
    EXPECT_EQ(run_for(m, " rjmp yes, 100\n set F[100], 1\n idle\nyes: set F[100], 2"), whole(2));
    EXPECT_EQ(run_for(m, " rjmp yes, 0\n set F[100], 1\n idle\nyes: set F[100], 2"), whole(1));
    EXPECT_EQ(run_for(m, " set F[104], 100\n rjmp yes, F[104]\n set F[100], 1\n idle\nyes: set F[100], 2"),
              whole(2));
    // When the call is taken the sub sets 5 and returns to the add, giving 6. When it is not, the
    // add works on a zero field and gives 1.
    EXPECT_EQ(run_for(m, " rcall sub, 100\n add F[100], 1\n idle\nsub: set F[100], 5\n ret"), whole(6));
    EXPECT_EQ(run_for(m, " clr F[104]\n rcall sub, F[104]\n add F[100], 1\n idle\nsub: set F[100], 5\n ret"),
              whole(1));
    // Each draws one number.
    EXPECT_EQ(m.vm->rng, 1u * 214013u + 2531011u);
    // rand with 0 draws none; otherwise a whole number below the bound.
    EXPECT_EQ(run_for(m, " set F[100], 9\n rand F[100], 0"), 0);
    // Each run starts again from seed 1, so a seed still at 1 proves that nothing was drawn.
    EXPECT_EQ(m.vm->rng, 1u);
    // One step from seed 1 gives 214013 + 2531011 = 2745024, and its upper part, 2745024 >> 16, is
    // 41. The remainder by 10 is 1, stored as whole(1).
    EXPECT_EQ(run_for(m, " rand F[100], 10"), whole(41 % 10));
}

// Three kinds of table use: tab reads an entry by its address, stab reads one through a strat
// number, and tjmp takes a jump target from one. The jumps table holds distances from the start of
// strat 1 and not addresses, so index 2 lands on t2.
TEST(Fe3dOps, Tables) {
    FeMachine m;
    ASSERT_TRUE(m.load(R"(
.strat 0
        set F[100], 2
        tab table, F[100], F[104]
        clr F[108]
        set F[112], 1
        stab 1, F[108], F[112], F[116]
        tjmp 1, jumps, F[100]
        add F[124], 1
        idle
table:  .dw 10, 20, -30
jumps:  .dw s1-s1, t1-s1, t2-s1
.strat 1
s1:     .dw 5, 6, 7
t1:     halt
t2:     set F[120], 9
        ret
)"));
    int a = m.start(0);
    m.tick();
    // Index 2 counts from 0, so it picks the third entry, -30. The table holds plain numbers and
    // the sign must survive the change to a whole value.
    EXPECT_EQ(m.field(a, 104), whole(-30));
    EXPECT_EQ(m.field(a, 116), whole(6));
    EXPECT_EQ(m.field(a, 120), whole(9));
    EXPECT_EQ(m.field(a, 124), whole(1)); // returned after the jump
}

// Four conditions, six operand forms and five pairs give 120 small programs. The expected answer
// comes from the same comparison made in C++.
TEST(Fe3dOps, Comparisons) {
    struct Cond {
        const char* mn;
        bool (*holds)(int, int);
    } conds[] = {{"jeq", [](int a, int b) { return a == b; }},
                 {"jne", [](int a, int b) { return a != b; }},
                 {"jgt", [](int a, int b) { return a > b; }},
                 {"jlt", [](int a, int b) { return a < b; }}};
    // "#" stands for a number written into the instruction itself. It is replaced by the second
    // value of the pair when the source is built.
    const char* forms[][2] = {{"F[100]", "F[104]"}, {"F[100]", "#"},  {"F[100]", "G[2]"},
                              {"G[1]", "F[104]"},   {"G[1]", "G[2]"}, {"G[1]", "#"}};
    // Less, equal and greater, then two pairs with negative numbers. -1 against 2 would come out
    // the wrong way round if the machine compared without sign.
    const int pairs[][2] = {{1, 2}, {2, 2}, {3, 2}, {-1, 2}, {-5, -6}};
    for (const Cond& c : conds)
        for (auto& f : forms)
            for (auto& p : pairs) {
                std::string b = f[1] == std::string("#") ? std::to_string(p[1]) : f[1];
                // Both values are stored in a field and in a G register, so the same lead-in
                // serves every operand form.
                std::string src = " set F[100], " + std::to_string(p[0]) + "\n set G[1], " +
                                  std::to_string(p[0]) + "\n set F[104], " + std::to_string(p[1]) +
                                  "\n set G[2], " + std::to_string(p[1]) + "\n " + c.mn + " " + f[0] + ", " +
                                  b + ", yes\n set F[108], 1\n idle\nyes: set F[108], 2";
                FeMachine m;
                // F[108] tells the way taken: 2 when the jump reached yes, 1 when it fell through
                // and stopped at the idle before it.
                EXPECT_EQ(run_for(m, src, 108), whole(c.holds(p[0], p[1]) ? 2 : 1))
                    << c.mn << " " << f[0] << " " << b << " " << p[0];
            }
}

// The range tests include both ends: 9 is inside 5 to 9, so jout does not jump there. jall needs
// each bit of its mask to be set, while a single set bit is enough to stop jnone.
TEST(Fe3dOps, RangeFlagAndChildTests) {
    struct Case {
        const char* src;
        // True when the jump is expected to reach yes.
        bool taken;
    } cases[] = {
        {" set F[100], 5\n jin F[100], 5, 9, yes", true},
        {" set F[100], 10\n jin F[100], 5, 9, yes", false},
        {" set F[100], 10\n jout F[100], 5, 9, yes", true},
        {" set F[100], 9\n jout F[100], 5, 9, yes", false},
        {" setflag 0x0300\n jall 0x0300, yes", true},
        {" setflag 0x0100\n jall 0x0300, yes", false},
        {" setflag 0x0100\n jnone 0x0600, yes", true},
        {" setflag 0x0200\n jnone 0x0600, yes", false},
        {" jnochild 4, yes", true},
        {" child 0,0,0,0,0,0,256,1,0,0,0,4\n jnochild 4, yes", false},
        {" child 0,0,0,0,0,0,256,1,0,0,0,4\n set F[100], 4\n jnochild F[100], yes", false},
        {" jnotarget yes", true},
        {" child 0,0,0,0,0,0,256,1,0,0,0,4\n tolast\n jnotarget yes", false},
        {" jhit yes", false},
    };
    for (const Case& c : cases) {
        FeMachine m;
        // Strat 1 is added for the cases that create a child, since their child instruction names
        // it as the strat to run.
        EXPECT_EQ(run_for(m,
                          std::string(c.src) +
                              "\n set F[108], 1\n idle\nyes: set F[108], 2\n idle\n.strat 1\n idle",
                          108),
                  whole(c.taken ? 2 : 1))
            << c.src;
    }
}

TEST(Fe3dOps, DistanceToTheFocus) {
    // Whole-unit distance compared with the operand as stored.
    FeMachine m;
    ASSERT_TRUE(m.load(R"(
.strat 0
        focus
        idle
.strat 1
        set F[104], G[7]    ; a plain 6: above the distance of 5
        jnear F[104], y1
        set F[108], 1
y1:     set F[104], G[8]    ; a plain 5: not above it
        jnear F[104], y2
        set F[112], 1
y2:     jnear 5, y3         ; 5 << 16
        set F[116], 1
y3:     idle
)"));
    // The focus actor stays at the origin and must have had a frame before the other actor starts,
    // because focus is an instruction it has to run first.
    int cam = m.start(0);
    m.tick();
    // Written straight into the registers to get the plain numbers 6 and 5. A set in the program
    // would store them shifted by 16 bits.
    m.vm->G[7] = 6;
    m.vm->G[8] = 5;
    int a = m.start(1);
    m.set_field(a, O_X, whole(3));
    m.set_field(a, O_Z, whole(4)); // distance 5
    m.tick();
    EXPECT_EQ(m.vm->focus, cam);
    EXPECT_EQ(m.field(a, 108), 0);
    EXPECT_EQ(m.field(a, 112), whole(1));
    // The immediate 5 is stored as 327680, far above a distance of 5, so this jump is taken
    // although the field with a plain 5 did not jump.
    EXPECT_EQ(m.field(a, 116), 0);
}

// Division by zero leaves the value as it was and counts one error. appr moves half of the
// remaining way: from 10 towards 9 it stops at 9.5, which is whole(9) + 32768.
TEST(Fe3dOps, ArithmeticAndMoves) {
    struct Case {
        const char* src;
        int32_t want; // F[100] afterwards
        // Errors the machine should have counted by the end of the run.
        int errors;
    } cases[] = {
        {" set F[100], 5", whole(5), 0},
        {" set F[104], 7\n set F[100], F[104]", whole(7), 0},
        {" set G[3], 9\n set F[100], G[3]", whole(9), 0},
        {" set F[100], 5\n add F[100], 3", whole(8), 0},
        {" set F[100], 5\n sub F[100], 7", whole(-2), 0},
        {" set F[100], 6\n mul F[100], 3", whole(18), 0},
        {" set F[100], -6\n mul F[100], 3", whole(-18), 0},
        {" set F[100], 6\n div F[100], 4", whole(6) / 4, 0},
        {" set F[100], 6\n div F[100], 0", whole(6), 1},
        {" set F[100], 6\n clr F[104]\n div F[100], F[104]", whole(6), 1},
        {" set G[4], 3\n set F[100], 2\n mul F[100], G[4]", whole(6), 0},
        {" set F[100], 2\n neg F[100]", whole(-2), 0},
        {" set F[100], 2\n clr F[100]", 0, 0},
        {" setm1 F[100]", -65536, 0},
        {" set F[100], 10\n clr F[104]\n appr F[100], F[104]", whole(5), 0},
        {" set F[100], 10\n appr F[100], 9", whole(9) + 32768, 0},
        {" set F[100], 10\n add F[100], 0", whole(10), 0},
    };
    for (const Case& c : cases) {
        FeMachine m;
        EXPECT_EQ(run_for(m, c.src), c.want) << c.src;
        EXPECT_EQ(m.vm->errors, c.errors) << c.src;
    }
    FeMachine m;
    // The same arithmetic on a G register: 2 + 3 = 5, times 4 is 20, negated is -20. The division
    // by zero at the end must leave that -20 alone.
    run_for(m, " set G[5], 2\n add G[5], 3\n set F[104], 4\n mul G[5], F[104]\n set F[108], G[5]\n"
               " neg G[5]\n div G[5], 0");
    EXPECT_EQ(m.vm->G[5], whole(-20));
    EXPECT_STREQ(m.vm->last_err, "division by zero");
    // "set X, 5" is instruction 9 with field 60: 327680.
    EXPECT_EQ(run_for(m, " set X, 5", O_X), 327680);
}

// Like appr, but the actor stays on the instruction until the value is reached, so F[104] is still
// 0 after the first step from 4 to 2.
TEST(Fe3dOps, ApproachWithWaitStaysWhileMoving) {
    FeMachine m;
    ASSERT_TRUE(m.load(".strat 0\n set F[100], 4\n apprw F[100], 0\n set F[104], 1\n idle\n"));
    int a = m.start(0);
    m.tick();
    EXPECT_EQ(m.field(a, 100), whole(2));
    EXPECT_EQ(m.field(a, 104), 0);
    // whole(4) is 2 to the power 18, so 18 halvings bring it down to 1. Twenty more frames leave
    // room to reach exactly 0 and go on.
    m.tick(20);
    EXPECT_EQ(m.field(a, 100), 0);
    EXPECT_EQ(m.field(a, 104), whole(1));
}

TEST(Fe3dOps, PackOptionsGlobalsAndKeys) {
    FeMachine m;
    ASSERT_TRUE(m.load(R"(
.strat 0
        .db 9, 100, 0x04, 0x03      ; set F[100], 0x0304: 0x03040000
        add F[100], 0x0201           ; 0x05050000
        unpack F[100], F[104], F[108], F[112], F[116]
        pack F[120], F[104], F[108], F[112], F[116]
        set F[124], 5
        set F[128], 77
        optset F[124], F[128]
        optget F[124], F[132]
        set F[136], G[9]            ; a plain 3
        xg F[136]
        set F[140], 256
        yg F[140]
        set G[40], 30
        set F[144], 30
        keyfree F[144], F[148]
        set F[144], 31
        keyfree F[144], F[152]
        set F[156], 30
        keyname F[156], F[160]
        idle
)"));
    // G[3] is the value xg should fetch, and G[9] supplies the index 3 as a plain number. F[140]
    // holds 256 << 16, which is no valid index, so yg reports the "G index" error checked below.
    m.vm->G[3] = 1234567;
    m.vm->G[9] = 3;
    int a = m.start(0);
    m.tick();
    uint32_t v = uint32_t(m.field(a, 100));
    EXPECT_EQ(v, 0x05050000u);
    // unpack splits 0x05050000 into its four bytes, highest first: 5, 5, 0 and 0, each stored as a
    // whole value. pack then has to put the same number together again.
    EXPECT_EQ(m.field(a, 104), whole(0x05));
    EXPECT_EQ(m.field(a, 108), whole(0x05));
    EXPECT_EQ(m.field(a, 112), 0);
    EXPECT_EQ(m.field(a, 120), int32_t(v));
    EXPECT_EQ(m.vm->OPT[5], whole(77));
    EXPECT_EQ(m.field(a, 132), whole(77));
    EXPECT_EQ(m.field(a, O_X), 1234567);
    EXPECT_STREQ(m.vm->last_err, "G index");
    EXPECT_EQ(m.field(a, 148), 0);      // 30 is one of the keys
    EXPECT_EQ(m.field(a, 152), FE_ONE); // 31 is not
    EXPECT_EQ(m.field(a, 160), whole('A'));
}

TEST(Fe3dOps, PackTakesEachPartFromItsOwnPlace) {
    FeMachine m;
    ASSERT_TRUE(
        m.load(".strat 0\n set F[104], 0x12\n .db 9, 108, 0x56, 0x34\n set F[112], 0x78\n set F[116], 0x9A\n"
               " pack F[100], F[104], F[108], F[112], F[116]\n idle\n"));
    int a = m.start(0);
    m.tick();
    // F[108] holds 0x3456 as its whole part, written as bytes with the low one first. Only its low
    // byte 0x56 may go into the second place, and the 0x34 must not spill into the 0x12 above it.
    EXPECT_EQ(uint32_t(m.field(a, 100)), 0x1256789Au);
}

TEST(Fe3dOps, PositionRotationScaleAndSpeed) {
    FeMachine m;
    ASSERT_TRUE(m.load(R"(
.strat 0
        setx 1
        sety 2
        setz 3
        addx 10
        addy 10
        addz 10
        set F[100], 1
        addx F[100]
        setrx 3000
        addrx 1000          ; 400 degrees wrap to 40
        setry 3000
        addry 1000          ; no wrap here (the frame update wraps later)
        scale 1, 2, 3
        accel 7, 2
        speed 4
        clrflag -1
        setflag 0x100
        idle
)"));
    int a = m.start(0);
    // The program is stepped by hand from its first instruction, without tick, because a frame
    // update would wrap the angle and move the actor by its speed before the fields could be
    // checked.
    m.vm->a[a].ip = m.vm->fe->strat[0];
    // 17 is the number of instructions before the idle, so it has to change whenever a line is
    // added to or taken from the program.
    for (int k = 0; k < 17; ++k) m.vm->a[a].ip = exec(m.vm.get(), a);
    // 1, then 10 from the immediate form and 1 from the field form of addx.
    EXPECT_EQ(m.field(a, O_X), whole(12));
    EXPECT_EQ(m.field(a, O_Y), whole(12));
    EXPECT_EQ(m.field(a, O_Z), whole(13));
    EXPECT_EQ(m.field(a, O_RX), whole(4000) % FE_TURN);
    EXPECT_EQ(m.field(a, O_RY), whole(4000));
    EXPECT_EQ(m.field(a, O_SY), whole(2));
    EXPECT_EQ(m.field(a, O_TSPD), whole(7));
    EXPECT_EQ(m.field(a, O_ACC), whole(2));
    EXPECT_EQ(m.field(a, O_SPD), whole(4));
    // An exact comparison works here because clrflag -1 has cleared each bit first, whatever the
    // actor started with.
    EXPECT_EQ(m.field(a, O_FLAGS), 0x100);
}

// orbit turns the position about the origin and adds the same angle to the rotation. Angles are in
// tenths of a degree, so 900 is 90 degrees and is stored as 900 << 16 = 0x3840000.
TEST(Fe3dOps, OrbitTurnsAPairOfFields) {
    FeMachine m;
    ASSERT_TRUE(m.load(".strat 0\n setx 10\n orbity 900\n idle\n.strat 1\n sety 10\n orbitx -900\n idle\n"));
    int a = m.start(0), b = m.start(1);
    m.tick();
    // The turned coordinates may be off by 2 in units of 1/65536, to allow for rounding in the
    // sine and cosine. The angle is a plain sum and is compared exactly.
    EXPECT_NEAR(m.field(a, O_X), 0, 2);
    EXPECT_NEAR(m.field(a, O_Z), -whole(10), 2);
    EXPECT_EQ(m.field(a, O_RY), 0x3840000);
    EXPECT_NEAR(m.field(b, O_Y), 0, 2);
    EXPECT_NEAR(m.field(b, O_Z), whole(10), 2);
    EXPECT_EQ(m.field(b, O_RX), -0x3840000);
}

TEST(Fe3dOps, WobbleStepsThroughTheTable) {
    FeMachine m;
    ASSERT_TRUE(
        m.load(".strat 0\nw: wobble 0\n yield w\n.strat 1\nw1: set F[100], -1\n wobble F[100]\n yield w1\n"));
    int a = m.start(0), b = m.start(1);
    const ExeData* x = &m.fe->exe;
    m.tick();
    // Each entry is 8 bytes, an x step and a z rotation. The counter moves on before the read, so
    // the first frame uses the entry at 8 and not the one at 0.
    EXPECT_EQ(m.field(a, O_X), int32_t(exe_u32(x, EXE_WOBBLE + 8)));
    EXPECT_EQ(m.field(a, O_RZ), int32_t(exe_u32(x, EXE_WOBBLE + 12)));
    EXPECT_EQ(m.field(a, O_WOB), 1 << 17);
    m.tick();
    // The x steps add up from frame to frame. They are summed as unsigned numbers, which wrap, and
    // then converted, so negative steps work out as well.
    EXPECT_EQ(m.field(a, O_X), int32_t(exe_u32(x, EXE_WOBBLE + 8) + exe_u32(x, EXE_WOBBLE + 16)));
    EXPECT_EQ(m.field(a, O_WOB), 2 << 17);
    EXPECT_EQ(m.field(b, O_X), 0); // period -1 means none
    // Guards the test itself: if the table held zeros here, the checks above would pass even with
    // a wobble that did nothing.
    EXPECT_NE(exe_u32(x, EXE_WOBBLE + 8), 0u);
}

TEST(Fe3dOps, TurningTowardsTheFocusAndTheTarget) {
    FeMachine m;
    ASSERT_TRUE(m.load(R"(
.strat 0
        focus
        idle
.strat 1
        faceyaw 255
        set F[100], 1
        idle
.strat 2
        faceyawwait 255
        set F[100], 1
        idle
.strat 3
        joffyaw 10, off
        set F[100], 1
        idle
off:    set F[100], 2
        idle
.strat 4
        tohit
        tface 20
        set F[100], 1
        idle
)"));
    int cam = m.start(0);
    m.set_field(cam, O_X, whole(100));
    // Gives the focus instruction its frame before the four other actors start, as they aim at the
    // actor it names.
    m.tick();
    int once = m.start(1), wait = m.start(2), test = m.start(3), notarget = m.start(4);
    m.tick();
    // The focus is at x = 100 and the actors are at the origin, so the full turn is -90 degrees.
    // faceyaw takes one step and goes on, while faceyawwait stays on its instruction until the
    // turn is complete.
    EXPECT_EQ(m.field(once, O_RY), -whole(255)); // limited to 25.5 degrees a frame, towards -90
    EXPECT_EQ(m.field(once, 100), whole(1));
    EXPECT_EQ(m.field(wait, 100), 0);
    EXPECT_EQ(m.field(test, 100), whole(2)); // 90 degrees off
    // Nothing was hit, so tohit leaves this actor without a target. tface must then let the
    // program go on without an error.
    EXPECT_EQ(m.field(notarget, 100), whole(1));
    // At 25.5 degrees a frame, three steps make 76.5 and the fourth covers the remaining 13.5.
    // With the frame before, these are five in all, enough to turn and then run the set.
    m.tick(4);
    EXPECT_NEAR(m.field(wait, O_RY), -0x3840000, 2);
    EXPECT_EQ(m.field(wait, 100), whole(1));
    EXPECT_EQ(m.vm->errors, 0);
}

TEST(Fe3dOps, TurnToReportsWhatItTurned) {
    FeMachine m;
    ASSERT_TRUE(m.load(".strat 0\n idle\n"));
    int a = m.start(0);
    // A point straight above: pitch only, 90 degrees.
    int64_t t = turn_to(m.vm.get(), a, 0, whole(10), 0, FE_TURN, 3);
    EXPECT_NEAR(double(t), 0x3840000, 2);
    EXPECT_NEAR(m.field(a, O_RX), 0x3840000, 2);
    EXPECT_EQ(m.field(a, O_RY), 0);
}

TEST(Fe3dOps, GoingToAPoint) {
    FeMachine m;
    ASSERT_TRUE(m.load(".strat 0\n moveto 0, 0, 0, 10\n set F[100], 1\n idle\n"
                       ".strat 1\n moveto 0, 0, -100, 10\n set F[100], 1\n idle\n"));
    int here = m.start(0), far = m.start(1);
    m.tick();
    // While the actor is under way moveto keeps three values on its stack and holds the busy flag.
    // Even an actor already at its goal spends its first frame setting this up.
    EXPECT_EQ(m.vm->a[here].sp, 3);
    EXPECT_NE(m.field(here, O_FLAGS) & FL_BUSY, 0);
    EXPECT_EQ(m.field(here, 100), 0);
    m.tick();
    EXPECT_EQ(m.field(here, 100), whole(1)); // arrived at once
    EXPECT_EQ(m.field(here, O_SPD), 0);
    EXPECT_EQ(m.field(here, O_FLAGS) & FL_BUSY, 0);
    EXPECT_EQ(m.vm->a[here].sp, 0);
    // An unturned actor faces towards negative z, so the goal at z = -100 lies straight ahead and
    // no turn slows the start.
    EXPECT_EQ(m.field(far, O_SPD), whole(10)); // already facing it: full speed
    EXPECT_EQ(m.vm->a[far].sp, 3);
    EXPECT_EQ(m.field(far, 100), 0);
}

TEST(Fe3dOps, SpawningFreeActorsAndChildren) {
    FeMachine m;
    ASSERT_TRUE(m.load(R"(
.strat 0
        setx 100
        setry 900
        .db 9, 16, 0, 0         ; VX = 0
        set VY, 3
        spawn 1, 2, 3, 0, 10, 0, 512, 1, 7, 4, 0
        child 5, 0, 0, 0, 0, 0, 256, 1, 8, 0, 2, 6
        emit 2, 1, 9
        set F[100], 1
        set F[104], 2
        set F[108], 300
        set F[112], 1
        set F[116], 0x109
        spawnf F[100], F[104], F[100], F[100], F[100], F[100], F[108], F[112], F[116], 3, 0
        idle
.strat 1
        idle
.strat 2
        idle
)"));
    FeVm* vm = m.vm.get();
    int p = m.start(0);
    m.tick();
    // Newest first: spawnf, emit, child, spawn.
    int sf = vm->head, em = vm->a[sf].next, ch = vm->a[em].next, fr = vm->a[ch].next;
    EXPECT_EQ(vm->a[fr].next, p);
    // A free actor gets its offsets added to the spawner's place and angle: 100 + 1 on x, and 900
    // + 10 for the yaw. The spawner's own turn does not rotate the offset.
    EXPECT_EQ(m.field(fr, O_X), whole(101));
    EXPECT_EQ(m.field(fr, O_RY), whole(910));
    EXPECT_EQ(m.field(fr, O_SX), whole(512));
    EXPECT_EQ(m.field(fr, O_ARG), whole(4));
    // The speed comes from the spawner, which set VY to 3 before spawning.
    EXPECT_EQ(m.field(fr, O_VY), whole(3));
    EXPECT_EQ(m.field(fr, O_Y), whole(2)); // it does not run in the frame it was born in
    EXPECT_EQ(vm->a[fr].model, 7);
    EXPECT_EQ(vm->a[fr].parent, -1);
    EXPECT_EQ(vm->a[ch].parent, p);
    EXPECT_EQ(vm->a[p].child, ch);
    // A child keeps its place relative to the parent, so x is 5 and not 105.
    EXPECT_EQ(m.field(ch, O_X), whole(5));
    EXPECT_EQ(m.field(ch, O_ID), whole(6));
    EXPECT_EQ(m.field(ch, O_WORLD), whole(2));
    EXPECT_EQ(vm->a[ch].rworld, 2);
    EXPECT_EQ(vm->a[ch].rparent, -1);
    EXPECT_EQ(vm->a[em].strat, 2);
    EXPECT_EQ(vm->a[em].model, 9);
    EXPECT_EQ(vm->a[em].rworld, 1);
    // emit stores this argument as a plain 1, whereas spawn and spawnf store theirs as whole
    // values.
    EXPECT_EQ(m.field(em, O_ARG), 1);
    EXPECT_EQ(m.field(em, O_SX), whole(256));
    EXPECT_EQ(m.field(em, O_X), whole(100));
    EXPECT_EQ(vm->a[sf].model, 9); // int(f) & 0xFF of 0x109
    EXPECT_EQ(m.field(sf, O_SX), whole(300));
    EXPECT_EQ(m.field(sf, O_ARG), whole(3));
    EXPECT_EQ(vm->a[sf].ip, vm->fe->strat[1]);
}

TEST(Fe3dOps, ActorsDieDetachHideAndChangeModel) {
    FeMachine m;
    ASSERT_TRUE(m.load(R"(
.strat 0
        child 0,0,0,0,0,0,256,3,0,0,0,1
        child 0,0,0,0,0,0,256,3,0,0,0,2
        child 0,0,0,0,0,0,256,3,0,0,0,2
        detachid 2
        hide
        model 17
        idle
.strat 1
        die
.strat 2
        show
        detach
        idle
.strat 3
        idle
)"));
    FeVm* vm = m.vm.get();
    int dying = m.start(1);
    m.tick();
    EXPECT_EQ(vm->a[dying].live, 0);
    int p = m.start(0);
    m.tick();
    // Two of the three children share the id 2 and detachid must release both. The one left is the
    // child with id 1, and it has no sibling after it.
    int kept = vm->a[p].child;
    ASSERT_GE(kept, 0);
    EXPECT_EQ(m.field(kept, O_ID), whole(1));
    EXPECT_EQ(vm->a[kept].sib_next, -1);
    EXPECT_EQ(vm->a[p].rstyle, 1);
    EXPECT_EQ(vm->a[p].model, 17);
    EXPECT_EQ(m.field(p, O_TYPE), whole(17));
    // Started without a parent, so detach has nothing to undo here and the strat simply goes on.
    int loner = m.start(2);
    m.tick();
    EXPECT_EQ(vm->a[loner].rstyle, 4);
    // A non-model actor keeps its model code.
    FeMachine n;
    ASSERT_TRUE(n.load(".strat 0\n model 5\n idle\n"));
    int special = n.start(0, 255);
    n.tick();
    EXPECT_EQ(n.vm->a[special].model, 255);
    EXPECT_EQ(n.field(special, O_TYPE), whole(5));
    EXPECT_STREQ(n.vm->last_err, "object is not a model");
}

// The candidates lie below the seeker on z, near at about -1000 and far at about -20000.
// other_mask is a little nearer than near, so it would win if the masks were ignored: 4 & 3 is 0,
// while 2 & 3 is not.
TEST(Fe3dOps, SeekingATargetBelow) {
    FeMachine m;
    ASSERT_TRUE(m.load(".strat 0\n seek\n idle\n.strat 1\n idle\n"));
    FeVm* vm = m.vm.get();
    int near = m.start(1), far = m.start(1), too_far = m.start(1), other_mask = m.start(1);
    m.set_field(near, O_Z, -65536000 - 10);
    m.set_field(far, O_Z, -1310720000 + 10);
    m.set_field(too_far, O_Z, -1310720000);
    m.set_field(other_mask, O_Z, -65536000 - 5);
    for (int k : {near, far, too_far}) m.set_field(k, O_CMASK, 2);
    m.set_field(other_mask, O_CMASK, 4);
    int s = m.start(0);
    // Set after the start but before the tick, since seek reads it when the strat first runs.
    m.set_field(s, O_COL, 3);
    m.tick();
    EXPECT_EQ(vm->a[s].target, near); // the largest difference: the nearest below
}

TEST(Fe3dOps, SoundsLayersAndTheHost) {
    // What the host sees at each call: the code, and the option bytes it may read then.
    struct Log {
        std::vector<int> codes;
        std::vector<std::vector<uint8_t>> cfg;
    } log;
    FeMachine m;
    ASSERT_TRUE(m.load(R"(
.strat 0
        sound 5
        set F[100], 6
        sound F[100]
        sound2 7
        set F[104], 2
        set F[108], 11
        set F[112], 1
        layer F[104], F[108], F[112]
        set F[104], 4
        layer F[104], F[108], F[112]
        sys 216
        sys 237
        set G[21], 3
        savecfg
        defaults
        set G[48], 5
        svol
        set G[49], 6
        mvol
        musicon
        set G[51], 2
        setspeed
        musicoff
        idle
)"));
    // The lambda captures nothing, so the log reaches it through the user pointer.
    m.vm->sys = [](FeVm* vm, int code, void* user) {
        Log* l = static_cast<Log*>(user);
        l->codes.push_back(code);
        // The block is copied at each call because later instructions go on changing it. A look at
        // the end would show only the last state.
        l->cfg.emplace_back(vm->cfg, vm->cfg + FE_CFG_SIZE);
    };
    m.vm->sys_user = &log;
    m.start(0);
    m.tick();
    FeVm* vm = m.vm.get();
    ASSERT_EQ(vm->nsnd, 3);
    EXPECT_EQ(vm->snd[0], 5);
    EXPECT_EQ(vm->snd[1], 6);
    EXPECT_EQ(vm->snd[2], 7);
    EXPECT_EQ(vm->bg[2].map, 11);
    EXPECT_EQ(vm->bg[2].mode, 1);
    EXPECT_EQ(vm->bg[2].dirty, 1);
    // The second layer instruction names layer 4. It must not end up on layer 0, as it would if
    // the number were cut to two bits.
    EXPECT_EQ(vm->bg[0].dirty, 0);
    ASSERT_EQ(log.codes, (std::vector<int>{216, 237, 217, 220, 223, 224, 233, 236, 234}));
    // 217 calls the host with the block already taken from G, 220 with the defaults in place.
    EXPECT_EQ(log.cfg[2][C_ROUNDS], 3);
    EXPECT_EQ(log.cfg[2][C_SPEED], 1); // int(G[51]) + 1 with G[51] still 0
    EXPECT_EQ(log.cfg[3][C_ROUNDS], 2);
    EXPECT_EQ(log.cfg[3][C_SVOL], 7);
    EXPECT_EQ(log.cfg[3][C_EXKEY], 88);
    // Taken from G[48], G[49] and G[51] by svol, mvol and setspeed. The speed byte is one more
    // than its register: 2 + 1 = 3.
    EXPECT_EQ(vm->cfg[34], 5);
    EXPECT_EQ(vm->cfg[35], 6);
    EXPECT_EQ(vm->cfg[33], 3);
    EXPECT_EQ(vm->music, -2);
    // Without a host the same code runs through, with the same effects.
    FeMachine quiet;
    ASSERT_TRUE(quiet.load(".strat 0\n sys 221\n set G[21], 4\n savecfg\n musicon\n idle\n"));
    quiet.start(0);
    quiet.tick();
    EXPECT_EQ(quiet.vm->music, 2);
    EXPECT_EQ(quiet.vm->cfg[C_ROUNDS], 4);
    EXPECT_EQ(quiet.vm->errors, 0);
}

TEST(Fe3dOps, OptionInstructionsConvertBetweenTheBlockAndTheRegisters) {
    FeMachine m;
    ASSERT_TRUE(m.load(R"(
.strat 0
        set G[21], 3
        set G[22], 2
        set G[38], 77
        gtocfg
        set G[21], 0
        set G[22], 0
        set G[38], 0
        cfgtog
        set F[100], G[21]
        set F[104], G[22]
        set F[108], G[38]
        defaults
        set F[112], G[21]
        cfgtog
        set F[116], G[21]
        set F[120], G[38]
        idle
)"));
    int calls = 0;
    // The codes are added up instead of counted, so a total of 220 means one call with 220. A
    // further call for 218 or 219 would raise the sum.
    m.vm->sys = [](FeVm*, int code, void* user) { *static_cast<int*>(user) += code; };
    m.vm->sys_user = &calls;
    int a = m.start(0);
    // A value placed there from outside, which has to be gone after the run.
    m.vm->G[53] = whole(9);
    m.tick();
    FeVm* vm = m.vm.get();
    // 218 takes the registers into the block: difficulty 2 is byte 5, G[38] is key byte 3 (the third and
    // fourth key bytes trade places).
    EXPECT_EQ(vm->cfg[C_ROUNDS], 2); // the defaults came last
    EXPECT_EQ(m.field(a, 100), whole(3));
    EXPECT_EQ(m.field(a, 104), whole(2));
    EXPECT_EQ(m.field(a, 108), whole(77));
    // 220 sets the block only; the registers follow at the next 219.
    EXPECT_EQ(m.field(a, 112), whole(3));
    EXPECT_EQ(m.field(a, 116), whole(2));
    EXPECT_EQ(m.field(a, 120), whole(vm->cfg[C_KEYS + 3]));
    EXPECT_EQ(vm->G[53], 0);
    EXPECT_EQ(calls, 220); // only 220 calls the host
    // 218 alone: the bytes as the registers say.
    FeMachine g;
    ASSERT_TRUE(g.load(".strat 0\n set G[22], 2\n set G[38], 77\n set G[51], 1\n gtocfg\n idle\n"));
    g.start(0);
    g.tick();
    EXPECT_EQ(g.vm->cfg[C_DIFF], 5);
    EXPECT_EQ(g.vm->cfg[C_KEYS + 3], 77);
    EXPECT_EQ(g.vm->cfg[C_SPEED], 2);
}

// loopnext keeps the 40 passes in one frame, so 40 sounds are asked for before the queue is looked
// at. The eight past the limit are dropped.
TEST(Fe3dOps, TheSoundQueueHoldsThirtyTwo) {
    FeMachine m;
    ASSERT_TRUE(m.load(".strat 0\n loop 40\n sound 3\n loopnext\n idle\n"));
    m.start(0);
    m.tick();
    EXPECT_EQ(m.vm->nsnd, 32);
}

TEST(Fe3dOps, FightRequests) {
    struct Case {
        // The six operands of fight, in the order the instruction takes them.
        int mode, a, b, c, h1, h2;
        // What the machine should hold afterwards. Modes 1 and 4 use the second operand as the
        // arena too, modes 3 and 4 keep the fighters as stored values without shifting them down,
        // and only mode 2 takes h1 and h2 over in place of 4.
        int p1, p2, arena, hc1, hc2;
    } cases[] = {
        {0, 3, 5, 7, 1, 1, 3, 5, 7, 4, 4},
        {1, 3, 5, 7, 1, 1, 3, 5, 5, 4, 4},
        {5, 3, 5, 7, 1, 1, 3, 5, 7, 4, 4},
        {2, 3, 5, 7, 2, 3, 3, 5, 7, 2, 3},
        {3, 3, 5, 7, 1, 1, whole(3), whole(5), 7, 4, 4},
        {4, 3, 5, 7, 1, 1, whole(3), whole(5), whole(5), 4, 4},
    };
    for (const Case& c : cases) {
        char src[400];
        snprintf(src, sizeof src,
                 ".strat 0\n set F[100], %d\n set F[104], %d\n set F[108], %d\n set F[112], %d\n"
                 " set F[116], %d\n set F[120], %d\n fight F[100], F[104], F[108], F[112], F[116], F[120]\n "
                 "idle\n",
                 c.mode, c.a, c.b, c.c, c.h1, c.h2);
        FeMachine m;
        ASSERT_TRUE(m.load(src));
        int calls = 0;
        // The comparison is worked out before the addition, so this adds 1 for code 215 and 0 for
        // any other code.
        m.vm->sys = [](FeVm*, int code, void* user) { *static_cast<int*>(user) += code == 215; };
        m.vm->sys_user = &calls;
        m.start(0);
        m.tick();
        FeVm* vm = m.vm.get();
        EXPECT_EQ(vm->mode, c.mode);
        EXPECT_EQ(vm->p1, c.p1) << c.mode;
        EXPECT_EQ(vm->p2, c.p2) << c.mode;
        EXPECT_EQ(vm->arena, c.arena) << c.mode;
        EXPECT_EQ(vm->hc1, c.hc1) << c.mode;
        EXPECT_EQ(vm->hc2, c.hc2) << c.mode;
        EXPECT_EQ(vm->music, -2);
        EXPECT_EQ(calls, 1);
        if (c.mode == 2) {
            // Mode 2 also writes the two values into the option block, each one lower: 2 becomes 1
            // and 3 becomes 2.
            EXPECT_EQ(vm->cfg[0], 1);
            EXPECT_EQ(vm->cfg[1], 2);
        }
    }
    FeMachine m; // other modes change nothing but the mode
    ASSERT_TRUE(
        m.load(".strat 0\n set F[100], 9\n fight F[100], F[104], F[104], F[104], F[104], F[104]\n idle\n"));
    m.start(0);
    m.tick();
    EXPECT_EQ(m.vm->mode, 9);
    EXPECT_EQ(m.vm->p1, 0);
    EXPECT_EQ(m.vm->music, 0);
}

TEST(Fe3dOps, RawKeyCapture) {
    FeMachine m;
    ASSERT_TRUE(m.load(".strat 0\n getkey F[100], F[104]\n set F[108], 1\n idle\n"));
    // Byte 32 of the options names the key that the capture refuses.
    m.vm->cfg[32] = 88;
    int a = m.start(0);
    fe_input_update(&m.vm->keys[30], 1); // pressed before the capture: forgotten
    m.tick();
    EXPECT_EQ(m.vm->raw_wait, 1);
    EXPECT_EQ(m.vm->keys[30], 0x70);
    fe_input_update(&m.vm->keys[88], 1); // the excluded key
    m.tick();
    EXPECT_EQ(m.field(a, 108), 0);
    // The press made before the capture was dropped, so the key is let go and pressed again to
    // give the capture a new one.
    fe_input_update(&m.vm->keys[30], 0);
    fe_input_update(&m.vm->keys[30], 1);
    m.tick();
    EXPECT_EQ(m.vm->raw_wait, 0);
    EXPECT_EQ(m.field(a, 100), whole(30));
    EXPECT_EQ(m.field(a, 104), whole('A'));
    EXPECT_EQ(m.field(a, 108), whole(1));
    EXPECT_EQ(m.vm->keys[30], 0x70);
}

// The texts lie in the program between the instructions. If their length were misjudged, letters
// would be run as codes and the final set would be missed or errors counted.
TEST(Fe3dOps, TracesAndNotesAreSkipped) {
    FeMachine m;
    EXPECT_EQ(run_for(m,
                      " trace F[100], \"hello\"\n note \"a note\"\n note4 \"x\"\n nop\n nop2\n nop3\n nop4\n"
                      " nop7\n trace2 F[100], \"\"\n set F[100], 3"),
              whole(3));
    EXPECT_EQ(m.vm->errors, 0);
}

TEST(Fe3dOps, TurningTowardsATargetUsesItsWorldPlace) {
    FeMachine m;
    ASSERT_TRUE(m.load(R"(
.strat 0
        child 0, 0, 0, 0, 0, 0, 256, 2, 0, 0, 0, 1
        idle
.strat 1
        tfacewait 255
        set F[100], 1
        joffpitch 10, off
        set F[104], 1
        idle
off:    set F[104], 2
        idle
.strat 2
        idle
)"));
    FeVm* vm = m.vm.get();
    int holder = m.start(0);
    // The child's own x is 0, the same as the turner's. Only with the holder's -100 added is there
    // a direction on x to turn to.
    m.set_field(holder, O_X, whole(-100)); // the child sits at the holder's place: -100 on x
    m.tick();
    int kid = vm->a[holder].child;
    ASSERT_GE(kid, 0);
    int turner = m.start(1);
    vm->a[turner].target = kid;
    m.tick(6);
    EXPECT_NEAR(m.field(turner, O_RY), 0x3840000, 2); // turned to face -x: +90 degrees
    EXPECT_EQ(m.field(turner, 100), whole(1));
    EXPECT_EQ(m.field(turner, 104), whole(1)); // no focus: the angle test does not jump
}

TEST(Fe3dOps, ErrorsArePrintedWithTheStratAndAddressWhenDebugging) {
    FeMachine m;
    // Code 131 is one of the two bad codes within the table. The label gives the address that the
    // message has to name.
    ASSERT_TRUE(m.load(".strat 5\nbad: .db 131\n"));
    m.start(5);
    m.vm->debug = 1;
    testing::internal::CaptureStderr();
    m.tick();
    std::string out = testing::internal::GetCapturedStderr();
    char want[80];
    snprintf(want, sizeof want, "fevm: strat 5 ip %x: bad opcode\n", m.label("bad"));
    EXPECT_EQ(out, want);
    m.vm->debug = 0;
    testing::internal::CaptureStderr();
    m.tick();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The actor halts on the bad code and meets it again in the next frame, so two ticks make two
    // errors. With debug off the message is not printed, but the error still counts.
    EXPECT_EQ(m.vm->errors, 2);
}
