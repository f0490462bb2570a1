// Laying out the demo REVUR.EXE data section: the fixed tables the 3D menus, the credits, the fight
// lighting and the ladder map read, the type names and the assembled strats.
#include "exe_image.h"

#include "exe_asm.h"
#include "exe_types.h"
#include "key_names.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace zvforge {

namespace {

constexpr uint32_t STRAT_TABLE = 0x49FB88, TYPE_NAMES = 0x4A2948, ROUND_TIMES = 0x4A6FE0,
                   KEY_NAMES = 0x49FD01, WOBBLE = 0x49FF18, OPTIONS = 0x4A5878, KEYS_P1 = 0x4A58A8,
                   KEYS_P2 = 0x4A58AE, ARENA_LIGHT = 0x4A4470, FONT_TABLE = 0x4A5994;
constexpr int NSTRATS = 93, NTYPES = 212;

// The game's own default keys, in the option block's order: forward, back, up, down, punch, kick. Player 1
// has D, A, W, S, F and G; player 2 Left, Right, Up, Down, K and L (player 2 starts on the right, so its
// forward is left).
constexpr uint8_t KEYS1[6] = {32, 30, 17, 31, 33, 34};
constexpr uint8_t KEYS2[6] = {203, 205, 200, 208, 37, 38};

// The stored option block: the settings the game starts with before any settings file is read, in the
// menus' layout (handicaps 3, CPU level 4, rounds of 60 seconds, best of three, the detail levels, speed 1,
// effects volume 9 and music 6 on the menus' 1..8 scale). The bytes the game does not read hold what the
// menus' defaults give them, so the defaults and a first start show the same.
// clang-format off
constexpr uint8_t OPTIONS_BLOCK[42] = {
    3, 3, 0, 0,                                                  // handicaps
    4, 0,                                                        // CPU level
    60, 0,                                                       // round time, 16-bit
    2,                                                           // rounds: best of three
    1, 1,                                                        // joysticks
    1, 1, 1, 1, 2, 2, 1,                                         // detail levels
    KEYS1[0], KEYS1[1], KEYS1[2], KEYS1[3], KEYS1[4], KEYS1[5],  // keys
    KEYS2[0], KEYS2[1], KEYS2[2], KEYS2[3], KEYS2[4], KEYS2[5],
    0, 0,                                                        // -, autosave
    88,                                                          // the extra key: F12
    1,                                                           // speed + 1
    7, 5,                                                        // effects and music volume
    0, 1, 0, 2,                                                  // -, option byte, quick continue, option byte
    0, 0};
// clang-format on

constexpr const char* PLANETS[9][2] = {
    {"Vulkara  :", "A world of ash plains and glass rivers; its champions fight on cooling lava."},
    {"Thessek  :", "Ice moons circle it; the arena floats above a frozen sea."},
    {"Moribund :", "An old mining world, hollow as a bell, where every blow echoes."},
    {"Calyx    :", "Gardens grown over the ruins of a spaceport."},
    {"Oster    :", "Storms that never end; the crowd watches from shielded domes."},
    {"Nadir    :", "The deepest canyon of the sector hides its ring."},
    {"Pellucid :", "A crystal world whose light bends around the fighters."},
    {"Harrow   :", "A prison planet; freedom is the prize."},
    {"Zenith   :", "The last stop: the champion waits above the clouds."},
};

// A 5 x 7 face for the credits font, one row per byte (bit 4 leftmost): A-Z then 0-9.
constexpr uint8_t GLYPHS[36][7] = {
    {14, 17, 17, 31, 17, 17, 17}, {30, 17, 17, 30, 17, 17, 30}, {14, 17, 16, 16, 16, 17, 14},
    {30, 17, 17, 17, 17, 17, 30}, {31, 16, 16, 30, 16, 16, 31}, {31, 16, 16, 30, 16, 16, 16},
    {14, 17, 16, 23, 17, 17, 15}, {17, 17, 17, 31, 17, 17, 17}, {14, 4, 4, 4, 4, 4, 14},
    {7, 2, 2, 2, 2, 18, 12},      {17, 18, 20, 24, 20, 18, 17}, {16, 16, 16, 16, 16, 16, 31},
    {17, 27, 21, 21, 17, 17, 17}, {17, 17, 25, 21, 19, 17, 17}, {14, 17, 17, 17, 17, 17, 14},
    {30, 17, 17, 30, 16, 16, 16}, {14, 17, 17, 17, 21, 18, 13}, {30, 17, 17, 30, 20, 18, 17},
    {15, 16, 16, 14, 1, 1, 30},   {31, 4, 4, 4, 4, 4, 4},       {17, 17, 17, 17, 17, 17, 14},
    {17, 17, 17, 17, 17, 10, 4},  {17, 17, 17, 21, 21, 21, 10}, {17, 17, 10, 4, 10, 17, 17},
    {17, 17, 10, 4, 4, 4, 4},     {31, 1, 2, 4, 8, 16, 31},     {14, 17, 19, 21, 25, 17, 14},
    {4, 12, 4, 4, 4, 4, 14},      {14, 17, 1, 2, 4, 8, 31},     {31, 2, 4, 2, 1, 17, 14},
    {2, 6, 10, 18, 31, 2, 2},     {31, 16, 30, 1, 1, 17, 14},   {6, 8, 16, 30, 17, 17, 14},
    {31, 1, 2, 4, 8, 8, 8},       {14, 17, 17, 14, 17, 17, 14}, {14, 17, 17, 15, 1, 2, 12},
};

constexpr size_t PLANET_COLS = 29;

// Words joined into rows of at most `cols` characters, the rows separated by "|".
std::string wrap_rows(const std::string& text, size_t cols) {
    std::string out, row, word;
    auto flush_word = [&] {
        if (word.empty()) return;
        if (!row.empty() && row.size() + 1 + word.size() > cols)
            out += (out.empty() ? "" : "|") + row, row.clear();
        row += (row.empty() ? "" : " ") + word;
        word.clear();
    };
    for (char ch : text) {
        if (ch == ' ')
            flush_word();
        else
            word += ch;
    }
    flush_word();
    if (!row.empty()) out += (out.empty() ? "" : "|") + row;
    return out;
}

Bytes u32s(std::initializer_list<uint32_t> v) {
    ByteWriter w;
    for (uint32_t x : v) w.u32le(x);
    return w.b;
}

} // namespace

