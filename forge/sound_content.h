// The demo data set's sound: the banks with their samples, and the music tracks beside each edition.
#pragma once

#include "dataset.h"

namespace zvforge {

void forge_sound_banks(DataSet& ds);
void forge_music(DataSet& ds);

// The track numbers an edition's game plays: menus, continues and every arena's fight music.
std::vector<int> music_tracks(Edition e);
// The track written as MP3 (made by the lame tool) instead of Ogg Vorbis.
constexpr int MP3_TRACK = 30;

} // namespace zvforge
