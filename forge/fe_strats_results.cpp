// Scores and results: the high-score table (OPT 0-19), the name entry after a beaten ladder (entry 2),
// the announcement of a tournament's next bout (entry 1), the tournament's final standings (entry 6) and
// the end of an endurance match (entry 7).
#include "exe_strats.h"

namespace zvforge {

// Holds the strat source for the screens that follow a match: best times, initials for a new
// record, a tournament's next bout and standings, and the end of an endurance match. Each strat
// builds its texts first, then polls key_take once a frame until a key or a frame count ends the
// screen. They leave by setting NEXT and dying, or by going on to a fight where one follows.
// Packed bytes from G registers or table lines are first spread over OPT slots from O_SHOW, a
// scratch area several screens reuse. S_NAME hands its result to S_SCORES through the table slots
// and NEWROW.
const char* const FE_STRATS_RESULTS = R"(
; ---------------------------------------------------------------------------------------------------
; The ten best ladder times: rank, initials, fighter, time. The line just entered is lit. In the attract
; cycle a demonstration fight follows after ten seconds; any input goes back to the title.
.strat S_SCORES
scores:     call keys_on
            call tplain
            set TS, s_scores_title-pool
            call mktitle
            clr F[140]
hs_unpack:  optget F[140], F[144]          ; the fighter sits in the low byte of the initials
            unpack F[144], F[148], F[156], F[160], F[164]
            set F[168], F[140]
            add F[168], O_SHOW
            optset F[168], F[164]
            add F[140], 1
            jlt F[140], 10, hs_unpack
            clr F[140]
hs_line:    add F[140], 1
            call tplain
            set F[144], F[140]
            sub F[144], 1
            mul F[144], -95
            add F[144], 470
            set TY, F[144]
            set TSC, 190
            set THL, F[140]
            set TS, F[140]
            mul TS, 4
            add TS, P_NUMBERS
            set TX, -620
            set TAL, 0
            call mktext
            set TX, -440
            set TSRC, 2
            set TIDX, F[140]
            sub TIDX, 1
            set TFMT, FMT_INITIALS
            set TCAP, 3
            call mktext
            set TX, -140
            add TIDX, O_SHOW
            set TFMT, FMT_LIST
            set TLIST, fighter_names-pool
            set TCAP, 8
            call mktext
            set TX, 620
            set TAL, 2
            set TIDX, F[140]
            add TIDX, 9
            set TFMT, FMT_TIME
            set TCAP, 5
            call mktext
            jlt F[140], 10, hs_line
            call tplain
            set TS, s_back_hint-pool
            call mkhint
            set HL, NEWROW
            clr F[172]
hs_loop:    call key_take
            jeq KEY, K_PUNCH, hs_back
            jeq KEY, K_KICK, hs_back
            jeq KEY, K_ESC, hs_back
            jeq ATTRACT, 0, hs_view
            jne KEY, 0, hs_back
            add F[172], 1
            jlt F[172], 150, hs_wait
            set ATTRACT, 0
            jmp demo_fight
hs_view:    add F[172], 1
            jgt F[172], 600, hs_back
hs_wait:    clr KEY
            yield hs_loop
hs_back:    sound SND_BACK
            set ATTRACT, 0
            set NEWROW, 0
            set NEXT, S_TITLE
            die

; ---------------------------------------------------------------------------------------------------
; After a beaten ladder: the game left the fighter in G[62] and the time as packed digits in G[61]. A
; time better than a line of the table (or an empty line) takes that place; the player enters three
; initials, the table is saved (222) and shown with the new line lit.
.strat S_NAME
name:       call keys_on
            jeq G[62], 0, nm_none
            clr F[140]
nm_find:    optget F[140], F[144]
            unpack F[144], F[148], F[156], F[160], F[164]
            jeq F[164], 0, nm_found        ; an empty line
            set F[168], F[140]
            add F[168], 10
            optget F[168], F[172]
            jlt G[61], F[172], nm_found
            add F[140], 1
            jlt F[140], 10, nm_find
nm_none:    set NEWROW, 0
            set ATTRACT, 0
            set NEXT, S_SCORES
            die
nm_found:   set F[176], F[140]             ; the place; the lines below move down one
            set F[140], 9
nm_shift:   jgt F[140], F[176], nm_move
            jmp nm_screen
nm_move:    set F[144], F[140]
            sub F[144], 1
            optget F[144], F[148]
            optset F[140], F[148]
            add F[144], 10
            set F[156], F[140]
            add F[156], 10
            optget F[144], F[148]
            optset F[156], F[148]
            sub F[140], 1
            jmp nm_shift
nm_screen:  set F[140], O_NAME
            clr F[144]
            optset F[140], F[144]
            add F[140], 1
            optset F[140], F[144]
            add F[140], 1
            optset F[140], F[144]
            sound SND_CHIME
            call tplain
            set TS, s_record-pool
            call mktitle
            call tplain
            set TY, 420
            set TSC, 260
            set TSRC, 1
            set TIDX, 62
            set TFMT, FMT_LIST
            set TLIST, fighter_names-pool
            set TCAP, 8
            call mktext
            set TY, 260
            set TIDX, 61
            set TFMT, FMT_TIME
            set TCAP, 5
            call mktext
            call tplain
            set TS, s_enter_name-pool
            set TY, 80
            set TSC, 200
            call mktext
            set TY, -150
            set TSC, 600
            set TSRC, 2
            set TFMT, FMT_LIST
            set TLIST, letters-pool
            set TCAP, 1
            set TX, -200
            set TIDX, O_NAME
            set THL, 1
            call mktext
            set TX, 0
            add TIDX, 1
            set THL, 2
            call mktext
            set TX, 200
            add TIDX, 1
            set THL, 3
            call mktext
            call tplain
            set TS, s_name_hint-pool
            call mkhint
            call mkpanels
            set PANEL1, G[62]
            set LINE, 1
            set HL, 1

nm_loop:    call key_take
            jeq KEY, 0, nm_wait
            jeq KEY, K_PUNCH, nm_next
            jeq KEY, K_ESC, nm_commit
            jeq KEY, K_KICK, nm_prev
            set F[140], LINE               ; the letter of the lit place
            add F[140], O_NAME
            sub F[140], 1
            optget F[140], VAL
            clr VMIN
            set VMAX, 25
            set ACT, K_RIGHT
            jeq KEY, K_UP, nm_step
            jeq KEY, K_RIGHT, nm_step
            set ACT, K_LEFT
nm_step:    call step_val
            optset F[140], VAL
nm_wait:    clr KEY
            yield nm_loop
nm_next:    sound SND_PICK
            add LINE, 1
            jgt LINE, 3, nm_commit
            set HL, LINE
            jmp nm_wait
nm_prev:    jeq LINE, 1, nm_wait
            sub LINE, 1
            set HL, LINE
            sound SND_BACK
            jmp nm_wait
nm_commit:  set F[140], O_NAME
            optget F[140], F[144]
            add F[140], 1
            optget F[140], F[148]
            add F[140], 1
            optget F[140], F[156]
            set F[160], G[62]
            pack F[164], F[144], F[148], F[156], F[160]
            optset F[176], F[164]
            add F[176], 10
            set F[164], G[61]
            optset F[176], F[164]
            sys 222                        ; the game stores the table
            sub F[176], 9
            set NEWROW, F[176]
            set G[62], 0                   ; entered once
            set ATTRACT, 0
            sound SND_CHIME
            set NEXT, S_SCORES
            die

; ---------------------------------------------------------------------------------------------------
; A tournament's next bout: fighters G[59] and G[60], who plays them in G[63] (entrant index or 8 for the
; computer, in the top two bytes), the arena of the second fighter. Punch, or five seconds, fights it
; (mode 6 hands the bout back to the game).
.strat S_TOURVS
tourvs:     call keys_on
            sound SND_WHOOSH
            set F[144], G[63]
            set F[140], O_SHOW
            call unpack_to_opt
            set F[140], G[60]              ; the arena: the second fighter's own, or 1 for the boss
            jlt F[140], 12, tv_arena
            set F[140], 1
