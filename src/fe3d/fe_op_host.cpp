// Instructions that talk to the host: sounds, the fight request, host calls, raw key capture.
#include "fe_op_ctx.h"

namespace zv::feop {

// With FE_MAX_SOUNDS entries waiting, further sounds are dropped.
void queue_sound(FeVm* vm, int n) {
    if (vm->nsnd < FE_MAX_SOUNDS) vm->snd[vm->nsnd++] = n;
}

void call_sys(FeVm* vm, int code) {
    if (vm->sys) vm->sys(vm, code, vm->sys_user);
}

void fight_request(Ctx& x) {
    FeVm* vm = x.vm;
    int m = int_of(x.F(1));
    int32_t a = x.F(2), b = x.F(3), c = x.F(4), h1 = x.F(5), h2 = x.F(6);
    vm->mode = m;
    switch (m) {
    case 0:
    case 1:
    case 5:
    case 2:
        // These modes take integer parts cut to a byte; modes 3 and 4 pass the first two fields on
        // raw.
        vm->p1 = int_of(a) & 0xFF;
        vm->p2 = int_of(b) & 0xFF;
        vm->arena = (m == 1 ? int_of(b) : int_of(c)) & 0xFF;
        vm->hc1 = m == 2 ? int_of(h1) & 0xFF : 4;
        vm->hc2 = m == 2 ? int_of(h2) & 0xFF : 4;
        if (m == 2) {
            // The option block holds one less than the requested value: 3.0 is stored as 2.
            vm->cfg[0] = uint8_t(int_of(h1) - 1);
            vm->cfg[1] = uint8_t(int_of(h2) - 1);
        }
        vm->music = -2;
        break;
    case 3:
    case 4:
        vm->p1 = a;
        vm->p2 = b;
        vm->arena = m == 3 ? int_of(c) & 0xFF : b;
        vm->hc1 = vm->hc2 = 4;
        vm->music = -2;
        break;
    default: break;
    }
}

uint32_t raw_key(Ctx& x) {
    FeVm* vm = x.vm;
    if (!vm->raw_wait) {
        // Drops the pressed bit 0x80 from keys 1 to 255, so one still held from the menu is not
        // captured; later passes poll for a fresh press.
        for (int k = 1; k < 256; ++k) vm->keys[k] &= 0x70;
        vm->raw_wait = 1;
        return x.stay();
    }
    for (int j = 1; j <= 254; ++j) {
        // The key stored in cfg[32] cannot be captured.
        if (j == vm->cfg[32] || !(vm->keys[j] & 0x80)) continue;
        vm->keys[j] &= 0x70;
        vm->raw_wait = 0;
        x.setF(1, whole(j));
        x.setF(2, whole(exe_byte(vm, EXE_KEY_NAMES + 2 * j)));
        return x.ip + 3;
    }
    return x.stay();
}

} // namespace zv::feop
