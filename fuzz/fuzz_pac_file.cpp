// The archive file format, parsed from memory; every listed entry's bytes are read back.
#include "assets/pac.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zv::Pac pac;
    auto copy = std::make_unique<uint8_t[]>(size + 1);
    memcpy(copy.get(), data, size);
    if (zv::pac_open_image(&pac, std::move(copy), size)) {
        unsigned sum = 0;
        for (const zv::PacEntry& e : pac.entries) {
            size_t n = 0;
            const uint8_t* p = zv::pac_get(&pac, e.name, &n);
            if (!p) __builtin_trap();
            for (size_t i = 0; i < n; ++i) sum += p[i];
        }
        volatile unsigned sink = sum;
        (void)sink;
    }
    zv::pac_close(&pac);
    return 0;
}
