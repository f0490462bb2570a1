// Constant tables of the fight engine: hit-reaction moves, striking limbs, damage factors and the CPU
// opponent's weights. A reaction table holds 128 moves indexed by react_index: 16 rows (zone x 4 + attack
// class) of 8 columns (direction 0 to 3, then the same four when the hit is lethal).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zv {

using ReactTable = std::array<int16_t, 128>;
using ReactRow = std::array<int16_t, 8>;

namespace tables_detail {

constexpr ReactTable rows(const std::array<ReactRow, 16>& r) {
    ReactTable t{};
    for (int row = 0; row < 16; ++row)
        for (int c = 0; c < 8; ++c) t[size_t(row * 8 + c)] = r[size_t(row)][size_t(c)];
    return t;
}

constexpr ReactTable fill(int16_t v) {
    ReactTable t{};
    for (auto& e : t) e = v;
    return t;
}

// Every row of attack class k (rows k, 4 + k, 8 + k, 12 + k) from by_class[k].
constexpr ReactTable by_class(const std::array<ReactRow, 4>& by_class) {
    ReactTable t{};
    for (int row = 0; row < 16; ++row)
        for (int c = 0; c < 8; ++c) t[size_t(row * 8 + c)] = by_class[size_t(row % 4)][size_t(c)];
    return t;
}

constexpr ReactRow all(int16_t v) {
    return {v, v, v, v, v, v, v, v};
}

} // namespace tables_detail

// Moves that are hit reactions: 5, 11 to 93, 104 to 113 and 115 to 119.
constexpr std::array<uint8_t, 128> REACT_MOVE = [] {
    std::array<uint8_t, 128> t{};
    t[5] = 1;
    for (int m = 11; m <= 93; ++m) t[size_t(m)] = 1;
    for (int m = 104; m <= 113; ++m) t[size_t(m)] = 1;
    for (int m = 115; m <= 119; ++m) t[size_t(m)] = 1;
    return t;
}();

// Striking parts per MoveDef::limbs: count, then the parts.
constexpr uint8_t LIMB_SETS[24][5] = {
    {1, 0},          {1, 1},    {1, 2},    {1, 3},       {1, 4},      {1, 5},
    {1, 6},          {1, 7},    {1, 8},    {1, 9},       {1, 10},     {1, 11},
    {1, 12},         {1, 13},   {1, 14},   {1, 15},      {2, 10, 12}, {2, 12, 11},
    {3, 10, 12, 11}, {2, 2, 4}, {2, 4, 3}, {3, 2, 4, 3}, {2, 10, 2},  {4, 10, 2, 12, 4},
};

constexpr uint8_t VICTIM_PARTS[9] = {14, 3, 11, 5, 13, 7, 0, 8, 6};

constexpr ReactTable REACT_NORMAL = tables_detail::rows({{
    {11, 16, 16, 23, 23, 23, 23, 23},
    {12, 17, 17, 25, 25, 25, 25, 25},
    {13, 18, 18, 24, 24, 24, 24, 24},
    {11, 16, 16, 26, 26, 26, 26, 26},
    {14, 19, 19, 23, 23, 23, 23, 23},
    {14, 19, 19, 25, 25, 25, 25, 25},
    {14, 19, 19, 24, 24, 24, 24, 24},
    {15, 20, 20, 26, 26, 26, 26, 26},
    {79, 42, 42, 23, 23, 23, 23, 23},
    {79, 52, 52, 52, 52, 52, 52, 52},
    {79, 54, 54, 54, 54, 54, 54, 54},
    {15, 20, 20, 27, 27, 27, 27, 27},
    {16, 16, 16, 23, 23, 23, 23, 23},
    {17, 17, 17, 25, 25, 25, 25, 25},
    {18, 18, 18, 24, 24, 24, 24, 24},
    {16, 16, 16, 26, 26, 26, 26, 26},
}});

constexpr ReactTable REACT_BLOCK = tables_detail::rows({{
    tables_detail::all(98),
    tables_detail::all(98),
    tables_detail::all(98),
    {11, 16, 16, 26, 16, 16, 16, 16},
    tables_detail::all(98),
    tables_detail::all(98),
    tables_detail::all(98),
    {15, 20, 20, 26, 26, 26, 26, 26},
    {79, 42, 42, 23, 23, 23, 23, 23},
    {79, 52, 52, 52, 52, 52, 52, 52},
    {79, 54, 54, 54, 54, 54, 54, 54},
    {15, 20, 20, 27, 27, 27, 27, 27},
    tables_detail::all(98),
    tables_detail::all(98),
    tables_detail::all(98),
    {15, 20, 20, 26, 26, 26, 26, 26},
}});

