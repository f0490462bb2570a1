// The fight engine: two fighters on one fight line, each playing one move at a time from its moveset.
// Everything a bout is lives in one Revur record; every function works only on the records it is given,
// draws randomness from rand() and nothing else, so a fight replays tick for tick from a seed.
#pragma once

#include "assets/ani.h"
#include "assets/model.h"
#include "core/types.h"
#include "revur/moveset.h"

#include <cstdint>
#include <type_traits>

namespace zv {

struct SoundRequest {
    uint8_t bank = 0; // 0 the fight's common bank, 1 and 2 the fighters' banks, 3 the arena's
    uint8_t index = 0;
};

struct EffectRequest {
    int8_t player = 0;
    int8_t group = 0;
    uint8_t id = 0;
};

struct HitBox {
    float c[3] = {};
    float mn[3] = {};
    float mx[3] = {};
};

struct Player {
    const MoveSet* ms = nullptr;
    const MoveSet* cur = nullptr; // null means ms
    const AniSet* own = nullptr;
    const AniSet* generic = nullptr;
    const AniSet* cur_own = nullptr;
    const FighterInfo* fi = nullptr;
    int move = 0;
    int sp = 0;
    int frame = 0;
    int fbias = 0;
    const AniSet* aset = nullptr;
    int clip = 0;
    int owner = 0;
    float s = 0;
    int face = 0;
    int turn_flag = 0;
    int health = 0;
    unsigned in = 0;
    unsigned prev_in = 0;
    int cpu = 0;
    int ai_wait = 0;
    int ai_armed = 0;
    int guard = 0;
    int ai_def = 0;
    int ai_def_hi = 0;
    float stun = 0;
    int in_react = 0;
    int combo = 0;
    int mash = 0;
    int last_fwd = 0;
    int hit_flash = 0;
    int wins = 0;
    int cont_hit = 0;
    int mode = 0;
    float vel = 0;
    float jt = 0;
    float z = 0;
    float radius = 0;
    int solid = 0;
    int land_snap = 0;
    int ringout = 0;
    float vz = 0;
    int have_prev_box = 0;
    HitBox prev_raw;
    int ev_lock = 0;
    int edge_guard = 0;
    int pelvis_out = 0;
    unsigned pend = 0;
    int pend_t = 0;
    float floor_h = 0;
    float tx = 0, ty = 0;
    const Model* mesh = nullptr;
    int nmesh = 0;
};

constexpr int MAX_SOUNDS = 32;
constexpr int MAX_EFFECTS = 4;

struct Revur {
    Player p[2];
    float ox = 0, oy = 0;
    float ang = 0;
    float ring_half = 0;
    float fall_depth = 0;
    float land_half = 0;
    int ringouts = 0;
    int round_timer = 0;
    int over_timer = 0;
    int winner = 0;
    int ko_reason = 0;
    float last_gap = 0;
    int round_age = 0;
    int start_delay = 0;
    int round_secs = 0;
    int hold = 0;
    int ai_level = 0;
    int tick_pit = 0;
    int clock_acc = 0;
    int ring_guard = 0;
    int no_floor = 0;
    int thrower = 0;
    int input_buffer = 0;
    int handicap[2] = {};
    int name_snd[2] = {};
    int cam_shake = 0;
    int nsnd = 0;
    SoundRequest snd[MAX_SOUNDS];
    int hit_pending[2] = {};
    int hit_damage[2] = {};
    int hit_zone[2] = {};
    int hit_dir[2] = {};
    int hit_react[2] = {};
    int dos = 0;
    int acombo[2] = {};
    int acombo_shown[2] = {};
    int acombo_t[2] = {};
    int acombo_slide[2] = {};
    int acombo_phase[2] = {};
    int best_combo[2] = {};
    int hit_part[2] = {};
    int nfx = 0;
    EffectRequest fx[MAX_EFFECTS];
};

// A fight is one plain record: it can be copied, compared field by field and hashed (revur/checksum.h).
static_assert(std::is_trivially_copyable_v<Revur>);

// Timer units of one tick at normal speed, and the round clock's units per second.
constexpr int REVUR_TICK_PIT = 24850;
constexpr int CLOCK_UNITS_PER_SEC = 48;
constexpr int OVER_TICKS = 288;
constexpr float DEFAULT_RING_HALF = 5.04f;

// Special moves of every moveset.
enum : int {
    MOVE_NEUTRAL = 0,
    MOVE_WIN_POSE = 1,
    MOVE_LOSE_POSE = 2,
    MOVE_KO_FALL = 97,
    MOVE_BLOCK = 98,
    MOVE_STUN_DOWN = 104,
    MOVE_KO_REPLACED = 116,
};

// Round set-up and the tick.
void revur_init_player(Player* pl, const MoveSet* ms, const AniSet* own, const AniSet* generic,
                       const FighterInfo* fi);
void revur_set_arena(Revur* f, const FighterInfo* afi);
void revur_reset(Revur* f);
void revur_tick(Revur* f);

const AniFrame* player_frame(const Player* p);
const AniClip* player_clip(const Player* p); // the running clip, null when there is none
const char* player_move_name(const Player* p);
int player_move_cam(const Player* p);

// The move state machine.
int start_move_t(Revur* f, int i, int m, int owner);
void process_events(Revur* f, int i);
int input_transitions(Revur* f, int i);
void check_end(Revur* f, int i);
void fighter_sound(Revur* f, int i, int code);
void common_sound(Revur* f, int index); // a request from the fight's common bank 0
int context_bits(const Revur* f, int i);
bool stance_ok(uint8_t cond, int ost);
bool ctx_ok(uint8_t ctx, int bits);

// Small readers of a player's state.
const MoveSet* cur_moveset(const Player* p);
const MoveDef* cur_move(const Player* p);
int cur_stance(const Player* p); // the current move's stance byte, 0 without a move
int cur_cls(const Player* p);    // the current move's body class, 0 without a move
const StateRec& rec_at_sp(const Player* p);

// Hits.
void part_box(const Revur* f, int i, int part, HitBox* b);
void box_merge(HitBox* a, const HitBox& b);
bool boxes_overlap(const HitBox& a, const HitBox& b);
int damage_of(const Revur* f, int i, int op);
int hit_test(Revur* f, int i, int damage, int dir);
void resolve_hit(Revur* f, int i);
void combo_tick(Revur* f, int i);
int hit_zone_of(float z);
int react_index(int zone, int dir, bool lethal, int attack_class);

// The CPU opponent.
int ai_think(Revur* f, int i);
bool ai_edge(const Revur* f, int i, const MoveDef& m);
int ai_situation(const Revur* f, int i, int threat);
int ai_threat(Revur* f, int i);

// Ring and placement.
float look_yaw(const Revur* f, int i);
void revur_to_world(const Revur* f, int i, const float q[3], float out[3]);
void revur_joint(const Revur* f, int i, int part, float out[3]);
void revur_bone(const Revur* f, int i, int part, float m[4][3]);
void revur_place(const Revur* f, int i, float* wx, float* wy, float* wz, float* yaw_deg);
void revur_line_dir(const Revur* f, float* ux, float* uy);
void rotate_line_around(Revur* f, int k, float a);
float revur_head_turn(const Revur* f, int i);
void ring_out_check(Revur* f, int i);
void ring_out_fall(Revur* f, int i);
void ring_edge(Revur* f, int i);
void track_pelvis(Revur* f, int i);

// Motion, spacing and the round clock.
void set_mode_from_op(Revur* f, int i, int op, int at_start);
float lowest_joint(const Revur* f, int i);
float lowest_support(const Revur* f, int i);
void revur_motion(Revur* f, int i);
void body_radius(Revur* f, int i);
void spacing(Revur* f);
void stun_decay(Revur* f, int i);
void round_clock(Revur* f);
void round_over(Revur* f);

} // namespace zv
