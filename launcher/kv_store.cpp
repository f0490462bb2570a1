/*
 * Holds a text of name=value lines so that it can be written back with only the changed lines
 * altered. Parsing keeps the whole text, the span of each line and one entry per name, found
 * through a map from name to entry index. Setting a value touches the entry alone; formatting then
 * copies the untouched spans, rewrites the marked lines and appends the entries that have no line.
 */
#include "kv_store.h"

#include "core/files.h"
#include "core/numbers.h"

#include <algorithm>
#include <cstdint>

namespace zv {

namespace {

std::string_view line_text(const KvStore& s, size_t i) {
    return std::string_view(s.text).substr(s.lines[i].at, s.lines[i].len);
}

// A line without its line end ("\n" or "\r\n").
std::string_view line_body(std::string_view line) {
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

KvEntry* entry(KvStore* s, std::string_view name) {
    const auto it = s->find.find(name);
    return it == s->find.end() ? nullptr : &s->entries[it->second];
}

KvEntry& add_entry(KvStore* s, std::string_view name) {
    // The index is taken before the push, so it is the new entry's own position.
    s->find.emplace(std::string(name), s->entries.size());
    s->entries.push_back({std::string(name)});
    return s->entries.back();
}

// Takes the pair of line i, if it has one.
void take_line(KvStore* s, size_t i) {
    const std::string_view body = line_body(line_text(*s, i));
    const size_t eq = body.find('=');
    if (eq == std::string_view::npos) return;
    const std::string_view name = body.substr(0, eq);
    int value = 0;
    scan_int_saturated(body.data() + eq + 1, body.size() - eq - 1, &value);
    KvEntry* e = entry(s, name);
    if (!e) e = &add_entry(s, name);
    // A repeated name moves its entry to the later line: after "a=1" and "a=2" the value is 2, and
    // a change rewrites only the second line.
    e->value = value;
    e->line = i;
}

} // namespace

void kv_set(KvStore* s, std::string_view name, int value) {
    // Setting the value already held does not mark the entry, so its line keeps its exact bytes.
    KvEntry* e = entry(s, name);
    if (!e)
        e = &add_entry(s, name);
    else if (e->value == value)
        return;
    e->value = value;
    e->changed = true;
}

const int* kv_find(const KvStore& s, std::string_view name) {
    const auto it = s.find.find(name);
    return it == s.find.end() ? nullptr : &s.entries[it->second].value;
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
    *s = KvStore{};
    // Stored before the loop because take_line reads each line through s->text. The caller's text
    // must not point into s, which has just been cleared.
    s->text = text;
    for (size_t at = 0; at < text.size();) {
        const size_t nl = text.find('\n', at);
        const size_t end = nl == std::string_view::npos ? text.size() : nl + 1;
        s->lines.push_back({at, end - at});
        take_line(s, s->lines.size() - 1);
        at = end;
    }
}

std::string kv_format(const KvStore& s) {
    // The lines written anew, by line.
    std::vector<const KvEntry*> rewritten;
    for (const KvEntry& e : s.entries)
        if (e.changed && e.line != KV_NEW_LINE) rewritten.push_back(&e);
    // Entries stand in order of first appearance, but a repeated name points at a later line. The
    // copying below needs rising positions, or l.at - next would wrap around.
    std::sort(rewritten.begin(), rewritten.end(),
              [](const KvEntry* a, const KvEntry* b) { return a->line < b->line; });
    std::string out;
    out.reserve(s.text.size() + 64 * s.entries.size());
    size_t next = 0;
    for (const KvEntry* e : rewritten) {
        const KvLine& l = s.lines[e->line];
        out.append(s.text, next, l.at - next);
        const std::string_view line = line_text(s, e->line), body = line_body(line);
        out += e->name + "=" + std::to_string(e->value);
        // The line keeps its own line end; the file's last line, which may have none, gets one.
        out += body.size() == line.size() ? std::string_view("\n") : line.substr(body.size());
        next = l.at + l.len;
    }
    out.append(s.text, next);
    for (const KvEntry& e : s.entries) {
        if (e.line != KV_NEW_LINE) continue;
        // Without this, appending b=2 to a text ending in "a=1" would give "a=1b=2".
        if (!out.empty() && out.back() != '\n') out += '\n';
        out += e.name + "=" + std::to_string(e.value) + "\n";
    }
    return out;
}

// The store is emptied first, so after Missing or Failed it holds no entries rather than its
// former ones.
KvLoad kv_load(const char* path, KvStore* s, std::string* why) {
    *s = KvStore{};
    std::vector<uint8_t> bytes;
    const WholeRead r = read_file_whole(path, KV_FILE_MAX, &bytes, why);
    if (r == WholeRead::Missing) return KvLoad::Missing;
    if (r == WholeRead::Failed) return KvLoad::Failed;
    kv_parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), s);
    return KvLoad::Read;
}

bool kv_save(const char* path, const KvStore& s, std::string* why) {
    const std::string text = kv_format(s);
    return replace_file(path, text.data(), text.size(), why);
}

} // namespace zv
