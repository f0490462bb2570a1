/*
 * Builds chunk streams in memory with a big-endian writer and checks what the model and material
 * loaders take from them. Each small builder returns one finished chunk, and a test joins the
 * chunks with cat in the order a file would hold them. Order carries meaning: a head chunk opens a
 * mesh that the data chunks after it fill, and a colour map goes to the material before it. The
 * tests load the joined bytes into a fixed array, then compare the returned count and the fields.
 */
#include "assets/chunk.h"
#include "assets/model.h"
#include "fixtures.h"

#include <gtest/gtest.h>

using namespace zv;
using namespace zvtest;

namespace {

Bytes model_head(const std::string& name) {
    ByteWriter w;
    w.u16be(0).cstr(name);
    return chunk(FID_OLD_MODEL_2, w.b);
}

// x grows by one for each vertex while y and z stay constant, so a wrong vertex or a swapped axis
// shows up. Base 20 gives x = 20, 21, 22 and so on.
Bytes vertices(int count, float base) {
    ByteWriter w;
    w.u32be(count);
    for (int i = 0; i < count; ++i) w.f32be(base + i).f32be(-1.5f).f32be(0.25f);
    return chunk(FID_VERTICES, w.b);
}

Bytes uvs(int count) {
    ByteWriter w;
    w.u32be(count);
    for (int i = 0; i < count; ++i) w.f32be(0.5f).f32be(float(i));
    return chunk(FID_VERTEX_UV, w.b);
}

// Face i takes vertices i to i + 2 and flag byte 0x40 + i, so face 1 holds 1, 2, 3 and 0x41. A
// byte-swapped read of 0x8001 would give 0x0180.
Bytes faces(int count) {
    ByteWriter w;
    w.u32be(count);
    for (int i = 0; i < count; ++i) w.u16be(i).u16be(i + 1).u16be(i + 2).u16be(0x8001).u8(0x40 + i);
    return chunk(FID_FACES, w.b);
}

// The count comes from the list itself, so a caller can give more or fewer entries than there are
// faces.
Bytes face_mats(std::vector<uint16_t> mats) {
    ByteWriter w;
    w.u32be(uint32_t(mats.size())).u32be(2);
    for (uint16_t m : mats) w.u16be(m);
    return chunk(FID_FACE_MATERIAL, w.b);
}

Bytes mat_index(std::vector<std::string> names) {
    ByteWriter w;
    w.u32be(uint32_t(names.size()));
    for (const std::string& n : names) w.cstr(n);
    return chunk(FID_MATERIAL_INDEX, w.b);
}

Bytes material(const std::string& name, uint8_t r) {
    ByteWriter w;
    w.u8(r).u8(2).u8(3).u8(255).f32be(0.5f).f32be(0.75f).f32be(0.125f).f32be(20).u16be(0x1234);
    // The filler is not zero, so a reader that skips too few bytes gets 0xAA for the index base
    // instead of 64.
    for (int i = 0; i < 24; ++i) w.u8(0xAA);
    w.u8(64).u8(32).cstr(name);
    return chunk(FID_MATERIAL_OLDEST, w.b);
}

Bytes colour_map(const std::string& name) {
    ByteWriter w;
    w.cstr(name);
    return chunk(FID_COLOUR_MAP_REF, w.b);
}

} // namespace

TEST(Models, ThreeMeshesInFileOrder) {
    Bytes b;
    // Mesh i has 3 + i vertices with x starting at i * 10, so data put into the wrong mesh is
    // noticed: mesh 2 has five vertices and its second x is 21.
    for (int i = 0; i < 3; ++i)
        b = cat({b, model_head("mesh" + std::to_string(i)), vertices(3 + i, float(i * 10)), uvs(3 + i),
                 faces(2), face_mats({1, 0}), mat_index({"SKIN", "TXBANK1"})});
    b = cat({b, chunk(FID_END, {})});
    Model m[4];
    ASSERT_EQ(model_load_all(b.data(), b.size(), m, 4), 3);
    EXPECT_STREQ(m[2].name, "mesh2");
    ASSERT_EQ(m[2].nverts(), 5);
    EXPECT_FLOAT_EQ(m[2].verts[1].x, 21.0f);
    EXPECT_FLOAT_EQ(m[2].verts[1].y, -1.5f);
    ASSERT_EQ(m[1].uvs.size(), 4u);
    EXPECT_FLOAT_EQ(m[1].uvs[3].v, 3.0f);
    ASSERT_EQ(m[0].nfaces(), 2);
    EXPECT_EQ(m[0].faces[1].v[2], 3);
    EXPECT_EQ(m[0].faces[1].smooth, 0x8001);
    EXPECT_EQ(m[0].faces[1].flags, 0x41);
    EXPECT_EQ(m[0].faces[0].mat, 1);
    EXPECT_EQ(m[0].mats, (std::vector<std::string>{"SKIN", "TXBANK1"}));
    // This also frees the fourth slot, which no mesh filled.
    for (Model& x : m) model_free(&x);
    EXPECT_EQ(m[0].nverts(), 0);

    // A full array ends the load after one mesh, though the data holds three.
    EXPECT_EQ(model_load_all(b.data(), b.size(), m, 1), 1);
    EXPECT_STREQ(m[0].name, "mesh0");
}

