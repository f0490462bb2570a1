// The bulk texture export for artists: every background, floor, fighter sheet and generated skin of the
// DOS data written as TGA files under "textures_dump" in the data folder (or the preferences folder when the
// data folder is read-only), each fighter in its home arena's palette.
#pragma once

namespace zv {

// Exports everything and prints the count; returns the count (0 when the archive has no DOS arena).
int dump_all_textures();

} // namespace zv
