// The source texts of the demo menus' strats, one per screen family. fe_demo_strats() (exe_image.h)
// puts them together with the names they share and the string pool.
#pragma once

namespace zvforge {

// The director, the lettering, the cursor, the fighters in the side panels and the routines every screen
// calls (input, texts, lines of values).
extern const char* const FE_STRATS_CORE;
// The title with the main menu and the attract cycle.
extern const char* const FE_STRATS_TITLE;
// The fighter selections (arcade, continue, versus, after a challenger) and the arena selection.
extern const char* const FE_STRATS_SELECT;
// Endurance teams and tournament entrants.
extern const char* const FE_STRATS_TEAMS;
// The options pages.
extern const char* const FE_STRATS_OPTIONS;
// High scores, the name entry, and the screens between bouts and after them.
extern const char* const FE_STRATS_RESULTS;

} // namespace zvforge
