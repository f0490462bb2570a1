// The options: a main page that opens the others and saves (217), reloads (216) or resets (220) the
// settings, and pages that show every shared register beside its name and change it. Each page's lines
// are handled through a jump table: up and down choose the line, left, right and punch act on it.
#include "exe_strats.h"

namespace zvforge {

// Holds the options screens as one block of script source, one strat per page plus the routines
// and texts that the pages share. A page calls opt_line once per row, closes with opt_page_end or
// opt_keys_end, then loops: opt_keys reads input, tjmp picks a handler by LINE, and yield ends the
// pass. Handlers copy a G register into VAL, let step_val or capture change it, and write it back
// at once, so Escape undoes nothing. Strats hand over by setting NEXT before die, and OPTSEL
// brings the player back to the same row of the main page.
const char* const FE_STRATS_OPTIONS = R"(
.strat S_OPTIONS
options:    call keys_on
            set STATUS, 0
            call tplain
            set TS, s_options_title-pool
            call mktitle
            call tplain
            set TSC, 220
            set F[204], 95
            set TY, 450
            set TS, s_opt_game-pool
            call mkline
            set TS, s_opt_detail-pool
            call mkline
            set TS, s_opt_sound-pool
            call mkline
            set TS, s_opt_keys1-pool
            call mkline
            set TS, s_opt_keys2-pool
            call mkline
            set TS, s_opt_save-pool
            call mkline
            set TS, s_opt_reload-pool
            call mkline
            set TS, s_opt_defaults-pool
            call mkline
            set TS, s_opt_back-pool
            call mkline
            call tplain
            set TY, -480
            set TSC, 200
            set TSRC, 1
            set TIDX, 113                  ; STATUS
            set TFMT, FMT_LIST
            set TLIST, status_names-pool
            set TCAP, 12
            set THL, -1
            call mktext
            call tplain
            set TS, s_opt_hint-pool
            call mkhint
            set LINES, 9
            set LINE, OPTSEL
            jin LINE, 1, 9, op_line
            set LINE, 1
op_line:    set HL, LINE

op_loop:    call key_take
            call menu_move
            set OPTSEL, LINE
            jeq KEY, K_ESC, op_back
            jne KEY, K_PUNCH, op_wait
            set NEXT, S_OPT_GAME
            jeq LINE, 1, op_page
            set NEXT, S_OPT_DETAIL
            jeq LINE, 2, op_page
            set NEXT, S_OPT_SOUND
            jeq LINE, 3, op_page
            set NEXT, S_OPT_KEYS
            jeq LINE, 4, op_page
            set NEXT, S_OPT_KEYS2
            jeq LINE, 5, op_page
            set NEXT, 0
            jeq LINE, 6, op_save
            jeq LINE, 7, op_reload
            jeq LINE, 8, op_defaults
            jmp op_back
op_wait:    clr KEY
            yield op_loop
op_page:    sound SND_PICK
            die
op_save:    savecfg                        ; the registers to the option bytes, and the game stores them
            jne SAVEFAIL, 0, op_unsaved    ; the game could not write them
            set STATUS, 1
            sound SND_CHIME
            jmp op_wait
op_unsaved: set STATUS, 4
            sound SND_BACK
            jmp op_wait
op_reload:  sys 216                        ; the game reads its settings back into the registers
            set STATUS, 2
            sound SND_CHIME
            jmp op_wait
op_defaults: defaults
            cfgtog
            set STATUS, 3
            sound SND_CHIME
            jmp op_wait
op_back:    sound SND_BACK
            set NEXT, S_TITLE
            die

; ---------------------------------------------------------------------------------------------------
.strat S_OPT_GAME
opt_game:   call keys_on
            call tplain
            set TS, s_opt_game_title-pool
            call mktitle
            clr F[140]
            set TS, s_round_time-pool
            set TIDX, 20
            set TFMT, FMT_LIST
            set TLIST, round_times-pool
            call opt_line
            set TS, s_rounds-pool
            set TIDX, 21
            set TLIST, rounds_names-pool
            call opt_line
            set TS, s_difficulty-pool
            set TIDX, 22
            set TLIST, diff_names-pool
            call opt_line
            set TS, s_speed-pool
            set TIDX, 51
            set TFMT, FMT_NUMBER
            set TADD, 1
            call opt_line
            set TS, s_hc1-pool
            set TIDX, 23
            call opt_line
            set TS, s_hc2-pool
            set TIDX, 24
            call opt_line
            set TS, s_hc3-pool
            set TIDX, 25
            call opt_line
            set TS, s_hc4-pool
            set TIDX, 26
            call opt_line
            set TS, s_autosave-pool
            set TIDX, 52
            set TFMT, FMT_LIST
            set TLIST, onoff_names-pool
            set TADD, 0
            call opt_line
            set TS, s_quick-pool
            set TIDX, 55
            call opt_line
            call opt_page_end
og_loop:    call opt_keys
            jeq ACT, 0, og_wait
            tjmp S_OPT_GAME, og_lines, LINE
og_wait:    yield og_loop
og_lines:   .dw 0, og_time-opt_game, og_rounds-opt_game, og_diff-opt_game, og_speed-opt_game
            .dw og_hc1-opt_game, og_hc2-opt_game, og_hc3-opt_game, og_hc4-opt_game
            .dw og_auto-opt_game, og_quick-opt_game

og_time:    set VAL, G[20]
            set VMAX, 3
            call step_val
            set G[20], VAL
            ret
og_rounds:  set VAL, G[21]
            set VMIN, 1
            set VMAX, 3
            call step_val
            set G[21], VAL
            ret
og_diff:    jeq ACT, K_LEFT, ogd_down      ; 0 easy, 2 hard, 1 expert, in that order
            jeq G[22], 0, ogd_hard
            jeq G[22], 2, ogd_expert
            jmp ogd_easy
ogd_down:   jeq G[22], 1, ogd_hard
            jeq G[22], 2, ogd_easy
ogd_expert: set G[22], 1
            jmp ogd_done
ogd_hard:   set G[22], 2
            jmp ogd_done
ogd_easy:   set G[22], 0
ogd_done:   sound SND_CHIME
            ret
og_speed:   set VAL, G[51]
            set VMAX, 2
            call step_val
            set G[51], VAL
            setspeed                       ; the game takes the new speed at once
            ret
og_hc1:     set VAL, G[23]
            set VMAX, 7
            call step_val
            set G[23], VAL
            ret
og_hc2:     set VAL, G[24]
            set VMAX, 7
            call step_val
            set G[24], VAL
            ret
og_hc3:     set VAL, G[25]
            set VMAX, 7
            call step_val
            set G[25], VAL
            ret
og_hc4:     set VAL, G[26]
            set VMAX, 7
            call step_val
            set G[26], VAL
            ret
og_auto:    set VAL, G[52]
            set VMAX, 1
            call step_val
            set G[52], VAL
            ret
og_quick:   set VAL, G[55]
            set VMAX, 1
            call step_val
            set G[55], VAL
            ret

; ---------------------------------------------------------------------------------------------------
.strat S_OPT_DETAIL
opt_detail: call keys_on
            call tplain
            set TS, s_opt_detail_title-pool
            call mktitle
            clr F[140]
            set TFMT, FMT_LIST
            set TLIST, detail_names-pool
            set TS, s_det1-pool
            set TIDX, 27
            call opt_line
            set TS, s_det2-pool
            set TIDX, 28
            call opt_line
            set TS, s_det3-pool
            set TIDX, 29
            call opt_line
            set TS, s_det4-pool
            set TIDX, 30
            call opt_line
            set TS, s_det5-pool
            set TIDX, 31
            call opt_line
            set TS, s_det6-pool
            set TIDX, 32
            call opt_line
            set TS, s_det7-pool
            set TIDX, 33
            call opt_line
            call opt_page_end
od_loop:    call opt_keys
            jeq ACT, 0, od_wait
            set VMAX, 2
            tjmp S_OPT_DETAIL, od_lines, LINE
od_wait:    yield od_loop
od_lines:   .dw 0, od_1-opt_detail, od_2-opt_detail, od_3-opt_detail, od_4-opt_detail
            .dw od_5-opt_detail, od_6-opt_detail, od_7-opt_detail
od_1:       set VAL, G[27]
            call step_val
            set G[27], VAL
            ret
od_2:       set VAL, G[28]
            call step_val
            set G[28], VAL
            ret
od_3:       set VAL, G[29]
            call step_val
            set G[29], VAL
            ret
od_4:       set VAL, G[30]
            call step_val
            set G[30], VAL
            ret
od_5:       set VAL, G[31]
            call step_val
            set G[31], VAL
            ret
od_6:       set VAL, G[32]
            call step_val
            set G[32], VAL
            ret
od_7:       set VAL, G[33]
            set VMAX, 1                    ; the background picture is shown or not
            call step_val
            set G[33], VAL
            ret

; ---------------------------------------------------------------------------------------------------
; Volumes 1 to 8 are heard as they change (223, 224); the music can be started and stopped.
.strat S_OPT_SOUND
opt_sound:  call keys_on
            call tplain
            set TS, s_opt_sound_title-pool
            call mktitle
            clr F[140]
            set TFMT, FMT_NUMBER
            set TS, s_svol-pool
            set TIDX, 48
            call opt_line
            set TS, s_mvol-pool
            set TIDX, 49
            call opt_line
            set TS, s_music-pool
            set TIDX, 114                  ; MUSICOFF
            set TFMT, FMT_LIST
            set TLIST, music_names-pool
            call opt_line
            call opt_page_end
os_loop:    call opt_keys
            jeq ACT, 0, os_wait
            tjmp S_OPT_SOUND, os_lines, LINE
os_wait:    yield os_loop
os_lines:   .dw 0, os_svol-opt_sound, os_mvol-opt_sound, os_music-opt_sound
os_svol:    set VAL, G[48]
            set VMIN, 1
            set VMAX, 8
            call step_val
            set G[48], VAL
            svol
            ret
os_mvol:    set VAL, G[49]
            set VMIN, 1
            set VMAX, 8
            call step_val
            set G[49], VAL
            mvol
            ret
os_music:   set VAL, MUSICOFF
            set VMAX, 1
            call step_val
            set MUSICOFF, VAL
            jne MUSICOFF, 0, osm_off
            musicon
            ret
osm_off:    musicoff
            ret

; ---------------------------------------------------------------------------------------------------
; Keys: punch on a line waits for a key (Escape keeps the old one; a key another line has is refused).
.strat S_OPT_KEYS
opt_keys1:  call keys_on
            call tplain
            set TS, s_opt_keys1-pool
            call mktitle
            clr F[140]
            set TFMT, FMT_KEY
            set TIDX, 36
            call key_lines1
            set TS, s_joystick-pool
            set TIDX, 34
            set TFMT, FMT_LIST
            set TLIST, onoff_names-pool
            call opt_line
            set TS, s_pause_key-pool
            set TIDX, 35
            set TFMT, FMT_KEY
            call opt_line
            call opt_keys_end
            call mkprompt
ok1_loop:   call opt_keys
            jeq ACT, 0, ok1_wait
            tjmp S_OPT_KEYS, ok1_lines, LINE
ok1_wait:   yield ok1_loop
ok1_lines:  .dw 0, ok1_1-opt_keys1, ok1_2-opt_keys1, ok1_3-opt_keys1, ok1_4-opt_keys1, ok1_5-opt_keys1
            .dw ok1_6-opt_keys1, ok1_joy-opt_keys1, ok1_pause-opt_keys1
ok1_1:      set VAL, G[36]
            call capture
            set G[36], VAL
            ret
ok1_2:      set VAL, G[37]
            call capture
            set G[37], VAL
            ret
ok1_3:      set VAL, G[38]
            call capture
            set G[38], VAL
            ret
ok1_4:      set VAL, G[39]
            call capture
            set G[39], VAL
            ret
ok1_5:      set VAL, G[40]
            call capture
            set G[40], VAL
            ret
ok1_6:      set VAL, G[41]
            call capture
            set G[41], VAL
            ret
ok1_joy:    set VAL, G[34]
            set VMAX, 1
            call step_val
            set G[34], VAL
            ret
ok1_pause:  set VAL, G[35]
            call capture
            set G[35], VAL
            ret

.strat S_OPT_KEYS2
opt_keys2:  call keys_on
            call tplain
            set TS, s_opt_keys2-pool
            call mktitle
            clr F[140]
            set TFMT, FMT_KEY
            set TIDX, 42
            call key_lines2
            set TS, s_joystick-pool
            set TIDX, 57
            set TFMT, FMT_LIST
            set TLIST, onoff_names-pool
            call opt_line
            call opt_keys_end
            call mkprompt
ok2_loop:   call opt_keys
            jeq ACT, 0, ok2_wait
            tjmp S_OPT_KEYS2, ok2_lines, LINE
ok2_wait:   yield ok2_loop
ok2_lines:  .dw 0, ok2_1-opt_keys2, ok2_2-opt_keys2, ok2_3-opt_keys2, ok2_4-opt_keys2, ok2_5-opt_keys2
            .dw ok2_6-opt_keys2, ok2_joy-opt_keys2
ok2_1:      set VAL, G[42]
            call capture
            set G[42], VAL
            ret
ok2_2:      set VAL, G[43]
            call capture
            set G[43], VAL
            ret
ok2_3:      set VAL, G[44]
            call capture
            set G[44], VAL
            ret
ok2_4:      set VAL, G[45]
            call capture
            set G[45], VAL
            ret
ok2_5:      set VAL, G[46]
            call capture
            set G[46], VAL
            ret
ok2_6:      set VAL, G[47]
            call capture
            set G[47], VAL
            ret
ok2_joy:    set VAL, G[57]
            set VMAX, 1
            call step_val
            set G[57], VAL
            ret

; ===================================================================================================
; Routines of the pages.

; Line F[140] + 1 of a page: the name TS on the left, on the right the register TIDX shown as TFMT
; (with TLIST and TADD). Both are lit with the line.
opt_line:   add F[140], 1
            set F[144], F[140]
            sub F[144], 1
            mul F[144], -85
            add F[144], 480
            set TY, F[144]
            set THL, F[140]
            set TSC, 180
            set T1, TFMT
            set TFMT, 0
            set TSRC, 0
            set TCAP, 0
            set TX, -640
            set TAL, 0
            call mktext
            set TFMT, T1
            set TSRC, 1
            set TX, 640
            set TAL, 2
            set TCAP, KEY_NAME_MAX         ; room for the longest key name
            call mktext
            ret

; The six key lines of a player, registers TIDX to TIDX + 5 (the option block's order with the third and
; fourth keys traded: toward the opponent, away, down, up, punch, kick). Player 1 starts on the left, so his
; first two keys are right and left; player 2 starts on the right, so his are left and right.
key_lines1: set F[152], s_key_right-pool
            set F[176], s_key_left-pool
            jmp key_lines
key_lines2: set F[152], s_key_left-pool
            set F[176], s_key_right-pool
key_lines:  set TS, F[152]
            call opt_line
            add TIDX, 1
            set TS, F[176]
            call opt_line
            add TIDX, 1
            set TS, s_key_down-pool
            call opt_line
            add TIDX, 1
            set TS, s_key_up-pool
            call opt_line
            add TIDX, 1
            set TS, s_key_punch-pool
            call opt_line
            add TIDX, 1
            set TS, s_key_kick-pool
            call opt_line
            ret

; The hint (for values, or for keys), and the lines' count and highlight.
opt_page_end: set F[148], s_page_hint-pool
            jmp ope_hint
opt_keys_end: set F[148], s_keys_hint-pool
ope_hint:   set LINES, F[140]
            call tplain
            set TS, F[148]
            call mkhint
            set LINE, 1
            set HL, 1
            ret

; "PRESS A KEY" while a key is captured.
mkprompt:   set PROMPT, 0
            call tplain
            set TY, -560
            set TSC, 200
            set TSRC, 1
            set TIDX, 105                  ; PROMPT
            set TFMT, FMT_LIST
            set TLIST, prompt_names-pool
            set TCAP, 24
            set THL, -1
            call mktext
            ret

; A page's frame: the input moves the line, Escape goes back to the main page, anything else is left in
; ACT for the line's handler (0 for nothing), with VMIN 0.
opt_keys:   call key_take
            call menu_move
            clr ACT
            clr VMIN
            jeq KEY, 0, ok_ret
            jeq KEY, K_ESC, ok_back
            set ACT, KEY
            clr KEY
ok_ret:     ret
ok_back:    sound SND_BACK
            set NEXT, S_OPTIONS
            die

; On punch, VAL = a captured key; VAL stays for Escape, and a key of another line is refused.
capture:    jne ACT, K_PUNCH, cap_ret
            set F[156], VAL
            set PROMPT, 1
            sound SND_PICK
cap_again:  getkey F[160], F[164]
            jeq F[160], 1, cap_cancel
            jeq F[160], F[156], cap_keep
            keyfree F[160], F[168]
            jeq F[168], 0, cap_taken
            set VAL, F[160]
cap_keep:   sound SND_CHIME
            jmp cap_end
cap_taken:  sound SND_BACK
            jmp cap_again
cap_cancel: sound SND_BACK
cap_end:    set PROMPT, 0
            yield cap_flush                ; the captured key's own press reaches the triggers; drop it
cap_flush:  clr KEY
            clr KEY2
cap_ret:    ret

s_options_title: .text "OPTIONS"
s_opt_game: .text "GAME"
s_opt_detail: .text "DETAIL"
s_opt_sound: .text "SOUND"
s_opt_keys1: .text "PLAYER 1 CONTROLS"
s_opt_keys2: .text "PLAYER 2 CONTROLS"
s_opt_save: .text "SAVE"
s_opt_reload: .text "RELOAD"
s_opt_defaults: .text "DEFAULTS"
s_opt_back: .text "BACK"
s_opt_hint: .text "PUNCH: SELECT   ESC: BACK"
s_page_hint: .text "LEFT/RIGHT: CHANGE   ESC: BACK"
s_keys_hint: .text "PUNCH: CHANGE   ESC: BACK"
s_saved:    .text "SAVED"
s_reloaded: .text "RELOADED"
s_defaulted: .text "DEFAULTS SET"
s_unsaved:  .text "CANNOT SAVE"
status_names: .dw s_empty-pool, s_saved-pool, s_reloaded-pool, s_defaulted-pool, s_unsaved-pool
s_opt_game_title: .text "GAME OPTIONS"
s_round_time: .text "ROUND TIME"
s_rounds:   .text "ROUNDS"
s_difficulty: .text "DIFFICULTY"
s_speed:    .text "GAME SPEED"
s_hc1:      .text "HANDICAP P1"
s_hc2:      .text "HANDICAP P2"
s_hc3:      .text "HANDICAP 3"
s_hc4:      .text "HANDICAP 4"
s_autosave: .text "AUTOSAVE"
s_quick:    .text "QUICK CONTINUE"
s_one:      .text "1"
s_three:    .text "3"
s_five:     .text "5"
s_seven:    .text "7"
rounds_names: .dw s_qmark-pool, s_one-pool, s_three-pool, s_five-pool, s_seven-pool ; 7 only from the file
s_easy:     .text "EASY"
s_hard:     .text "HARD"
s_expert:   .text "EXPERT"
diff_names: .dw s_easy-pool, s_expert-pool, s_hard-pool
s_off:      .text "OFF"
s_on:       .text "ON"
s_high:     .text "HIGH"
onoff_names: .dw s_off-pool, s_on-pool
music_names: .dw s_on-pool, s_off-pool
detail_names: .dw s_off-pool, s_on-pool, s_high-pool
s_opt_detail_title: .text "DETAIL"
s_det1:     .text "P1 TEXTURES"
s_det2:     .text "P1 SHADING"
s_det3:     .text "P2 TEXTURES"
s_det4:     .text "P2 SHADING"
s_det5:     .text "FLOOR"
s_det6:     .text "FLOOR DETAIL"
s_det7:     .text "BACKGROUND"
s_opt_sound_title: .text "SOUND"
s_svol:     .text "EFFECTS VOLUME"
s_mvol:     .text "MUSIC VOLUME"
s_music:    .text "MUSIC"
s_key_right: .text "RIGHT"
s_key_left: .text "LEFT"
s_key_down: .text "DOWN"
s_key_up:   .text "UP"
s_key_punch: .text "PUNCH"
s_key_kick: .text "KICK"
s_joystick: .text "JOYSTICK"
s_pause_key: .text "PAUSE KEY"
s_press_key: .text "PRESS A KEY - ESC: KEEP"
prompt_names: .dw s_empty-pool, s_press_key-pool
)";

} // namespace zvforge
