// Instructions that move and turn actors: approaching, turning towards the focus or a target,
// angle tests, going to a point, wobbling.
#include "fe_op_ctx.h"

#include <cmath>

namespace zv::feop {

namespace {

// The yaw (axis 0) or pitch (axis 1) difference between the heading to a point and the rotation.
int64_t angle_off(FeVm* vm, int i, const int32_t t[3], int axis) {
    const FeActor& a = vm->a[i];
    int32_t p[3];
    if (a.parent >= 0)
        world_pos(vm, i, p);
    else
        for (int k = 0; k < 3; ++k) p[k] = fget(&a, O_X + 4 * k);
    double dx = (double(p[0]) - t[0]) / 65536.0, dy = (double(p[1]) - t[1]) / 65536.0,
           dz = (double(p[2]) - t[2]) / 65536.0;
    double ang = axis == 1 ? atan2(-dy, sqrt(dx * dx + dz * dz)) : atan2(dx, dz);
    int64_t d = (int64_t(fe_trunc(ang * 37549362.0)) - fget(&a, axis == 1 ? O_RX : O_RY)) % FE_TURN;
    if (d > FE_TURN / 2)
        d -= FE_TURN;
    else if (d < -FE_TURN / 2)
        d += FE_TURN;
    return d < 0 ? -d : d;
}

void pos_of(const FeVm* vm, int k, int32_t out[3]) {
    for (int j = 0; j < 3; ++j) out[j] = fget(&vm->a[k], O_X + 4 * j);
}

} // namespace

// Approach: halves the distance to the goal, or lands on it within half a unit.
bool approach(FeActor* a, int off, int32_t goal) {
    int32_t v = fget(a, off);
    int32_t d = sub32(v, goal); // 32-bit, as every script value
    int32_t nv = goal;
    if (d >= 32769 || d <= -32769) nv = sub32(v, int32_t((int64_t(d) & ~int64_t(1)) / 2));
    fset(a, off, nv);
    return nv != v;
}

// Turning towards the focus (target = false) or the target actor; axes 1 yaw, 2 pitch, 3 both.
// Returns -1 when there is nothing to turn to.
int64_t turn_towards(Ctx& x, bool target, int32_t max, int axes) {
    FeVm* vm = x.vm;
    int32_t t[3];
    if (target) {
        if (!live(vm, x.a->target)) return -1;
        if (vm->a[x.a->target].parent >= 0)
            world_pos(vm, x.a->target, t);
        else
            pos_of(vm, x.a->target, t);
    } else {
        if (!live(vm, vm->focus)) return -1;
        pos_of(vm, vm->focus, t);
    }
    return turn_to(vm, x.i, t[0], t[1], t[2], max, axes);
}

uint32_t angle_test(Ctx& x, int32_t angle, int axes, int len) {
    FeVm* vm = x.vm;
    if (!live(vm, vm->focus)) return x.ip + len;
    int32_t t[3];
    pos_of(vm, vm->focus, t);
    bool off = false;
    if ((axes & 2) && angle_off(vm, x.i, t, 1) > angle) off = true;
    if ((axes & 1) && angle_off(vm, x.i, t, 0) > angle) off = true;
    return off ? x.rel(2) : x.ip + len;
}

uint32_t goto_op(Ctx& x, const int32_t d[3], int32_t speed, int len) {
    FeVm* vm = x.vm;
    FeActor* a = x.a;
    int32_t fl = fget(a, O_FLAGS);
    if (!(fl & FL_BUSY)) {
        for (int k = 0; k < 3; ++k) push(vm, a, add32(fget(a, O_X + 4 * k), d[k]));
        fset(a, O_FLAGS, fl | FL_BUSY);
        vm->yield = 1;
        return x.ip;
    }
    int32_t t[3];
    t[2] = pop(vm, a);
    t[1] = pop(vm, a);
    t[0] = pop(vm, a);
    if ((fl & FL_FOCUS_VZ) && live(vm, vm->focus)) t[2] = add32(t[2], fget(&vm->a[vm->focus], O_VZ));
    double sum = 0;
    for (int k = 0; k < 3; ++k) {
        double w = double(int_of(sub32(fget(a, O_X + 4 * k), t[k])));
        sum += w * w;
    }
    if (double(speed / 20) >= sqrt(sum) * 65536.0) {
        fset(a, O_SPD, 0);
        fset(a, O_FLAGS, (fl & ~FL_BUSY) | FL_HEADING_ONCE);
        return x.ip + len;
    }
    int64_t turned = turn_to(vm, x.i, t[0], t[1], t[2], speed / 100, 3);
    if (turned < 65537 && turned != 65536)
        fset(a, O_SPD, speed);
    else if (turned >= 65537 && fget(a, O_SPD) == speed)
        fset(a, O_FLAGS, fget(a, O_FLAGS) | FL_HEADING_ONCE);
    for (int k = 0; k < 3; ++k) push(vm, a, t[k]);
    vm->yield = 1;
    return x.ip;
}

void wobble(Ctx& x, int32_t period) {
    FeActor* a = x.a;
    if (period < 0) period = -period;
    if (period == 0) return;
    if (add32(fget(a, O_SER), fget(a, O_TICK)) % period != 0) return;
    int k = ((int_of(fget(a, O_WOB)) >> 1) + 1) & 31;
    const ExeData* e = x.vm->fe ? &x.vm->fe->exe : nullptr;
    int32_t dx = int32_t(exe_u32(e, EXE_WOBBLE + 8 * k));
    int32_t drz = int32_t(exe_u32(e, EXE_WOBBLE + 8 * k + 4));
    fset(a, O_X, add32(fget(a, O_X), dx));
    fset(a, O_RZ, rot_wrap(fget(a, O_RZ), drz));
    fset(a, O_WOB, int32_t(uint32_t(k) << 17));
}

} // namespace zv::feop
