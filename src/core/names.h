// Archive-style name comparison: case is ignored and '/' and '\' are the same character.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zv {

constexpr char fold_name_char(char c) {
    if (c >= 'A' && c <= 'Z') return char(c - 'A' + 'a');
    return c == '\\' ? '/' : c;
}

// Two names match when they have the same length and agree at every position after folding.
constexpr bool name_eq(const char* a, const char* b) {
    for (;; ++a, ++b) {
        if (fold_name_char(*a) != fold_name_char(*b)) return false;
        if (*a == 0) return true;
    }
}

// FNV-1a over the folded characters: equal under name_eq gives equal hashes.
constexpr uint32_t name_hash(const char* s) {
    uint32_t h = 2166136261u;
    for (; *s; ++s) h = (h ^ uint8_t(fold_name_char(*s))) * 16777619u;
    return h;
}

} // namespace zv
