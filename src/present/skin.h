// Skin colours of the fighters: the tileable value noise that fills flat sheet tiles and generated skin
// textures, the repainting of flat tiles, and the sample points that let untextured skin faces take the
// colour of the fighter's texture. All pure pixel work on 256-pixel-wide indexed sheets.
#pragma once

#include "assets/model.h"

#include <cstdint>

namespace zv {

constexpr int SHEET_W = 256;
constexpr int SHEET_BYTES = 65536;
constexpr int TILE = 64;
constexpr int NBANKS = 9; // banks 1 to 8; entry 0 unused

// The palette's first skin bank: 10 with the full archive, 0 on DOS data.
int skin_bank0();

uint32_t noise_hash(uint32_t h);
float noise_lattice(int x, int y, int period, int seed);
float noise_smooth(float fx, float fy, int period, int seed);
// 64 x 64 pixels of shade mode +- a few steps of the bank starting at palette index base.
void gen_skin_indices(uint8_t* px, int base, int mode, int bank);

// The first run of digits in a name, or -1 when it has none.
int name_number(const char* s);
// The bank (1 to 8) found most often as the first number of a part's face materials; ties to the lower;
// 0 when none.
int part_bank(const Model& m);
// The most frequent value of px[0..n) in base..base+15, minus base (ties to the lower); -1 when none.
int dominant_shade(const uint8_t* px, int x0, int y0, int w, int h, int base);

// Overwrites every flat tile of a 256 x 256 sheet whose part has no TXBANK faces with noise of part 6's
// bank. Needs more than 6 parts.
void repaint_flat_tiles(uint8_t* sheet, const Model* parts, int nparts);

} // namespace zv
