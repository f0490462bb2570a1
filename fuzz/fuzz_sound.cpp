// Sound files: the input is decoded as an ASF sample and read as a bank list.
#include "audio/sound_bank.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<int16_t[]> pcm;
    int rate = 0;
    int n = zv::asf_decode(data, size, &pcm, &rate);
    if (n > 0) {
        volatile int16_t last = pcm[size_t(n) - 1];
        (void)last;
    }
    auto lines = zv::fxl_parse(reinterpret_cast<const char*>(data), size);
    if (lines.size() > 64) __builtin_trap();
    return 0;
}
