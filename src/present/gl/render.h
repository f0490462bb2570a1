// The picture of each frame, drawn with fixed-function OpenGL. For now: the fight view, seen through the
// fight camera, draws the arena's floor meshes and both fighters' posed part meshes without textures, shaded
// by face direction; other states only clear. Also the GL side of textures and the PPM screenshot.
#pragma once

struct SDL_Window;

namespace zv {

// Points the texture hooks at GL.
void gl_textures_init();
void render(int w, int h);
// Renders one frame at the drawable's size and writes it as a binary PPM. 0 on success, 1 on failure.
int screenshot_mode(const char* path, SDL_Window* win);

} // namespace zv