tv_arena:   set F[144], O_SHOW
            add F[144], 4
            optset F[144], F[140]
            clr F[148]
            set F[156], 1
            layer F[148], F[140], F[156]
            call tplain
            set TS, s_next_bout-pool
            call mktitle
            set F[200], -240               ; each side's texts end 240 from the middle, clear of VS
            set F[204], 59
            set F[208], 2
            call tv_side
            set F[200], 240
            set F[204], 60
            clr F[208]
            call tv_side
            call tplain
            set TS, s_vs-pool
            set TY, 330
            set TSC, 400
            set THL, -1
            call mktext
            call tplain
            set TY, -560
            set TSC, 220
            set TSRC, 2
            set TIDX, O_SHOW
            add TIDX, 4
            set TFMT, FMT_LIST
            set TLIST, arena_names-pool
            set TCAP, 9
            call mktext
            call tplain
            set TS, s_fight_hint-pool
            call mkhint
            child 0, -180, 0, 0, 0, 0, 150, S_SCREEN, FT_PANEL, 0, 0, 0
            call mkpanels
            set PANEL1, G[59]
            set PANEL2, G[60]
            clr F[172]
tv_loop:    call key_take
            jeq KEY, K_PUNCH, tv_fight
            add F[172], 1
            jgt F[172], 75, tv_fight
            clr KEY
            yield tv_loop
