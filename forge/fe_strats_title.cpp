// The title screen with the main menu: the logo, the seven choices, a ship circling the logo and two
// fighters turning in the side panels. Left alone it runs the attract cycle: the high scores, then a
// fight between two computer players.
#include "exe_strats.h"

namespace zvforge {

// Holds the title screen's strategy script as text: S_TITLE builds the screen once, then makes one
// pass of ti_loop per yield, reading the key, moving LINE and keeping it in MAINSEL so that the
// next visit starts there. Successive mkline calls lower TY by F[204], so the seven lines stand at
// 200, 105, 10 and on down to -370. ti_pick and ti_escape test LINE by number, so a line added or
// moved there needs those tests, LINES and the bounds of jin changed too. A choice sets NEXT
// before die, while Quit calls fight with mode 6; IDLE above 300 leaves for S_SCORES with ATTRACT
// set.
const char* const FE_STRATS_TITLE = R"(
.strat S_TITLE
title:      call keys_on
            jne TITLED, 0, ti_screen       ; the fanfare once per visit of the menus
            set TITLED, 1
            sound SND_TITLE
            jne MUSICOFF, 0, ti_screen     ; the music plays unless the player switched it off
            musicon
ti_screen:  call tplain
            set TS, s_logo-pool
            set TY, 540
            set TSC, 600
            set THL, -1
            call mktext
            call tplain
            set TS, s_edition-pool
            set TY, 370
            set TSC, 170
            call mktext
            child 700, 420, 0, 0, 0, 0, 45, S_ORBIT, FT_SHIP, 0, 0, 0
            child 0, 560, -700, 0, 0, 0, 300, S_SPIN, FT_RING, 0, 0, 0 ; behind the logo, clear of the words
            child 1000, 600, -2500, 0, 0, 0, 200, S_SPIN, FT_PLANET, 0, 0, 0
            call tplain
            set TSC, 230
            set F[200], 200                ; the menu's lines
            set F[204], 95
            set TY, F[200]
            set TS, s_arcade-pool
            call mkline
            set TS, s_versus-pool
            call mkline
            set TS, s_endurance-pool
            call mkline
            set TS, s_tournament-pool
            call mkline
            set TS, s_options-pool
            call mkline
            set TS, s_scores-pool
            call mkline
            set TS, s_quit-pool
            call mkline
            call tplain
            set TS, s_title_hint-pool
            call mkhint
            set LINES, 7
            set LINE, MAINSEL
            jin LINE, 1, 7, ti_line
            set LINE, 1
ti_line:    set HL, LINE
            set CURX, -560
            call cursor_at
            call mkcursor
            call mkpanels
            call ti_fighters

ti_loop:    call key_take
            call menu_move
            set MAINSEL, LINE
            call cursor_at
            jeq KEY, K_PUNCH, ti_pick
            jeq KEY, K_ESC, ti_escape
            jgt IDLE, 300, ti_attract
            add F[140], 1                  ; new fighters in the panels now and then
            jlt F[140], 90, ti_next
            call ti_fighters
ti_next:    clr KEY
            yield ti_loop

ti_escape:  jeq LINE, 7, ti_next           ; Escape goes to Quit; a punch there leaves
            set LINE, 7
            set HL, LINE
            sound SND_BACK
            jmp ti_next

ti_pick:    sound SND_PICK
            jeq LINE, 7, ti_quit
            set NEXT, S_ARCADE
            jeq LINE, 1, ti_go
            set NEXT, S_VERSUS
            jeq LINE, 2, ti_go
            set NEXT, S_ENDURANCE
            jeq LINE, 3, ti_go
            set NEXT, S_TOURNEY
            jeq LINE, 4, ti_go
            set NEXT, S_OPTIONS
            jeq LINE, 5, ti_go
            set NEXT, S_SCORES
            set ATTRACT, 0
            set NEWROW, 0
ti_go:      sound SND_WHOOSH
            set SELMODE, 0
            die

ti_quit:    set F[156], 6                  ; mode 6: leave the game
            fight F[156], F[160], F[160], F[160], F[160], F[160]
            idle

ti_attract: set ATTRACT, 1
            set NEWROW, 0
            set NEXT, S_SCORES
            die

ti_fighters: clr F[140]
            rand F[144], FIGHTERS
            add F[144], 1
            set PANEL1, F[144]
            rand F[144], FIGHTERS
            add F[144], 1
            set PANEL2, F[144]
            ret

; The next line of a list: id and highlight TID + 1, then TY moves down by F[204].
mkline:     add TID, 1
            set THL, TID
            call mktext
            sub TY, F[204]
            ret

; A demonstration fight between two computer players in a random arena.
demo_fight: rand F[160], FIGHTERS
            add F[160], 1
            rand F[164], FIGHTERS
            add F[164], 1
            rand F[168], ARENAS
            add F[168], 1
            clr F[156]
            fight F[156], F[160], F[164], F[168], F[172], F[172]
            idle

; The title's ship, circling the logo.
.strat S_ORBIT
orbit:      orbity 30
            yield orbit

s_logo:     .text "ZARVOK"
s_edition:  .text "VEKTRA EDITION"
s_arcade:   .text "ARCADE"
s_versus:   .text "VERSUS"
s_endurance: .text "ENDURANCE"
s_tournament: .text "TOURNAMENT"
s_options:  .text "OPTIONS"
s_scores:   .text "HIGH SCORES"
s_quit:     .text "QUIT"
s_title_hint: .text "UP/DOWN: CHOOSE   PUNCH: SELECT"
)";

} // namespace zvforge
