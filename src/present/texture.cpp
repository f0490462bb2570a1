/*
 * Turns palette pictures into uploaded textures, with TGA files as both export and replacement
 * format. tex_indexed drives it: it may first write the picture to the dump folder, then looks for
 * a replacement file, and otherwise converts the picture itself. Either way the result is an RGBA
 * image with power-of-two sides, or sides cut to g_tex_max, passed to the upload hook. The global
 * switches and hooks are read at each call, so they must be set before textures are made.
 */
#include "present/texture.h"

#include "assets/pac.h"
#include "core/bytes.h"
#include "core/files.h"
#include "core/switches.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace zv {

TexUploadFn g_tex_upload = nullptr;
TexDeleteFn g_tex_delete = nullptr;
int g_tex_max = 8192;
int g_tex_noreplace = 0;
int g_tex_hd = 1;
int g_tex_dump = 0;

namespace {

constexpr int TGA_MAX_SIDE = 8192;

bool file_exists(const std::string& p) {
    std::error_code ec;
    return std::filesystem::exists(p, ec);
}

void make_dir(const std::string& p) {
    std::error_code ec;
    std::filesystem::create_directory(p, ec);
}

} // namespace

std::string g_tex_dump_fallback;

std::string tex_dump_dir() {
    const std::string bases[2] = {g_pac_dir, g_tex_dump_fallback};
    for (int i = 0; i < 2; ++i) {
        if (i == 1 && bases[i].empty())
            break; // an empty data folder is the current folder; no fallback is none
        const std::string dir = bases[i] + "textures_dump/";
        make_dir(dir);
        // Errors from creating the folder are ignored, since it may exist already; this test alone
        // decides whether the folder can be used.
        if (access(dir.c_str(), W_OK) == 0) return dir;
    }
    return {};
}

int next_pot(int v) {
    // Values of 1 or less give 1, and 640 gives 1024. The limit of 1 << 30 keeps the shift from
    // overflowing an int.
    int p = 1;
    while (p < v && p < (1 << 30)) p <<= 1;
    return p;
}

std::string tex_basename(const char* name) {
    std::string s = name ? name : "";
    size_t slash = s.find_last_of("/\\");
    if (slash != std::string::npos) s = s.substr(slash + 1);
    // The folders are cut off first, so a dot in a folder name cannot be taken for the start of an
    // extension.
    size_t dot = s.find_last_of('.');
    if (dot != std::string::npos) s = s.substr(0, dot);
    return s;
}

bool tex_dump_on() {
    const char* e = sw_value(SW_TEXDUMP);
    // The switch can only turn the export on: a value of "0" falls through to the setting and does
    // not override it.
    if (e && e[0] && e[0] != '0') return true;
    return g_tex_dump != 0;
}

TexImage indexed_to_rgba(const uint8_t* px, int w, int h, const Rgb* pal) {
    TexImage t;
    t.w = next_pot(w);
    t.h = next_pot(h);
    t.rgba.resize(size_t(t.w) * t.h * 4);
    for (int y = 0; y < t.h; ++y)
        for (int x = 0; x < t.w; ++x) {
            // Rounding down keeps the source position below w: for 640 stretched to 1024, x = 1023
            // gives 639. The 64-bit product cannot overflow for large sides.
            int sx = int(int64_t(x) * w / t.w), sy = int(int64_t(y) * h / t.h);
            Rgb c = pal[px[size_t(sy) * w + sx]];
            uint8_t* o = &t.rgba[(size_t(y) * t.w + x) * 4];
            o[0] = c.r, o[1] = c.g, o[2] = c.b, o[3] = 255;
        }
    return t;
}

TexImage rgba_to_pot(const uint8_t* rgba, int w, int h, int max_side) {
    TexImage t;
    // A side above max_side is sampled down and not cropped, and each side is limited on its own,
    // so the proportions may change.
    t.w = std::min(next_pot(w), max_side);
    t.h = std::min(next_pot(h), max_side);
    t.rgba.resize(size_t(t.w) * t.h * 4);
    for (int y = 0; y < t.h; ++y)
        for (int x = 0; x < t.w; ++x) {
            int sx = int(int64_t(x) * w / t.w), sy = int(int64_t(y) * h / t.h);
            const uint8_t* s = &rgba[(size_t(sy) * w + sx) * 4];
            std::copy(s, s + 4, &t.rgba[(size_t(y) * t.w + x) * 4]);
        }
    return t;
}

std::vector<uint8_t> tga_encode(const uint8_t* idx, int w, int h, const Rgb* pal) {
    std::vector<uint8_t> out(18, 0);
    // Type 2 is uncompressed truecolour; the sizes below are stored low byte first.
    out[2] = 2;
    out[12] = uint8_t(w), out[13] = uint8_t(w >> 8);
    out[14] = uint8_t(h), out[15] = uint8_t(h >> 8);
    out[16] = 32;
    out[17] = 0x28; // 8 alpha bits, rows top to bottom
    out.reserve(18 + size_t(w) * h * 4);
    for (size_t i = 0; i < size_t(w) * h; ++i) {
        Rgb c = pal[idx[i]];
        // TGA stores blue first, so red and blue change places here and again in tga_decode.
        out.insert(out.end(), {c.b, c.g, c.r, 255});
    }
    return out;
}

bool tga_write(const char* fn, const uint8_t* idx, int w, int h, const Rgb* pal) {
    std::vector<uint8_t> b = tga_encode(idx, w, h, pal);
    FILE* f = fopen(fn, "wb");
    if (!f) return false;
    bool ok = fwrite(b.data(), 1, b.size(), f) == b.size();
    return fclose(f) == 0 && ok;
}

