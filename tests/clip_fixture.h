// Small clips written for the queue and credits tests: flat-coloured frames at chosen times, in folders the
// queue searches.
#pragma once

#include "fixtures.h"
#include "game/state.h"
#include "video_codec.h"

#include <fstream>
#include <string>
#include <vector>

namespace cliptest {

// The colour of frame k of a test clip: each frame differs from the one before.
inline uint32_t frame_colour(int k) {
    return uint32_t(0x102030 + 0x0a0b0c * k) & 0xffffff;
}

// A clip of w x h whose frame k is flat frame_colour(k), shown at ts[k] ms, without sound.
inline zvforge::Bytes clip_file(int w, int h, const std::vector<uint32_t>& ts) {
    zvforge::Mad1Encoder enc(w, h, 0);
    std::vector<zvforge::KvpFrame> frames;
    for (size_t k = 0; k < ts.size(); ++k) {
        zvforge::Picture p(size_t(w) * size_t(h), frame_colour(int(k)));
        frames.push_back({ts[k], enc.encode(p, true)});
    }
    return zvforge::kvp_file(w, h, frames, {}, 22050);
}

inline void write(const std::string& path, const zvforge::Bytes& b) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// Five clip folders under one temporary folder, installed as the queue's folders for the object's life.
struct ClipDirs {
    zvtest::TempDir root;
    std::string saved[zv::VIDEO_DIRS];
    ClipDirs() {
        for (int i = 0; i < zv::VIDEO_DIRS; ++i) {
            saved[i] = zv::g_vid_dirs[i];
            const std::string d = root.str() + "/d" + std::to_string(i) + "/";
            std::filesystem::create_directories(d);
            zv::g_vid_dirs[i] = d;
        }
    }
    ~ClipDirs() {
        for (int i = 0; i < zv::VIDEO_DIRS; ++i) zv::g_vid_dirs[i] = saved[i];
    }
    void put(int dir, const std::string& name, const zvforge::Bytes& b) const {
        write(zv::g_vid_dirs[dir] + name + ".kvp", b);
    }
};

} // namespace cliptest
