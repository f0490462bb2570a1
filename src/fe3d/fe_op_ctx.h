// Shared by the files of the instruction set: operand decoding and the helpers one family of
// instructions lends another. Not part of the interpreter's interface.
#pragma once

#include "fe_vm.h"

namespace zv::feop {

constexpr int32_t whole(int v) {
    return int32_t(uint32_t(v) << 16);
}
constexpr int32_t int_of(int32_t v) {
    return v >> 16;
}
// Script values wrap at 32 bits; signed overflow would be undefined, so the sum is formed
// unsigned.
inline int32_t add32(int32_t a, int32_t b) {
    return int32_t(uint32_t(a) + uint32_t(b));
}
inline int32_t sub32(int32_t a, int32_t b) {
    return int32_t(uint32_t(a) - uint32_t(b));
}
inline int32_t rot_wrap(int32_t a, int32_t b) {
    return add32(a, b) % FE_TURN;
}

// Operand fetching. Bytes outside the data section read as 0.
struct Code {
    const uint8_t* d;
    uint32_t base, size;
    uint8_t b(uint32_t va) const {
        // An address below base wraps to a huge offset, so the one comparison catches both ends.
        uint32_t off = va - base;
        return off < size ? d[off] : 0;
    }
    int s16(uint32_t va) const { return int16_t(uint16_t(b(va) | b(va + 1) << 8)); }
};

// Operand positions k count bytes from the opcode. Jumps are relative to the start of the
// instruction too, not to the jump word: at ip 100 a word of -20 leads to 80.
struct Ctx {
    FeVm* vm;
    int i;
    FeActor* a;
    uint32_t ip;
    Code c;

    uint8_t b(int k) const { return c.b(ip + k); }
    int imm(int k) const { return c.s16(ip + k); }
    uint32_t rel(int k) const { return ip + uint32_t(c.s16(ip + k)); }
    int32_t F(int k) const { return fget(a, b(k)); }
    void setF(int k, int32_t v) const { fset(a, b(k), v); }
    int32_t& G(int k) const { return vm->G[b(k)]; }
    void err(const char* m) const { fe_error(vm, a->strat, ip, m); }
    uint32_t halt() const {
        // Inside a trigger handler the yield is 2, as for a return there, and otherwise 1.
        vm->yield = vm->in_trig ? 2 : 1;
        return ip;
    }
    uint32_t stay() const {
        vm->yield = 1;
        return ip;
    }
};

inline uint32_t strat_entry(const FeVm* vm, int s) {
    return s >= 0 && s < EXE_NSTRATS && vm->fe ? vm->fe->strat[s] : 0;
}

inline int find_child(const FeVm* vm, int i, int32_t id) {
    int n = 0;
    for (int c = vm->a[i].child; c >= 0 && n < FE_MAX_ACTORS; c = vm->a[c].sib_next, ++n)
        if (fget(&vm->a[c], O_ID) == id) return c;
    return -1;
}

inline bool live(const FeVm* vm, int k) {
    return k >= 0 && k < FE_MAX_ACTORS && vm->a[k].live;
}

inline uint8_t exe_byte(const FeVm* vm, uint32_t va) {
    const uint8_t* p = vm->fe ? exe_ptr(&vm->fe->exe, va, 1) : nullptr;
    return p ? *p : 0;
}

// off holds three position and three rotation steps in 16.16, scale is an integer with 256 as full
// size, and id matters for children only.
struct SpawnArgs {
    int32_t off[6];
    int scale, strat, model, arg, world;
    bool child;
    int32_t id;
};

// Motion and turning.
bool approach(FeActor* a, int off, int32_t goal);
int64_t turn_towards(Ctx& x, bool target, int32_t max, int axes);
// Takes the jump at offset 2 when a chosen axis is off by more than angle. Without a live focus it
// goes on after len bytes.
uint32_t angle_test(Ctx& x, int32_t angle, int axes, int len);
// Runs over several ticks: the first pass pushes the goal, the current position plus d, and later
// ones return the same address until the actor is close enough.
uint32_t goto_op(Ctx& x, const int32_t d[3], int32_t speed, int len);
void wobble(Ctx& x, int32_t period);

// Actors, with blocks and triggers.
void op_spawn(Ctx& x, const SpawnArgs& s);
uint32_t op_with(Ctx& x, int o, int len);
uint32_t trigger_op(Ctx& x, bool with_count, bool reset);
void detach_children(FeVm* vm, int i, bool all, int32_t id);
void seek_target(Ctx& x);

// Sounds and the host.
void queue_sound(FeVm* vm, int n);
void call_sys(FeVm* vm, int code);
void fight_request(Ctx& x);
uint32_t raw_key(Ctx& x);

} // namespace zv::feop