bool tga_decode(const uint8_t* d, size_t n, int* w, int* h, std::vector<uint8_t>* rgba) {
    // The header takes 18 bytes, so a file with any picture data has at least 19.
    if (n < 19) return false;
    int idlen = rd8(d, n, 0), cmap = rd8(d, n, 1), type = rd8(d, n, 2);
    int tw = rd16le(d, n, 12), th = rd16le(d, n, 14), bpp = rd8(d, n, 16), desc = rd8(d, n, 17);
    if (cmap != 0 || (type != 2 && type != 10) || (bpp != 24 && bpp != 32)) return false;
    if (tw < 1 || th < 1 || tw > TGA_MAX_SIDE || th > TGA_MAX_SIDE) return false;
    const int bytes = bpp / 8;
    const size_t count = size_t(tw) * th;
    // Pixels start after the header and an optional identification field of idlen bytes.
    size_t at = 18 + size_t(idlen);
    // Refuse a picture the file is too short to hold before making room for it: raw pixels need all their
    // bytes, run-length data at least one packet of up to 128 pixels per 1 + bytes.
    const size_t least = type == 2 ? count * size_t(bytes) : (count + 127) / 128 * size_t(1 + bytes);
    // At 24 bits, 256 run-length pixels need at least 2 packets of 4 bytes, so 8 bytes must
    // remain.
    if (!fits(n, at, least)) return false;
    std::vector<uint8_t> px(count * 4);
    auto read_px = [&](uint8_t* o) {
        if (!fits(n, at, size_t(bytes))) return false;
        o[2] = d[at], o[1] = d[at + 1], o[0] = d[at + 2];
        o[3] = bytes == 4 ? d[at + 3] : 255;
        at += size_t(bytes);
        return true;
    };
    if (type == 2) {
        for (size_t i = 0; i < count; ++i)
            if (!read_px(&px[i * 4])) return false;
    } else {
        size_t i = 0;
        while (i < count) {
            if (!fits(n, at, 1)) return false;
            // The top bit selects a repeated pixel and the low seven bits hold the length minus
            // one: 0x83 repeats one pixel 4 times, 0x03 is followed by 4 separate pixels.
            int hdr = d[at++];
            size_t run = size_t(hdr & 0x7F) + 1;
            // A last packet that runs past the picture is cut to the pixels left; without this the
            // loops below would write beyond px.
            if (run > count - i) run = count - i;
            if (hdr & 0x80) {
                uint8_t c[4];
                if (!read_px(c)) return false;
                for (size_t k = 0; k < run; ++k) std::copy(c, c + 4, &px[(i + k) * 4]);
            } else {
                for (size_t k = 0; k < run; ++k)
                    if (!read_px(&px[(i + k) * 4])) return false;
            }
            i += run;
        }
    }
    rgba->resize(count * 4);
    // Without this bit the file's first row is the bottom one, so rows are copied in reverse
    // order.
    const bool top_down = (desc & 0x20) != 0;
    for (int y = 0; y < th; ++y) {
        int sy = top_down ? y : th - 1 - y;
        std::copy(&px[size_t(sy) * tw * 4], &px[size_t(sy + 1) * tw * 4], &(*rgba)[size_t(y) * tw * 4]);
    }
    *w = tw, *h = th;
    return true;
}

bool tga_read(const char* fn, int* w, int* h, std::vector<uint8_t>* rgba) {
    std::ifstream in(fn, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened gives an empty buffer, which tga_decode refuses by its length.
    if (in.bad() || !tga_decode(b.data(), b.size(), w, h, rgba)) {
        fprintf(stderr, "%s: unsupported TGA (only 24/32-bit truecolour)\n", fn);
        return false;
    }
    return true;
}

unsigned upload_rgba(const TexImage& img) {
    return g_tex_upload ? g_tex_upload(img) : 0;
}

// Clears the caller's name as well, so a second call on the same variable deletes nothing.
void tex_delete(unsigned* tex) {
    if (*tex && g_tex_delete) g_tex_delete(*tex);
    *tex = 0;
}

unsigned tex_indexed(const char* name, const uint8_t* px, int w, int h, const Rgb* pal) {
    if (!px || !pal || w <= 0 || h <= 0) return 0;
    const std::string base = tex_basename(name);
    // The export comes before the replacement lookup, so the dump holds the game's own picture
    // even when a replacement is then shown. A file already in the dump folder is not overwritten.
    if (tex_dump_on()) {
        const std::string dir = tex_dump_dir();
        const std::string out = dir + base + ".tga";
        if (!dir.empty() && !file_exists(out) && tga_write(out.c_str(), px, w, h, pal))
            printf("texture dumped: %s\n", out.c_str());
    }
    if (g_tex_hd && !g_tex_noreplace) {
        // Only the base name is used, so pictures of the same name in different folders share one
        // replacement.
        const std::string path = path_any_case(g_pac_dir + "textures/" + base + ".tga");
        int tw = 0, th = 0;
        std::vector<uint8_t> rgba;
        // A replacement that cannot be decoded is not fatal: control falls through to the game's
        // picture.
        if (file_exists(path) && tga_read(path.c_str(), &tw, &th, &rgba)) {
            TexImage img = rgba_to_pot(rgba.data(), tw, th, g_tex_max);
            img.mipmaps = 1;
            printf("texture replaced: %s (%dx%d)\n", path.c_str(), tw, th);
            return upload_rgba(img);
        }
    }
    return upload_rgba(indexed_to_rgba(px, w, h, pal));
}

} // namespace zv
