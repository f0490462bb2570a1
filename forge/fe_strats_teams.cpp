// Building the teams of an endurance match and the entrants of a tournament. Both are lists of lines:
// up and down choose a line, left and right the fighter, kick turns a member between human and computer,
// punch goes on to the next line and on START hands the lot to the game, packed one byte per member.
#include "exe_strats.h"

namespace zvforge {

// Edits the line-ups of the two many-fighter modes and starts them. Fighters and human flags are
// kept in OPT slots, which are filled with defaults only when their first value is 0, so a line-up
// survives leaving the screen. Both strats draw their lines with team_line, change them through
// member_edit and turn them into bytes with member_byte when START is punched. fight then receives
// two packed registers, one per team in endurance and one per side of the first pairings in a
// tournament. LINE is the cursor and HL the lit line, and the two are kept equal.
const char* const FE_STRATS_TEAMS = R"(
; ---------------------------------------------------------------------------------------------------
; Endurance: two teams of up to four, kept in the option slots O_ENDU_F (fighters, 0 for an empty place)
; and O_ENDU_H (human flags). Lines 1-4 are team 1, 5-8 team 2, 9 starts. Each team's first member must
; fight, the others may stay empty.
.strat S_ENDURANCE
endurance:  call keys_on
            set F[156], O_ENDU_F
            optget F[156], F[160]
            jne F[160], 0, en_screen       ; the teams of the last visit
            set F[160], PICK1
            optset F[156], F[160]
            set F[156], O_ENDU_H
            set F[160], 1
            optset F[156], F[160]
            set F[156], O_ENDU_F
            add F[156], 4
            set F[160], PICK2
            optset F[156], F[160]
en_screen:  call tplain
            set TS, s_endurance_title-pool
            call mktitle
            call tplain
            set TSC, 200
            set TX, -620
            set TAL, 0
            set TY, 490
            set TS, s_team1-pool
            call mktext
            set TY, 45                     ; between team 1's last line and team 2's first, lit or not
            set TS, s_team2-pool
            call mktext
            set TY, -440
            set TX, 0
            set TAL, 1
            set TSC, 260
            set THL, 9
            set TS, s_start-pool
            call mktext
            clr F[140]
en_row:     add F[140], 1
            set F[144], F[140]
            sub F[144], 1
            mul F[144], -90
            add F[144], 400
            jlt F[140], 5, en_label
            sub F[144], 80
en_label:   set F[148], F[140]             ; the member's number, 1 to 4
            jlt F[148], 5, en_texts
            sub F[148], 4
en_texts:   set F[164], O_ENDU_F           ; line n shows member slot n - 1 (team 2 from slot 4 on)
            add F[164], F[140]
            sub F[164], 1
            clr F[152]
            call team_line
            jlt F[140], 8, en_row
            call team_hints
            call mkpanels
            set LINES, 9
            set LINE, 1
            set HL, 1

en_loop:    call key_take
            call menu_move
            call en_panels
            jeq KEY, 0, en_wait
            jeq KEY, K_ESC, en_back
            jeq LINE, 9, en_last
            set F[140], LINE               ; the member's slot
            add F[140], O_ENDU_F
            sub F[140], 1
            set VMIN, 0
            jeq LINE, 1, en_first
            jne LINE, 5, en_edit
en_first:   set VMIN, 1
en_edit:    call member_edit
            jmp en_wait
en_last:    jeq KEY, K_PUNCH, en_start
en_wait:    clr KEY
            yield en_loop
en_back:    sound SND_BACK
            set NEXT, S_TITLE
            die

; Each panel shows its team's member on the lit line, or the team's first member.
en_panels:  set F[156], O_ENDU_F
            jin LINE, 1, 4, enp_left
            jmp enp_l
enp_left:   add F[156], LINE
            sub F[156], 1
enp_l:      optget F[156], F[160]
            set PANEL1, F[160]
            set F[156], O_ENDU_F
            add F[156], 4
            jin LINE, 5, 8, enp_right
            jmp enp_r
enp_right:  add F[156], LINE
            sub F[156], 5
enp_r:      optget F[156], F[160]
            set PANEL2, F[160]
            ret

en_start:   sound SND_SLAM
            set F[144], 8
            set F[140], O_ENDU_F
            call pack_four
            set F[188], F[180]
            set F[140], O_ENDU_F
            add F[140], 4
            call pack_four
            set F[156], 3
            clr F[192]
            fight F[156], F[188], F[180], F[192], F[192], F[192]
            idle

; ---------------------------------------------------------------------------------------------------
; Tournament: four or eight entrants (O_TOUR_N), their fighters and human flags in O_TOUR_F and O_TOUR_H.
; Line 1 sets the number, lines 2-9 are the entrants (6-9 hidden for four), 10 starts.
.strat S_TOURNEY
tourney:    call keys_on
            set F[156], O_TOUR_N
            optget F[156], F[160]
            jne F[160], 0, tr_screen       ; the entrants of the last visit
            set F[160], 8
            optset F[156], F[160]
            clr F[140]
tr_init:    set F[156], F[140]             ; entrant k plays fighter PICK1 + k, wrapped to 1..11
            add F[156], O_TOUR_F
            set F[160], PICK1
            add F[160], F[140]
            jgt F[160], FIGHTERS, tr_wrap
            jmp tr_put
tr_wrap:    sub F[160], FIGHTERS
tr_put:     optset F[156], F[160]
            add F[140], 1
            jlt F[140], 8, tr_init
            set F[156], O_TOUR_H
            set F[160], 1
            optset F[156], F[160]
tr_screen:  call tplain
            set TS, s_tourney_title-pool
            call mktitle
            call tplain
            set TSC, 210
            set THL, 1
            set TX, -620
            set TAL, 0
            set TY, 480
            set TS, s_entrants-pool
            call mktext
            set TX, 600
            set TAL, 2
            set TSRC, 2
            set TIDX, O_TOUR_N
            set TFMT, FMT_NUMBER
            set TCAP, 1
            call mktext
            call tplain
            set TY, -440
            set TSC, 260
            set THL, 10
            set TS, s_start-pool
            call mktext
            clr F[140]
tr_row:     add F[140], 1
            set F[144], F[140]
            sub F[144], 1
            mul F[144], -88
            add F[144], 370
            set F[148], F[140]
            set F[164], O_TOUR_F
            add F[164], F[140]
            sub F[164], 1
            set F[152], 1                  ; line 1 is the count
            call team_line
            jlt F[140], 8, tr_row
            call team_hints
            call mkpanels
            call tr_shown
            set LINES, 10
            set LINE, 1
            set HL, 1

tr_loop:    call key_take
            set F[196], KEY                ; the way the cursor went, to skip hidden lines
            call menu_move
            call tr_skip
            call tr_panels
            jeq KEY, 0, tr_wait
            jeq KEY, K_ESC, tr_back
            jeq LINE, 1, tr_count
            jeq LINE, 10, tr_last
            set F[140], LINE
            add F[140], O_TOUR_F
            sub F[140], 2
            set VMIN, 1
            call member_edit
            jmp tr_wait
tr_count:   jeq KEY, K_KICK, tr_wait
            set F[156], O_TOUR_N
            optget F[156], F[160]
            set F[164], 12
            sub F[164], F[160]             ; 4 and 8 trade places
            optset F[156], F[164]
            sound SND_CHIME
            call tr_shown
            jmp tr_wait
tr_last:    jeq KEY, K_PUNCH, tr_start
tr_wait:    clr KEY
            yield tr_loop
tr_back:    sound SND_BACK
            set NEXT, S_TITLE
            die

; With four entrants the lines of entrants 5 to 8 are hidden, and the cursor jumps over them.
tr_shown:   set F[156], O_TOUR_N
            optget F[156], F[176]
            set F[172], 4
tsh_loop:   add F[172], 1
            set F[180], F[172]             ; the line's texts have the ids 10, 20 and 30 + entrant
            add F[180], 10
            call tsh_one
            add F[180], 10
            call tsh_one
            add F[180], 10
            call tsh_one
            jlt F[172], 8, tsh_loop
            ret
tsh_one:    with F[180]
            show
            endwith
            jne F[176], 4, tsh_ret
            with F[180]
            hide
            endwith
tsh_ret:    ret
tr_skip:    set F[156], O_TOUR_N
            optget F[156], F[160]
            jne F[160], 4, trs_ret
            jout LINE, 6, 9, trs_ret
            set LINE, 10
            jeq F[196], K_DOWN, trs_set
            set LINE, 5
trs_set:    set HL, LINE
trs_ret:    ret

tr_panels:  set F[156], O_TOUR_F
            jin LINE, 2, 9, trp_line
            jmp trp_show
trp_line:   add F[156], LINE
            sub F[156], 2
trp_show:   optget F[156], F[160]
            set PANEL1, F[160]
            ret

tr_start:   sound SND_SLAM
            set F[156], O_TOUR_F
            optget F[156], F[160]
            set G[11], F[160]              ; the fallback ladder's fighter
            set F[144], 8                  ; entrants 0, 2, 4, 6 go to p1, 1, 3, 5, 7 to p2
            set F[140], O_TOUR_F
            call pack_even
            set F[188], F[180]
            set F[140], O_TOUR_F
            add F[140], 1
            call pack_even
            set F[156], 4
            clr F[192]
            fight F[156], F[188], F[180], F[192], F[192], F[192]
            idle

; Packs the members at slots F[140], +2, +4, +6 into F[180]; with four entrants the last two are left
; empty.
pack_even:  set F[156], O_TOUR_N
            optget F[156], F[184]
            call member_byte
            set F[164], F[148]
            add F[140], 2
            call member_byte
            set F[168], F[148]
            add F[140], 2
            call member_byte
            set F[172], F[148]
            add F[140], 2
            call member_byte
            set F[176], F[148]
            jeq F[184], 8, pe_pack
            clr F[172]
            clr F[176]
pe_pack:    pack F[180], F[164], F[168], F[172], F[176]
            ret

; ===================================================================================================
; Shared by both screens.

; The texts of member line F[140] at height F[144]: its number F[148], the fighter in OPT slot F[164] and
; the human flag 8 slots further; lit on screen line F[140] + F[152]. Ids 10, 20, 30 + F[148] for the
; tournament's hiding.
team_line:  call tplain
            set TY, F[144]
            set TSC, 190
            set THL, F[140]
            add THL, F[152]
            set TID, F[148]
            add TID, 10
            set TS, F[148]
            mul TS, 4
            add TS, P_NUMBERS
            set TX, -600
            set TAL, 0
            call mktext
            add TID, 10
            set TX, -470
            set TSRC, 2
            set TIDX, F[164]
            set TFMT, FMT_LIST
            set TLIST, fighter_names-pool
            set TCAP, 8
            call mktext
            add TID, 10
            set TX, 620
            set TAL, 2
            add TIDX, 8
            set TLIST, ctrl_names-pool
            set TCAP, 5
            call mktext
            ret

; The keys of both screens, in two lines at the foot of the screen.
team_hints: call tplain
            set TS, s_team_keys-pool
            set TY, -690
            set TSC, 150
            call mktext
            call tplain
            set TS, s_team_hint-pool
            call mkhint
            ret

; Acts on member slot F[140] (a fighter's OPT slot; the human flag is 8 further) with KEY: left and
; right choose the fighter within VMIN..FIGHTERS, kick turns human and computer, punch goes down a line.
member_edit: jeq KEY, K_PUNCH, me_down
            jeq KEY, K_KICK, me_human
            jeq KEY, K_LEFT, me_fighter
            jne KEY, K_RIGHT, me_ret
me_fighter: optget F[140], VAL
            set VMAX, FIGHTERS
            set ACT, KEY
            call step_val
            optset F[140], VAL
me_ret:     ret
me_human:   set F[156], F[140]
            add F[156], 8
            optget F[156], F[160]
            set F[164], 1
            sub F[164], F[160]
            optset F[156], F[164]
            sound SND_PICK
            ret
me_down:    set KEY, K_DOWN
            call menu_move
            ret

; F[148] = the member byte of slot F[140]: the fighter, plus 32 for a human (flag F[144] slots further);
; 0 for an empty place.
member_byte: optget F[140], F[148]
            jeq F[148], 0, mb_ret
            set F[156], F[140]
            add F[156], F[144]
            optget F[156], F[160]
            jeq F[160], 0, mb_ret
            add F[148], 32
mb_ret:     ret

; Packs the members at slots F[140] to F[140] + 3 into F[180], the first in the top byte.
pack_four:  call member_byte
            set F[164], F[148]
            add F[140], 1
            call member_byte
            set F[168], F[148]
            add F[140], 1
            call member_byte
            set F[172], F[148]
            add F[140], 1
            call member_byte
            set F[176], F[148]
            pack F[180], F[164], F[168], F[172], F[176]
            ret

s_endurance_title: .text "ENDURANCE"
s_tourney_title: .text "TOURNAMENT"
s_team1:    .text "TEAM 1"
s_team2:    .text "TEAM 2"
s_start:    .text "START"
s_entrants: .text "ENTRANTS"
s_team_keys: .text "LEFT/RIGHT: FIGHTER   KICK: HUMAN/CPU"
s_team_hint: .text "PUNCH: NEXT   ESC: BACK"
s_cpu:      .text "CPU"
s_human:    .text "HUMAN"
ctrl_names: .dw s_cpu-pool, s_human-pool
)";

} // namespace zvforge
