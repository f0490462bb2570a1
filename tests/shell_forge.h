// The demo data set for the shell and presentation tests, and a helper that opens one edition of it as the
// program's archive.
#pragma once

#include "assets/pac.h"
#include "content.h"
#include "fixtures.h"
#include "game/state.h"

#include <gtest/gtest.h>

#include <string>

namespace shelltest {

inline const std::string& forge_dir() {
    return zvtest::demo_dir();
}

// Opens "vektra" or "dos" as g_pac with g_dos to match.
inline bool open_edition(bool dos) {
    zv::pac_close(&zv::g_pac);
    zv::cmp_dos_bias = 0;
    std::string p = forge_dir() + (dos ? "/dos" : "/vektra/REVUR.PAC");
    if (!zv::pac_open(&zv::g_pac, p.c_str())) return false;
    zv::remember_pac_dir(p.c_str());
    zv::g_dos = dos ? 1 : 0;
    return true;
}

inline void close_edition() {
    zv::pac_close(&zv::g_pac);
    zv::cmp_dos_bias = 0;
    zv::g_dos = 0;
    zv::g_pac_dir.clear();
}

} // namespace shelltest
