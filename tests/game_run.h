// Running the real zarvok from a test: a command line with its exit code and output, whether a virtual X
// server is there to run it in, and the PPM screenshots it writes.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace gametest {

struct Outcome {
    int rc = -1;
    std::string out;
};

// Runs a shell command line once, capturing standard output and error together.
inline Outcome run_once(const std::string& cmd) {
    Outcome r;
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int st = pclose(p);
    r.rc = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// Runs a command line, capturing standard output and error together. In sanitizer builds the game runs
// without leak checking: the system's GL driver and D-Bus keep allocations past exit that are not ours.
// xvfb-run itself now and then fails around the program (two servers starting at once take the same display,
// or its temporary folder cannot be removed); such a run says "xvfb-run: error" and is tried again.
inline Outcome run(const std::string& cmd) {
    static const bool quiet_leaks = setenv("ASAN_OPTIONS", "detect_leaks=0", 1) == 0;
    (void)quiet_leaks;
    Outcome r;
    for (int attempt = 0; attempt < 3; ++attempt) {
        r = run_once(cmd);
        if (r.out.find("xvfb-run: error") == std::string::npos) break;
    }
    return r;
}

// Where the last of the lines starts in a run's output, each found after the one before; npos when one is
// missing or out of order.
inline size_t in_order(const std::string& out, const std::vector<const char*>& lines) {
    size_t at = 0;
    for (const char* line : lines) {
        at = out.find(line, at);
        if (at == std::string::npos) break;
    }
    return at;
}

inline bool have_xvfb() {
    return system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

using Colour = std::array<uint8_t, 3>;

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> px; // rows top to bottom, 3 bytes a pixel
    const uint8_t* at(int x, int y) const { return &px[(size_t(y) * size_t(w) + size_t(x)) * 3]; }
    Colour rgb(int x, int y) const {
        const uint8_t* p = at(x, y);
        return {p[0], p[1], p[2]};
    }
    bool black(int x, int y) const {
        const uint8_t* p = at(x, y);
        return p[0] == 0 && p[1] == 0 && p[2] == 0;
    }
};

// A binary PPM of one byte a component; an empty picture when the file is missing or not a whole P6 picture
// of that depth.
inline Picture read_ppm(const std::string& path) {
    Picture p;
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxv = 0;
    in >> magic >> p.w >> p.h >> maxv;
    in.get();
    if (magic != "P6" || p.w <= 0 || p.h <= 0 || maxv != 255) return Picture{};
    p.px.resize(size_t(p.w) * size_t(p.h) * 3);
    in.read(reinterpret_cast<char*>(p.px.data()), std::streamsize(p.px.size()));
    if (in.gcount() != std::streamsize(p.px.size())) return Picture{};
    return p;
}

// The status of a run whose game a signal asked to end, and that ended as asked (shut down, then terminated
// by that signal), as the shell reports it: 128 + the signal's number.
constexpr int ENDED_BY_INT = 128 + 2, ENDED_BY_TERM = 128 + 15;

#ifdef ZARVOK_BIN
// The game on `data` (with further arguments) under Xvfb, asked to end after `seconds` by a signal (SIGINT or
// SIGTERM; the run's status is then ENDED_BY_INT or ENDED_BY_TERM); a game that does not end is killed 20 s
// later. env adds switches.
inline Outcome run_for(int seconds, const std::string& env, const std::string& data,
                       const std::string& args = "", const char* signal = "INT") {
    return run("env " + env + " xvfb-run -a sh -c \"timeout --preserve-status -k 20 -s " + signal + " " +
               std::to_string(seconds) + " " ZARVOK_BIN " '" + data + "' " + args + "\"");
}

// The DOS menus of the data folder in their headless test mode, to a frame limit at which the front page is
// written to `shot`; env adds the state, the input script and other switches.
inline Outcome run_dos_menus(const std::string& folder, const std::string& env, int frames,
                             const std::string& shot) {
    return run("env SDL_AUDIODRIVER=dummy ZV_DOSFE_SHOT='" + shot +
               "' ZV_DOSFE_FRAMES=" + std::to_string(frames) + " " + env +
               " xvfb-run -a -s '-screen 0 1280x1024x24' " ZARVOK_BIN " '" + folder + "'");
}

// The picture of a run of the DOS menus that ended at its frame limit, or an empty one (w 0) when the run
// failed, ended elsewhere or wrote no picture; `out` gets the run's output for the test's messages.
inline Picture dos_menus_picture(const std::string& folder, const std::string& env, int frames,
                                 const std::string& shot, std::string* out) {
    const Outcome r = run_dos_menus(folder, env, frames, shot);
    *out = r.out;
    if (r.rc != 0 ||
        r.out.find("dosfe: frame " + std::to_string(frames) + " -> " + shot) == std::string::npos)
        return Picture{};
    Picture p = read_ppm(shot);
    return p.w == 320 ? p : Picture{};
}
#endif

} // namespace gametest
