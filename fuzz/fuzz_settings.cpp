/*
 * Parses arbitrary bytes as settings text and formats the result; the string copy supplies the
 * terminating zero.
 */
#include "game/config.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    zv::Config cfg;
    zv::cfg_parse(text.c_str(), &cfg);
    zv::cfg_format(cfg);
    return 0;
}
