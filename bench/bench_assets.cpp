// Archive and decoder speed. Each figure is read against its partner measured in the same run:
// cmp_decode against memcpy of the same size, the indexed lookup against the linear scan, opening
// an archive file against reading it whole with fread.
#include "assets/pac.h"
#include "assets/pixmap.h"
#include "dataset.h"
#include "formats.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

namespace {

// Times picture decoding and archive access on generated data. Each data set is built on first use
// and kept in a function-local static, so building it stays out of the timed loops. The decode and
// memcpy cases both count DECODED bytes per pass, the two lookup cases share one in-memory archive
// with its queries, and the two file cases share one archive written to the temporary directory.
constexpr size_t DECODED = 4 << 20;

// A picture of long runs with short literal stretches between them, like the game's sheets and menus.
const zvforge::Bytes& run_heavy_cmp() {
    static const zvforge::Bytes packed = [] {
        zvforge::Bytes raw(DECODED);
        std::mt19937 rng(1);
        // The inner loops advance i and both test the size, so the last stretch is cut off exactly
        // at the end of raw. Runs are 60 to 259 bytes long, each followed by up to 4 random bytes.
        for (size_t i = 0; i < raw.size();) {
            size_t run = 60 + rng() % 200;
            uint8_t v = uint8_t(rng());
            for (size_t k = 0; k < run && i < raw.size(); ++k) raw[i++] = v;
            for (size_t k = 0; k < 4 && i < raw.size(); ++k) raw[i++] = uint8_t(rng());
        }
        return zvforge::cmp_encode(raw);
    }();
    return packed;
}

void BM_CmpDecodeRuns(benchmark::State& state) {
    const zvforge::Bytes& in = run_heavy_cmp();
    for (auto _ : state) {
        size_t n = 0;
        auto out = zv::cmp_decode(in.data(), in.size(), &n);
        benchmark::DoNotOptimize(out.get());
    }
    // Counts decoded bytes, not packed input, so that the rate compares directly with the memcpy
    // case.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(DECODED));
}
BENCHMARK(BM_CmpDecodeRuns);

void BM_MemcpySameSize(benchmark::State& state) {
    std::vector<uint8_t> src(DECODED, 7);
    for (auto _ : state) {
        // Left uninitialised: zeroing it first would write all 4 MiB twice and slow the baseline.
        auto out = std::make_unique_for_overwrite<uint8_t[]>(DECODED);
        memcpy(out.get(), src.data(), DECODED);
        benchmark::DoNotOptimize(out.get());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(DECODED));
}
BENCHMARK(BM_MemcpySameSize);

struct Archive4000 {
    zv::Pac pac;
    std::vector<std::string> queries;
    Archive4000() {
        std::map<std::string, zvforge::Bytes> files;
        for (int i = 0; i < 4000; ++i) {
            char name[80];
            snprintf(name, sizeof name, "revur/folder%02d/file%04d.dat", i % 40, i);
            files[name] = zvforge::Bytes(16, uint8_t(i));
            char query[80];
            // Asks for the same file in upper case with backslashes, so a hit depends on the
            // lookup folding both: entry 41 is stored as revur/folder01/file0041.dat and asked for
            // as REVUR\FOLDER01\FILE0041.DAT.
            snprintf(query, sizeof query, "REVUR\\FOLDER%02d\\FILE%04d.DAT", i % 40, i);
            queries.push_back(query);
        }
        zvforge::Bytes image = zvforge::pac_image(files);
        auto data = std::make_unique<uint8_t[]>(image.size());
        memcpy(data.get(), image.data(), image.size());
        zv::pac_open_image(&pac, std::move(data), image.size());
    }
};

const Archive4000& archive4000() {
    static Archive4000 a;
    return a;
}

template <const uint8_t* (*Lookup)(const zv::Pac*, const char*, size_t*)>
void BM_PacGet(benchmark::State& state) {
    const Archive4000& a = archive4000();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Lookup(&a.pac, a.queries[i].c_str(), nullptr));
        // Steps through all 4000 names and wraps, so that the linear scan's average is not set by
        // one entry's position.
        i = (i + 1) % a.queries.size();
    }
}
BENCHMARK(BM_PacGet<zv::pac_get>)->Name("BM_PacGetIndexed");
BENCHMARK(BM_PacGet<zv::pac_get_linear>)->Name("BM_PacGetLinear");

const std::string& archive64m() {
    static const std::string path = [] {
        std::map<std::string, zvforge::Bytes> files;
        // 256 files of 256 KiB make 64 MiB of contents.
        for (int i = 0; i < 256; ++i)
            files["revur/big/" + std::to_string(i)] = zvforge::Bytes(256 << 10, uint8_t(i));
        std::string p = (std::filesystem::temp_directory_path() / "zv_bench_64m.pac").string();
        zvforge::write_file(p, zvforge::pac_image(files));
        return p;
    }();
    return path;
}

void BM_PacOpen64M(benchmark::State& state) {
    const std::string& path = archive64m();
    for (auto _ : state) {
        // Declared inside the loop, so releasing the archive is timed along with opening it.
        zv::Pac pac;
        if (!zv::pac_open(&pac, path.c_str())) state.SkipWithError("open failed");
        benchmark::DoNotOptimize(pac.data.get());
    }
}
BENCHMARK(BM_PacOpen64M)->Unit(benchmark::kMillisecond);

void BM_Fread64M(benchmark::State& state) {
    const std::string& path = archive64m();
    size_t size = std::filesystem::file_size(path);
    for (auto _ : state) {
        FILE* f = fopen(path.c_str(), "rb");
        auto data = std::make_unique_for_overwrite<uint8_t[]>(size);
        size_t got = fread(data.get(), 1, size, f);
        fclose(f);
        benchmark::DoNotOptimize(got);
    }
}
BENCHMARK(BM_Fread64M)->Unit(benchmark::kMillisecond);

} // namespace
