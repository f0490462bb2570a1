#include "game/game.h"

#include "core/hash.h"
#include "revur/checksum.h"

namespace zv {

namespace {

// Trip-wires: a field added to a record changes its size, and the build stops here until the field is hashed
// below and the size is brought up to date.
static_assert(sizeof(Flow) == 40, "a Flow field is not in game_checksum");
static_assert(sizeof(MatchRec) == 180, "a MatchRec field is not in game_checksum");
static_assert(sizeof(Ladder) == 104, "a Ladder field is not in game_checksum");
static_assert(sizeof(Versus) == 12, "a Versus field is not in game_checksum");
static_assert(sizeof(Endurance) == 84, "an Endurance field is not in game_checksum");
static_assert(sizeof(Tournament) == 248, "a Tournament field is not in game_checksum");
static_assert(sizeof(ContScreen) == 40, "a ContScreen field is not in game_checksum");
static_assert(sizeof(DosContPrompt) == 32, "a DosContPrompt field is not in game_checksum");
static_assert(sizeof(Camera) == 260, "a Camera field is not in game_checksum");
static_assert(sizeof(WdStall) == 32, "a WdStall field is not in game_checksum");
static_assert(sizeof(FrontEnd) == 20, "a FrontEnd field is not in game_checksum");
static_assert(sizeof(FeVm) == 385704, "a field of the menus' machine is not in hash_vm");
static_assert(sizeof(Clips) == 432, "a Clips field is not in game_checksum");
static_assert(sizeof(Credits) == 1712, "a Credits field is not in game_checksum");
static_assert(sizeof(KeyGate) == 542, "a KeyGate field is not in game_checksum");
// The fight itself is hashed by revur_checksum, and of the DOS menus' record the tally the fights keep; a new
// record in Game shows here. The loaded fighters and arena are data the fight reads, not state, and are not
// hashed.
static_assert(sizeof(Game) == 390328 + sizeof(std::shared_ptr<MatchAssets>),
              "a Game record is not in game_checksum");

template <size_t N> void ints(Hasher& h, const int (&v)[N]) {
    for (int x : v) h.i(x);
}
template <size_t N> void floats(Hasher& h, const float (&v)[N]) {
    for (float x : v) h.f(x);
}

void hash_camera(Hasher& h, const Camera& c) {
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

// The menus' machine: every actor's state, the triggers in use, the registers, inputs and requests; the
// pointers to the assets and the host are left out.
void hash_vm(Hasher& h, const FeVm& vm) {
    for (int i = 0; i < FE_MAX_ACTORS; ++i) {
        const FeActor& a = vm.a[i];
        h.i(a.live);
        if (!a.live) continue;
        for (int32_t v : a.f) h.i(v);
        for (int v : {a.next, a.prev, a.parent, a.child, a.sib_next, a.sib_prev, a.target, a.hit, a.trig,
                      a.sp, a.kvtype, a.model, a.rstyle, a.rworld, a.rparent, a.strat, a.defer})
            h.i(v);
        h.u32(a.ip), h.u32(a.defer_ip);
        for (int k = 0; k < a.sp && k < FE_STACK; ++k) h.i(a.stack[k]);
        for (int32_t v : vm.prev[i]) h.i(v);
        h.i(vm.has_prev[i]);
    }
    for (const FeTrig& t : vm.t) {
        h.i(t.used);
        if (t.used) h.i(t.type), h.i(t.count), h.i(t.key), h.u32(t.target), h.i(t.next), h.i(t.prev);
    }
    for (int32_t v : vm.G) h.i(v);
    for (int32_t v : vm.OPT) h.i(v);
    for (int v : {vm.head, vm.focus, vm.last, vm.yield, vm.in_trig, vm.iter_next, vm.trig_cur, vm.trig_next,
                  vm.mode, vm.p1, vm.p2, vm.arena, vm.hc1, vm.hc2, vm.nsnd, vm.music, vm.raw_wait, vm.nest})
        h.i(v);
    h.u32(vm.frame), h.i(vm.serial), h.u32(vm.rng), h.u32(vm.with_save), h.u32(vm.with_ret);
    for (const auto& p : vm.pad)
        for (uint8_t b : p) h.byte(b);
    for (uint8_t b : vm.keys) h.byte(b);
    for (int k = 0; k < vm.nsnd && k < FE_MAX_SOUNDS; ++k) h.i(vm.snd[k]);
    for (const FeBgLayer& b : vm.bg) h.i(b.map), h.i(b.mode), h.i(b.dirty);
    for (uint8_t b : vm.cfg) h.byte(b);
    for (int32_t v : vm.round_time) h.i(v);
}

// The queue and the clip playing; the decoder's own buffers follow from the clip and its time. The callback
// is an address, which differs between runs of the program: only whether there is one counts.
void hash_clips(Hasher& h, const Clips& c) {
    for (const auto& name : c.vq)
        for (char ch : name) h.byte(uint8_t(ch));
    for (int v : {c.vq_n, c.vq_i, c.vq_done ? 1 : 0, c.vid.p ? 1 : 0, c.vid_pending, c.vid_eof,
                  c.vid_keep_music, c.vid_esc, c.frame_w, c.frame_h})
        h.i(v);
    h.d(c.vid_t), h.d(c.vid_end), h.u32(c.vid_ts), h.u32(c.clip_serial), h.u32(c.frame_serial);
}

// The credits with their pictures while they run; the font is loaded once and only read.
void hash_credits(Hasher& h, const Credits& cr) {
    for (int v : {cr.on, cr.mode, cr.phase, cr.abort, cr.st, cr.lim, cr.hd, cr.x, cr.have_font, cr.steps})
        h.i(v);
    h.u64(cr.len), h.u64(cr.pos), h.d(cr.t), h.f(cr.bright), h.u32(cr.dirty);
    for (char ch : cr.line) h.byte(uint8_t(ch));
    for (int k = 0; k < 2; ++k) ints(h, cr.font_s[k]), ints(h, cr.font_g[k]);
    for (uint8_t b : cr.canvas) h.byte(b);
    for (uint8_t b : cr.shown) h.byte(b);
    h.u64(cr.txt.size());
    for (char ch : cr.txt) h.byte(uint8_t(ch));
}

} // namespace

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
    if (g.dos_menus) {
        const DosFightTally& t = g.dos_menus.tally();
        for (int32_t w : t.wins) h.i(w);
        h.u64(uint64_t(t.run_pit));
    }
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
    const Ladder& l = g.ladder;
    ints(h, l.pick), ints(h, l.ladder), h.i(l.nladder), h.i(l.arena_sel);
    const Endurance& e = g.endurance;
    for (int k = 0; k < 2; ++k) ints(h, e.endu_id[k]), ints(h, e.endu_human[k]);
    ints(h, e.endu_n), ints(h, e.endu_pos);
    const Tournament& t = g.tournament;
    ints(h, t.tour_f), ints(h, t.tour_h), ints(h, t.tn_win), ints(h, t.tn_lose);
    for (int v : {t.tour_node, t.tour_a, t.tour_b, t.tour_first, t.tour_vs}) h.i(v);
    ints(h, g.fe.morvath), h.u32(g.fe.prev_bits[0]), h.u32(g.fe.prev_bits[1]), h.i(g.fe.ticks);
    h.i(g.flow.quit);
    hash_vm(h, g.vm);
    hash_clips(h, g.clips);
    hash_credits(h, g.credits);
    for (uint8_t b : g.gate.key) h.byte(b);
    for (const auto& slot : g.gate.button)
        for (uint8_t b : slot) h.byte(b);
    return h.h;
}

} // namespace zv
