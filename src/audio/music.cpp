/*
 * Finds the folder that holds the numbered tracks, opens one track at a time with libvorbisfile or
 * libmpg123, and publishes its read and rewind functions in g_music for the mixer to pull frames
 * through. music_select_dir has to succeed first, since music_play does nothing while g_dir is
 * empty. The readers count four bytes per frame, so both openers refuse anything but 44100 Hz
 * stereo. The playing decoder and g_music are changed only between audio_lock and audio_unlock.
 */
#include "audio/music.h"

#include "audio/mixer.h"
#include "core/files.h"
#include "core/switches.h"

#include <mpg123.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstdlib>

namespace zv {

std::string g_dir;
int g_track = -1;
int g_mopen = 0, g_mogg = 0;

namespace {

OggVorbis_File g_ogg;
mpg123_handle* g_mp3 = nullptr;

// Track 3 with "ogg" becomes g_dir plus "track03.ogg", in the letter case found on disk.
std::string track_path(int track, const char* ext) {
    char name[32];
    snprintf(name, sizeof name, "track%02d.%s", track, ext);
    return path_any_case(g_dir + name);
}

bool readable(const std::string& path) {
    FILE* f = fopen(path.c_str(), "rb");
    if (f) fclose(f);
    return f != nullptr;
}

// ov_read may return less than was asked for, so the loop gathers pieces until the request is
// full. The arguments 0, 2, 1 select little-endian, 16-bit, signed samples. Frames gathered before
// the end are still returned; the next call then returns 0.
int ogg_read(int16_t* stereo, int frames) {
    auto* out = reinterpret_cast<char*>(stereo);
    int want = frames * 4, got = 0, section = 0;
    while (got < want) {
        long r = ov_read(&g_ogg, out + got, want - got, 0, 2, 1, &section);
        if (r <= 0) break;
        got += int(r);
    }
    return got / 4;
}

bool ogg_rewind() {
    return ov_pcm_seek(&g_ogg, 0) == 0;
}

// Bytes decoded before an error still count as frames; -1 is returned only when the error came
// with none.
int mp3_read(int16_t* stereo, int frames) {
    size_t done = 0;
    int err = mpg123_read(g_mp3, reinterpret_cast<unsigned char*>(stereo), size_t(frames) * 4, &done);
    if (err != MPG123_OK && err != MPG123_DONE && err != MPG123_NEW_FORMAT) return done ? int(done / 4) : -1;
    return int(done / 4);
}

bool mp3_rewind() {
    return mpg123_seek(g_mp3, 0, SEEK_SET) >= 0;
}

// Callers hold the audio lock, because this frees the decoder that g_music reads from. g_ogg has
// no null state, so g_mopen and g_mogg together tell whether it needs clearing.
void close_track() {
    if (g_mopen && g_mogg) ov_clear(&g_ogg);
    if (g_mp3) {
        mpg123_close(g_mp3);
        mpg123_delete(g_mp3);
        g_mp3 = nullptr;
    }
    g_mopen = g_mogg = 0;
    g_music = {};
}

bool open_ogg(const std::string& path) {
    if (!readable(path) || ov_fopen(path.c_str(), &g_ogg) != 0) return false;
    vorbis_info* info = ov_info(&g_ogg, -1);
    if (info && info->rate == AUDIO_RATE && info->channels == 2) return true;
    // A refused file must be cleared here: g_mopen is still 0, so close_track would pass over it.
    ov_clear(&g_ogg);
    return false;
}

// Opens an MP3 track as signed 16-bit frames, refusing any that is not 44100 Hz stereo.
bool open_mp3(const std::string& path) {
    static const bool ready = mpg123_init() == MPG123_OK;
    if (!ready) return false;
    g_mp3 = mpg123_new(nullptr, nullptr);
    if (!g_mp3) return false;
    mpg123_param(g_mp3, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Every output format is dropped, then signed 16-bit is added back for each rate, so mpg123
    // cannot pick an encoding that does not fit the int16_t buffer.
    mpg123_format_none(g_mp3);
    const long* rates = nullptr;
    size_t nrates = 0;
    mpg123_rates(&rates, &nrates);
    for (size_t i = 0; i < nrates; ++i)
        mpg123_format(g_mp3, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_open(g_mp3, path.c_str()) == MPG123_OK &&
        mpg123_getformat(g_mp3, &rate, &channels, &encoding) == MPG123_OK && rate == AUDIO_RATE &&
        channels == 2)
        return true;
    mpg123_close(g_mp3);
    mpg123_delete(g_mp3);
    g_mp3 = nullptr;
    return false;
}

} // namespace

void music_select_dir(const char* const* dirs, int ndirs) {
    g_dir.clear();
    for (int i = 0; i < ndirs; ++i) {
        if (!dirs[i]) continue;
        std::string dir = dirs[i];
        if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir += '/';
        if (readable(path_any_case(dir + "track03.mp3")) || readable(path_any_case(dir + "track03.ogg"))) {
            g_dir = dir;
            printf("music: using %s\n", g_dir.c_str());
            return;
        }
    }
    printf("music: no music/trackNN.ogg or .mp3 found (optional)\n");
}

void music_play(int track) {
    if (!g_dev || g_dir.empty() || track == g_track) return;
    audio_lock();
    close_track();
    // Recorded before opening, so a missing track is not searched for again until another track is
    // requested or music_stop resets this to -1.
    g_track = track;
    // The MP3 is also tried when an Ogg file exists but has the wrong rate or channel count.
    if (open_ogg(track_path(track, "ogg"))) {
        g_mopen = g_mogg = 1;
        g_music = {ogg_read, ogg_rewind};
    } else if (open_mp3(track_path(track, "mp3"))) {
        g_mopen = 1;
        g_music = {mp3_read, mp3_rewind};
    }
    audio_unlock();
    if (const char* a = sw_value(SW_AUTOTEST); a && *a)
        printf("music: track %d %s\n", track, g_mopen ? (g_mogg ? "(ogg)" : "(mp3)") : "(missing)");
}

void music_stop() {
    if (!g_dev) return;
    audio_lock();
    close_track();
    g_track = -1;
    audio_unlock();
}

int music_available() {
    return g_dev && !g_dir.empty();
}

// Uses a decoder of its own, so a playing track keeps its position and no lock is needed. MP3
// files are not tried.
long music_test_decode(int track, long frames) {
    if (g_dir.empty()) return -1;
    OggVorbis_File vf;
    std::string path = track_path(track, "ogg");
    if (ov_fopen(path.c_str(), &vf) != 0) return -2;
    vorbis_info* info = ov_info(&vf, -1);
    char buf[16384];
    long decoded = 0;
    int section = 0;
    while (decoded < frames) {
        long r = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &section);
        if (r <= 0) break;
        decoded += r / 4;
    }
    printf("music test: track %d, %ld Hz, %d ch, %.1f s, decoded %ld frames\n", track, info ? info->rate : 0L,
           info ? info->channels : 0, ov_time_total(&vf, -1), decoded);
    ov_clear(&vf);
    return decoded;
}

} // namespace zv