void ExeImage::put(uint32_t va, const Bytes& b) {
    if (b.empty()) return;
    if (va < base) {
        error = "write below the data section";
        return;
    }
    uint32_t end = va + uint32_t(b.size());
    for (auto [s, e] : used_)
        if (va < e && s < end) {
            char msg[80];
            snprintf(msg, sizeof msg, "overlapping writes at %X and %X", s, va);
            error = msg;
        }
    used_.push_back({va, end});
    if (end - base > bytes.size()) bytes.resize(end - base);
    memcpy(bytes.data() + (va - base), b.data(), b.size());
}

void ExeImage::put_u32(uint32_t va, uint32_t v) {
    put(va, u32s({v}));
}

std::string fe_type_name(int type) {
    std::string model = fe_model_name(type);
    if (!model.empty()) return model;
    char name[16];
    snprintf(name, sizeof name, "OBJ%03d", type);
    return name;
}

const uint8_t* fe_glyph(int index) {
    return index >= 0 && index < 36 ? GLYPHS[index] : nullptr;
}

ExeImage fe_data_image(const std::string& strat_source, std::string* err) {
    ExeImage img;
    StratAsm code = strat_assemble(strat_source + "\nfe_halt_stub: halt\n", EXE_CODE_VA);
    if (!code.ok) {
        if (err) *err = code.error;
        return ExeImage{};
    }
    img.put(EXE_CODE_VA, code.code);

    ByteWriter strats;
    for (int s = 0; s < NSTRATS; ++s) {
        auto it = code.strats.find(s);
        strats.u32le(it != code.strats.end() ? it->second : code.labels.at("fe_halt_stub"));
    }
    img.put(STRAT_TABLE, strats.b);

    ByteWriter names, table;
    for (int t = 0; t < NTYPES; ++t) {
        table.u32le(EXE_NAMES_VA + uint32_t(names.size()));
        names.cstr(fe_type_name(t));
    }
    img.put(EXE_NAMES_VA, names.b);
    img.put(TYPE_NAMES, table.b);

    // The character each scan code shows: the keys whose name is one character (0 for the others).
    ByteWriter keys;
    for (int k = 0; k < 256; ++k) {
        const std::string name = key_name(k);
        keys.u8(name.size() == 1 ? uint8_t(name[0]) : 0);
        if (k < 255) keys.u8(0);
    }
    img.put(KEY_NAMES, keys.b);

    ByteWriter wob;
    for (int k = 0; k < 32; ++k) {
        double a = 2.0 * M_PI * k / 32.0;
        wob.u32le(uint32_t(int32_t(lround(131072.0 * sin(a)))));
        wob.u32le(uint32_t(int32_t(lround(655360.0 * cos(a)))));
    }
    img.put(WOBBLE, wob.b);

    ByteWriter light;
    for (int arena = 0; arena < 16; ++arena) {
        float v = (arena == 0 || arena == 8 || arena == 9) ? -0.6f : 0.9f;
        uint32_t bits;
        memcpy(&bits, &v, 4);
        light.u32le(bits);
    }
    img.put(ARENA_LIGHT, light.b);

    img.put(OPTIONS, Bytes(OPTIONS_BLOCK, OPTIONS_BLOCK + 42));
    img.put(KEYS_P1, Bytes(KEYS1, KEYS1 + 6));
    img.put(KEYS_P2, Bytes(KEYS2, KEYS2 + 6));

    // Credits font: (source column, width) for 'A'..'Z', the big face 20 wide, the small one 16.
    ByteWriter font;
    for (int c = 'A'; c <= 'Z'; ++c) font.u16le(20 * (c - 'A')).u16le(20);
    for (int c = 'A'; c <= 'Z'; ++c) font.u16le(16 * (c - 'A')).u16le(16);
    img.put(FONT_TABLE + 4 * 'A', font.b);

    img.put(ROUND_TIMES, u32s({FE_ROUND_TIMES[0], FE_ROUND_TIMES[1], FE_ROUND_TIMES[2], FE_ROUND_TIMES[3]}));

    // The ladder map types each description on a terminal of 29 columns and 5 rows that does not wrap by
    // itself: the name on the first row, the words broken into rows with "|".
    ByteWriter planets;
    for (auto& p : PLANETS) planets.fixed(std::string(p[0]) + "|" + wrap_rows(p[1], PLANET_COLS), 256);
    img.put(EXE_PLANETS_VA, planets.b);

    if (!img.error.empty()) {
        if (err) *err = img.error;
        return ExeImage{};
    }
    return img;
}

