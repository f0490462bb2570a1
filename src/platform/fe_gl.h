// The 3D menus on the display with fixed-function GL: the background picture, the two side panels with the
// fighters on their stands, and the main world in the letterboxed 640 x 480 area. The decisions (layout,
// projections, placement, the screens' arena pictures, each face's look) live in present/fe_view.h; this
// file only hands them to the driver.
#pragma once

namespace zv {

struct FeAssets;
struct FeScene;

// Uploads every front-end texture map that has pixels (colour 0 transparent) and the background picture
// (opaque). Textures of an earlier call are released first. Needs the GL context.
void fe_gl_init(const FeAssets& fe);
// Deletes every texture fe_gl_init uploaded.
void fe_gl_free();
// Draws the scene into the current window of w x h pixels; fe must be the assets given to fe_gl_init.
void fe_gl_render(const FeAssets& fe, const FeScene& sc, int w, int h);

} // namespace zv
