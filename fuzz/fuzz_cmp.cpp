#include "assets/pac.h"
#include "assets/pixmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zv::cmp_dos_bias = size > 4 && (data[size - 1] & 1);
    size_t out = 0;
    auto bytes = zv::cmp_decode(data, size, &out);
    if (bytes) {
        volatile uint8_t last = out ? bytes[out - 1] : 0;
        (void)last;
    }
    zv::cmp_dos_bias = 0;
    return 0;
}
