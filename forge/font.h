// A small bitmap font of our own (5 x 7 cells) and an indexed canvas to draw titles and labels on.
#pragma once

#include "byte_writer.h"

#include <string>

namespace zvforge {

struct Canvas {
    int w, h;
    Bytes px;
    Canvas(int width, int height, uint8_t fill = 0) : w(width), h(height), px(size_t(width * height), fill) {}
    void set(int x, int y, uint8_t v) {
        if (x >= 0 && y >= 0 && x < w && y < h) px[size_t(y * w + x)] = v;
    }
    uint8_t at(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h ? px[size_t(y * w + x)] : 0; }
    void rect(int x0, int y0, int x1, int y1, uint8_t v) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) set(x, y, v);
    }
};

// Whether the 5 x 7 glyph of a character (letters in either case) has its pixel at (col, row) set.
bool glyph_bit(char ch, int col, int row);

// Width in pixels of text drawn at the given cell scale (6 cells per character, less the last gap).
int text_width(const std::string& text, int scale);
// Draws text with its top-left at (x, y): each font pixel is a scale x scale block whose rows run through
// `shades` (a vertical gradient from top to bottom), with a one-pixel outline in `outline` when it is
// non-zero.
void draw_text(Canvas& c, const std::string& text, int x, int y, int scale,
               const std::vector<uint8_t>& shades, uint8_t outline);

} // namespace zvforge