constexpr ReactTable REACT_BLOCK_ALL = tables_detail::fill(98);

constexpr std::array<ReactTable, 11> DOS_REACT = {
    REACT_NORMAL,
    REACT_BLOCK,
    tables_detail::fill(98),
    tables_detail::fill(60),
    tables_detail::fill(0),
    tables_detail::by_class({{
        {82, 32, 32, 61, 61, 61, 61, 61},
        {85, 35, 35, 66, 66, 66, 66, 66},
        {86, 36, 36, 67, 67, 67, 67, 67},
        {82, 32, 32, 61, 61, 61, 61, 61},
    }}),
    tables_detail::by_class({{
        tables_detail::all(99),
        tables_detail::all(99),
        tables_detail::all(99),
        {82, 32, 32, 61, 16, 16, 16, 16},
    }}),
    tables_detail::fill(99),
    tables_detail::by_class({{
        tables_detail::all(0),
        tables_detail::all(0),
        tables_detail::all(0),
        tables_detail::all(111),
    }}),
    tables_detail::fill(99),
    tables_detail::fill(0),
};

// Victim part lists of the DOS rules, ended by 16.
constexpr uint8_t DOS_PARTS_END = 16;
constexpr uint8_t DOS_PARTS[11][12] = {
    {14, 3, 11, 5, 13, 7, 0, 8, 6, 16}, {14, 3, 11, 5, 13, 7, 0, 8, 6, 16},
    {14, 3, 11, 5, 13, 7, 0, 8, 6, 16}, {3, 11, 5, 13, 7, 0, 8, 6, 16},
    {3, 11, 5, 13, 7, 0, 8, 6, 16},     {3, 11, 5, 13, 7, 0, 8, 6, 16},
    {14, 3, 11, 5, 13, 7, 0, 8, 6, 16}, {14, 3, 11, 5, 13, 7, 0, 8, 6, 16},
    {14, 3, 11, 5, 13, 7, 0, 8, 6, 16}, {14, 3, 11, 5, 13, 7, 0, 8, 6, 16},
    {14, 3, 11, 5, 13, 7, 0, 8, 6, 16},
};

struct DosSel {
    uint8_t parts;
    uint8_t table;
};

// [victim class][guard row]
constexpr DosSel DOS_SEL[4][4] = {
    {{0, 0}, {1, 1}, {2, 2}, {10, 10}},
    {{9, 3}, {8, 4}, {10, 10}, {10, 10}},
    {{3, 5}, {4, 6}, {5, 7}, {10, 10}},
    {{6, 8}, {7, 9}, {7, 9}, {10, 10}},
};

constexpr float CPU_ATK[8] = {1.0f, 1.11f, 1.12f, 1.12f, 1.15f, 1.15f, 1.2f, 1.2f};
constexpr float CPU_DEF[8] = {1.0f, 1.0f, 0.95f, 0.9f, 0.9f, 0.9f, 0.85f, 0.8f};
constexpr float HC_ATK[8] = {0.7f, 0.8f, 0.9f, 1.0f, 1.1f, 1.2f, 1.3f, 1.4f};

constexpr float COMBO_SCALE[20] = {0.2f,  0.15f, 0.1f,  0.05f, 0.02f, 0.01f, 0.01f, 0.01f, 0.01f, 0.01f,
                                   0.01f, 0.01f, 0.01f, 0.01f, 0.01f, 0.01f, 0.01f, 0.01f, 0.01f, 0.01f};

// The CPU opponent, by difficulty level.
constexpr int AI_ATTACK_P[8] = {3, 4, 5, 6, 7, 8, 9, 10};
constexpr int AI_DEFEND_P[8] = {8, 9, 10, 11, 12, 13, 14, 15};
constexpr int AI_MASH[8] = {1, 1, 1, 2, 2, 2, 3, 4};

// Rows 0 to 2 by range, 3 when the opponent's move is high, 4 when it is not; column 0 is never read.
constexpr int AI_MUL[5][6] = {
    {0, 1, 2, 2, 3, 3}, {0, 1, 2, 2, 2, 2}, {0, 1, 1, 1, 1, 1}, {0, 1, 1, 2, 1, 2}, {0, 1, 2, 1, 2, 1},
};

// Weight of each situation bit.
constexpr int AI_SIT_W[7] = {3, 3, 5, 8, 3, 2, 2};

} // namespace zv
