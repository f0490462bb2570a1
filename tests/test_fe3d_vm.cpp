// The front-end scheduler: actors and their tree, the run bound, deferred jumps, with blocks, the
// per-frame motion update and triggers.
#include "fe3d_fixture.h"

using namespace zv;
using namespace zvtest;

// Small script programs are loaded from text, started as actors and stepped a frame at a time,
// after which the actors' fields, stacks and links and the machine's error state are compared with
// hand-worked values. Loading comes before starting, and the first tick runs a script's opening
// instructions, so tests that feed keys or change motion fields often tick once beforehand.
// Numbers written by scripts are compared through whole(), while counters such as O_TICK are raw
// integers. The error count adds up over frames, so tests check it as a running total. Some tests
// skip scripts and call spawn, kill, detach or the input and random functions directly.
TEST(Fe3dVm, RunawayScriptStopsAtTheBoundAndResumesNextFrame) {
    FeMachine m;
    ASSERT_TRUE(m.load(".strat 0\nspin: add F[100], 1\n jmp spin\n"));
    int a = m.start(0);
    m.tick();
    EXPECT_EQ(m.vm->errors, 1);
    EXPECT_STREQ(m.vm->last_err, "runaway script");
    EXPECT_EQ(m.field(a, 100), whole(10000)); // 20000 instructions, half of them adds
    EXPECT_EQ(m.field(a, O_TICK), 1);         // the bound ends the frame like a yield
    m.tick();
    EXPECT_EQ(m.field(a, 100), whole(20000));
    EXPECT_EQ(m.vm->errors, 2);
}

// Sixty endless loops ask for more work than one frame allows, so the actors must split into three
// groups: full runs, one partial run, and none at all.
TEST(Fe3dVm, OneFrameSpendsAtMostItsWorkBudget) {
    FeMachine m;
    ASSERT_TRUE(m.load(".strat 0\nspin: add F[100], 1\n jmp spin\n"));
    constexpr int N = 60;
    // Each actor runs to the bound, then its update is charged.
    constexpr int FULL = int(FE_FRAME_WORK / (FE_RUN_LIMIT + FE_CHAIN_COST));
    for (int k = 0; k < N; ++k) ASSERT_EQ(m.start(0), k);
    m.tick();
    // The budget can be overshot because actors that never got to run are still updated and
    // charged, by at most one chain cost per actor.
    EXPECT_LE(fe_frame_work(m.vm.get()), FE_FRAME_WORK + N * FE_CHAIN_COST);
    EXPECT_STREQ(m.vm->last_err, "frame work spent");
    int ran = 0, cut = 0, waited = 0, one_that_ran = -1;
    for (int k = 0; k < N; ++k) {
        const int32_t adds = m.field(k, 100);
        ASSERT_EQ(m.field(k, O_TICK), 1) << k; // updated as after a yield
        // A full run alternates add and jmp, so half its instructions are adds. The index is kept
        // for the check on the next frame.
        if (adds == whole(FE_RUN_LIMIT / 2)) one_that_ran = k;
        ran += adds == whole(FE_RUN_LIMIT / 2);
        cut += adds > 0 && adds < whole(FE_RUN_LIMIT / 2);
        waited += adds == 0;
    }
    EXPECT_EQ(ran, FULL);
    // The budget runs out in the middle of one actor's run, which leaves it with some adds but
    // fewer than a full run's.
    EXPECT_EQ(cut, 1);
    EXPECT_EQ(waited, N - FULL - 1);
    // The next frame has a new budget.
    m.tick();
    // Two full runs of FE_RUN_LIMIT / 2 adds make FE_RUN_LIMIT.
    EXPECT_EQ(m.field(one_that_ran, 100), whole(FE_RUN_LIMIT));
    // A walk up a chain of transform parents is charged per step, and the chain is cut at its limit.
    FeVm* vm = m.vm.get();
    int p = spawn(vm, 0, 0, 0, 0, 0, 0, 256, 0, 0, -1);
    // Every new actor hangs under the previous one, so the last has more ancestors than the walk
    // may follow.
    for (int k = 0; k < FE_MAX_CHAIN + 10; ++k) p = spawn(vm, 0, 0, 0, 0, 0, 0, 256, 0, 0, p);
    // Zeroed so that the total below holds the cost of this one walk alone.
    vm->work = 0;
    int32_t w[3];
    world_pos(vm, p, w);
    EXPECT_EQ(vm->work, FE_MAX_CHAIN * FE_CHAIN_COST);
}

