/*
 * Draws noise in the 16 shades of one palette bank and picks the bank and shade by counting
 * material names and pixels. The integer hash feeds lattice values, these are blended into smooth
 * noise, and gen_skin_indices turns two scales of it plus a per-pixel grain into palette indices.
 * repaint_flat_tiles joins the two halves: part 6 gives the bank, the whole sheet gives the shade,
 * and a single noise tile is copied over the flat ones.
 */
#include "present/skin.h"

#include "present/shading.h"

#include <cctype>
#include <cmath>
#include <cstring>

namespace zv {

int skin_bank0() {
    return g_bank0;
}

uint32_t noise_hash(uint32_t h) {
    h = (h ^ (h >> 13)) * 0x4BF19F61u;
    return h ^ (h >> 16);
}

float noise_lattice(int x, int y, int period, int seed) {
    // The remainder keeps the sign of v, so the period is added and the remainder taken again: -1
    // with period 8 gives 7.
    auto wrap = [period](int v) { return ((v % period) + period) % period; };
    uint32_t s = uint32_t(seed) * 0x85EBCA77u;
    uint32_t h = s + uint32_t(wrap(x)) * 0x165667B1u + uint32_t(wrap(y)) * 0x27D4EB2Fu;
    return float(noise_hash(h) & 0x3FF) / 1023.0f;
}

float noise_smooth(float fx, float fy, int period, int seed) {
    int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    float tx = fx - float(x0), ty = fy - float(y0);
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    float a = noise_lattice(x0, y0, period, seed), b = noise_lattice(x0 + 1, y0, period, seed);
    float c = noise_lattice(x0, y0 + 1, period, seed), d = noise_lattice(x0 + 1, y0 + 1, period, seed);
    return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

void gen_skin_indices(uint8_t* px, int base, int mode, int bank) {
    const uint32_t h0 = uint32_t(bank) * 0x85EBCA77u + 0x5B144333u;
    for (int y = 0; y < TILE; ++y)
        for (int x = 0; x < TILE; ++x) {
            uint32_t h = h0 + uint32_t(y) * 0x27D4EB2Fu + uint32_t(x) * 0x165667B1u;
            float r = float(noise_hash(h) & 0x3FF) / 1023.0f;
            // The scale and the period belong together: 64 pixels at 0.125 span 8 cells, and at
            // 0.25 they span 16. Changing one alone would leave seams where tiles meet.
            float n1 = noise_smooth(x * 0.125f, y * 0.125f, 8, bank + 11);
            float n2 = noise_smooth(x * 0.25f, y * 0.25f, 16, bank + 23);
            // The smooth part adds at most 1.6 either way and the grain 0.6, so after rounding a
            // pixel lies within two shades of mode. The clamp below keeps it inside the bank.
            int d =
                mode + int(std::floor(((n2 * 0.5f + n1) / 1.5f - 0.5f) * 3.2f + (r - 0.5f) * 1.2f + 0.5f));
            d = d < 0 ? 0 : d > 15 ? 15 : d;
            px[y * TILE + x] = uint8_t(base + d);
        }
}

int name_number(const char* s) {
    while (*s && !isdigit(uint8_t(*s))) ++s;
    if (!*s) return -1;
    // Digits stop being taken once v reaches 100000, so v stays at or below 999999 and cannot
    // overflow.
    int v = 0;
    while (isdigit(uint8_t(*s)) && v < 100000) v = v * 10 + (*s++ - '0');
    return v;
}

int part_bank(const Model& m) {
    int count[NBANKS] = {};
    for (const Face& f : m.faces) {
        // Material numbers count from 1, and 0 means none.
        if (f.mat == 0 || f.mat > m.mats.size()) continue;
        int n = name_number(m.mats[f.mat - 1].c_str());
        if (n >= 1 && n <= 8) ++count[n];
    }
    int best = 0;
    for (int b = 1; b < NBANKS; ++b)
        if (count[b] > count[best]) best = b;
    return count[best] > 0 ? best : 0;
}

int dominant_shade(const uint8_t* px, int x0, int y0, int w, int h, int base) {
    int count[16] = {};
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            int v = px[y * SHEET_W + x] - base;
            if (v >= 0 && v < 16) ++count[v];
        }
    int best = 0;
    for (int s = 1; s < 16; ++s)
        if (count[s] > count[best]) best = s;
    return count[best] > 0 ? best : -1;
}

void repaint_flat_tiles(uint8_t* sheet, const Model* parts, int nparts) {
    if (nparts <= 6) return;
    const int b = part_bank(parts[6]);
    if (b == 0) return;
    const int base = skin_bank0() + 16 * (b - 1);
    int m = dominant_shade(sheet, 0, 0, SHEET_W, SHEET_W, base);
    if (m < 0) m = 0;
    uint8_t noise[TILE * TILE];
    gen_skin_indices(noise, base, m, b);
    const int textured_limit = nparts < 16 ? nparts : 16;
    for (int t = 0; t < 16; ++t) {
        if (t < textured_limit) {
            bool textured = false;
            for (const Face& f : parts[t].faces)
                if (f.mat >= 1 && f.mat <= parts[t].mats.size() &&
                    parts[t].mats[f.mat - 1].compare(0, 6, "TXBANK") == 0)
                    textured = true;
            if (textured) continue;
        }
        // Four tiles to a row: tile 5 starts at row 64, column 64.
        uint8_t* o = sheet + (t / 4) * TILE * SHEET_W + (t % 4) * TILE;
        bool flat = true;
        for (int y = 0; y < TILE && flat; ++y)
            for (int x = 0; x < TILE; ++x)
                if (o[y * SHEET_W + x] != o[0]) {
                    flat = false;
                    break;
                }
        if (!flat) continue;
        for (int y = 0; y < TILE; ++y) memcpy(o + y * SHEET_W, noise + y * TILE, TILE);
    }
}

} // namespace zv
