// Actor geometry: the local matrix, world position and rotation through the transform parents,
// turning towards a point and orbiting.
#include "fe_vm.h"

#include <cmath>
#include <cstdlib>

namespace zv {

namespace {

// Points are row vectors, so the product applies a first and then b. The loops fill out while
// still reading a and b, so out must be a separate matrix.
void mat_mul(const FeMat a, const FeMat b, FeMat out) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) out[r][c] = a[r][0] * b[0][c] + a[r][1] * b[1][c] + a[r][2] * b[2][c];
    for (int c = 0; c < 3; ++c) out[3][c] += b[3][c];
}

// Angle fields count tenths of a degree in 16.16: 90 degrees is 900 * 65536 = 58982400.
double to_rad(int32_t v) {
    return double(v) / 65536.0 / 10.0 * M_PI / 180.0;
}

// Brings a difference of angles into -180..+180 degrees.
int64_t half_turn(int64_t d) {
    // The remainder keeps its sign and lies within one turn, so a single correction is enough: 350
    // degrees becomes -10.
    d %= FE_TURN;
    if (d > FE_TURN / 2)
        d -= FE_TURN;
    else if (d < -FE_TURN / 2)
        d += FE_TURN;
    return d;
}

} // namespace

void actor_matrix(const FeActor* a, FeMat m, int with_scale) {
    double y = to_rad(fget(a, O_RY)), x = to_rad(fget(a, O_RX)), z = to_rad(fget(a, O_RZ));
    double cy = cos(y), sy = sin(y), cx = cos(x), sx = sin(x), cz = cos(z), sz = sin(z);
    const double ry[4][3] = {{cy, 0, -sy}, {0, 1, 0}, {sy, 0, cy}, {0, 0, 0}};
    const double rx[4][3] = {{1, 0, 0}, {0, cx, sx}, {0, -sx, cx}, {0, 0, 0}};
    const double rz[4][3] = {{cz, sz, 0}, {-sz, cz, 0}, {0, 0, 1}, {0, 0, 0}};
    FeMat t;
    mat_mul(ry, rx, t);
    mat_mul(t, rz, m);
    // Scaling whole rows stretches along the actor's own axes, before the rotation. A field of 256
    // in 16.16 is 16777216, which gives factor 1.
    if (with_scale)
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) m[r][c] *= double(fget(a, O_SX + 4 * r)) / 16777216.0;
    for (int c = 0; c < 3; ++c) m[3][c] = double(fget(a, O_X + 4 * c)) / 65536000.0;
}

// Multiplies the actor's own matrix by one rparent after another, so a parent's scale also
// stretches the child's offset. The step limit ends the walk even if the links form a loop.
void world_matrix(FeVm* vm, int i, FeMat w) {
    FeMat m, t;
    actor_matrix(&vm->a[i], w, 1);
    int p = vm->a[i].rparent;
    for (int step = 0; p >= 0 && step < FE_MAX_CHAIN; ++step, p = vm->a[p].rparent) {
        actor_matrix(&vm->a[p], m, 1);
        mat_mul(w, m, t);
        memcpy(w, t, sizeof(FeMat));
        vm->work += FE_CHAIN_COST;
    }
}

void world_pos(FeVm* vm, int i, int32_t out[3]) {
    FeMat w;
    world_matrix(vm, i, w);
    for (int k = 0; k < 3; ++k) out[k] = fe_trunc(w[3][k] * 65536000.0);
}

void world_rot(FeVm* vm, int i, int32_t out[3]) {
    int64_t s[3] = {};
    int p = i;
    // Rotations are summed per axis, not composed as matrices. Step 0 is the actor itself, hence
    // <= where world_matrix has <, to cover the same parents.
    for (int step = 0; p >= 0 && step <= FE_MAX_CHAIN; ++step, p = vm->a[p].rparent) {
        for (int k = 0; k < 3; ++k) s[k] += fget(&vm->a[p], O_RX + 4 * k);
        vm->work += 1;
    }
    for (int k = 0; k < 3; ++k) out[k] = int32_t(s[k] % FE_TURN);
}

// Bit 0 of axes turns yaw and bit 1 pitch, each by at most max. The result is the sum of the
// absolute turns, so 0 means already aligned.
int64_t turn_to(FeVm* vm, int i, int32_t tx, int32_t ty, int32_t tz, int32_t max, int axes) {
    FeActor& a = vm->a[i];
    int32_t p[3], r[3];
    if (a.parent >= 0) {
        world_pos(vm, i, p);
        world_rot(vm, i, r);
    } else {
        for (int k = 0; k < 3; ++k) {
            p[k] = fget(&a, O_X + 4 * k);
            r[k] = fget(&a, O_RX + 4 * k);
        }
    }
    double dx = (double(p[0]) - tx) / 65536.0, dy = (double(p[1]) - ty) / 65536.0,
           dz = (double(p[2]) - tz) / 65536.0;
    int64_t total = 0;
    for (int axis = 1; axis >= 0; --axis) {
        if (!(axes & (1 << axis))) continue;
        double ang = axis == 1 ? atan2(-dy, sqrt(dx * dx + dz * dz)) : atan2(dx, dz);
        int off = axis == 1 ? O_RX : O_RY;
        int64_t delta = half_turn(int64_t(fe_trunc(ang * 37549362.0)) - (axis == 1 ? r[0] : r[1]));
        if (delta > max) delta = max;
        if (delta < -int64_t(max)) delta = -int64_t(max);
        fset(&a, off, int32_t((fget(&a, off) + delta) % FE_TURN));
        total += std::llabs(delta);
    }
    return total;
}

// Turns the two fields about the zero point of their space and adds the same angle to orot. With v
// = 58982400, a quarter turn, (0, 100) becomes (100, 0).
void orbit(FeActor* a, int32_t v, int o1, int o2, int orot) {
    float ang = float(v) * 3.14159265f / 117964800.0f;
    float s = sinf(ang), c = cosf(ang);
    float f1 = float(fget(a, o1)), f2 = float(fget(a, o2));
    fset(a, o1, fe_trunc(double(f2 * s + f1 * c)));
    fset(a, o2, fe_trunc(double(f2 * c - f1 * s)));
    fset(a, orot, int32_t((int64_t(fget(a, orot)) + v) % FE_TURN));
}

} // namespace zv