TEST(Fe3dVm, The513thActorIsRefused) {
    FeMachine m;
    ASSERT_TRUE(m.load(".strat 0\n idle\n"));
    // Slots are handed out from 0 upwards, which lets the test use the loop counter as the
    // expected index.
    for (int k = 0; k < FE_MAX_ACTORS; ++k) ASSERT_EQ(m.start(0), k);
    // Remembered because a refused start must leave the last-started reference as it was.
    int last = m.vm->last;
    EXPECT_EQ(m.start(0), -1);
    EXPECT_STREQ(m.vm->last_err, "no memory for strat block");
    EXPECT_EQ(m.vm->errors, 1);
    EXPECT_EQ(m.vm->last, last);
    // A spawning instruction with the table full does nothing more.
    m.load(".strat 0\n child 0,0,0,0,0,0,256,0,0,0,0,9\n child 0,0,0,0,0,0,256,0,0,0,0,9\n idle\n");
    for (int k = 0; k < FE_MAX_ACTORS - 1; ++k) m.start(1);
    // This takes the final slot, so both child instructions find the table full.
    int spawner = m.start(0);
    m.tick();
    EXPECT_EQ(m.vm->errors, 2); // both spawns fail, nothing else happens
    EXPECT_EQ(m.vm->a[spawner].child, -1);
}

// The tree is p with children c1 and c2, and g under c1; other stands outside it and holds
// references into it.
TEST(Fe3dVm, KillingAParentKillsItsDescendantsAndClearsReferences) {
    FeMachine m;
    ASSERT_TRUE(m.load(".strat 0\n idle\n"));
    FeVm* vm = m.vm.get();
    int p = m.start(0);
    int c1 = spawn(vm, 0, 0, 0, 0, 0, 0, 256, 0, 0, p);
    int c2 = spawn(vm, 0, 0, 0, 0, 0, 0, 256, 0, 0, p);
    int g = spawn(vm, 0, 0, 0, 0, 0, 0, 256, 0, 0, c1);
    int other = m.start(0);
    // Gives the grandchild a trigger, so the test also sees that killing an ancestor releases
    // trigger records deeper in the tree.
    trig_add(vm, g, 1, 0, 0, 0);
    // These links point at different depths of the doomed tree: a grandchild, a child, and the
    // focus on the other child.
    vm->a[other].target = g;
    vm->a[other].rparent = c2;
    vm->focus = c1;
    EXPECT_EQ(vm->last, other);
    // Moved off the survivor on purpose: otherwise last would rightly stay valid and its clearing
    // would go untested.
    vm->last = c2;
    kill(vm, p);
    for (int k : {p, c1, c2, g}) EXPECT_EQ(vm->a[k].live, 0) << k;
    EXPECT_EQ(vm->a[other].target, -1);
    EXPECT_EQ(vm->a[other].rparent, -1);
    EXPECT_EQ(vm->focus, -1);
    EXPECT_EQ(vm->last, -1);
    // With the whole tree unlinked, the survivor is both head and tail of the run list.
    EXPECT_EQ(vm->head, other);
    EXPECT_EQ(vm->a[other].next, -1);
    for (const FeTrig& t : vm->t) EXPECT_EQ(t.used, 0);
    // The slots are free again, and the survivor keeps running.
    EXPECT_EQ(m.start(0), 0);
    m.tick();
    EXPECT_EQ(m.field(other, O_TICK), 1);
}

