// Finding the ".data" section of a PE program file and mapping it as the program saw it.
#include "exe_data.h"

#include "core/bytes.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace zv {

namespace {

// Reads a program file whole, walks its PE section table to the first ".data" section and copies
// that into a zero-filled block. exe_ptr and exe_u32 then turn the program's virtual addresses
// into checked positions in the block. Loading first frees what was held, so a failed load leaves
// the ExeData empty.
bool read_whole(const char* path, std::vector<uint8_t>* out) {
    FILE* f = fopen(path, "rb");
    if (!f) return false;
    bool ok = fseek(f, 0, SEEK_END) == 0;
    long len = ok ? ftell(f) : -1;
    ok = ok && len >= 0 && fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        out->resize(size_t(len));
        ok = len == 0 || fread(out->data(), 1, size_t(len), f) == size_t(len);
    }
    fclose(f);
    return ok;
}

} // namespace

int exe_data_load_image(ExeData* x, const uint8_t* d, size_t n) {
    exe_data_free(x);
    if (!d || n < 1025) return 0;
    uint64_t e = rd32le(d, n, 60);
    if (e + 24 >= n) return 0;
    if (memcmp(d + e, "PE\0\0", 4) != 0) return 0;
    unsigned nsect = rd16le(d, n, size_t(e + 6));
    if (nsect == 0) return 0;
    uint64_t opt_size = rd16le(d, n, size_t(e + 20));
    uint32_t image_base = rd32le(d, n, size_t(e + 52));
    uint64_t first = e + 24 + opt_size;
    for (unsigned k = 0; k < nsect; ++k) {
        uint64_t h = first + 40ull * k;
        if (!fits(n, h, 40)) continue;
        // Six bytes take in the terminating zero, so a longer name such as ".data2" does not
        // match.
        if (memcmp(d + h, ".data\0", 6) != 0) continue;
        uint32_t vsize = rd32le(d, n, size_t(h + 8));
        uint32_t vaddr = rd32le(d, n, size_t(h + 12));
        uint32_t raw_size = rd32le(d, n, size_t(h + 16));
        uint32_t raw_off = rd32le(d, n, size_t(h + 20));
        if (!fits(n, raw_off, raw_size)) return 0;
        // The larger of the two sizes is mapped; make_unique zeroes the block, so bytes past the
        // raw data read as 0.
        uint32_t size = raw_size > vsize ? raw_size : vsize;
        if (size > EXE_MAX_SECTION) return 0;
        x->data = std::make_unique<uint8_t[]>(size ? size : 1);
        if (raw_size) memcpy(x->data.get(), d + raw_off, raw_size);
        x->base = vaddr + image_base;
        x->size = size;
        return 1;
    }
    return 0;
}

int exe_data_load(ExeData* x, const char* path) {
    exe_data_free(x);
    std::vector<uint8_t> file;
    if (!path || !read_whole(path, &file)) return 0;
    return exe_data_load_image(x, file.data(), file.size());
}

void exe_data_free(ExeData* x) {
    x->data.reset();
    x->base = 0;
    x->size = 0;
}

const uint8_t* exe_ptr(const ExeData* x, uint32_t va, uint32_t n) {
    if (!x || !x->data || va < x->base) return nullptr;
    // The 64-bit offset keeps off + n from wrapping for a large n.
    uint64_t off = uint64_t(va - x->base);
    if (off + n > x->size) return nullptr;
    return x->data.get() + off;
}

uint32_t exe_u32(const ExeData* x, uint32_t va) {
    const uint8_t* p = exe_ptr(x, va, 4);
    // A stored 0 looks the same as an address outside; callers that must tell them apart ask
    // exe_ptr.
    return p ? rd32le(p, 4, 0) : 0;
}

} // namespace zv
