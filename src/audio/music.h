// Music: numbered CD-style tracks ("track03.ogg" or "track03.mp3") in a music folder beside the game, decoded
// with libvorbisfile or libmpg123 and handed to the mixer, which loops them.
#pragma once

#include <string>

namespace zv {

extern std::string g_dir; // the music folder with its trailing separator; empty when none was found
extern int g_track;       // the track last requested, -1 for none
extern int g_mopen, g_mogg;

// Chooses the first folder that holds track 3 (null entries are skipped) and reports the choice.
void music_select_dir(const char* const* dirs, int ndirs);
void music_play(int track);
void music_stop();
int music_available();
// Decodes up to `frames` frames of a track's Ogg file without the device; -1 without a folder, -2 when the
// file is no Ogg Vorbis.
long music_test_decode(int track, long frames);

} // namespace zv
