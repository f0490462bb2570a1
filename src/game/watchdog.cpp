/*
 * Detects two kinds of hang by counting checks without change, and appends a text report for the
 * fight stall. Both detectors keep their memory in a record owned by the caller and report once,
 * until something changes and rearms them.
 */
#include "game/watchdog.h"

#include "game/state.h"
#include "present/camera.h"
#include "revur/moveset.h"

#include <cstdio>

namespace zv {

std::string g_wd_path;

bool wd_freeze_check(WdFreeze* w, int beat, int armed) {
    if (armed && beat == w->beat) {
        w->silent += 1;
        // With a limit of 5, the sixth silent check in a row reports. A new beat or disarming
        // starts the count again.
        if (w->silent > WD_SILENT_CHECKS && !w->reported) {
            w->reported = 1;
            return true;
        }
        return false;
    }
    w->beat = beat;
    w->silent = 0;
    w->reported = 0;
    return false;
}

bool wd_stall_check(WdStall* s, const Revur& f, int paused) {
    bool watching = f.winner < 0 && !paused;
    for (int i = 0; i < 2; ++i) {
        const Player& p = f.p[i];
        // A change in either fighter ends the stall. The copies below are made even then, so that
        // the next step is compared with this one and not with an older frame.
        if (p.move != s->move[i] || p.sp != s->sp[i] || p.frame != s->frame[i]) watching = false;
        s->move[i] = p.move;
        s->sp[i] = p.sp;
        s->frame[i] = p.frame;
    }
    if (!watching) {
        s->count = 0;
        s->reported = 0;
        return false;
    }
    s->count += 1;
    // At 48 ticks a second, 480 unchanged steps are 10 s. A pause or a decided round sets the
    // count back to 0.
    if (s->count == WD_STALL_TICKS && !s->reported) {
        s->reported = 1;
        return true;
    }
    return false;
}

std::string wd_report(const Game& g, const char* why) {
    char line[512];
    std::string r;
    // The stage pointer is volatile and may change meanwhile, so it is read once and the null test
    // and the print use the same value.
    const char* stage = g_wd_stage;
    snprintf(line, sizeof line, "%s, lépés: %s; állapot %d, kör %d, dcont %d, szünet %d\n", why,
             stage ? stage : "", g.flow.state, g.match.round, g.dcont.on, g.flow.revur_paused);
    r += line;
    const Revur& f = g.revur;
    for (int i = 0; i < 2; ++i) {
        const Player& p = f.p[i];
        const char* move = p.ms ? player_move_name(&p) : "";
        // snprintf cuts an overlong line to the buffer, so a long name shortens the report instead
        // of overrunning it.
        snprintf(line, sizeof line,
                 "  P%d %s: mozdulat %d (%s) rekord %d képkocka %d mód %d z %.3f s %.3f élet %d cpu %d\n",
                 i + 1, p.fi ? p.fi->name : "", p.move, move ? move : "", p.sp, p.frame, p.mode, double(p.z),
                 double(p.s), p.health, p.cpu);
        r += line;
    }
    snprintf(line, sizeof line, "  győztes %d, kör ideje %d, kamera %.1f %.1f %.1f\n", f.winner, f.round_age,
             double(g.cam.cm_yaw), double(g.cam.cm_pitch), double(g.cam.cm_dist));
    r += line;
    return r;
}

void wd_dump(const Game& g, const char* why) {
    FILE* f = fopen(g_wd_path.c_str(), "a");
    if (!f) return;
    const std::string r = wd_report(g, why);
    fwrite(r.data(), 1, r.size(), f);
    fclose(f);
}

void wd_logic_check(Game& g) {
    if (wd_stall_check(&g.stall, g.revur, g.flow.revur_paused))
        wd_dump(g, "elakadás: mindkét harcos 10 mp óta áll");
}

} // namespace zv
