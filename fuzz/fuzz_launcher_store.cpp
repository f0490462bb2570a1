// The launcher's readers of options.cfg and launcher.cfg. What the store writes reads back as the same store.
#include "autostart.h"
#include "kv_store.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    zv::KvStore s;
    zv::kv_parse(text, &s);
    if (s.entries.size() > size_t(zv::KV_MAX)) abort();
    zv::KvStore again;
    zv::kv_parse(zv::kv_format(s), &again);
    if (zv::kv_format(again) != zv::kv_format(s)) abort();
    const int delay = zv::autostart_parse(text, zv::AUTOSTART_DEFAULT);
    if (delay < 0 || delay > zv::AUTOSTART_MAX) abort();
    return 0;
}