// A child's position is stored relative to its parent, so detaching has to write the world
// position into its own fields.
TEST(Fe3dVm, DetachKeepsTheWorldPlace) {
    FeMachine m;
    ASSERT_TRUE(m.load(".strat 0\n idle\n"));
    FeVm* vm = m.vm.get();
    // Parent one unit along x, turned 90 degrees about y; the child one unit along its parent's x.
    int p = spawn(vm, 65536000, 0, 0, 0, 0x3840000, 0, 256, 0, 0, -1);
    int c = spawn(vm, 65536000, 0, 0, 0, 0, 0, 256, 0, 0, p);
    int32_t w[3];
    world_pos(vm, c, w);
    // The parent stands at x = 1 and its 90 degree turn carries the child's x offset onto -z,
    // giving (1, 0, -1). The tolerance of 2 absorbs fixed-point rounding.
    EXPECT_NEAR(w[0], 65536000, 2);
    EXPECT_NEAR(w[2], -65536000, 2);
    int32_t r[3];
    world_rot(vm, c, r);
    // The world rotation is the parent's 90 degrees plus the child's 0; only the parent's share is
    // lost on detaching.
    EXPECT_EQ(r[1], 0x3840000);
    detach(vm, c);
    EXPECT_EQ(vm->a[c].parent, -1);
    EXPECT_EQ(vm->a[c].rparent, -1);
    EXPECT_EQ(vm->a[p].child, -1);
    EXPECT_NEAR(m.field(c, O_X), 65536000, 2);
    EXPECT_NEAR(m.field(c, O_Z), -65536000, 2);
    EXPECT_EQ(m.field(c, O_RY), 0); // rotation stays local
}

// Wrapping takes the remainder towards zero: a turn plus 5 becomes 5, its negative becomes -5
// rather than nearly a full turn, and three turns come down to 0 in one frame.
TEST(Fe3dVm, RotationsWrapKeepingTheirSign) {
    FeMachine m;
    ASSERT_TRUE(m.load(".strat 0\n idle\n"));
    int a = m.start(0), b = m.start(0);
    m.set_field(a, O_RY, FE_TURN + 5);
    m.set_field(b, O_RY, -FE_TURN - 5);
    m.set_field(b, O_RX, 3 * FE_TURN);
    m.tick();
    EXPECT_EQ(m.field(a, O_RY), 5);
    EXPECT_EQ(m.field(b, O_RY), -5);
    EXPECT_EQ(m.field(b, O_RX), 0);
}

