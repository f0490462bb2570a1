// The sprite effects on the display: texture upload of the loaded libraries and drawing the quads.
// Only the display code links this; the rest of the module is pure.
#pragma once

namespace zv {

// Uploads every picture of the loaded libraries that has no texture yet, and hooks texture release.
void sprfx_upload();
// Draws all live sprites after the fighters: no lighting, culling or blending, depth test on, alpha test.
void sprfx_draw(const float eye[3], const float dir[3]);

} // namespace zv
