// The command line of zarvok: the input is its words, separated by NUL bytes.
#include "shell/cmdline.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

bool is_word(const char* p, const std::vector<const char*>& argv) {
    for (const char* w : argv)
        if (p == w) return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<const char*> argv = {"zarvok"};
    for (size_t at = 0; at <= text.size() && argv.size() < 256;) {
        argv.push_back(text.c_str() + at);
        at += std::char_traits<char>::length(text.c_str() + at) + 1;
    }
    const zv::CmdLine c = zv::cmdline_parse(int(argv.size()), argv.data());
    if (c.ticks < -zv::SCREENSHOT_TICKS_MAX || c.ticks > zv::SCREENSHOT_TICKS_MAX) __builtin_trap();
    // Texts are the words themselves, never a copy or a pointer into the middle of one.
    for (const char* t : {c.pac_path, c.screenshot, c.screen})
        if (t && !is_word(t, argv)) __builtin_trap();
    if (c.pac_path && (c.pac_path != argv[1] || c.pac_path[0] == '-')) __builtin_trap();
    return 0;
}
