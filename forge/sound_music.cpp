// The demo music: one short original loop per track number, composed in code (bass, chords, an arpeggio
// and drums on a chord progression chosen by the track number), encoded with libvorbisenc as 44100 Hz
// stereo Ogg Vorbis, and one track as MP3 made by the lame tool.
#include "arena_look.h"
#include "content.h"
#include "sound_content.h"
#include "sound_parallel.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace zvforge {

namespace {

constexpr int RATE = 44100;
constexpr float PI = 3.14159265358979f;

// Scale degrees (semitones above the key) of four chords, for four progressions.
constexpr int PROGRESSIONS[4][4] = {{0, 8, 3, 10}, {0, 5, 7, 5}, {0, 3, 8, 7}, {0, 10, 8, 7}};

// Two float channels of equal length that start at zero; notes and drums pile up in them by
// addition. Nothing is limited here: compose() clamps once at the end.
struct Mix {
    std::vector<float> l, r;
    explicit Mix(size_t frames) : l(frames), r(frames) {}
    // Adds a sample at frame i of the loop, wrapping round so that the loop joins without a seam.
    void add(size_t i, float v, float pan) {
        i %= l.size();
        // Pan runs from -1 (left) to 1 (right), and the centre leaves both channels at full gain:
        // 0.4 gives 0.6 on the left and 1.4 on the right.
        l[i] += v * (1 - pan);
        r[i] += v * (1 + pan);
    }
};

float midi_hz(int note) {
    return 440.0f * std::pow(2.0f, float(note - 69) / 12.0f);
}

// Adds one tone starting at frame `at`; `wave` 0 is a sine, 1 a sawtooth and other values a square
// at 0.6 of the height. A tail that runs past the loop's end lands on its beginning through
// Mix::add.
void note(Mix& m, size_t at, float secs, float hz, float amp, float pan, int wave, float decay) {
    size_t n = size_t(secs * RATE);
    float phase = 0;
    for (size_t i = 0; i < n; ++i) {
        float t = float(i) / RATE;
        phase += hz / RATE;
        float p = phase - std::floor(phase);
        float v = wave == 0 ? std::sin(2 * PI * p) : wave == 1 ? 2 * p - 1 : (p < 0.5f ? 0.6f : -0.6f);
        // Three factors: a 5 ms rise, the decay, and a straight fade over the last 200 frames, so
        // that the tone neither starts nor stops with a click.
        float env = std::min(1.0f, t * 200) * std::exp(-t * decay) * std::min(1.0f, float(n - i) / 200);
        m.add(at + i, v * env * amp, pan);
    }
}

struct Noise {
    uint32_t s;
    float next() {
        s = s * 1664525u + 1013904223u;
        return float(int32_t(s >> 8) - (1 << 23)) / float(1 << 23);
    }
};

// Snare and hat draw from the caller's noise source and the kick does not, so the order of drum()
// calls decides which noise a burst gets.
void drum(Mix& m, size_t at, int kind, Noise& nz) {
    if (kind == 0) { // kick: a falling sine
        float phase = 0;
        for (size_t i = 0; i < RATE / 5; ++i) {
            float t = float(i) / RATE;
            phase += (50 + 100 * std::exp(-t * 30)) / RATE;
            m.add(at + i, std::sin(2 * PI * phase) * std::exp(-t * 12) * 0.5f, 0);
        }
    } else { // snare (1) and hat (2): noise bursts
        float len = kind == 1 ? 0.15f : 0.04f, prev = 0;
        for (size_t i = 0; i < size_t(len * RATE); ++i) {
            float t = float(i) / RATE, x = nz.next();
            float v = kind == 1 ? x : x - prev; // the hat keeps only the hiss
            prev = x;
            m.add(at + i, v * std::exp(-t * (kind == 1 ? 25.0f : 80.0f)) * (kind == 1 ? 0.25f : 0.12f),
                  kind == 1 ? 0 : 0.4f);
        }
    }
}

// One loop of two bars of four beats per chord pair: 8 beats, tempo and key from the track number.
std::vector<int16_t> compose(int track) {
    const bool fight = track >= 4 && track != 14 && track < 29; // arenas' tracks drive harder
    // Tempo stays within 96 to 143 and the key within notes 45 to 56. Track 5 gets 96 + 185 % 48 =
    // 137 beats a minute and key 45 + 25 % 12 = 46.
    const int bpm = 96 + (track * 37) % 48;
    const int key = 45 + (track * 5) % 12;
    const int* prog = PROGRESSIONS[track % 4];
    // Whole frames per beat, rounded down: 2646000 / 137 gives 19313 for track 5, a loop of 154504
    // frames.
    const size_t beat = size_t(RATE * 60 / bpm);
    Mix m(beat * 8);
    Noise nz{uint32_t(track * 7919 + 1)};
    for (int c = 0; c < 4; ++c) {
        size_t at = beat * size_t(2 * c);
        int root = key + prog[c];
        // Chord roots 0, 5 and 10 semitones above the key take a major third; 3, 7 and 8 take a
        // minor one.
        bool minor = (prog[c] % 5) != 0;
        int third = minor ? 3 : 4;
        for (int v : {0, third, 7}) // pad chord, spread across the stereo field
            note(m, at, float(2 * beat) / RATE, midi_hz(root + 12 + v), 0.07f, float(v - 3) / 8, 1, 0.8f);
        for (int b = 0; b < (fight ? 4 : 2); ++b) // bass
            note(m, at + beat * size_t(b) / (fight ? 2 : 1), float(beat) / RATE / (fight ? 2 : 1),
                 midi_hz(root - 12), 0.22f, 0, 0, 3);
        // Adding the chord number to the step starts the figure one note later on each chord, so
        // chord 1 opens on its third.
        const int arp[4] = {0, third, 7, 12};
        for (int s = 0; s < 8; ++s) // arpeggio in eighths
            note(m, at + beat * size_t(s) / 4, float(beat) / RATE / 4, midi_hz(root + 24 + arp[(s + c) % 4]),
                 0.05f, (s & 1) ? 0.5f : -0.5f, 2, 8);
        for (int b = 0; b < 2; ++b) {
            size_t bt = at + beat * size_t(b);
            drum(m, bt, (b == 0 || fight) ? 0 : 1, nz);
            if (b == 1) drum(m, bt, 1, nz);
            drum(m, bt + beat / 2, 2, nz);
        }
    }
    // Interleaves left and right. Clamping comes before the conversion because summed voices can
    // pass full scale, which int16_t could not hold; 26000 leaves room below 32767.
    std::vector<int16_t> out(m.l.size() * 2);
    for (size_t i = 0; i < m.l.size(); ++i) {
        out[2 * i] = int16_t(std::lround(std::clamp(m.l[i], -1.0f, 1.0f) * 26000));
        out[2 * i + 1] = int16_t(std::lround(std::clamp(m.r[i], -1.0f, 1.0f) * 26000));
    }
    return out;
}

// The page's pointers refer to the stream's own buffers, so its bytes are copied before the next
// libogg call.
void page_out(ogg_page& og, Bytes& out) {
    out.insert(out.end(), og.header, og.header + og.header_len);
    out.insert(out.end(), og.body, og.body + og.body_len);
}

Bytes ogg_vorbis(const std::vector<int16_t>& stereo, int track) {
    Bytes out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 2, RATE, 0.1f) != 0) {
        vorbis_info_clear(&vi);
        return out;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", ("Zarvok demo track " + std::to_string(track)).c_str());
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x5A560000 + track); // a fixed serial number keeps the file the same on every run
    ogg_packet head, comment, code, op;
    ogg_page og;
    // The three header packets go in first, in this order, and the flush after them makes the
    // audio start on a fresh page, as Ogg Vorbis requires.
    vorbis_analysis_headerout(&vd, &vc, &head, &comment, &code);
    ogg_stream_packetin(&os, &head);
    ogg_stream_packetin(&os, &comment);
    ogg_stream_packetin(&os, &code);
    while (ogg_stream_flush(&os, &og)) page_out(og, out);
    const size_t frames = stereo.size() / 2, chunk = 4096;
    for (size_t at = 0; at <= frames; at += chunk) {
        size_t n = std::min(chunk, frames - at);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buf = vorbis_analysis_buffer(&vd, int(n));
            for (size_t i = 0; i < n; ++i) {
                buf[0][i] = float(stereo[2 * (at + i)]) / 32768.0f;
                buf[1][i] = float(stereo[2 * (at + i) + 1]) / 32768.0f;
            }
            vorbis_analysis_wrote(&vd, int(n));
        }
        // One chunk can yield no block or several, so the loops drain what is ready before more
        // audio goes in.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) page_out(og, out);
            }
        }
        if (n == 0) break;
    }
    while (ogg_stream_flush(&os, &og)) page_out(og, out);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

