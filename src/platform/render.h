// The picture of each frame, drawn with fixed-function OpenGL: the fight (background panorama, floor,
// shadows, fighters with their palette-ramp shading and textures, sprite effects) through the fight camera,
// or the model viewer's orbit; the other states clear the window. Also the GL side of textures and the PPM
// screenshot. The decisions live in present/scene.h; this file only hands them to the driver.
#pragma once

struct SDL_Window;

namespace zv {

struct Game;

// An RGBA picture as a texture with nearest filtering and clamped edges: sprites stay crisp when scaled up
// and never bleed their padding.
unsigned gl_upload_nearest(int w, int h, const unsigned char* rgba);
// The bound texture's filtering in both directions (GL_NEAREST or GL_LINEAR), its edges clamped.
void gl_clamp_filter(int filter);
// Points the texture hooks at GL.
void gl_textures_init();
// Draws one frame for the current top-level state at the drawable size w x h.
void render(const Game& g, int w, int h);
// Renders one frame at the drawable's size and writes it as a binary PPM. 0 on success, 1 on failure.
int screenshot_mode(const Game& g, const char* path, SDL_Window* win);

} // namespace zv
