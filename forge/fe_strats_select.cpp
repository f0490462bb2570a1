// Choosing fighters and arenas: the one-player selection (a new arcade game, or a continue with its
// countdown), the two-player selection with handicaps (versus, or after a challenger), and the arena
// screen with the arenas' pictures on the special faces.
#include "exe_strats.h"

namespace zvforge {

// Lets the players choose fighters, handicaps and an arena, and starts the fight with what they
// chose. SELMODE picks the variant of a screen: 1 turns the one-player choice into a continue, 2
// turns versus into a challenge. The choices live in the shared registers PICK1, PICK2, HC1, HC2
// and ARENA, which the texts read by register number, so changing a register is enough to change
// the screen. One player goes straight from S_ARCADE to fight; two go through S_VERSUS, which sets
// NEXT to S_ARENA once both are ready, and escape there leads back to S_VERSUS.
const char* const FE_STRATS_SELECT = R"(
; ---------------------------------------------------------------------------------------------------
; One player: left and right go through the fighters, punch fights. The game itself turns fighter 1
; into the boss when the punch came while kick was held.
.strat S_ARCADE
arcade:     call keys_on
            sound SND_CHOOSE
            call tplain
            set TS, s_choose-pool
            jne SELMODE, 1, ac_title
            set TS, s_continue-pool
ac_title:   call mktitle
            call tplain
            set TS, s_player1-pool
            set TY, 360
            set TSC, 200
            call mktext
            set TY, -420
            set TSC, 330
            set TSRC, 1
            set TIDX, 72                   ; PICK1
            set TFMT, FMT_LIST
            set TLIST, fighter_names-pool
            set TCAP, 8
            set THL, -1
            call mktext
            call tplain
            set TS, s_arcade_hint-pool
            call mkhint
            call mkpanels
            set PANEL1, PICK1
            jne SELMODE, 1, ac_loop
            call tplain                    ; a continue: the stage reached and a countdown
            set TS, s_stage-pool
            set TX, -40
            set TY, 180
            set TAL, 2
            set TSC, 220
            call mktext
            set TX, 40
            set TAL, 0
            set TS, 0
            set TSRC, 1
            set TIDX, 67                   ; the ladder position + 1, from the game
            set TFMT, FMT_NUMBER
            set TCAP, 3
            call mktext
            call tplain
            set TY, -40
            set TSC, 600
            set TSRC, 1
            set TIDX, 106                  ; COUNT
            set TFMT, FMT_NUMBER
            set TCAP, 2
            set THL, -1
            call mktext
            set COUNT, 9

ac_loop:    call key_take
            jeq KEY, K_LEFT, ac_prev
            jeq KEY, K_RIGHT, ac_next
            jeq KEY, K_PUNCH, ac_fight
            jeq KEY, K_ESC, ac_back
            jne SELMODE, 1, ac_wait
            add F[140], 1                  ; a second of the countdown per 15 frames
            jlt F[140], 15, ac_wait
            clr F[140]
            sub COUNT, 1
            sound SND_MOVE
            jeq COUNT, 0, ac_back
ac_wait:    clr KEY
            yield ac_loop
ac_prev:    sub PICK1, 1
            jgt PICK1, 0, ac_show
            set PICK1, FIGHTERS
            jmp ac_show
ac_next:    add PICK1, 1
            jgt PICK1, FIGHTERS, ac_wrap
            jmp ac_show
ac_wrap:    set PICK1, 1
ac_show:    set PANEL1, PICK1
            sound SND_MOVE
            jmp ac_wait
ac_fight:   sound SND_SLAM
            set G[11], PICK1               ; the game's fallback ladder uses it too
            set F[156], 1
            set F[160], PICK1
            clr F[164]
            set F[168], 4
            fight F[156], F[160], F[164], F[164], F[168], F[168]
            idle
ac_back:    sound SND_BACK
            set NEXT, S_TITLE
            die

; ---------------------------------------------------------------------------------------------------
; Two players side by side, each on their own inputs: left and right choose the fighter, punch takes it;
; then the handicap (1 to 8), punch again is ready, kick steps back. When both are ready the arena
; screen follows. Escape leaves.
.strat S_VERSUS
versus:     call keys_on
            sound SND_CHOOSE
            set VS1, 0
            set VS2, 0
            call tplain
            set TS, s_versus_title-pool
            jne SELMODE, 2, vs_title
            set TS, s_challenger-pool
vs_title:   call mktitle
            set F[200], -330               ; player 1's column, then player 2's
            set TS, s_player1-pool
            set TIDX, 72
            call vs_column
            set F[200], 330
            set TS, s_player2-pool
            set TIDX, 73
            call vs_column
            call tplain
            set TS, s_versus_hint-pool
            call mkhint
            call mkpanels
            set PANEL1, PICK1
            set PANEL2, PICK2

vs_loop:    jeq KEY, K_ESC, vs_back
            set ACT, KEY
            call vs_p1
            set ACT, KEY2
            call vs_p2
            clr KEY
            clr KEY2
            jne VS1, 2, vs_wait
            jne VS2, 2, vs_wait
            sound SND_WHOOSH
            set NEXT, S_ARENA
            die
vs_wait:    yield vs_loop
vs_back:    sound SND_BACK
            set NEXT, S_TITLE
            die

; One player's column: its title (TS), the fighter's name (register TIDX), the handicap, the step.
vs_column:  set T0, TS
            set T1, TIDX
            call tplain
            set TX, F[200]
            set TS, T0
            set TY, 330
            set TSC, 200
            call mktext
            set TY, 170
            set TSC, 240
            set TSRC, 1
            set TIDX, T1
            set TFMT, FMT_LIST
            set TLIST, fighter_names-pool
            set TCAP, 8
            call mktext
            call tplain
            set TX, F[200]
            set TS, s_handicap-pool
            set TY, -20
            set TSC, 160
            call mktext
            set TY, -130
            set TSC, 260
            set TSRC, 1
            set TIDX, 75                   ; HC1, or HC2 for player 2
            jeq T1, 72, vs_hc
            set TIDX, 76
vs_hc:      set TFMT, FMT_NUMBER
            set TCAP, 1
            call mktext
            set TY, -330
            set TSC, 200
            set TIDX, 103                  ; VS1, or VS2 for player 2
            jeq T1, 72, vs_step
            set TIDX, 104
vs_step:    set TFMT, FMT_LIST
            set TLIST, vs_steps-pool
            set TCAP, 8
            set THL, -1
            call mktext
            ret

vs_p1:      jeq ACT, 0, vp_ret
            jeq VS1, 0, vp1_pick
            jeq VS1, 1, vp1_hc
            jne ACT, K_KICK, vp_ret
            set VS1, 1
            sound SND_BACK
vp_ret:     ret
vp1_pick:   jeq ACT, K_PUNCH, vp1_took
            set VAL, PICK1
            set VMIN, 1
            set VMAX, FIGHTERS
            call step_val
            set PICK1, VAL
            set PANEL1, PICK1
            ret
vp1_took:   set VS1, 1
            sound SND_PICK
            ret
vp1_hc:     jeq ACT, K_PUNCH, vp1_ready
            jeq ACT, K_KICK, vp1_undo
            set VAL, HC1
            set VMIN, 1
            set VMAX, 8
            call step_val
            set HC1, VAL
            ret
vp1_ready:  set VS1, 2
            sound SND_PICK
            ret
vp1_undo:   set VS1, 0
            sound SND_BACK
            ret

vs_p2:      jeq ACT, 0, vp_ret
            jeq VS2, 0, vp2_pick
            jeq VS2, 1, vp2_hc
            jne ACT, K_KICK, vp_ret
            set VS2, 1
            sound SND_BACK
            ret
vp2_pick:   jeq ACT, K_PUNCH, vp2_took
            set VAL, PICK2
            set VMIN, 1
            set VMAX, FIGHTERS
            call step_val
            set PICK2, VAL
            set PANEL2, PICK2
            ret
vp2_took:   set VS2, 1
            sound SND_PICK
            ret
vp2_hc:     jeq ACT, K_PUNCH, vp2_ready
            jeq ACT, K_KICK, vp2_undo
            set VAL, HC2
            set VMIN, 1
            set VMAX, 8
            call step_val
            set HC2, VAL
            ret
vp2_ready:  set VS2, 2
            sound SND_PICK
            ret
vp2_undo:   set VS2, 0
            sound SND_BACK
            ret

; ---------------------------------------------------------------------------------------------------
; The versus arena: its picture on the big screen (FRONTA), its neighbours on the small ones (FRONTB,
; FRONTC). Left and right choose, punch fights with both players' fighters and handicaps.
.strat S_ARENA
arena:      call keys_on
            call tplain
            set TS, s_arena_title-pool
            call mktitle
            call tplain
            set TY, -520
            set TSC, 280
            set TSRC, 1
            set TIDX, 74                   ; ARENA
            set TFMT, FMT_LIST
            set TLIST, arena_names-pool
            set TCAP, 9
            set THL, -1
            call mktext
            call tplain
            set TS, s_arena_hint-pool
            call mkhint
            child 0, 60, 0, 0, 0, 0, 230, S_SCREEN, FT_PANEL, 0, 0, 0
            child -880, 60, -300, 0, 0, 0, 190, S_SCREEN, FT_PANEL_B, 0, 0, 0
            child 880, 60, -300, 0, 0, 0, 190, S_SCREEN, FT_PANEL_C, 0, 0, 0
            call ae_layers

ae_loop:    call key_take
            jeq KEY, K_PUNCH, ae_fight
            jeq KEY, K_ESC, ae_back
            set ACT, KEY
            jeq ACT, K_PUNCH, ae_wait
            set VAL, ARENA
            set VMIN, 1
            set VMAX, ARENAS
            jne ACT, K_LEFT, ae_right
            call step_val
            jmp ae_set
ae_right:   jne ACT, K_RIGHT, ae_wait
            call step_val
ae_set:     set ARENA, VAL
            call ae_layers
ae_wait:    clr KEY
            yield ae_loop
ae_fight:   sound SND_SLAM
            set F[156], 2
            set F[160], PICK1
            set F[164], PICK2
            set F[168], ARENA
            set F[172], HC1
            set F[176], HC2
            fight F[156], F[160], F[164], F[168], F[172], F[176]
            idle
ae_back:    sound SND_BACK
            set NEXT, S_VERSUS
            die

; The arena on FRONTA, the one before on FRONTB and the one after on FRONTC (pictures the right way
; round in layer mode 1).
ae_layers:  set F[204], 1
            clr F[200]
            set F[208], ARENA
            layer F[200], F[208], F[204]
            set F[200], 1
            sub F[208], 1
            jgt F[208], 0, ael_prev
            set F[208], ARENAS
ael_prev:   layer F[200], F[208], F[204]
            set F[200], 2
            set F[208], ARENA
            add F[208], 1
            jgt F[208], ARENAS, ael_wrap
            jmp ael_next
ael_wrap:   set F[208], 1
ael_next:   layer F[200], F[208], F[204]
            ret

; A picture screen that sways gently.
.strat S_SCREEN
screen:     wobble 3
            yield screen

s_choose:   .text "CHOOSE YOUR FIGHTER"
s_continue: .text "CONTINUE?"
s_stage:    .text "STAGE"
s_player1:  .text "PLAYER 1"
s_player2:  .text "PLAYER 2"
s_arcade_hint: .text "LEFT/RIGHT: FIGHTER   PUNCH: FIGHT   ESC: BACK"
s_versus_title: .text "VERSUS"
s_challenger: .text "A NEW CHALLENGER"
s_handicap: .text "HANDICAP"
s_versus_hint: .text "LEFT/RIGHT: CHOOSE   PUNCH: TAKE   KICK: UNDO"
s_arena_title: .text "CHOOSE ARENA"
s_arena_hint: .text "LEFT/RIGHT: ARENA   PUNCH: FIGHT   ESC: BACK"
s_choosing: .text "CHOOSING"
s_ready:    .text "READY!"
vs_steps:   .dw s_choosing-pool, s_handicap-pool, s_ready-pool
)";

} // namespace zvforge
