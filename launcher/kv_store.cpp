#include "kv_store.h"

#include "core/files.h"
#include "core/numbers.h"

#include <algorithm>
#include <cstdint>

namespace zv {

void kv_set(KvStore* s, std::string_view name, int value) {
    name = name.substr(0, KV_NAME_MAX);
    for (KvEntry& e : s->entries)
        if (e.name == name) {
            e.value = value;
            return;
        }
    if (int(s->entries.size()) < KV_MAX) s->entries.push_back({std::string(name), value});
}

const int* kv_find(const KvStore& s, std::string_view name) {
    for (const KvEntry& e : s.entries)
        if (e.name == name) return &e.value;
    return nullptr;
}

int kv_setting(const KvStore& s, std::string_view name) {
    if (const int* v = kv_find(s, name)) return *v;
    for (const KvDefault& d : LAUNCHER_DEFAULTS)
        if (name == d.name) return d.value;
    return 0;
}

void kv_set_defaults(KvStore* s) {
    for (const KvDefault& d : LAUNCHER_DEFAULTS) kv_set(s, d.name, d.value);
}

void kv_parse(std::string_view text, KvStore* s) {
    text = text.substr(0, text.find('\0'));
    while (!text.empty()) {
        // A line longer than the reader's buffer arrives in pieces, each taken as a line of its own.
        size_t n = std::min(text.find('\n') + 1, KV_LINE); // npos + 1 is 0: no newline left
        if (n == 0) n = std::min(text.size(), KV_LINE);
        const std::string_view line = text.substr(0, n);
        text.remove_prefix(n);
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        int value = 0;
        scan_int_saturated(line.data() + eq + 1, line.size() - eq - 1, &value);
        kv_set(s, line.substr(0, eq), value);
    }
}

std::string kv_format(const KvStore& s) {
    std::string out;
    for (const KvEntry& e : s.entries) out += e.name + "=" + std::to_string(e.value) + "\n";
    return out;
}

void kv_load(const char* path, KvStore* s) {
    std::vector<uint8_t> bytes;
    if (!read_file_capped(path, KV_FILE_MAX, &bytes)) return;
    kv_parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), s);
}

bool kv_save(const char* path, const KvStore& s) {
    const std::string text = kv_format(s);
    return write_file_atomic(path, text.data(), text.size());
}

} // namespace zv
