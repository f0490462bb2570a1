// The launcher's readers of options.cfg and launcher.cfg. A file read and written back is the same bytes, and
// a setting changed in it reads back with its new value.
#include "autostart.h"
#include "kv_store.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    zv::KvStore s;
    zv::kv_parse(text, &s);
    if (zv::kv_format(s) != text) abort();
    zv::kv_set(&s, "music", 7);
    zv::kv_set(&s, "vsync", -1);
    zv::KvStore again;
    zv::kv_parse(zv::kv_format(s), &again);
    const int *music = zv::kv_find(again, "music"), *vsync = zv::kv_find(again, "vsync");
    if (!music || *music != 7 || !vsync || *vsync != -1) abort();
    const int delay = zv::autostart_parse(text, zv::AUTOSTART_DEFAULT);
    if (delay < 0 || delay > zv::AUTOSTART_MAX) abort();
    return 0;
}