tv_fight:   sound SND_SLAM
            set F[156], 6
            fight F[156], F[160], F[160], F[160], F[160], F[160]
            idle

; One side of the bout: the fighter of register F[204] and who plays it (the next OPT display slot), in
; texts aligned as F[208] says at F[200]. The VS between the sides reaches 140 from the middle; a name of
; eight letters, the longest a list text shows, reaches 730 (the screen ends at 1200).
tv_side:    call tplain
            set TX, F[200]
            set TAL, F[208]
            set TY, 330
            set TSC, 220
            set TSRC, 1
            set TIDX, F[204]
            set TFMT, FMT_LIST
            set TLIST, fighter_names-pool
            set TCAP, 8
            call mktext
            set TY, 190
            set TSC, 180
            set TSRC, 2
            set TIDX, O_SHOW
            add TIDX, F[204]
            sub TIDX, 59
            set TLIST, who_names-pool
            call mktext
            ret

; ---------------------------------------------------------------------------------------------------
; The tournament's final standings: places 0-7 with their fighters (bytes of G[59], G[60]) and who played
; them (G[64], G[65]; 8 the computer, 255 an empty place). The champion turns in the left panel.
.strat S_STANDINGS
standings:  call keys_on
            sound SND_CHIME
            set F[144], G[59]
            set F[140], O_SHOW
            call unpack_to_opt
            set F[144], G[60]
            set F[140], O_SHOW
            add F[140], 4
            call unpack_to_opt
            set F[144], G[64]
            set F[140], O_SHOW
            add F[140], 8
            call unpack_to_opt
            set F[144], G[65]
            set F[140], O_SHOW
            add F[140], 12
            call unpack_to_opt
            call tplain
            set TS, s_standings_title-pool
            call mktitle
            clr F[176]
st_line:    set F[140], F[176]
            add F[140], O_SHOW
            optget F[140], F[144]
            jeq F[144], 0, st_next         ; an empty place
            call tplain
            set F[148], F[176]
            mul F[148], -110
            add F[148], 450
            set TY, F[148]
            set TSC, 200
            jne F[176], 0, st_texts        ; the champion's line is lit
            set THL, -1
st_texts:   set F[156], place_names-pool       ; the columns leave room for the lit line's eight letters
            stab S_POOL, F[156], F[176], F[160]
            set TS, F[160]
            set TX, -660
            set TAL, 0
            call mktext
            set TX, -420
            set TSRC, 2
            set TIDX, F[140]
            set TFMT, FMT_LIST
            set TLIST, fighter_names-pool
            set TCAP, 8
            call mktext
            set TX, 660
            set TAL, 2
            add TIDX, 8
            set TLIST, who_names-pool
            call mktext
st_next:    add F[176], 1
            jlt F[176], 8, st_line
            call tplain
            set TS, s_back_hint-pool
            call mkhint
            call mkpanels
            set F[140], O_SHOW
            optget F[140], F[144]
            set PANEL1, F[144]
            set HL, 1
            clr F[172]
