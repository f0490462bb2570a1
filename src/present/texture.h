// Indexed pictures become textures here: conversion to RGBA at power-of-two sizes, export of every texture to
// TGA files and replacement by the user's TGA files. The pixel work is pure; the upload is a hook that the
// program points at its GL code (tests point it at a recorder, and without it every texture name is 0).
#pragma once

#include "core/types.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zv {

// An RGBA picture ready for upload, rows top to bottom.
struct TexImage {
    int w = 0;
    int h = 0;
    std::vector<uint8_t> rgba;
    int mipmaps = 0; // replacements are mipmapped with trilinear minification; game pictures are not
};

using TexUploadFn = unsigned (*)(const TexImage&);
using TexDeleteFn = void (*)(unsigned);
extern TexUploadFn g_tex_upload;
extern TexDeleteFn g_tex_delete;
// The driver's largest texture side; replacements are cut to it.
extern int g_tex_max;
// Set while a bulk export runs: replacements are not looked up and flat tiles are repainted.
extern int g_tex_noreplace;
// The settings the game hands down: replacement textures from "textures" ("tex_hd"), and the export of every
// texture as it is made ("tex_dump").
extern int g_tex_hd;
extern int g_tex_dump;

int next_pot(int v);
// The base name of an archive name: no folders, no last extension ("revur/fighters/f3.cmp" gives "f3").
std::string tex_basename(const char* name);
// Export is on with ZV_TEXDUMP set, non-empty and not beginning with "0", or with the tex_dump setting.
bool tex_dump_on();
// Where exported textures go: "textures_dump/" in the data folder, or in g_tex_dump_fallback (the
// preferences folder, set by the program) when the data folder cannot be written, as on a CD or a
// system-wide installation. Created on first use; empty when neither can be.
std::string tex_dump_dir();
extern std::string g_tex_dump_fallback;

// Each texel takes the palette colour of the nearest source pixel; alpha 255.
TexImage indexed_to_rgba(const uint8_t* px, int w, int h, const Rgb* pal);
// Nearest-sample scaling of an RGBA picture to the next powers of two, each cut to max_side.
TexImage rgba_to_pot(const uint8_t* rgba, int w, int h, int max_side);

// A 32-bit TGA, rows top to bottom, of an indexed picture.
std::vector<uint8_t> tga_encode(const uint8_t* idx, int w, int h, const Rgb* pal);
bool tga_write(const char* fn, const uint8_t* idx, int w, int h, const Rgb* pal);
// Decodes an uncompressed or run-length 24/32-bit truecolour TGA into RGBA rows top to bottom. False for
// anything else, including data that ends early.
bool tga_decode(const uint8_t* d, size_t n, int* w, int* h, std::vector<uint8_t>* rgba);
// Reads and decodes a TGA file; on an unusable file prints the refusal to standard error.
bool tga_read(const char* fn, int* w, int* h, std::vector<uint8_t>* rgba);

unsigned upload_rgba(const TexImage& img);
void tex_delete(unsigned* tex);

// The one path by which indexed pictures become textures: export, replacement, else conversion.
unsigned tex_indexed(const char* name, const uint8_t* px, int w, int h, const Rgb* pal);

} // namespace zv