TEST(Fe3dVm, FrameUpdateMovesActors) {
    FeMachine m;
    ASSERT_TRUE(m.load(R"(
.strat 0
        setflag 0x4000
        speed 10
        idle
.strat 1
        setflag 0x800
        idle
.strat 2
        accel 10, 3
        idle
.strat 3
        setflag 0x2000
        setrz 800
        idle
)"));
    int fwd = m.start(0), fall = m.start(1), acc = m.start(2), bank = m.start(3);
    int side = m.start(0);
    m.set_field(side, O_RY, 0x3840000); // facing along x
    m.tick(2);
    EXPECT_EQ(m.field(fwd, O_Z), whole(20));
    // The velocity is set from the speed each frame, not added to, so it stays 10 while the
    // position reaches 20.
    EXPECT_EQ(m.field(fwd, O_VZ), whole(10));
    EXPECT_NEAR(m.field(side, O_X), whole(20), 2);
    EXPECT_NEAR(m.field(side, O_Z), 0, 2);
    EXPECT_EQ(m.field(fall, O_Y), whole(-3)); // velocity -1 then -2
    m.tick(2);
    // Four frames of 3 would give 12, which would pass the target of 10.
    EXPECT_EQ(m.field(acc, O_SPD), whole(10)); // 3, 6, 9, then held at the target
    // The bank of 800 turns the actor by an eighth, 100, per frame: 400 after four frames.
    EXPECT_EQ(m.field(bank, O_RY), 4 * (whole(800) / 8));
}

TEST(Fe3dVm, FocusTestsAndFocusVelocity) {
    FeMachine m;
    ASSERT_TRUE(m.load(".strat 0\n focus\n idle\n.strat 1\n setflag 0x300\n idle\n"));
    int cam = m.start(0), rider = m.start(1), passer = m.start(1);
    m.tick();
    ASSERT_EQ(m.vm->focus, cam);
    m.set_field(cam, O_VZ, whole(1));
    // Both strat 1 actors carry the same flags, so distance alone decides which of them is
    // removed.
    m.set_field(passer, O_Z, whole(101)); // beyond the camera's z + 100 after its own move
    m.tick();
    EXPECT_EQ(m.field(rider, O_Z), whole(1)); // the focus's z velocity is added
    EXPECT_EQ(m.vm->a[passer].live, 0);
    EXPECT_EQ(m.vm->a[rider].live, 1);
}

TEST(Fe3dVm, StackErrors) {
    FeMachine m;
    std::string src = ".strat 0\n";
    // One push more than the 64 entries the stack holds.
    for (int k = 0; k < 65; ++k) src += " push 1\n";
    src += " idle\n.strat 1\n set F[100], 4\n pop F[100]\n idle\n";
    ASSERT_TRUE(m.load(src));
    int a = m.start(0);
    m.tick();
    // The refused push leaves the depth at its limit instead of writing past it.
    EXPECT_EQ(m.vm->a[a].sp, 64);
    EXPECT_STREQ(m.vm->last_err, "stack overflow");
    EXPECT_EQ(m.vm->errors, 1);
    int b = m.start(1);
    m.tick();
    EXPECT_STREQ(m.vm->last_err, "stack underflow");
    // The field held 4 before the pop, so 0 shows that an empty stack delivers zero rather than
    // leaving the destination alone.
    EXPECT_EQ(m.field(b, 100), 0);
}

// Both scripts ask for a jump and then yield in a wait. The jump replaces the rest of the wait, so
// the target runs in the very next frame, not five frames later.
TEST(Fe3dVm, DeferredJumpClearsTheStackAtTheYield) {
    FeMachine m;
    ASSERT_TRUE(m.load(R"(
.strat 0
        djmp there
        push 9
        wait 5
there:  set F[100], 1
        idle
.strat 1
        dcall there1
w:      wait 5
there1: set F[100], 1
        idle
)"));
    int a = m.start(0), b = m.start(1);
    m.tick();
    // djmp discards the pushed 9; dcall, checked below, leaves one entry, the address of w.
    EXPECT_EQ(m.vm->a[a].sp, 0);
    EXPECT_EQ(m.field(a, O_FLAGS) & FL_BUSY, 0);
    EXPECT_EQ(m.vm->a[a].ip, m.label("there"));
    EXPECT_EQ(m.vm->a[b].sp, 1);
    EXPECT_EQ(uint32_t(m.vm->a[b].stack[0]), m.label("w"));
    m.tick();
    EXPECT_EQ(m.field(a, 100), whole(1));
    EXPECT_EQ(m.field(b, 100), whole(1));
}

// A request belongs to the actor that made it, even when a with block makes another actor current
// before the yield.
TEST(Fe3dVm, ADeferredJumpIsTakenOnlyByTheActorThatAskedForIt) {
    // Each asker runs a with block as the bystander before its own yield.
    const char* src = R"(
.strat 0                ; the bystander
s:      add F[100], 1
        yield s
s_away: set F[112], 1
        idle
.strat 1                ; asks for a jump, runs a block as the bystander, then removes itself
        djmp away
        withtarget
        add F[108], 1
        endwith
        die
away:   idle
.strat 2                ; asks for a jump; inside the block the bystander asks for one of its own
        djmp away2
        withtarget
        add F[108], 1
        djmp s_away
        endwith
        idle
away2:  set F[104], 1
        idle
)";
    struct Case {
        int asker_strat;
        bool bystander_jumps; // to s_away, by its own request inside the block
    };
    for (Case c : {Case{1, false}, Case{2, true}}) {
        FeMachine m;
        ASSERT_TRUE(m.load(src));
        int by = m.start(0), asker = m.start(c.asker_strat); // the asker, newer, runs first
        m.vm->a[asker].target = by;
        m.tick(2);
        SCOPED_TRACE(c.asker_strat);
        EXPECT_EQ(m.field(by, 108), whole(1)) << "the block ran as the bystander";
        if (c.bystander_jumps) {
            EXPECT_EQ(m.field(by, 112), whole(1));
            // Zero means the bystander reached s_away before its own loop had run even once.
            EXPECT_EQ(m.field(by, 100), 0);
        } else {
            EXPECT_EQ(m.field(by, 100), whole(2)) << "the bystander's own loop went on";
            EXPECT_EQ(m.vm->a[by].ip, m.label("s"));
            // The asker's pending jump must leave nothing on the bystander's stack.
            EXPECT_EQ(m.vm->a[by].sp, 0);
        }
        if (c.asker_strat == 1)
            EXPECT_EQ(m.vm->a[asker].live, 0);
        else
            EXPECT_EQ(m.field(asker, 104), whole(1)) << "the asker took its own jump at its yield";
        EXPECT_EQ(m.vm->errors, 0);
        // A new actor in the freed slot starts clean.
        if (c.asker_strat == 1) {
            // The asker died with its jump still pending, so a leftover request would send the
            // slot's next owner to the wrong place.
            EXPECT_EQ(m.start(0), asker);
            m.tick();
            EXPECT_EQ(m.field(asker, 100), whole(1));
            EXPECT_EQ(m.vm->a[asker].ip, m.label("s"));
        }
    }
}

TEST(Fe3dVm, WithBlocksRunAsTheOtherActor) {
    FeMachine m;
    ASSERT_TRUE(m.load(R"(
.strat 0
        child 0,0,0,0,0,0, 256, 1, 0, 0, 0, 7
        with 7
        set F[100], 5
        endwith
        set F[104], 6
        with 9                ; no such child: the block runs as this actor
        set F[108], 8
        endwith
        withlast
        add F[112], 1
        endwith
        idle
.strat 1
kid:    idle
)"));
    int p = m.start(0);
    m.tick();
    int kid = m.vm->a[p].child;
    ASSERT_GE(kid, 0);
    EXPECT_EQ(m.field(kid, 100), whole(5));
    // Inside the block F[100] is the child's field, so the parent's own copy stays untouched.
    EXPECT_EQ(m.field(p, 100), 0);
    EXPECT_EQ(m.field(p, 104), whole(6));
    EXPECT_EQ(m.field(p, 108), whole(8));
    // withlast picks the most recently spawned actor, here the child made at the top of the
    // script.
    EXPECT_EQ(m.field(kid, 112), whole(1));
    EXPECT_EQ(m.vm->a[kid].ip, m.label("kid")); // its own code resumes where it was
    EXPECT_EQ(m.field(kid, O_ID), whole(7));
    EXPECT_EQ(m.vm->errors, 0);
}

TEST(Fe3dVm, WithBlocksNestOnlySoDeep) {
    FeMachine m;
    // The block runs as the same actor, whose block starts another with block, and so on.
    ASSERT_TRUE(m.load(".strat 0\nagain: withlast\n jmp again\n"));
    m.start(0);
    m.tick();
    EXPECT_STREQ(m.vm->last_err, "runaway script");
    // The blocks never close, so many levels are open when the run stops; the failure must not be
    // reported once per level.
    EXPECT_LE(m.vm->errors, 2);
}

TEST(Fe3dVm, AWithBlockSpendsTheAllowanceOfTheRunThatReachedIt) {
    FeMachine m;
    ASSERT_TRUE(m.load(R"(
.strat 0
        child 0,0,0,0,0,0, 256, 1, 0, 0, 0, 1
        with 1
spin:   add F[100], 1
        jmp spin
.strat 1
        idle
)"));
    int p = m.start(0);
    m.tick();
    int kid = m.vm->a[p].child;
    ASSERT_GE(kid, 0);
    // The block ran as the child until the parent's 20,000 instructions were used up, not 20,000 more.
    EXPECT_LE(m.vm->steps, uint64_t(FE_RUN_LIMIT));
    // A few instructions go to the parent's setup and the rest alternate add and jmp, so nearly
    // 10,000 adds are expected.
    EXPECT_GT(m.field(kid, 100), whole(9900));
    EXPECT_STREQ(m.vm->last_err, "runaway script");
}

namespace {

// The scripts share a body that counts its runs in F[100]; the last one uses a body that also
// removes its own trigger, with type 0.
const char* COUNTING_TRIGGER = R"(
.strat 0
        trigc 1, t, 3
        idle
.strat 1
        trigc 14, t, 3
        idle
.strat 2
        trig 2, t
        idle
.strat 3
        trig 3, t
        idle
.strat 4
        trig 10, t
        idle
.strat 5
        trig 1, t_self_free
        idle
t:      add F[100], 1
        ret
t_self_free:
        add F[100], 1
        trig 0, t_self_free
        ret
)";

} // namespace

TEST(Fe3dVm, TriggerCountsAndTypes) {
    FeMachine m;
    ASSERT_TRUE(m.load(COUNTING_TRIGGER));
    int counted = m.start(0), type14 = m.start(1), odd = m.start(2), every4 = m.start(3), arg = m.start(4);
    int self_free = m.start(5);
    m.tick(3);
    EXPECT_EQ(m.field(counted, 100), whole(3)); // tested in three frames
    EXPECT_EQ(m.vm->a[counted].trig, -1);       // and then removed
    // With the same count of 3, type 14 runs its body once in three frames where type 1 runs it
    // three times.
    EXPECT_EQ(m.field(type14, 100), whole(1));
    m.tick(5);
    EXPECT_EQ(m.field(counted, 100), whole(3));
    EXPECT_EQ(m.field(odd, 100), whole(4));    // frames 1, 3, 5, 7
    EXPECT_EQ(m.field(every4, 100), whole(2)); // frames 0 and 4
    EXPECT_EQ(m.field(arg, 100), whole(8));
    // The body removes its trigger while it is running, so it counts once and never again.
    EXPECT_EQ(m.field(self_free, 100), whole(1));
    EXPECT_EQ(m.vm->a[self_free].trig, -1);
    EXPECT_EQ(m.vm->errors, 0);
    int used = 0;
    for (const FeTrig& t : m.vm->t) used += t.used;
    // The odd, every4 and arg triggers remain; the two counted ones and the self-removing one have
    // given back their records.
    EXPECT_EQ(used, 3);
}

TEST(Fe3dVm, TriggerErrors) {
    FeMachine m;
    ASSERT_TRUE(m.load(R"(
.strat 0
        trig 0, nowhere
        retrig 3, nowhere
        idle
nowhere:
        idle
.strat 1
        trig 1, body
        idle
body:   yield body       ; ends the frame inside the trigger body
.strat 2
        trig 1, nowhere
        retrig 15, nowhere, 45
        retrigc 4, nowhere, 9
        idle
)"));
    m.start(0);
    m.tick();
    // One error each for removing and for changing a trigger that was never set.
    EXPECT_EQ(m.vm->errors, 2);
    m.vm->errors = 0;
    m.load(R"(
.strat 1
        trig 1, body
        idle
body:   yield body
)");
    m.start(1);
    m.tick();
    EXPECT_STREQ(m.vm->last_err, "trigger call in trigger");
}

// retrig finds the trigger by its body label and changes it in place, so the actor's trig index
// leads to the new values.
TEST(Fe3dVm, ResetChangesTypeKeyAndCount) {
    FeMachine m;
    ASSERT_TRUE(m.load(R"(
.strat 0
        trig 1, nowhere
        retrig 15, nowhere, 45
        idle
.strat 1
        trig 1, nowhere
        retrigc 4, nowhere, 9
        idle
nowhere: ret
)"));
    int a = m.start(0), b = m.start(1);
    m.tick();
    const FeTrig& ta = m.vm->t[m.vm->a[a].trig];
    EXPECT_EQ(ta.type, 15);
    EXPECT_EQ(ta.key, 45);
    const FeTrig& tb = m.vm->t[m.vm->a[b].trig];
    EXPECT_EQ(tb.type, 4);
    EXPECT_EQ(tb.count, 8); // set to 9, then counted down once this frame
    EXPECT_EQ(m.vm->errors, 0);
}

// Key 45 reads player 1's input 4 and key 1 reads Escape. A held key counts once, unless G[66] is
// set, which makes the player's key fire in every frame it is held.
TEST(Fe3dVm, KeyTriggersFireOncePerPressUnlessRepeating) {
    const char* src = ".strat 0\n trig 15, t, 45\n trig 15, esc, 1\n idle\nt: add F[100], 1\n ret\n"
                      "esc: add F[104], 1\n ret\n";
    for (bool repeat : {false, true}) {
        FeMachine m;
        ASSERT_TRUE(m.load(src));
        int a = m.start(0);
        m.tick(); // sets the triggers up
        if (repeat) m.vm->G[66] = whole(1);
        for (int k = 0; k < 3; ++k) {
            // The input bytes are updated before the tick, since the triggers read them during it.
            fe_input_update(&m.vm->pad[0][4], 1); // player 1 punch, held
            fe_input_update(&m.vm->keys[1], 1);   // Escape, held
            m.tick();
        }
        EXPECT_EQ(m.field(a, 100), whole(repeat ? 3 : 1)) << repeat;
        EXPECT_EQ(m.field(a, 104), whole(1)) << repeat; // Escape always fires per press
        fe_input_update(&m.vm->pad[0][4], 0);
        m.tick();
        // Releasing the key fires nothing; only the fresh press below adds one more.
        EXPECT_EQ(m.field(a, 100), whole(repeat ? 3 : 1));
        fe_input_update(&m.vm->pad[0][4], 1);
        m.tick();
        EXPECT_EQ(m.field(a, 100), whole(repeat ? 4 : 2));
    }
}

TEST(Fe3dVm, KeyTriggersReadTheDefaultKeysSlots) {
    // Scan code -> (player, input) of the two players' default keys.
    const int map[12][3] = {{30, 0, 3}, {31, 0, 1}, {32, 0, 0}, {35, 1, 0}, {36, 1, 1}, {37, 1, 3},
                            {44, 0, 2}, {45, 0, 4}, {46, 0, 5}, {48, 1, 5}, {49, 1, 4}, {50, 1, 2}};
    for (auto& k : map) {
        FeMachine m;
        ASSERT_TRUE(
            m.load(".strat 0\n trig 15, t, " + std::to_string(k[0]) + "\n idle\nt: add F[100], 1\n ret\n"));
        int a = m.start(0);
        // The trigger has to exist before the press arrives, so the script gets a frame first.
        m.tick();
        fe_input_update(&m.vm->pad[k[1]][k[2]], 1);
        m.tick();
        EXPECT_EQ(m.field(a, 100), whole(1)) << k[0];
        EXPECT_EQ(m.vm->pad[k[1]][k[2]], 0x70) << k[0]; // the press is consumed
    }
    FeMachine m; // a key that is not one of them never fires
    ASSERT_TRUE(m.load(".strat 0\n trig 15, t, 20\n idle\nt: add F[100], 1\n ret\n"));
    int a = m.start(0);
    m.tick();
    // Presses every input of both players, so key 20 would fire if it were mapped to any of them.
    for (auto& row : m.vm->pad)
        for (uint8_t& b : row) fe_input_update(&b, 1);
    m.tick();
    EXPECT_EQ(m.field(a, 100), 0);
}

TEST(Fe3dVm, InputBytesFollowThePressRule) {
    uint8_t b = 0;
    fe_input_update(&b, 1);
    EXPECT_EQ(b, 0xFF);
    b &= 0x70;              // consumed
    fe_input_update(&b, 1); // still held: not a new press
    EXPECT_EQ(b, 0x70);
    fe_input_update(&b, 0);
    // Release clears bit 0x40, the only difference from the held value 0x70, and so the next press
    // counts as new.
    EXPECT_EQ(b, 0x30);
    fe_input_update(&b, 1);
    EXPECT_EQ(b, 0xFF);
}

// From seed 1 the step x * 214013 + 2531011 gives 2745024, whose bits 16 to 30 are 41. This is the
// well-known sequence of the Microsoft C library's rand().
TEST(Fe3dVm, RandomNumbersFollowTheLinearCongruence) {
    FeMachine m;
    ASSERT_TRUE(m.load(".strat 0\n idle\n"));
    EXPECT_EQ(m.vm->rng, 1u);
    EXPECT_EQ(msrand(m.vm.get()), 41);
    EXPECT_EQ(msrand(m.vm.get()), 18467);
    EXPECT_EQ(msrand(m.vm.get()), 6334);
}
