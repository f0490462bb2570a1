// REVUR.EXE headers: the data section is found and mapped, or the file is refused; reads stay inside.
#include "fe3d/exe_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zv::ExeData x;
    if (zv::exe_data_load_image(&x, data, size)) {
        if (!x.data || x.size > zv::EXE_MAX_SECTION) __builtin_trap();
        // Inside the 32-bit address space the first and last bytes are readable, the one past the end is not.
        bool fits = uint64_t(x.base) + x.size <= 0xFFFFFFFFull;
        if (fits && x.size && (!zv::exe_ptr(&x, x.base, 1) || !zv::exe_ptr(&x, x.base + x.size - 1, 1)))
            __builtin_trap();
        if (fits && zv::exe_ptr(&x, x.base + x.size, 1)) __builtin_trap();
        zv::exe_u32(&x, x.base + x.size - 2);
    }
    return 0;
}
