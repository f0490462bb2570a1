// The demo content, one function per area of the game's data.
#pragma once

#include "dataset.h"

#include <string>

namespace zvforge {

void forge_fighters(DataSet& ds);
void forge_overlay(DataSet& ds);
void forge_arenas(DataSet& ds);
void forge_fighter_info(DataSet& ds);
void forge_materials(DataSet& ds);
void forge_movesets(DataSet& ds);
// The clips: video/*.kvp beside the Vektra archive, REVUR/VIDEO/*.KVP in the DOS folder.
void forge_video(DataSet& ds);
// The 3D menus' program file REVUR.EXE and their assets in the archive.
void forge_fe3d(DataSet& ds);
// The credits script "revur/credits.txt" in the Vektra archive, and its text.
void forge_credits(DataSet& ds);
std::string credits_script();
// The sprite effect libraries "revur/sfx/*.slb".
void forge_sprfx(DataSet& ds);
// Sound banks and samples in the archive, music tracks beside each edition (music/trackNN.ogg, one .mp3).
void forge_sound(DataSet& ds);

// The DOS menus' pictures and data: REVUR/FRONT/*.CMP, the ladder map's scene and pictures, the green font.
void forge_front_title(DataSet& ds);
void forge_front_screens(DataSet& ds);
void forge_front_planets(DataSet& ds);

// Everything the demo data set holds, in a fixed order so that the output is byte-identical on every run.
inline void forge_all(DataSet& ds) {
    forge_fighters(ds);
    forge_fighter_info(ds);
    forge_movesets(ds);
    forge_arenas(ds);
    forge_materials(ds);
    forge_overlay(ds);
    forge_video(ds);
    forge_fe3d(ds);
    forge_credits(ds);
    forge_sprfx(ds);
    forge_sound(ds);
    forge_front_title(ds);
    forge_front_screens(ds);
    forge_front_planets(ds);
}

} // namespace zvforge
