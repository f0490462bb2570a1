// A checksum over the whole state of a fight: both players and the Revur record, field by field, with the
// data pointers replaced by which fighter's data they point to. Equal fights give equal checksums on
// every run and every machine with the same float arithmetic.
#pragma once

#include "revur/revur.h"

#include <cstdint>

namespace zv {

uint64_t revur_checksum(const Revur* f);
uint64_t player_checksum(const Revur* f, int i);

} // namespace zv