st_loop:    call key_take
            jne KEY, 0, st_back
            add F[172], 1
            jgt F[172], 450, st_back
            yield st_loop
st_back:    sound SND_BACK
            set NEXT, S_TITLE
            die

; ---------------------------------------------------------------------------------------------------
; The end of an endurance match: the winning team (G[61]), its last fighter (G[59]) on its side's panel
; and the loser's (G[60]) on the other.
.strat S_ENDRESULT
endresult:  call keys_on
            sound SND_CHIME
            call tplain
            set TS, s_endurance_over-pool
            call mktitle
            call tplain
            set TY, 380
            set TSC, 330
            set TSRC, 1
            set TIDX, 61
            set TFMT, FMT_LIST
            set TLIST, team_wins-pool
            set TCAP, 11
            set THL, -1
            call mktext
            call tplain
            set TY, 120
            set TSC, 260
            set TSRC, 1
            set TIDX, 59
            set TFMT, FMT_LIST
            set TLIST, fighter_names-pool
            set TCAP, 8
            call mktext
            call tplain
            set TS, s_last_standing-pool
            set TY, -20
            set TSC, 180
            call mktext
            call tplain
            set TS, s_back_hint-pool
            call mkhint
            call mkpanels
            clr F[172]
            set PANEL1, G[59]
            set PANEL2, G[60]
            jeq G[61], 0, er_loop
            set PANEL1, G[60]
            set PANEL2, G[59]
er_loop:    call key_take
            jne KEY, 0, st_back
            add F[172], 1
            jgt F[172], 300, st_back
            yield er_loop

; The four bytes of F[144] (top first) into OPT slots F[140] to F[140] + 3, as whole numbers; 255 (an
; empty place) becomes 9, the blank entry of who_names.
unpack_to_opt: unpack F[144], F[156], F[160], F[164], F[168]
            set F[148], F[156]
            call uto_one
            set F[148], F[160]
            call uto_one
            set F[148], F[164]
            call uto_one
            set F[148], F[168]
uto_one:    jne F[148], 255, uto_put
            set F[148], 9
uto_put:    optset F[140], F[148]
            add F[140], 1
            ret

s_scores_title: .text "HIGH SCORES"
s_back_hint: .text "PUNCH: BACK"
s_record:   .text "NEW RECORD!"
s_enter_name: .text "ENTER YOUR INITIALS"
s_name_hint: .text "UP/DOWN: LETTER   PUNCH: NEXT   KICK: BACK"
s_next_bout: .text "NEXT BOUT"
s_vs:       .text "VS"
s_fight_hint: .text "PUNCH: FIGHT"
s_standings_title: .text "FINAL STANDINGS"
s_endurance_over: .text "ENDURANCE"
s_last_standing: .text "LAST ONE STANDING"
s_team1_wins: .text "TEAM 1 WINS"
s_team2_wins: .text "TEAM 2 WINS"
team_wins:  .dw s_team1_wins-pool, s_team2_wins-pool
s_place1:   .text "1ST"
s_place2:   .text "2ND"
s_place3:   .text "3RD"
s_place4:   .text "4TH"
s_place5:   .text "5TH"
s_place6:   .text "6TH"
s_place7:   .text "7TH"
s_place8:   .text "8TH"
place_names: .dw s_place1-pool, s_place2-pool, s_place3-pool, s_place4-pool
            .dw s_place5-pool, s_place6-pool, s_place7-pool, s_place8-pool
s_who1:     .text "PLAYER 1"
s_who2:     .text "PLAYER 2"
s_who3:     .text "PLAYER 3"
s_who4:     .text "PLAYER 4"
s_who5:     .text "PLAYER 5"
s_who6:     .text "PLAYER 6"
s_who7:     .text "PLAYER 7"
s_who8:     .text "PLAYER 8"
s_who_cpu:  .text "CPU"
who_names:  .dw s_who1-pool, s_who2-pool, s_who3-pool, s_who4-pool, s_who5-pool, s_who6-pool
            .dw s_who7-pool, s_who8-pool, s_who_cpu-pool, s_empty-pool
)";

} // namespace zvforge
