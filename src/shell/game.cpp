/*
 * Folds the state of a whole game into one 64-bit number, so that two runs can be compared by a
 * single value. The fight goes in first through its own checksum, then the records around it,
 * field by field, with the camera last but one. Fields are fed by value and not as raw memory, so
 * padding between them never counts. The size checks stop the build when a record grows, as a
 * reminder to extend the hashing.
 */
#include "shell/game.h"

#include "core/hash.h"
#include "revur/checksum.h"

namespace zv {

namespace {

// Trip-wires: a field added to a record changes its size, and the build stops here until the field is hashed
// below and the size is brought up to date.
static_assert(sizeof(Flow) == 36, "a Flow field is not in game_checksum");
static_assert(sizeof(MatchRec) == 200, "a MatchRec field is not in game_checksum");
static_assert(sizeof(Ladder) == 24, "a Ladder field is not in game_checksum");
static_assert(sizeof(Versus) == 12, "a Versus field is not in game_checksum");
static_assert(sizeof(Endurance) == 4, "an Endurance field is not in game_checksum");
static_assert(sizeof(Tournament) == 4, "a Tournament field is not in game_checksum");
static_assert(sizeof(ContScreen) == 40, "a ContScreen field is not in game_checksum");
static_assert(sizeof(DosContPrompt) == 32, "a DosContPrompt field is not in game_checksum");
static_assert(sizeof(Camera) == 260, "a Camera field is not in game_checksum");
static_assert(sizeof(WdStall) == 32, "a WdStall field is not in game_checksum");
// The fight itself is hashed by revur_checksum; a new record in Game shows here.
static_assert(sizeof(Game) == 1528, "a Game record is not in game_checksum");

// The array is taken by reference so that its length is part of the type: a lengthened array is
// hashed in full without a change here.
template <size_t N> void ints(Hasher& h, const int (&v)[N]) {
    for (int x : v) h.i(x);
}
template <size_t N> void floats(Hasher& h, const float (&v)[N]) {
    for (float x : v) h.f(x);
}

void hash_camera(Hasher& h, const Camera& c) {
    // A braced list in a range-for must hold a single type, so the floats and the ints go through
    // separate loops.
    for (float v :
         {c.cam_line, c.cam_D, c.cam_x,    c.cam_y,     c.cm_yaw,      c.cm_pitch, c.cm_dist, c.cm_ty,
          c.cm_tp,    c.cm_td, c.cm_rate,  c.shake_amp, c.shake_dec,   c.shake_ph, c.yaw_ofs, c.dist,
          c.pitch,    c.yaw,   c.view_yaw, c.bg_turn,   c.cm_pitch_bg, c.cam_h2})
        h.f(v);
    for (int v : {c.cam_track, c.cm_mode, c.cm_auto, c.cm_focus, c.cm_preset, c.cm_hold, c.cm_ringcam,
                  c.cm_edge, c.cm_who, c.cm_p2set, c.fixed_view, c.fixed_k, c.intro})
        h.i(v);
    for (const auto& row : c.fixed) floats(h, row);
    floats(h, c.eye);
    floats(h, c.cdir);
}

} // namespace

// Only reads the game. Adding, dropping or moving a field here can change the result for an
// unchanged game, so checksums kept from before would no longer compare.
uint64_t game_checksum(const Game& g) {
    Hasher h;
    h.u64(revur_checksum(&g.revur));
    const Flow& fl = g.flow;
    for (int v : {fl.state, fl.debug_revur, fl.game, fl.fe_mode, fl.two_players, fl.paused, fl.revur_paused,
                  fl.show_bg})
        h.i(v);
    h.f(fl.fe_alpha);
    const MatchRec& m = g.match;
    for (int v : {m.round, m.match_over_t, m.ringouts, m.bank0_front, m.tele, m.dos_cont, m.dos_result})
        h.i(v);
    ints(h, m.hidden);
    ints(h, m.dosfe_wins);
    h.u64(m.dosfe_total_pit);
    floats(h, m.fa_acc);
    ints(h, m.fa_n);
    h.i(g.ladder.ladder_pos), h.d(g.ladder.ladder_time), h.i(g.ladder.lad_resume), h.i(g.ladder.lad_old);
    h.i(g.versus.champ_side), h.i(g.versus.champ_streak), h.i(g.versus.champ_keep);
    h.i(g.endurance.endu);
    h.i(g.tournament.tour);
    const ContScreen& c = g.cont;
    h.i(c.on), h.i(c.side), h.i(c.phase), h.i(c.n_last), h.f(c.x), h.f(c.v), h.d(c.left), h.u32(c.prev);
    const DosContPrompt& d = g.dcont;
    h.i(d.on), h.i(d.player), h.i(d.variant), h.d(d.left), h.d(d.kick);
    hash_camera(h, g.cam);
    const WdStall& s = g.stall;
    ints(h, s.move), ints(h, s.sp), ints(h, s.frame), h.i(s.count), h.i(s.reported);
    return h.h;
}

} // namespace zv
