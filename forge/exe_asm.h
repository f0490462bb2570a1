// A small assembler for the 3D menus' strat byte code. One instruction per line:
//
//   label:  mnemonic operand, operand ...   ; comment
//
// Operands: field names (X, RY, FLAGS, ...) or F[n] for any byte offset of the field block, G[n] for a
// global register, numbers (decimal or 0x hex, may be negative), labels (relative addresses resolved
// against the instruction), label differences (a-b, as a 16-bit immediate) and "text". Directives:
// .strat N (this address is strat N's entry), .db / .dw / .dd (bytes, 16-bit and 32-bit little-endian
// values; .dw takes label-label differences, .dd takes label addresses), .text "..." (NUL-terminated),
// .align N, and .equ NAME, operand: from there on NAME stands for the operand's text wherever a whole
// operand is written (a number, F[n], G[n], a field name, a label difference).
#pragma once

#include "byte_writer.h"

#include <map>
#include <string>

namespace zvforge {

struct StratAsm {
    bool ok = false;
    std::string error; // "line N: what"
    Bytes code;        // assembled at the base address given
    std::map<std::string, uint32_t> labels;
    std::map<int, uint32_t> strats; // strat number -> entry address
};

StratAsm strat_assemble(const std::string& source, uint32_t base);

// Byte offset of a named field ("X", "FLAGS"), -1 when the name is not a field.
int strat_field(const std::string& name);

} // namespace zvforge