Bytes pe_file(const ExeImage& data, uint32_t bss) {
    constexpr uint32_t FILE_ALIGN = 0x200, SECT_ALIGN = 0x1000, PE_AT = 0x80;
    auto align = [](uint32_t v, uint32_t a) { return (v + a - 1) / a * a; };
    const uint32_t data_rva = data.base - EXE_IMAGE_BASE;
    const uint32_t raw = align(uint32_t(data.bytes.size()), FILE_ALIGN);
    const uint32_t vsize = uint32_t(data.bytes.size()) + bss;
    const uint32_t text_rva = 0x1000, text_raw_at = 0x200, data_raw_at = 0x400;

    ByteWriter w;
    w.u8('M').u8('Z');
    while (w.size() < 60) w.u8(0);
    w.u32le(PE_AT);
    while (w.size() < PE_AT) w.u8(0);
    w.u8('P').u8('E').u8(0).u8(0);
    // File header: i386, two sections, a standard 32-bit optional header, an executable without relocations.
    w.u16le(0x14C).u16le(2).u32le(0).u32le(0).u32le(0).u16le(224).u16le(0x0103);
    // Optional header.
    w.u16le(0x10B).u8(2).u8(0);
    w.u32le(FILE_ALIGN).u32le(raw).u32le(0); // sizes of code, initialised and uninitialised data
    w.u32le(text_rva).u32le(text_rva).u32le(data_rva);
    w.u32le(EXE_IMAGE_BASE).u32le(SECT_ALIGN).u32le(FILE_ALIGN);
    w.u16le(4).u16le(0).u16le(0).u16le(0).u16le(4).u16le(0).u32le(0);
    w.u32le(align(data_rva + vsize, SECT_ALIGN)).u32le(0x200).u32le(0);
    w.u16le(3).u16le(0);
    w.u32le(0x100000).u32le(0x1000).u32le(0x100000).u32le(0x1000).u32le(0).u32le(16);
    for (int k = 0; k < 16; ++k) w.u32le(0).u32le(0);
    // Section table.
    w.fixed(".text", 8).u32le(1).u32le(text_rva).u32le(FILE_ALIGN).u32le(text_raw_at);
    w.u32le(0).u32le(0).u16le(0).u16le(0).u32le(0x60000020);
    w.fixed(".data", 8).u32le(vsize).u32le(data_rva).u32le(raw).u32le(data_raw_at);
    w.u32le(0).u32le(0).u16le(0).u16le(0).u32le(0xC0000040);
    while (w.size() < text_raw_at) w.u8(0);
    w.u8(0xC3); // ret
    while (w.size() < data_raw_at) w.u8(0);
    w.bytes(data.bytes);
    while (w.size() < data_raw_at + raw) w.u8(0);
    return w.b;
}

} // namespace zvforge
