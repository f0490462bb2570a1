// The demo content, one function per area of the game's data.
#pragma once

#include "dataset.h"

namespace zvforge {

void forge_testcard(DataSet& ds);
void forge_fe3d(DataSet& ds);

// Everything the demo data set holds, in a fixed order so that the output is byte-identical on every run.
inline void forge_all(DataSet& ds) {
    forge_testcard(ds);
    forge_fe3d(ds);
}

} // namespace zvforge
