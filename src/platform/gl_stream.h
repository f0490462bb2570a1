// The frame's vertices on their way to GL: each batch is written into one array that is kept for the whole
// run and drawn from it with vertex arrays, one call per run of equal state, in place of a GL call per
// vertex. The array only grows, so once the largest batch has been seen a frame allocates nothing.
#pragma once

#include <cstddef>

namespace zv {

// One vertex: place, normal, colour and the texture coordinate (the same on both texture units).
struct GlVert {
    float x, y, z;
    float nx, ny, nz;
    float r, g, b, a;
    float u, v;
};

// Which of a vertex's parts a batch hands to GL besides its place.
enum : unsigned { GV_NORMAL = 1, GV_COLOUR = 2, GV_UV = 4, GV_UV2 = 8 };

// Room for n more vertices of the open batch; the address holds until the next call.
GlVert* gl_stream_add(size_t n);
// The open batch's vertex count.
size_t gl_stream_size();
// Draws the open batch as `mode` (GL_TRIANGLES, GL_QUADS ...) with the parts `parts`, and empties it.
void gl_stream_draw(unsigned mode, unsigned parts);

// Whether batches can hand their coordinates to the second texture unit too (GV_UV2).
bool gl_stream_two_units();

// A textured quad of the overlay's plane, corners clockwise from (x0, y0), in the colour (1, 1, 1, a).
void gl_stream_quad2d(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                      float a);

} // namespace zv