TEST(Models, LoadEndsAtTheFirstUnusableChunk) {
    Model m[2];
    Bytes orphan = vertices(3, 0);
    EXPECT_EQ(model_load_all(orphan.data(), orphan.size(), m, 2), 0);

    // An index of 65 names is refused as a whole. The mesh still counts, but the vertices behind
    // the refused chunk are not read.
    Bytes many = cat({model_head("a"), mat_index(std::vector<std::string>(65, "x")), vertices(3, 0)});
    ASSERT_EQ(model_load_all(many.data(), many.size(), m, 2), 1);
    EXPECT_EQ(m[0].nmats(), 0);
    EXPECT_EQ(m[0].nverts(), 0);

    Bytes none = cat({model_head("a"), mat_index({}), vertices(2, 0)});
    ASSERT_EQ(model_load_all(none.data(), none.size(), m, 2), 1);
    EXPECT_EQ(m[0].nmats(), 0);
    EXPECT_EQ(m[0].nverts(), 2); // the empty index is read and the walk goes on

    Bytes cut = cat({model_head("a"), vertices(4, 0)});
    // One missing byte costs the whole vertex chunk: no vertices are kept, not even the three that
    // are complete.
    cut.resize(cut.size() - 1);
    ASSERT_EQ(model_load_all(cut.data(), cut.size(), m, 2), 1);
    EXPECT_EQ(m[0].nverts(), 0);
    EXPECT_EQ(model_load_all(cut.data(), 7, m, 2), 0);
}

TEST(Models, FaceMaterialsCoverOnlyExistingFaces) {
    Model m[1];
    // The third entry has no face to go to and is dropped, yet it must still be stepped over.
    Bytes more = cat({model_head("a"), faces(2), face_mats({4, 5, 6}), vertices(1, 0)});
    ASSERT_EQ(model_load_all(more.data(), more.size(), m, 1), 1);
    EXPECT_EQ(m[0].faces[0].mat, 4);
    EXPECT_EQ(m[0].faces[1].mat, 5);
    EXPECT_EQ(m[0].nverts(), 1); // the walk resumed after the packed entries

    Bytes fewer = cat({model_head("a"), faces(3), face_mats({7})});
    ASSERT_EQ(model_load_all(fewer.data(), fewer.size(), m, 1), 1);
    EXPECT_EQ(m[0].faces[0].mat, 7);
    EXPECT_EQ(m[0].faces[2].mat, 0);
}

TEST(Materials, FieldsColourMapsAndLookup) {
    // The first colour map has no material before it and is lost. The second one belongs to
    // TXBANK2 and leaves BANK1 with an empty name.
    Bytes b = cat({colour_map("dropped"), material("BANK1", 10), material("TXBANK2", 20),
                   colour_map("skin_tex"), chunk(FID_END, {})});
    Material mats[4];
    ASSERT_EQ(material_load_all(b.data(), b.size(), mats, 4), 2);
    EXPECT_STREQ(mats[0].name, "BANK1");
    EXPECT_STREQ(mats[0].colour_map, "");
    EXPECT_STREQ(mats[1].colour_map, "skin_tex");
    EXPECT_EQ(mats[1].r, 20);
    EXPECT_EQ(mats[1].opacity, 255);
    EXPECT_FLOAT_EQ(mats[1].kd, 0.75f);
    EXPECT_FLOAT_EQ(mats[1].power, 20.0f);
    EXPECT_EQ(mats[1].flags, 0x1234);
    EXPECT_EQ(mats[1].index_base, 64);
    EXPECT_EQ(mats[1].index_range, 32);
    EXPECT_EQ(material_find(mats, 2, "txbank2"), &mats[1]);
    // The lookup ignores case but compares whole names, so a prefix finds nothing.
    EXPECT_EQ(material_find(mats, 2, "txbank"), nullptr);
    EXPECT_EQ(material_load_all(b.data(), b.size(), mats, 1), 1);
}

TEST(Materials, UnterminatedNameAtTheEndIsCut) {
    Bytes b = material(std::string(40, 'N'), 1);
    b.pop_back(); // drop the NUL: the name runs to the end of the file
    Material mats[1];
    ASSERT_EQ(material_load_all(b.data(), b.size(), mats, 1), 1);
    // The 40 letters are cut to 31. Unlike the shortened vertex chunk, the shortened material is
    // still loaded.
    EXPECT_EQ(std::string(mats[0].name), std::string(31, 'N'));
}
