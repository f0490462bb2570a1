// Instructions about actors: spawning, with blocks, triggers, detaching children, seeking a target.
#include "fe_op_ctx.h"

namespace zv::feop {

namespace {

void free_trigger(Ctx& x, uint32_t target) {
    FeVm* vm = x.vm;
    int t = trig_find(vm, x.i, target);
    if (t < 0) {
        x.err("tried to free undefined trigger");
        return;
    }
    // The running trigger is still in use, so it is flagged with -1 instead of being freed here.
    if (vm->in_trig && t == vm->trig_cur) {
        vm->in_trig = -1;
        return;
    }
    // Moves the stored successor on first, or the walk over the triggers would step onto a freed
    // entry.
    if (t == vm->trig_next) vm->trig_next = vm->t[t].next;
    trig_free(vm, x.i, t);
}

} // namespace

void op_spawn(Ctx& x, const SpawnArgs& s) {
    FeVm* vm = x.vm;
    int n;
    // A child takes the offsets as they are, relative to its parent, and gets an id. A free actor
    // has them added axis by axis to the spawner's world position and rotation, not turned by it,
    // and inherits its velocity.
    if (s.child) {
        n = spawn(vm, s.off[0], s.off[1], s.off[2], s.off[3], s.off[4], s.off[5], s.scale, s.model, s.strat,
                  x.i);
        if (n < 0) return;
        fset(&vm->a[n], O_ID, s.id);
    } else {
        int32_t p[3], r[3];
        if (x.a->parent >= 0) {
            world_pos(vm, x.i, p);
            world_rot(vm, x.i, r);
        } else {
            for (int k = 0; k < 3; ++k) {
                p[k] = fget(x.a, O_X + 4 * k);
                r[k] = fget(x.a, O_RX + 4 * k);
            }
        }
        n = spawn(vm, add32(p[0], s.off[0]), add32(p[1], s.off[1]), add32(p[2], s.off[2]),
                  add32(r[0], s.off[3]), add32(r[1], s.off[4]), add32(r[2], s.off[5]), s.scale, s.model,
                  s.strat, -1);
        if (n < 0) return;
        for (int k = 0; k < 3; ++k) fset(&vm->a[n], O_VX + 4 * k, fget(x.a, O_VX + 4 * k));
    }
    FeActor& o = vm->a[n];
    fset(&o, O_ARG, s.arg);
    fset(&o, O_WORLD, whole(s.world));
    if (s.world == 1 || s.world == 2) {
        // Cuts just the transform link; the child list is untouched, so the actor can still be
        // found by its id.
        o.rparent = -1;
        o.rworld = s.world;
    }
}

// Runs the block after a with instruction as actor o, then continues after the block.
uint32_t op_with(Ctx& x, int o, int len) {
    FeVm* vm = x.vm;
    // Without a live actor the block runs as the caller.
    if (!live(vm, o)) o = x.i;
    // Nested blocks recurse through run, so the depth is bounded to protect the native stack.
    if (vm->nest >= FE_MAX_NEST) {
        x.err("runaway script");
        return x.halt();
    }
    // The running actor's own ip must point at this instruction while the block runs as itself.
    x.a->ip = x.ip;
    // Saved so that instruction 122, which ends the block, can hand the borrowed actor its own
    // address back.
    vm->with_save = vm->a[o].ip;
    vm->a[o].ip = x.ip + len;
    vm->nest += 1;
    run(vm, o);
    vm->nest -= 1;
    // Instruction 122 leaves yield at 2 to end the inner run; clearing it lets the caller go on in
    // the same tick.
    vm->yield = 0;
    return vm->with_ret;
}

// Adds (35, 36), frees (type 0) or resets (178, 179) a trigger. with_count: the 35/179 layout.
uint32_t trigger_op(Ctx& x, bool with_count, bool reset) {
    FeVm* vm = x.vm;
    int type = x.b(1);
    uint32_t target = x.rel(2);
    if (type == 0 && !reset) {
        free_trigger(x, target);
        return x.ip + 4;
    }
    // Opcode, type and jump word make 4 bytes. A count adds a word, and type 15 without a count
    // adds a key byte; type 0 has neither.
    int len = type == 0 ? 4 : with_count ? 6 : type == 15 ? 5 : 4;
    int count = with_count && type != 0 ? x.imm(4) : 0;
    int key = !with_count && type == 15 ? x.b(4) : 0;
    if (!reset) {
        trig_add(vm, x.i, type, target, count, key);
        return x.ip + len;
    }
    int t = trig_find(vm, x.i, target);
    if (t < 0) {
        x.err("tried to reset undefined trigger");
        return x.ip + len;
    }
    FeTrig& tr = vm->t[t];
    tr.type = type;
    tr.target = target;
    if (with_count) {
        if (type != 0) tr.count = count;
    } else if (type == 15) {
        tr.key = key;
    } else {
        tr.count = 0;
    }
    return x.ip + len;
}

void detach_children(FeVm* vm, int i, bool all, int32_t id) {
    int c = vm->a[i].child;
    for (int n = 0; c >= 0 && n < FE_MAX_ACTORS; ++n) {
        // Read before detach, which may unlink the child.
        int next = vm->a[c].sib_next;
        if (all || fget(&vm->a[c], O_ID) == id) detach(vm, c);
        c = next;
    }
}

void seek_target(Ctx& x) {
    FeVm* vm = x.vm;
    int32_t col = fget(x.a, O_COL), own_z = fget(x.a, O_Z);
    int best = -1;
    int64_t best_d = 0;
    for (int k = vm->head, n = 0; k >= 0 && n < FE_MAX_ACTORS; k = vm->a[k].next, ++n) {
        const FeActor& o = vm->a[k];
        if (!(fget(&o, O_CMASK) & col)) continue;
        int32_t z;
        if (o.parent >= 0) {
            int32_t p[3];
            world_pos(vm, k, p);
            z = p[2];
        } else {
            z = fget(&o, O_Z);
        }
        int64_t d = int64_t(z) - own_z;
        // Accepts actors more than 1 and less than 20 world units away towards negative z. The
        // largest difference is the nearest: of -5 and -2 units, -2 wins.
        if (d < -65536000 && d > -1310720000 && (best < 0 || d > best_d)) {
            best = k;
            best_d = d;
        }
    }
    if (best >= 0) x.a->target = best;
}

} // namespace zv::feop