// Writes a 44-byte header for 16-bit stereo, then the samples. A frame takes 4 bytes, hence RATE *
// 4 bytes a second; the RIFF size counts the 36 header bytes after it plus the data.
Bytes wav_file(const std::vector<int16_t>& stereo) {
    ByteWriter w;
    uint32_t data = uint32_t(stereo.size() * 2);
    w.fixed("RIFF", 4).u32le(36 + data).fixed("WAVEfmt ", 8).u32le(16).u16le(1).u16le(2).u32le(RATE);
    w.u32le(RATE * 4).u16le(4).u16le(16).fixed("data", 4).u32le(data);
    for (int16_t s : stereo) w.u16le(uint16_t(s));
    return w.b;
}

// MP3 by the lame tool, at a fixed bit rate so that its output is the same on every run.
Bytes mp3_by_lame(const std::vector<int16_t>& stereo) {
    namespace fs = std::filesystem;
    // mkdtemp overwrites the six X's in place, so it needs a writable string. An empty result,
    // here or below, tells forge_music() to fall back to Ogg Vorbis.
    std::string tmpl = (fs::temp_directory_path() / "zvforge-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return {};
    fs::path dir = tmpl;
    Bytes out;
    std::string wav = (dir / "in.wav").string(), mp3 = (dir / "out.mp3").string();
    if (write_file(wav, wav_file(stereo))) {
        std::string cmd = "lame --quiet -b 128 '" + wav + "' '" + mp3 + "' 2>/dev/null";
        if (std::system(cmd.c_str()) == 0)
            if (FILE* f = fopen(mp3.c_str(), "rb")) {
                uint8_t buf[65536];
                size_t n;
                while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
                fclose(f);
            }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return out;
}

} // namespace

std::vector<int> music_tracks(Edition e) {
    std::set<int> t = {0, 2, 3, 14, 29, 30, 31};
    // The set drops repeats and sorts: on DOS arenas 0 and 1 share track 4 and arena 2 has 7;
    // otherwise arena 0 has 2, already in the fixed list.
    for (int a = 0; a < ARENAS; ++a) t.insert(e == DOS ? 3 * std::max(a, 1) + 1 : a + 2);
    return {t.begin(), t.end()};
}

// Composes a track once even when both editions use it: jobs fill the slots in parallel, then one
// thread adds the files in track order.
void forge_music(DataSet& ds) {
    std::set<int> unique;
    for (Edition e : {VEKTRA, DOS})
        for (int t : music_tracks(e)) unique.insert(t);
    std::vector<int> all(unique.begin(), unique.end());
    std::vector<Bytes> files(all.size());
    // char and not bool: vector<bool> packs its flags into shared bytes, and jobs on different
    // threads write neighbouring ones.
    std::vector<char> as_mp3(all.size(), 0);
    run_parallel(all.size(), [&](size_t k) {
        std::vector<int16_t> pcm = compose(all[k]);
        if (all[k] == MP3_TRACK) {
            files[k] = mp3_by_lame(pcm);
            as_mp3[k] = !files[k].empty();
        }
        if (!as_mp3[k]) files[k] = ogg_vorbis(pcm, all[k]);
    });
    for (size_t k = 0; k < all.size(); ++k) {
        int t = all[k];
        unsigned where = 0;
        for (Edition e : {VEKTRA, DOS}) {
            std::vector<int> own = music_tracks(e);
            if (std::find(own.begin(), own.end(), t) != own.end()) where |= e;
        }
        if (t == MP3_TRACK && !as_mp3[k])
            fprintf(stderr, "zvforge: lame is missing; track %d is written as Ogg Vorbis\n", t);
        char name[32];
        snprintf(name, sizeof name, "music/track%02d.%s", t, as_mp3[k] ? "mp3" : "ogg");
        ds.add_loose(name, std::move(files[k]), Edition(where));
    }
}

void forge_sound(DataSet& ds) {
    forge_sound_banks(ds);
    forge_music(ds);
}

} // namespace zvforge
