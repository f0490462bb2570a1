// The fighters' files: meshes at three levels of detail, the alternate costume, and the texture sheets.
#include "clips.h"
#include "content.h"
#include "fighter_body.h"
#include "formats.h"

#include <cstdio>

namespace zvforge {

namespace {
std::string name(const char* pattern, int id) {
    char s[64];
    snprintf(s, sizeof s, pattern, id);
    return s;
}
} // namespace

void forge_fighters(DataSet& ds) {
    ds.add("revur/fighters/f0.ani", ani_file(generic_clips()));
    for (int id = 1; id <= FIGHTERS; ++id) {
        ds.add(name("revur/fighters/f%d.ani", id), ani_file(fighter_clips(id)));
        ds.add(name("revur/fighters/fm%d.dat", id), model_file(fighter_meshes(id, Detail::Medium, false)));
        ds.add(name("revur/fighters/fm%db.dat", id), model_file(fighter_meshes(id, Detail::Medium, true)));
        ds.add(name("revur/fighters/fl%d.dat", id), model_file(fighter_meshes(id, Detail::Low, false)), DOS);
        ds.add(name("revur/fighters/fl%db.dat", id), model_file(fighter_meshes(id, Detail::Low, true)), DOS);
        ds.add(name("revur/fighters/f%d.dat", id), model_file(fighter_meshes(id, Detail::Plain, false)), DOS);
        // The sheets use the palette's banks, which start at index 10 in the Vektra palettes and at 0 in the
        // DOS ones; the DOS data stores every byte plus one.
        for (bool alt : {false, true}) {
            std::string sheet = name(alt ? "revur/fighters/f%db.cmp" : "revur/fighters/f%d.cmp", id);
            ds.add(sheet, cmp_encode(fighter_sheet(id, alt, 10)), VEKTRA);
            ds.add(sheet, cmp_encode(fighter_sheet(id, alt, 0), true), DOS);
        }
    }
}

} // namespace zvforge
