// Decimal integers from text the user wrote (settings, the command line). The C library's conversions wrap
// or are undefined beyond the int range, so that "99999999999999999999" could turn into 0 or -1; here such a
// value becomes the nearest end of the range, and each setting's own limits apply after that.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>

namespace zv {

constexpr bool is_c_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads, from the first n characters of s, white space, an optional sign and decimal digits, as strtol
// does, into *out saturated to [INT_MIN, INT_MAX]. Returns the characters used, or 0 (and *out = 0) when no
// digit follows the sign.
constexpr size_t scan_int_saturated(const char* s, size_t n, int* out) {
    size_t i = 0;
    while (i < n && is_c_space(s[i])) ++i;
    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    const size_t digits = i;
    // One past INT_MAX is as far as the magnitude needs to go: that is INT_MIN's.
    const int64_t limit = int64_t(INT_MAX) + 1;
    int64_t mag = 0;
    for (; i < n && s[i] >= '0' && s[i] <= '9'; ++i)
        if (mag < limit) mag = mag * 10 + (s[i] - '0');
    if (i == digits) {
        *out = 0;
        return 0;
    }
    if (mag > limit) mag = limit;
    *out = negative ? int(-mag) : int(mag < limit ? mag : INT_MAX);
    return i;
}

// atoi with saturation: a word without a leading number reads as 0.
constexpr int to_int_saturated(const char* s) {
    size_t n = 0;
    while (s[n]) ++n;
    int v = 0;
    scan_int_saturated(s, n, &v);
    return v;
}

} // namespace zv
