// The scheduler of the front-end interpreter: actors and their tree, the stack, the random numbers,
// running an actor for one frame with its motion update, and triggers.
#include "fe_vm.h"

#include <cstdio>
#include <cstdlib>

namespace zv {

namespace {

// DOS scan codes of the two players' default keys, and the input slot each reads.
constexpr int KEY_SCAN[12] = {30, 31, 32, 35, 36, 37, 44, 45, 46, 48, 49, 50};
// A slot is player times 6 plus the bit number: scan code 35 has slot 6, so it reads pad[1][0],
// the second player's first bit.
constexpr int KEY_SLOT[12] = {3, 1, 0, 6, 7, 9, 2, 4, 5, 11, 10, 8};

// Adds through unsigned because signed overflow is undefined in C++: INT32_MAX plus 1 wraps to
// INT32_MIN.
int32_t wrap_add(int32_t a, int32_t b) {
    return int32_t(uint32_t(a) + uint32_t(b));
}

// Closes the sibling list around the actor but leaves a.parent set; both callers clear it
// afterwards.
void unlink_child(FeVm* vm, int i) {
    FeActor& a = vm->a[i];
    if (a.parent >= 0) {
        FeActor& p = vm->a[a.parent];
        if (p.child == i) p.child = a.sib_next;
    }
    if (a.sib_prev >= 0) vm->a[a.sib_prev].sib_next = a.sib_next;
    if (a.sib_next >= 0) vm->a[a.sib_next].sib_prev = a.sib_prev;
    a.sib_next = a.sib_prev = -1;
}

// Whether the key of a type-15 trigger was pressed this frame (consuming the press).
bool key_fired(FeVm* vm, int key) {
    if (key == 1) {
        uint8_t& b = vm->keys[1];
        if (!(b & 0x80)) return false;
        // Dropping 0x80 makes one press fire once, while keeping 0x40 stops fe_input_update from
        // refilling the byte until the key is released.
        b &= 0x70;
        return true;
    }
    for (int k = 0; k < 12; ++k) {
        if (KEY_SCAN[k] != key) continue;
        uint8_t& b = vm->pad[KEY_SLOT[k] / 6][KEY_SLOT[k] % 6];
        // In this mode the low four bits are tested and left alone, so a key held down can fire
        // again in later frames.
        if (vm->G[66] != 0) return (b & 0x0F) != 0;
        if (!(b & 0x80)) return false;
        b &= 0x70;
        return true;
    }
    return false;
}

bool trig_condition(FeVm* vm, const FeActor& a, const FeTrig& t) {
    switch (t.type) {
    case 1: return true;
    case 2: return (vm->frame & 1) != 0;
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    // The mask gives periods that are powers of two: type 3 fires every 4 frames (4 << 0), type 8
    // every 128 (4 << 5).
    case 8: return (vm->frame & ((4u << (t.type - 3)) - 1)) == 0;
    case 9: return a.hit >= 0 && fget(&a, O_COL) != 0;
    case 10: return fget(&a, O_ARG) < 1;
    case 11:
        // Widened to 64 bits so that adding 0x320000 (50 in 16.16) cannot overflow.
        return vm->focus >= 0 && int64_t(fget(&a, O_Z)) > int64_t(fget(&vm->a[vm->focus], O_Z)) + 0x320000;
    // The count seen here is already lowered for this frame: a trigger added with count 3 fires in
    // its second frame and is freed in its third.
    case 14: return t.count == 1;
    case 15: return key_fired(vm, t.key);
    default: return false;
    }
}

bool trig_in_list(const FeVm* vm, int i, int t) {
    int n = 0;
    for (int k = vm->a[i].trig; k >= 0 && n < FE_MAX_TRIGS; k = vm->t[k].next, ++n)
        if (k == t) return true;
    return false;
}

void run_triggers(FeVm* vm, int i) {
    FeActor& a = vm->a[i];
    int guard = 0;
    // The guard bounds the walk should the links ever form a loop.
    for (int t = a.trig; t >= 0 && guard < FE_MAX_TRIGS; t = vm->trig_next, ++guard) {
        if (!a.live) break;
        vm->work += 1;
        FeTrig& tr = vm->t[t];
        // The link is read before anything can free this trigger, since trig_free zeroes the entry
        // and its next would then read as 0, a valid index.
        vm->trig_next = tr.next;
        if (tr.type == 0) continue;
        // The condition and the jump below work on this copy, because tr may be wiped before they
        // are reached.
        FeTrig test = tr;
        bool freed = false;
        // A count of 0 means no limit. Any other count drops once a frame whether or not the
        // condition holds, and the last pass can still fire.
        if (tr.count != 0) {
            int was = tr.count;
            tr.count = was - 1;
            test.count = tr.count;
            if (was <= 1) {
                if (vm->trig_cur == t) vm->trig_cur = -1;
                trig_free(vm, i, t);
                freed = true;
            }
        }
        if (!trig_condition(vm, a, test)) continue;
        // The body runs like a subroutine: the interrupted address goes on the stack, then the
        // actor jumps to the target. The body has to end with yield 2, or after_yield starts a
        // second frame update inside this one.
        push(vm, &a, int32_t(a.ip));
        a.ip = test.target;
        vm->in_trig = 1;
        // A trigger that ran out is already free: it must not be freed again after its body.
        vm->trig_cur = freed ? -1 : t;
        run(vm, i);
        // in_trig at -1 asks for the trigger to be removed. The list is checked first because the
        // body may already have freed it, and the slot may since belong to another actor.
        if (vm->in_trig == -1 && vm->trig_cur >= 0 && a.live && trig_in_list(vm, i, vm->trig_cur))
            trig_free(vm, i, vm->trig_cur);
        vm->in_trig = 0;
    }
}

// Moves the actor by one frame, then runs its triggers on the new position. Speed comes before
// heading, heading before gravity and gravity before position, as each step uses the result of the
// one before.
void frame_update(FeVm* vm, int i, bool nested_in_trigger) {
    FeActor& a = vm->a[i];
    vm->work += FE_CHAIN_COST; // about a matrix's worth
    fset(&a, O_TICK, wrap_add(fget(&a, O_TICK), 1));
    int32_t flags = fget(&a, O_FLAGS);

    int32_t acc = fget(&a, O_ACC), spd = fget(&a, O_SPD), tspd = fget(&a, O_TSPD);
    if (acc != 0 && spd != tspd) {
        int64_t ns = int64_t(spd) + acc;
        // Stops at the target when a step would pass it: speed 10, step 4 and target 12 give 12,
        // not 14. A step leading away from the target is not limited.
        if ((spd < tspd && ns > tspd) || (spd > tspd && ns < tspd)) ns = tspd;
        fset(&a, O_SPD, int32_t(uint32_t(ns)));
        // A changed speed needs a new velocity, even for an actor without FL_HEADING.
        flags |= FL_HEADING_ONCE;
    }
    // The remainder keeps its sign, so angles end up strictly between minus one turn and one turn.
    for (int o = O_RX; o <= O_RZ; o += 4) fset(&a, o, fget(&a, o) % FE_TURN);
    if (flags & FL_BANK) {
        int32_t rz = fget(&a, O_RZ);
        // Angles from half a turn up become negative so that the bank steers the short way: a roll
        // of 350 degrees counts as -10 and turns RY by -1.25 degrees.
        if (rz > 0x707FFFF) rz -= FE_TURN;
        fset(&a, O_RY, wrap_add(fget(&a, O_RY), rz / 8));
    }
    if (flags & (FL_HEADING | FL_HEADING_ONCE)) {
        FeMat m;
        // Taken without scale, so an actor's size does not change its speed.
        actor_matrix(&a, m, 0);
        double s = fget(&a, O_SPD);
        for (int k = 0; k < 3; ++k) fset(&a, O_VX + 4 * k, fe_trunc(m[2][k] * s));
        flags &= ~FL_HEADING_ONCE;
    }
    // Comes after the heading step, which overwrites VY. With FL_HEADING set the fall therefore
    // does not build up from frame to frame; without it VY drops by a further 1.0 each frame.
    if (flags & FL_GRAVITY) fset(&a, O_VY, wrap_add(fget(&a, O_VY), -65536));
    fset(&a, O_FLAGS, flags);
    int32_t focus_vz = (flags & FL_FOCUS_VZ) && vm->focus >= 0 ? fget(&vm->a[vm->focus], O_VZ) : 0;
    fset(&a, O_X, wrap_add(fget(&a, O_X), fget(&a, O_VX)));
    fset(&a, O_Y, wrap_add(fget(&a, O_Y), fget(&a, O_VY)));
    fset(&a, O_Z, wrap_add(wrap_add(fget(&a, O_Z), fget(&a, O_VZ)), focus_vz));
    a.hit = -1;
    if ((flags & FL_PASS_FOCUS) && vm->focus >= 0) {
        const FeActor& f = vm->a[vm->focus];
        // Flags the actor once its Z is more than 100 (0x640000 in 16.16) past the focus's Z plus
        // its own O_ZOFS.
        if (fget(&a, O_Z) > wrap_add(wrap_add(fget(&f, O_Z), fget(&a, O_ZOFS)), 0x640000))
            fset(&a, O_FLAGS, fget(&a, O_FLAGS) | FL_KILL);
    }
    if (nested_in_trigger)
        fe_error(vm, a.strat, a.ip, "trigger call in trigger");
    else
        run_triggers(vm, i);
    vm->trig_cur = vm->trig_next = -1;
    // The kill waits until the triggers have run, and the flags are read again because a trigger
    // body may have changed them.
    if (a.live && (fget(&a, O_FLAGS) & FL_KILL)) kill(vm, i);
}

} // namespace

int32_t fe_trunc(double v) {
    // Out-of-range conversions give the x87/SSE "integer indefinite", as the original's did.
    if (!(v > -2147483649.0 && v < 2147483648.0)) return INT32_MIN;
    return int32_t(v);
}

// Only records the error; the caller decides how to go on. The pointer is kept in last_err, so the
// message must outlive the call, as a string literal does.
void fe_error(FeVm* vm, int strat, uint32_t ip, const char* msg) {
    vm->errors += 1;
    vm->last_err = msg;
    if (vm->debug) fprintf(stderr, "fevm: strat %d ip %x: %s\n", strat, ip, msg);
}

void fe_input_update(uint8_t* b, int down) {
    if (down) {
        // A press sets 0xFF, a trigger that consumes it leaves 0x70, and release leaves 0x30. As
        // 0x40 is then clear, the next press counts again.
        if (!(*b & 0x40)) *b = 0xFF;
    } else {
        *b &= 0x30;
    }
}

void fe_vm_set_input(FeVm* vm, int player, unsigned bits) {
    if (player < 0 || player > 1) return;
    for (int s = 0; s < 6; ++s) fe_input_update(&vm->pad[player][s], int(bits >> s & 1));
}

void fe_vm_key_raw(FeVm* vm, int scancode, int down) {
    if (scancode >= 1 && scancode <= 255) fe_input_update(&vm->keys[scancode], down);
}

void fe_vm_key_esc(FeVm* vm, int down) {
    fe_input_update(&vm->keys[1], down);
}

void fe_vm_clear(FeVm* vm, const FeAssets* fe) {
    memset(static_cast<void*>(vm), 0, sizeof *vm);
    vm->fe = fe;
    vm->head = -1;
    vm->rng = 1;
    // Zero is a valid index, so after the memset every empty link must be set to -1.
    vm->focus = vm->last = vm->iter_next = vm->trig_cur = vm->trig_next = -1;
    vm->mode = -1;
}

// Takes the lowest free slot and returns its index, or -1 when all are taken. The new actor goes
// to the head of the list, behind the tick's present place, so the frame loop first reaches it in
// the next tick.
int spawn(FeVm* vm, int32_t x, int32_t y, int32_t z, int32_t rx, int32_t ry, int32_t rz, int scale, int model,
          int strat, int parent) {
    int i = 0;
    while (i < FE_MAX_ACTORS && vm->a[i].live) ++i;
    if (i == FE_MAX_ACTORS) {
        fe_error(vm, -1, 0, "no memory for strat block");
        return -1;
    }
    FeActor& a = vm->a[i];
    memset(static_cast<void*>(&a), 0, sizeof a);
    a.live = 1;
    // Keeps the scene from interpolating between the slot's former actor and this one.
    vm->has_prev[i] = 0;
    a.strat = strat;
    a.trig = a.target = a.hit = a.parent = a.child = a.sib_next = a.sib_prev = -1;
    a.kvtype = model == 255 ? 0 : model == 254 ? 2 : 1;
    a.model = model;
    a.rparent = parent;
    a.rworld = parent >= 0 ? vm->a[parent].rworld : 0;
    fset(&a, O_TYPE, int32_t(uint32_t(model) << 16));
    fset(&a, O_RX, rx);
    fset(&a, O_RY, ry);
    fset(&a, O_RZ, rz);
    fset(&a, O_X, x);
    fset(&a, O_Y, y);
    fset(&a, O_Z, z);
    for (int o = O_SX; o <= O_SZ; o += 4) fset(&a, o, int32_t(uint32_t(scale) << 16));
    a.ip = strat >= 0 && strat < EXE_NSTRATS && vm->fe ? vm->fe->strat[strat] : 0;
    fset(&a, O_SER, vm->serial);
    vm->serial = wrap_add(vm->serial, 1);
    vm->last = i;
    if (parent >= 0) {
        FeActor& p = vm->a[parent];
        a.parent = parent;
        a.sib_next = p.child;
        if (p.child >= 0) vm->a[p.child].sib_prev = i;
        p.child = i;
    }
    a.prev = -1;
    a.next = vm->head;
    if (vm->head >= 0) vm->a[vm->head].prev = i;
    vm->head = i;
    return i;
}

// Frees the actor and its whole subtree, then removes the references to it that other code could
// follow once the slot is reused.
void kill(FeVm* vm, int i) {
    if (i < 0 || i >= FE_MAX_ACTORS || !vm->a[i].live) return;
    FeActor& a = vm->a[i];
    // Moves the tick loop's saved place on, so that it does not continue from a dead slot and lose
    // the rest of the list.
    if (vm->iter_next == i) vm->iter_next = a.next;
    if (vm->focus == i) vm->focus = -1;
    if (a.prev >= 0)
        vm->a[a.prev].next = a.next;
    else
        vm->head = a.next;
    if (a.next >= 0) vm->a[a.next].prev = a.prev;
    a.next = a.prev = -1;
    // Cleared before the children are killed, so a recursive call that comes back to this actor
    // returns at once.
    a.live = 0;
    // Killing a child unlinks it, which moves a.child to the next sibling; the loop ends when none
    // is left.
    for (int guard = 0; a.child >= 0 && guard < FE_MAX_ACTORS; ++guard) {
        int c = a.child;
        if (vm->a[c].live) kill(vm, c);
        if (a.child == c) a.child = vm->a[c].sib_next; // a child that was already dead
    }
    a.child = -1;
    unlink_child(vm, i);
    a.parent = -1;
    for (int guard = 0; a.trig >= 0 && guard < FE_MAX_TRIGS; ++guard) trig_free(vm, i, a.trig);
    if (vm->last == i) vm->last = -1;
    for (int k = vm->head, guard = 0; k >= 0 && guard < FE_MAX_ACTORS; k = vm->a[k].next, ++guard) {
        FeActor& o = vm->a[k];
        if (o.target == i) o.target = -1;
        if (o.hit == i) o.hit = -1;
        if (o.rparent == i) o.rparent = -1;
    }
}

// Turns an actor loose at its present world position. The matrix has to be taken while the parent
// links still stand. Rotation and scale keep their local values.
void detach(FeVm* vm, int i) {
    FeActor& a = vm->a[i];
    if (a.parent < 0) return;
    FeMat w;
    world_matrix(vm, i, w);
    unlink_child(vm, i);
    a.parent = -1;
    a.rworld = 0;
    a.rparent = -1;
    // One matrix unit is 1000 field units in 16.16: a translation of 0.5 is stored as 500 << 16.
    for (int k = 0; k < 3; ++k) fset(&a, O_X + 4 * k, fe_trunc(w[3][k] * 65536000.0));
}

// A push on a full stack drops the value, and a pop from an empty one gives 0; both count an error
// and let the script run on.
void push(FeVm* vm, FeActor* a, int32_t v) {
    if (a->sp >= FE_STACK) {
        fe_error(vm, a->strat, a->ip, "stack overflow");
        return;
    }
    a->stack[a->sp++] = v;
}

int32_t pop(FeVm* vm, FeActor* a) {
    if (a->sp <= 0) {
        fe_error(vm, a->strat, a->ip, "stack underflow");
        return 0;
    }
    return a->stack[--a->sp];
}

// The generator of Microsoft's C library, giving 0 to 32767. From state 1 the new state is
// 2745024, and its upper half gives 41.
int msrand(FeVm* vm) {
    vm->rng = vm->rng * 214013u + 2531011u;
    return int((vm->rng >> 16) & 0x7FFF);
}

namespace {

// The end of a run: a deferred jump takes effect, and a frame's end brings the actor's update.
void after_yield(FeVm* vm, int i) {
    FeActor& a = vm->a[i];
    if (a.defer) {
        fset(&a, O_FLAGS, fget(&a, O_FLAGS) & ~FL_BUSY);
        // The stack is emptied before the push, so after a deferred call the return address is its
        // only entry.
        a.sp = 0;
        if (a.defer == 2) push(vm, &a, int32_t(a.ip));
        a.ip = a.defer_ip;
        a.defer = 0;
    }
    // Yield 2 ends a run without a frame update, which is how a trigger body returns to
    // run_triggers.
    if (vm->yield == 2) return;
    frame_update(vm, i, vm->in_trig != 0);
}

} // namespace

void run(FeVm* vm, int i) {
    FeActor& a = vm->a[i];
    vm->yield = 0;
    // A with block runs inside the run that reached it and spends what is left of that run's allowance.
    uint64_t limit = vm->steps + FE_RUN_LIMIT;
    // A nested run takes the lower of the two limits, so nesting cannot win extra instructions.
    if (vm->nest > 0 && vm->run_limit < limit) limit = vm->run_limit;
    const uint64_t outer_limit = vm->run_limit;
    vm->run_limit = limit;
    while (vm->yield == 0 && a.live) { // an actor killed from inside its own with block stops at once
        if (vm->steps >= limit) {
            fe_error(vm, a.strat, a.ip, "runaway script");
            // A forced yield leaves ip where it is: the actor still gets its frame update and goes
            // on from there in the next frame.
            vm->yield = 1;
            break;
        }
        if (fe_frame_work(vm) >= FE_FRAME_WORK) {
            fe_error(vm, a.strat, a.ip, "frame work spent");
            vm->yield = 1;
            break;
        }
        vm->steps += 1;
        a.ip = exec(vm, i);
    }
    if (a.live) after_yield(vm, i);
    vm->run_limit = outer_limit;
}

void fe_vm_tick(FeVm* vm) {
    vm->work = 0;
    vm->frame_steps = vm->steps;
    for (int i = 0; i < FE_MAX_ACTORS; ++i) {
        const FeActor& a = vm->a[i];
        // The snapshot of all slots is taken before any actor runs, since a running actor can move
        // others. Each row holds rotation, position and scale, three values each.
        vm->has_prev[i] = uint8_t(a.live);
        for (int k = 0; k < 3; ++k) {
            vm->prev[i][k] = fget(&a, O_RX + 4 * k);
            vm->prev[i][3 + k] = fget(&a, O_X + 4 * k);
            vm->prev[i][6 + k] = fget(&a, O_SX + 4 * k);
        }
    }
    for (int i = vm->head, guard = 0; i >= 0 && guard < FE_MAX_ACTORS; i = vm->iter_next, ++guard) {
        // Saved before the run because kill resets the actor's own link; if the saved actor dies
        // meanwhile, kill moves this on.
        vm->iter_next = vm->a[i].next;
        run(vm, i);
    }
    vm->iter_next = -1;
    // Advanced last, so all actors of one tick test their periodic triggers against the same
    // number.
    vm->frame += 1;
}

int trig_add(FeVm* vm, int i, int type, uint32_t target, int count, int key) {
    int t = 0;
    while (t < FE_MAX_TRIGS && vm->t[t].used) ++t;
    if (t == FE_MAX_TRIGS) {
        fe_error(vm, vm->a[i].strat, vm->a[i].ip, "no memory for trigger");
        return -1;
    }
    FeTrig& tr = vm->t[t];
    tr = FeTrig{1, type, count, key, target, vm->a[i].trig, -1};
    // New triggers go to the front, so one added by a trigger body is not tested until the next
    // frame.
    if (tr.next >= 0) vm->t[tr.next].prev = t;
    vm->a[i].trig = t;
    return t;
}

void trig_free(FeVm* vm, int i, int t) {
    FeTrig& tr = vm->t[t];
    // Freeing an entry twice does nothing, as the first call clears used.
    if (!tr.used) return;
    if (tr.prev >= 0)
        vm->t[tr.prev].next = tr.next;
    else if (vm->a[i].trig == t)
        vm->a[i].trig = tr.next;
    if (tr.next >= 0) vm->t[tr.next].prev = tr.prev;
    tr = FeTrig{};
}

// Returns the newest match when several triggers share a target, because the list runs from newest
// to oldest.
int trig_find(const FeVm* vm, int i, uint32_t target) {
    int n = 0;
    for (int t = vm->a[i].trig; t >= 0 && n < FE_MAX_TRIGS; t = vm->t[t].next, ++n)
        if (vm->t[t].target == target) return t;
    return -1;
}

} // namespace zv
