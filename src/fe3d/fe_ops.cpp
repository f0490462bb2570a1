// The instruction set of the strats: exec decodes and runs one instruction of an actor and returns
// the address of the next one.
#include "fe_op_ctx.h"

#include <cmath>
#include <cstdio>

namespace zv {

using namespace feop;

namespace {

// Gives the address after the terminating zero. Addresses outside the data read as 0, so the
// search also ends at the edge of the data; the 4096 bound caps it in any case.
uint32_t text_end(const Ctx& x, uint32_t at) {
    for (int n = 0; n < 4096; ++n, ++at)
        if (x.c.b(at) == 0) return at + 1;
    return at;
}

// Conditional jump helper.
uint32_t jump_if(const Ctx& x, bool cond, int rel_at, int len) {
    return cond ? x.rel(rel_at) : x.ip + len;
}

uint32_t compare(Ctx& x, int kind, int cond) {
    // kind: 0 (f,f) 1 (f,imm) 2 (f,g) 3 (g,f) 4 (g,g) 5 (g,imm)
    int32_t A, B;
    // Opcode and first operand take 2 bytes, the second operand a byte or a word, and the jump
    // word comes last, at len - 2. So kind 1 is 6 bytes with its jump at 4.
    int len = (kind == 1 || kind == 5) ? 6 : 5;
    switch (kind) {
    case 0: A = x.F(1), B = x.F(2); break;
    case 1: A = x.F(1), B = whole(x.imm(2)); break;
    case 2: A = x.F(1), B = x.G(2); break;
    case 3: A = x.G(1), B = x.F(2); break;
    case 4: A = x.G(1), B = x.G(2); break;
    default: A = x.G(1), B = whole(x.imm(2)); break;
    }
    bool r = cond == 0 ? A == B : cond == 1 ? A != B : cond == 2 ? A > B : A < B;
    return jump_if(x, r, len - 2, len);
}

int32_t arith(FeVm* vm, Ctx& x, int op, int32_t A, int32_t B, bool* ok) {
    *ok = true;
    switch (op) {
    case 0: return B;
    case 1: return add32(A, B);
    case 2: return sub32(A, B);
    // The 64-bit product has 32 fraction bits, and the shift takes it back to 16: 1.5 * 2.0 is
    // 98304 * 131072 >> 16 = 196608, or 3.0. A larger result wraps to 32 bits.
    case 3: return int32_t(uint64_t((int64_t(A) * B) >> 16));
    default:
        if (B == 0) {
            fe_error(vm, x.a->strat, x.ip, "division by zero");
            *ok = false;
            return A;
        }
        // Scaled up before the division to keep the fraction: 3.0 / 2.0 is 196608 * 65536 / 131072
        // = 98304, or 1.5.
        return int32_t(uint64_t((int64_t(A) * 65536) / B));
    }
}

// The arithmetic families: set, add, subtract, multiply, divide, each in six operand forms.
bool arith_family(int code, int* op, int* form) {
    // The first code of each family, in the order of the op numbers in arith. Code 93 lies 2 past
    // 91, so it is a multiply (op 3) in form 2, field by global.
    static constexpr int BASE[5] = {8, 14, 115, 91, 62};
    for (int k = 0; k < 5; ++k)
        if (code >= BASE[k] && code < BASE[k] + 6) {
            *op = k;
            *form = code - BASE[k];
            return true;
        }
    return false;
}

uint32_t do_arith(Ctx& x, int op, int form) {
    // forms: 0 f<-f, 1 f<-imm, 2 f<-g, 3 g<-f, 4 g<-imm, 5 g<-g
    bool dst_g = form >= 3;
    int32_t A = dst_g ? x.G(1) : x.F(1);
    int32_t B;
    int len = 3;
    switch (form) {
    case 0:
    case 3: B = x.F(2); break;
    case 1:
    case 4: B = whole(x.imm(2)), len = 4; break;
    default: B = x.G(2); break;
    }
    bool ok;
    int32_t r = arith(x.vm, x, op, A, B, &ok);
    if (ok) {
        if (dst_g)
            x.G(1) = r;
        else
            x.setF(1, r);
    }
    return x.ip + len;
}

uint32_t wait_op(Ctx& x, int32_t n, int len) {
    int32_t fl = fget(x.a, O_FLAGS);
    // The first pass parks the count on the actor's stack and returns the same address without
    // yielding. The later passes take one tick each: a count of 3 is popped as 3, 2 and 1, and the
    // third moves on. Counts of 1 or less still cost one tick.
    if (!(fl & FL_BUSY)) {
        push(x.vm, x.a, n);
        fset(x.a, O_FLAGS, fl | FL_BUSY);
        return x.ip;
    }
    int32_t k = pop(x.vm, x.a);
    x.vm->yield = 1;
    if (k >= 2) {
        push(x.vm, x.a, k - 1);
        return x.ip;
    }
    fset(x.a, O_FLAGS, fget(x.a, O_FLAGS) & ~FL_BUSY);
    return x.ip + len;
}

} // namespace

// The result is the address to go on from, and yield says whether the actor stops there.
// Instructions that wait return their own address with yield set to 1 and are decoded afresh
// later, so state they carry over has to sit outside this call.
uint32_t exec(FeVm* vm, int i) {
    FeActor* a = &vm->a[i];
    const ExeData* e = vm->fe ? &vm->fe->exe : nullptr;
    Ctx x{vm,
          i,
          a,
          a->ip,
          {e && e->data ? e->data.get() : nullptr, e ? e->base : 0, e && e->data ? e->size : 0}};
    const uint32_t ip = x.ip;
    if (!exe_ptr(e, ip, 1)) return x.halt();
    const int op = x.b(0);

    int aop, form;
    if (arith_family(op, &aop, &form)) return do_arith(x, aop, form);

    switch (op) {
    // Control flow and stack.
    case 0:
    case 172:
    case 173: return x.halt();
    // Like 56 but with a yield, so a script can loop on it without running away within one tick.
    case 1: vm->yield = 1; return x.rel(1);
    case 56: return x.rel(1);
    case 27: push(vm, a, int32_t(ip + 3)); return x.rel(1);
    case 28: {
        uint32_t to = uint32_t(pop(vm, a));
        if (vm->in_trig) vm->yield = 2;
        return to;
    }
    case 113: return x.stay();
    case 21: push(vm, a, x.F(1)); return ip + 2;
    case 22: push(vm, a, whole(x.imm(1))); return ip + 3;
    case 23: x.setF(1, pop(vm, a)); return ip + 2;
    case 24:
        // Loop start: the address of the body goes below the count, to match the order in which 26
        // and 57 pop them.
        push(vm, a, int32_t(ip + 2));
        push(vm, a, int_of(x.F(1)));
        return ip + 2;
    case 25:
        push(vm, a, int32_t(ip + 3));
        push(vm, a, x.imm(1));
        return ip + 3;
    case 26:
    case 57: {
        int32_t n = pop(vm, a);
        uint32_t to = uint32_t(pop(vm, a));
        // Both values are already off the stack, so leaving needs no clean-up. A count of 3 runs
        // the body three times: 3 and 2 jump back, 1 falls through.
        if (n < 2) return ip + 1;
        push(vm, a, int32_t(to));
        push(vm, a, n - 1);
        if (op == 26) vm->yield = 1;
        return to;
    }
    case 49: return wait_op(x, int_of(x.F(1)), 2);
    case 50: return wait_op(x, x.imm(1), 3);
    // The remainder lies in 0 to 99, so a limit of 30 jumps for 30 of the 100 values, 0 does not
    // jump and 100 always does.
    case 51: return jump_if(x, msrand(vm) % 100 < int_of(x.F(3)), 1, 4);
    case 52: return jump_if(x, msrand(vm) % 100 < x.imm(3), 1, 5);
    case 124:
    case 125: {
        int len = op == 124 ? 4 : 5;
        int limit = op == 124 ? int_of(x.F(3)) : x.imm(3);
        if (msrand(vm) % 100 < limit) {
            // The return address is pushed on the taken branch alone, or the stack would grow with
            // no return to match.
            push(vm, a, int32_t(ip + len));
            return x.rel(1);
        }
        return ip + len;
    }
    case 128:
    case 129:
        a->defer = op == 128 ? 1 : 2;
        a->defer_ip = x.rel(1);
        return ip + 3;
    case 206: {
        // The mask keeps the index from 0 to 32767, and entries are words, so index 3 reads 6
        // bytes past the table's start.
        uint32_t k = uint32_t(int_of(x.F(3)) & 0x7FFF);
        x.setF(4, whole(x.c.s16(x.rel(1) + 2 * k)));
        return ip + 5;
    }
    case 207: {
        uint32_t base = strat_entry(vm, x.imm(1));
        uint32_t k = uint32_t(int_of(x.F(4)) & 0x7FFF);
        x.setF(5, whole(x.c.s16(base + uint32_t(int_of(x.F(3))) + 2 * k)));
        return ip + 6;
    }
    case 208: {
        uint32_t k = uint32_t(int_of(x.F(5)) & 0x7FFF);
        push(vm, a, int32_t(ip + 6));
        // The words in the table are offsets from the entry of the named strat, not from this
        // instruction. The pushed return address is the one after this instruction's 6 bytes.
        return strat_entry(vm, x.imm(1)) + uint32_t(x.c.s16(x.rel(3) + 2 * k));
    }

    // Comparisons.
    case 68:
    case 69:
    case 142:
    case 143:
    case 144:
    case 145:
    case 70:
    case 71:
    case 146:
    case 147:
    case 148:
    case 149:
    case 74:
    case 75:
    case 134:
    case 135:
    case 136:
    case 137:
    case 76:
    case 77:
    case 138:
    case 139:
    case 140:
    case 141: {
        // The codes are not in regular order, so the table maps them: the row is the condition of
        // compare, the column its operand kind. Code 146 is row 1, column 2: jump if the field
        // differs from the global.
        static constexpr int FORMS[4][6] = {{68, 69, 142, 143, 144, 145},
                                            {70, 71, 146, 147, 148, 149},
                                            {74, 75, 134, 135, 136, 137},
                                            {76, 77, 138, 139, 140, 141}};
        for (int cnd = 0; cnd < 4; ++cnd)
            for (int k = 0; k < 6; ++k)
                if (FORMS[cnd][k] == op) return compare(x, k, cnd);
        return ip + 1;
    }
    case 72:
    case 73: {
        int32_t v = x.F(1);
        bool in = whole(x.imm(2)) <= v && v <= whole(x.imm(4));
        return jump_if(x, op == 72 ? in : !in, 6, 8);
    }
    case 170:
    case 171: {
        int32_t m = x.imm(1), fl = fget(a, O_FLAGS);
        // 170 needs all bits of the mask set and 171 needs none, so a partly set mask jumps in
        // neither.
        return jump_if(x, op == 170 ? (fl & m) == m : (fl & m) == 0, 3, 5);
    }
    case 180: return jump_if(x, find_child(vm, i, x.F(1)) < 0, 2, 4);
    case 181: return jump_if(x, find_child(vm, i, whole(x.b(1))) < 0, 2, 4);
    case 185:
        if (live(vm, a->target)) return ip + 3;
        // A dead target is forgotten, so a new actor in the same slot is not taken for it.
        a->target = -1;
        return x.rel(1);
    case 202: return jump_if(x, a->hit >= 0, 1, 3);
    case 89:
    case 90: {
        int len = op == 89 ? 4 : 5;
        int32_t lim = op == 89 ? x.F(1) : whole(x.imm(1));
        if (!live(vm, vm->focus)) return ip + len;
        double sum = 0;
        for (int k = 0; k < 3; ++k) {
            double w = int_of(sub32(fget(a, O_X + 4 * k), fget(&vm->a[vm->focus], O_X + 4 * k)));
            sum += w * w;
        }
        return jump_if(x, int64_t(sqrt(sum)) < lim, len - 2, len);
    }

    // Arithmetic and moves beyond the five families.
    case 60: x.setF(1, sub32(0, x.F(1))); return ip + 2;
    case 61: x.G(1) = sub32(0, x.G(1)); return ip + 2;
    case 225: x.setF(1, 0); return ip + 2;
    case 226: x.setF(1, -65536); return ip + 2;
    case 40: {
        int n = x.imm(2);
        x.setF(1, n == 0 ? 0 : whole(msrand(vm) % n));
        return ip + 4;
    }
    case 78: approach(a, x.b(1), x.F(2)); return ip + 3;
    case 79: approach(a, x.b(1), whole(x.imm(2))); return ip + 4;
    // approach reports whether the value moved, so the script stays through the landing tick and
    // goes on in the next one, when nothing changes.
    case 80: return approach(a, x.b(1), x.F(2)) ? x.stay() : ip + 3;
    case 81: return approach(a, x.b(1), whole(x.imm(2))) ? x.stay() : ip + 4;
    case 210: {
        uint32_t v = uint32_t(x.F(1));
        for (int k = 0; k < 4; ++k) x.setF(2 + k, whole(int((v >> (24 - 8 * k)) & 0xFF)));
        return ip + 6;
    }
    case 211:
        // The reverse of 210. The second byte is masked without a shift, as the low byte of an
        // integer part already sits in bits 16 to 23.
        x.setF(1, int32_t(uint32_t(int_of(x.F(2)) & 0xFF) << 24 | (uint32_t(x.F(3)) & 0xFF0000) |
                          uint32_t(int_of(x.F(4)) & 0xFF) << 8 | uint32_t(int_of(x.F(5)) & 0xFF)));
        return ip + 6;
    case 212:
    case 214: {
        int32_t k = x.F(1);
        // The bound 0x800000 is 128.0, so the index runs from 0 to 127; others are ignored without
        // an error.
        if (k >= 0 && k < 0x800000) {
            if (op == 212)
                vm->OPT[int_of(k)] = x.F(2);
            else
                x.setF(2, vm->OPT[int_of(k)]);
        }
        return ip + 3;
    }
    case 153:
    case 154:
    case 155:
    case 156:
    case 157:
    case 158: {
        uint32_t k = uint32_t(x.F(1));
        static constexpr int DEST[6] = {O_X, O_Y, O_Z, O_RX, O_RY, O_RZ};
        if (k >= 256)
            x.err("G index");
        else
            fset(a, DEST[op - 153], vm->G[k]);
        return ip + 2;
    }
    case 235: {
        int32_t v = x.F(1);
        bool free_key = true;
        // G[36] to G[47] are the twelve key settings filled by fe_vm_cfg_to_g; the answer is
        // FE_ONE when none of them uses this key.
        for (int k = 36; k <= 47; ++k)
            if (vm->G[k] == v) free_key = false;
        x.setF(2, free_key ? FE_ONE : 0);
        return ip + 3;
    }

    // Position, rotation, scale and motion.
    case 2: fset(a, O_RX, rot_wrap(fget(a, O_RX), x.F(1))); return ip + 2;
    case 3: fset(a, O_RX, rot_wrap(fget(a, O_RX), whole(x.imm(1)))); return ip + 3;
    case 4:
    case 6:
    case 43:
    case 45:
    case 47:
    case 5:
    case 7:
    case 44:
    case 46:
    case 48: {
        int dest = op <= 7 ? (op <= 5 ? O_RY : O_RZ) : (op <= 44 ? O_X : op <= 46 ? O_Y : O_Z);
        bool by_imm = op == 5 || op == 7 || op == 44 || op == 46 || op == 48;
        fset(a, dest, add32(fget(a, dest), by_imm ? whole(x.imm(1)) : x.F(1)));
        return ip + (by_imm ? 3 : 2);
    }
    case 101:
    case 102:
    case 103:
    case 104:
    case 105:
    case 106:
    case 107:
    case 108:
    case 109:
    case 110:
    case 111:
    case 112: {
        static constexpr int DEST[6] = {O_X, O_Y, O_Z, O_RX, O_RY, O_RZ};
        // Codes come in pairs, field then constant, per destination: 106 is 5 past 101, so k = 2
        // and by_imm is set, which stores a constant in O_Z.
        int k = (op - 101) / 2;
        bool by_imm = (op - 101) & 1;
        fset(a, DEST[k], by_imm ? whole(x.imm(1)) : x.F(1));
        return ip + (by_imm ? 3 : 2);
    }
    case 132:
        for (int k = 0; k < 3; ++k) fset(a, O_SX + 4 * k, x.F(1 + k));
        return ip + 4;
    case 133:
        for (int k = 0; k < 3; ++k) fset(a, O_SX + 4 * k, whole(x.imm(1 + 2 * k)));
        return ip + 7;
    case 29:
    case 30:
        fset(a, O_SPD, op == 29 ? x.F(1) : whole(x.imm(1)));
        fset(a, O_FLAGS, fget(a, O_FLAGS) | FL_HEADING_ONCE);
        return ip + (op == 29 ? 2 : 3);
    case 31:
    case 32:
        fset(a, O_TSPD, op == 31 ? x.F(1) : whole(x.imm(1)));
        fset(a, O_ACC, op == 31 ? x.F(2) : whole(x.imm(3)));
        fset(a, O_FLAGS, fget(a, O_FLAGS) | FL_HEADING_ONCE);
        return ip + (op == 31 ? 3 : 5);
    // The mask is a sign-extended word: with bit 15 set it also covers bits 16 to 31.
    case 33: fset(a, O_FLAGS, fget(a, O_FLAGS) | int32_t(x.imm(1))); return ip + 3;
    case 34: fset(a, O_FLAGS, fget(a, O_FLAGS) & ~int32_t(x.imm(1))); return ip + 3;
    case 85:
    case 86:
    case 174:
    case 175:
    case 176:
    case 177: {
        bool by_imm = op == 86 || op == 175 || op == 177;
        int32_t v = by_imm ? whole(x.imm(1)) : x.F(1);
        if (op <= 86)
            orbit(a, v, O_X, O_Z, O_RY);
        else if (op <= 175)
            orbit(a, v, O_Y, O_Z, O_RX);
        else
            orbit(a, v, O_X, O_Y, O_RZ);
        return ip + (by_imm ? 3 : 2);
    }
    case 84: {
        int32_t p = int_of(x.F(1));
        if (p != -1) wobble(x, p + 1);
        return ip + 2;
    }
    case 126: wobble(x, x.b(1) + 1); return ip + 2;
    case 82: {
        int32_t d[3] = {whole(x.imm(1)), whole(x.imm(3)), whole(x.imm(5))};
        return goto_op(x, d, whole(x.imm(7)), 9);
    }
    case 114: {
        int32_t d[3] = {x.F(1), x.F(2), x.F(3)};
        return goto_op(x, d, x.F(4), 5);
    }

    // Turning.
    case 53:
    case 54:
    case 58:
    case 87:
    case 192:
    case 193:
    case 165:
    case 166:
    case 167:
    case 168:
    case 196:
    case 197: {
        // Codes from 165 on turn to the target, except 192 and 193, which turn to the focus like
        // the lower ones.
        bool target = op >= 165 && op != 192 && op != 193;
        int axes = (op == 54 || op == 87 || op == 166 || op == 168)     ? 1
                   : (op == 192 || op == 193 || op == 196 || op == 197) ? 2
                                                                        : 3;
        int64_t turned = turn_towards(x, target, whole(x.b(1)), axes);
        // 58 and 87 hold the script until the turn of this tick is at most 65536, a tenth of a
        // degree; 167 and 168 until it is 0. With nothing to turn to, the result -1 lets it go on.
        bool stay = (op == 58 || op == 87) ? turned > 65536 : (op == 167 || op == 168) ? turned > 0 : false;
        return stay ? x.stay() : ip + 2;
    }
    case 182: return angle_test(x, x.F(1), 3, 4);
    case 183: return angle_test(x, whole(x.b(1)), 3, 4);
    case 187: return angle_test(x, x.F(1), 1, 4);
    case 188: return angle_test(x, whole(x.b(1)), 1, 4);
    case 194: return angle_test(x, x.F(1), 2, 4);
    case 195: return angle_test(x, whole(x.b(1)), 2, 4);

    // Actors.
    case 37:
    case 38: {
        SpawnArgs s{};
        for (int k = 0; k < 6; ++k) s.off[k] = whole(x.imm(1 + 2 * k));
        s.scale = x.imm(13);
        s.strat = x.imm(15);
        s.model = x.b(17);
        s.arg = whole(x.b(18));
        s.world = x.b(19);
        s.child = op == 38;
        // Read for 37 as well, where this byte lies past the instruction; op_spawn ignores the id
        // of actors that are not children.
        s.id = whole(x.b(20));
        op_spawn(x, s);
        return ip + (op == 37 ? 20 : 21);
    }
    case 99:
    case 100: {
        SpawnArgs s{};
        for (int k = 0; k < 6; ++k) s.off[k] = x.F(1 + k);
        s.scale = int_of(x.F(7));
        s.strat = int_of(x.F(8));
        s.model = int_of(x.F(9)) & 0xFF;
        s.arg = whole(x.b(10));
        s.world = x.b(11);
        s.child = op == 100;
        s.id = op == 100 ? x.F(12) : 0;
        op_spawn(x, s);
        return ip + (op == 99 ? 12 : 13);
    }
    case 55: {
        SpawnArgs s{};
        s.scale = 256;
        s.strat = x.imm(3);
        s.world = x.b(5);
        s.model = x.b(6);
        s.arg = 1;
        op_spawn(x, s);
        return ip + 7;
    }
    // The actor is flagged here and not unlinked, so its slot stays valid for the code still
    // running on it.
    case 39: fset(a, O_FLAGS, fget(a, O_FLAGS) | FL_KILL); return x.halt();
    case 41: vm->focus = i; return ip + 1;
    case 162: detach(vm, i); return ip + 1;
    case 160: detach_children(vm, i, false, x.F(1)); return ip + 2;
    case 161: detach_children(vm, i, false, whole(x.b(1))); return ip + 2;
    case 169: detach_children(vm, i, true, 0); return ip + 1;
    case 97: a->rstyle = 1; return ip + 1;
    case 98: a->rstyle = 4; return ip + 1;
    case 152:
    case 191: {
        int32_t v = op == 152 ? x.F(1) : whole(x.b(1));
        fset(a, O_TYPE, int32_t(uint32_t(v) & 0xFFFF0000u));
        if (a->kvtype == 1)
            a->model = int_of(v) & 0xFF;
        else
            x.err("object is not a model");
        return ip + 2;
    }
    case 184: a->target = a->hit; return ip + 1;
    case 209: a->target = vm->last; return ip + 1;
    case 186: seek_target(x); return ip + 1;
    case 121: return op_with(x, find_child(vm, i, x.F(1)), 2);
    case 159: return op_with(x, find_child(vm, i, whole(x.b(1))), 2);
    case 123: return op_with(x, vm->last, 1);
    case 163: return op_with(x, a->hit, 1);
    case 164: return op_with(x, a->target, 1);
    case 122:
        // Ends a with block: with_ret tells op_with where the outer actor goes on, yield 2 stops
        // the inner run, and the returned address restores the borrowed actor's own place.
        vm->with_ret = ip + 1;
        vm->yield = 2;
        return vm->with_save;

    // Triggers.
    case 35: return trigger_op(x, true, false);
    case 36: return trigger_op(x, false, false);
    case 178: return trigger_op(x, false, true);
    case 179: return trigger_op(x, true, true);

    // Sound, scene and host.
    case 88: queue_sound(vm, x.imm(1)); return ip + 3;
    case 213: queue_sound(vm, int_of(x.F(1))); return ip + 2;
    case 230: queue_sound(vm, x.imm(1)); return ip + 5;
    case 151: {
        int n = int_of(x.F(1));
        if (n >= 0 && n < 4) vm->bg[n] = {int_of(x.F(2)), int_of(x.F(3)), 1};
        return ip + 4;
    }
    case 215:
        // The request must be in vm before the host is called, since the call itself carries none
        // of the operands.
        fight_request(x);
        call_sys(vm, 215);
        return ip + 7;
    case 216:
    case 221:
    case 222:
    case 232:
    case 237: call_sys(vm, op); return ip + 1;
    case 217:
        fe_vm_g_to_cfg(vm);
        call_sys(vm, 217);
        return ip + 1;
    case 218: fe_vm_g_to_cfg(vm); return ip + 1;
    case 219: fe_vm_cfg_to_g(vm); return ip + 1;
    case 220:
        // Changes the option block alone; the globals keep their old values until 219 copies them.
        fe_vm_cfg_defaults(vm);
        call_sys(vm, 220);
        return ip + 1;
    case 223:
        // Copies this one setting, so other changes pending in the globals stay out of the option
        // block.
        vm->cfg[34] = uint8_t(int_of(vm->G[48]));
        call_sys(vm, 223);
        return ip + 1;
    case 224:
        vm->cfg[35] = uint8_t(int_of(vm->G[49]));
        call_sys(vm, 224);
        return ip + 1;
    case 233:
        vm->music = 2;
        call_sys(vm, 233);
        return ip + 1;
    case 234:
        vm->music = -2;
        call_sys(vm, 234);
        return ip + 1;
    case 236:
        vm->cfg[33] = uint8_t(int_of(vm->G[51]) + 1);
        call_sys(vm, 236);
        return ip + 1;
    case 228: return raw_key(x);
    case 229: x.setF(2, whole(exe_byte(vm, EXE_KEY_NAMES + 2 * uint32_t(int_of(x.F(1)))))); return ip + 3;

    // Traces, notes and instructions without effect.
    case 20:
    case 59: {
        // debug decides on the printing alone; text_end skips the text either way. The limit of
        // 127 leaves room for the closing zero.
        if (vm->debug) {
            char text[128];
            int n = 0;
            for (uint32_t at = ip + 2; n < 127 && x.c.b(at); ++at) text[n++] = char(x.c.b(at));
            text[n] = 0;
            fprintf(stderr, "fevm: [%d] %s %g\n", a->strat, text, x.F(1) / 65536.0);
        }
        return text_end(x, ip + 2);
    }
    case 127: return text_end(x, ip + 1);
    case 205: return text_end(x, ip + 1) + 4;
    case 42: return ip + 1;
    // The lengths matter even without an effect, or decoding would go on inside the operands.
    case 150:
    case 198:
    case 203:
    case 204:
    case 227: return ip + 2;
    case 83:
    case 199:
    case 231: return ip + 3;
    case 189:
    case 200: return ip + 4;
    case 190:
    case 201: return ip + 7;
    // The length of an unknown instruction cannot be known, so the script stops here instead of
    // skipping it.
    default: x.err("bad opcode"); return x.halt();
    }
}

} // namespace zv
