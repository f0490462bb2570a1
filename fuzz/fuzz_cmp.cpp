// CMP decoding. The last byte of the input picks the DOS bias and whether the decoded size keeps all its
// bits; most runs cut it to 16 bits so that the fuzzer is not spending its time zero-filling 16 MiB buffers.
#include "assets/pac.h"
#include "assets/pixmap.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> in(data, data + size);
    uint8_t mode = size ? data[size - 1] : 0;
    zv::cmp_dos_bias = mode & 1;
    if ((mode & 0xF0) != 0xF0 && in.size() >= 4) in[2] = in[3] = 0;
    size_t out = 0;
    auto bytes = zv::cmp_decode(in.data(), in.size(), &out);
    if (bytes) {
        volatile uint8_t last = out ? bytes[out - 1] : 0;
        (void)last;
    }
    zv::cmp_dos_bias = 0;
    return 0;
}
