// The strats every screen stands on: the director that runs one screen after another, the lettering,
// the cursor ship, the fighters on their stands in the side panels, and the routines the screens call.
#include "exe_strats.h"

namespace zvforge {

// The director zeroes NEXT before starting a screen, so the value it finds later is that screen's
// own request. mktext copies the T* registers but leaves them set, so values carry over into the
// next text unless tplain resets them. Centred tiles start at (length - 1) * -75 / 2: three
// characters stand at -75, 0 and 75. key_take leaves KEY set, and menu_move clears it after using
// it, so one press moves one line. The extern declaration in exe_strats.h gives this constant
// external linkage; without that include it would be private to this source and fe_demo_strats
// could not link to it.
const char* const FE_STRATS_CORE = R"(
; ---------------------------------------------------------------------------------------------------
; The director. The host starts it at an entry (G[58]); it starts the screen of that entry as its child
; at the depth the menus are laid out at, and afterwards whatever screen the last one asked for in NEXT.
; A screen ends by setting NEXT and dying, which takes its texts, models and triggers with it.
.strat S_ROOT
root:       focus
            jne PICK1, 0, root_p2          ; the picks survive restarts; a fresh machine has none
            set PICK1, 1
root_p2:    jne PICK2, 0, root_arena
            set PICK2, 2
root_arena: jne ARENA, 0, root_hc
            set ARENA, 1
root_hc:    set HC1, G[23]                 ; versus handicaps start from the stored ones
            add HC1, 1
            set HC2, G[24]
            add HC2, 1
            set CURON, 0
            set HL, 0
            set SELMODE, 0
            set NEXT, S_TITLE
            set TITLED, 0
            jeq G[58], 1, root_tourvs
            jeq G[58], 2, root_name
            jeq G[58], 3, root_cont
            jeq G[58], 4, root_chall
            jeq G[58], 6, root_stand
            jeq G[58], 7, root_endu
            jmp director
root_tourvs: set NEXT, S_TOURVS
            jmp director
root_name:  set NEXT, S_NAME
            jmp director
root_cont:  set NEXT, S_ARCADE
            set SELMODE, 1
            jmp director
root_chall: set NEXT, S_VERSUS
            set SELMODE, 2
            jmp director
root_stand: set NEXT, S_STANDINGS
            jmp director
root_endu:  set NEXT, S_ENDRESULT
director:   jeq NEXT, 0, dir_wait
            set F[96], NEXT
            set NEXT, 0
            set CURON, 0
            set HL, 0
            set PANEL1, 0
            set PANEL2, 0
            set F[100], -1800              ; the screens' plane, two units before the eye
            set F[104], 256
            set F[108], FT_NONE
            set F[112], 1
            childf F[120], F[120], F[100], F[120], F[120], F[120], F[104], F[96], F[108], 0, 0, F[112]
dir_wait:   yield director

; ---------------------------------------------------------------------------------------------------
; A character tile of a text. The text sets its model and place.
.strat S_GLYPH
glyph:      idle

; ---------------------------------------------------------------------------------------------------
; A line of text. Made by mktext, which fills its fields from the T* registers. It shows its own pool
; text, or a value it reads every frame from a register or an option slot, formatted as a number, an
; entry of a list of texts, a key's name, packed initials or a packed time. It lays its tiles out again
; whenever the value or its highlight changes.
.equ TXS, F[96]       ; pool offset of the text
.equ TXAL, F[100]     ; 0 left, 1 centred, 2 right
.equ TXSRC, F[104]
.equ TXIDX, F[108]
.equ TXLIST, F[112]
.equ TXADD, F[116]
.equ TXCAP, F[120]
.equ TXHL, F[124]
.equ TXFMT, F[128]
.equ TXREND, F[132]   ; the value laid out
.equ TXRHL, F[136]    ; and its highlight
.equ TXLEN, F[140]
.equ TXK, F[144]      ; characters read
.equ TXW, F[148]
.equ TXU0, F[156]
.equ TXU1, F[160]
.equ TXU2, F[164]
.equ TXU3, F[168]
.equ TXCH, F[172]
.equ TXGX, F[176]
.equ TXVAL, F[180]
.equ TXPH, F[184]
.equ TXWI, F[188]
.equ TXTMP, F[192]
.equ TXCUR, F[196]    ; pool offset of the text being read
.equ TXSC0, F[200]
.equ TXHLON, F[204]
.equ TXZERO, F[232]
.equ TXONE, F[236]
.equ TXGS, F[240]
.equ TXKID, F[244]
.equ TXDONE, F[248]
.equ TXNONE, F[252]
.equ TXFIT, F[208]    ; the widest the text may be, in thousandths of a unit at its place (0: any width)
.equ TXSPAN, F[4]     ; its width at scale 256 while it is fitted

.strat S_TEXT
text:       set TXSC0, SX
            set TXONE, 256
            set TXGS, S_GLYPH
            set TXNONE, FT_NONE
            jne TXSRC, 1, text_cap
            div TXIDX, 256                 ; a register is read by its plain index
            div TXIDX, 256
text_cap:   jgt TXCAP, 0, text_tiles
            call text_measure
            set TXCAP, TXLEN
text_tiles: clr TXKID
tt_loop:    jeq TXKID, TXCAP, tt_done
            add TXKID, 1
            childf TXZERO, TXZERO, TXZERO, TXZERO, TXZERO, TXZERO, TXONE, TXGS, TXNONE, 0, 0, TXKID
            jmp tt_loop
tt_done:    setm1 TXREND
text_frame: call text_value
            clr TXHLON
            jlt TXHL, 0, tf_lit
            jeq TXHL, 0, tf_test
            jne TXHL, HL, tf_test
tf_lit:     set TXHLON, 1
tf_test:    jne TXVAL, TXREND, tf_redo
            jeq TXHLON, TXRHL, tf_idle
tf_redo:    set TXREND, TXVAL
            set TXRHL, TXHLON
            call text_layout
tf_idle:    yield text_frame

; TXVAL = what the text shows: its pool offset, or the value it is bound to plus TXADD.
text_value: jne TXSRC, 0, tv_bound
            set TXVAL, TXS
            ret
tv_bound:   jeq TXSRC, 2, tv_opt
            set TXTMP, X                   ; xg reads the register into X
            xg TXIDX
            set TXVAL, X
            set X, TXTMP
            jmp tv_add
tv_opt:     optget TXIDX, TXVAL
tv_add:     add TXVAL, TXADD
            ret

; TXCUR = the pool offset of the text of a value (formats 0 to 3).
text_source: jeq TXFMT, FMT_LIST, ts_list
            jeq TXFMT, FMT_KEY, ts_key
            jeq TXFMT, FMT_NUMBER, ts_number
            set TXCUR, TXVAL
            ret
ts_list:    stab S_POOL, TXLIST, TXVAL, TXCUR
            ret
ts_key:     jout TXVAL, 0, 255, ts_number  ; a key's name by its scan code
            set TXCUR, key_names-pool
            stab S_POOL, TXCUR, TXVAL, TXCUR
            ret
ts_number:  set TXCUR, s_qmark-pool
            jout TXVAL, 0, 255, ts_ret
            set TXCUR, TXVAL
            mul TXCUR, 4
            add TXCUR, P_NUMBERS
ts_ret:     ret

; Starts reading the characters of the value.
text_begin: clr TXK
            clr TXPH
            clr TXWI
            clr TXDONE
            jlt TXFMT, FMT_INITIALS, tb_text
            unpack TXVAL, TXU0, TXU1, TXU2, TXU3
            ret
tb_text:    call text_source
            ret

; TXCH = the next character, 0 after the last.
text_getch: add TXK, 1
            jeq TXDONE, 1, tg_end
            jeq TXFMT, FMT_INITIALS, tg_init
            jeq TXFMT, FMT_TIME, tg_time
            jeq TXPH, 1, tg_high
            stab S_POOL, TXCUR, TXWI, TXW  ; two characters, the first in the low byte
            unpack TXW, TXU0, TXU1, TXU2, TXU3
            set TXCH, TXU1
            set TXPH, 1
            jmp tg_check
tg_high:    set TXCH, TXU0
            clr TXPH
            add TXWI, 1
tg_check:   jne TXCH, 0, tg_ret
tg_end:     set TXDONE, 1
            clr TXCH
tg_ret:     ret
tg_init:    set TXCH, TXU0                 ; three letters counted from A, in the top bytes
            jeq TXK, 1, tgi_add
            set TXCH, TXU1
            jeq TXK, 2, tgi_add
            set TXCH, TXU2
            jeq TXK, 3, tgi_add
            jmp tg_end
tgi_add:    add TXCH, 65
            ret
tg_time:    set TXCH, TXU0                 ; four digits, minutes then seconds
            jeq TXK, 1, tgt_digit
            set TXCH, TXU1
            jeq TXK, 2, tgt_digit
            set TXCH, 58
            jeq TXK, 3, tg_ret
            set TXCH, TXU2
            jeq TXK, 4, tgt_digit
            set TXCH, TXU3
            jeq TXK, 5, tgt_digit
            jmp tg_end
tgt_digit:  add TXCH, 48
            ret

; TXLEN = the number of characters of the value (at most TEXT_MAX).
text_measure: call text_value
            call text_begin
            clr TXLEN
tm_loop:    call text_getch
            jeq TXCH, 0, tm_done
            add TXLEN, 1
            jlt TXLEN, TEXT_MAX, tm_loop
tm_done:    ret

; Sets every tile's character, face and place; a lit text is a fifth larger. A text with a width to keep
; to is made smaller when its tiles would reach beyond it.
text_layout: call text_measure             ; (reading a register's value uses TXTMP)
            jgt TXLEN, TXCAP, tl_clamp
            jmp tl_lit
tl_clamp:   set TXLEN, TXCAP
tl_lit:     set TXTMP, TXSC0
            jeq TXHLON, 0, tl_fit
            set TXW, TXSC0
            div TXW, 5
            add TXTMP, TXW
tl_fit:     jeq TXFIT, 0, tl_scale
            set TXSPAN, TXLEN              ; tiles 75 apart and 100 wide
            mul TXSPAN, 75
            add TXSPAN, 25
            set TXW, TXSPAN
            div TXW, 256
            mul TXW, TXTMP
            jgt TXFIT, TXW, tl_scale
            set TXTMP, TXFIT
            div TXTMP, TXSPAN
            mul TXTMP, 256
tl_scale:   scale TXTMP, TXTMP, TXTMP
tl_place:   clr TXGX
            jeq TXAL, 0, tl_first
            set TXGX, TXLEN                ; tiles are 75 thousandths apart
            sub TXGX, 1
            mul TXGX, -75
            jeq TXAL, 2, tl_first
            div TXGX, 2
tl_first:   call text_begin
            clr TXKID
tl_loop:    jeq TXKID, TXCAP, tl_done
            add TXKID, 1
            call text_getch
            set T0, FT_NONE
            jout TXCH, GLYPH_LO, GLYPH_HI, tl_put
            set T0, TXCH
            add T0, GLYPH_BIAS
            jeq TXHLON, 0, tl_put
            add T0, FT_LIT
tl_put:     set T1, TXGX
            with TXKID
            set F[208], T0
            model F[208]
            set X, T1
            endwith
            add TXGX, 75
            jmp tl_loop
tl_done:    ret

; ---------------------------------------------------------------------------------------------------
; The cursor: a small ship pointing at the highlighted line, gliding to where CURX and CURY say.
.strat S_CURSOR
cursor:     setry 900
            set F[96], CURX
            set X, F[96]
cur_loop:   jeq CURON, 0, cur_hide
            show
            set F[96], CURY
            appr Y, F[96]
            set F[100], CURX
            appr X, F[100]
            wobble 1
            yield cur_loop
cur_hide:   hide
            yield cur_loop

; ---------------------------------------------------------------------------------------------------
; A fighter turning on its stand in a side panel: arg 0 the left panel (PANEL1), 1 the right (PANEL2).
.strat S_PFIGHTER
pfighter:   setry 1800
pf_loop:    jne ARG, 0, pf_right
            set F[96], PANEL1
            jmp pf_show
pf_right:   set F[96], PANEL2
pf_show:    jeq F[96], 0, pf_hide
            show
            add F[96], FT_FIGHTER
            model F[96]
            addry 45
            yield pf_loop
pf_hide:    hide
            yield pf_loop

; ---------------------------------------------------------------------------------------------------
; Decoration that turns about its own axis and rocks a little.
.strat S_SPIN
spin:       addry 25
            wobble 2
            yield spin

; ===================================================================================================
; Routines the screens call, running as the screen's actor.

; Installs the triggers of both players' six inputs and Escape. Player 1 and Escape go to KEY, player 2
; to KEY2; any input restarts IDLE.
keys_on:    trig 15, k_esc, 1
            trig 15, k1_up, 30
            trig 15, k1_down, 44
            trig 15, k1_left, 31
            trig 15, k1_right, 32
            trig 15, k1_punch, 45
            trig 15, k1_kick, 46
            trig 15, k2_up, 37
            trig 15, k2_down, 50
            trig 15, k2_left, 36
            trig 15, k2_right, 35
            trig 15, k2_punch, 49
            trig 15, k2_kick, 48
            ret
k_esc:      set KEY, K_ESC
            jmp k_seen
k1_up:      set KEY, K_UP
            jmp k_seen
k1_down:    set KEY, K_DOWN
            jmp k_seen
k1_left:    set KEY, K_LEFT
            jmp k_seen
k1_right:   set KEY, K_RIGHT
            jmp k_seen
k1_punch:   set KEY, K_PUNCH
            jmp k_seen
k1_kick:    set KEY, K_KICK
            jmp k_seen
k2_up:      set KEY2, K_UP
            jmp k_seen
k2_down:    set KEY2, K_DOWN
            jmp k_seen
k2_left:    set KEY2, K_LEFT
            jmp k_seen
k2_right:   set KEY2, K_RIGHT
            jmp k_seen
k2_punch:   set KEY2, K_PUNCH
            jmp k_seen
k2_kick:    set KEY2, K_KICK
k_seen:     clr IDLE
            ret

; KEY = this frame's input of either player (player 1 first), WHO = 1 for player 2; KEY2 is used up.
key_take:   clr WHO
            add IDLE, 1
            jne KEY, 0, kt_done
            set KEY, KEY2
            jeq KEY, 0, kt_done
            set WHO, 1
kt_done:    clr KEY2
            ret

; Up and down move LINE through 1..LINES, wrapping, and light it; the input is used up.
menu_move:  jeq KEY, K_UP, mm_up
            jeq KEY, K_DOWN, mm_down
            ret
mm_up:      sub LINE, 1
            jgt LINE, 0, mm_set
            set LINE, LINES
            jmp mm_set
mm_down:    add LINE, 1
            jgt LINE, LINES, mm_wrap
            jmp mm_set
mm_wrap:    set LINE, 1
mm_set:     set HL, LINE
            sound SND_MOVE
            clr KEY
            ret

; Left, right and punch step VAL within VMIN..VMAX (wrapping), as the input in ACT says.
step_val:   jeq ACT, K_LEFT, sv_down
            jeq ACT, K_RIGHT, sv_up
            jeq ACT, K_PUNCH, sv_up
            ret
sv_up:      add VAL, 1
            jgt VAL, VMAX, sv_low
            jmp sv_done
sv_low:     set VAL, VMIN
            jmp sv_done
sv_down:    sub VAL, 1
            jlt VAL, VMIN, sv_high
            jmp sv_done
sv_high:    set VAL, VMAX
sv_done:    sound SND_CHIME
            ret

; Makes a text as the screen's child from the T* registers. Its scratch fields (0 to 12, 232 to 244) are
; none that the callers keep their own values in.
mktext:     set F[232], TX
            set F[236], TY
            set F[240], TZ
            set F[244], TSC
            set F[8], S_TEXT
            set F[12], FT_NONE
            set F[4], TID
            clr F[0]
            childf F[232], F[236], F[240], F[0], F[0], F[0], F[244], F[8], F[12], 0, 0, F[4]
            withlast
            set TXS, TS
            set TXAL, TAL
            set TXSRC, TSRC
            set TXIDX, TIDX
            set TXLIST, TLIST
            set TXADD, TADD
            set TXCAP, TCAP
            set TXHL, THL
            set TXFMT, TFMT
            set TXFIT, TFIT
            endwith
            ret

; Resets the T* registers to a plain centred text of normal size at the middle of the screen.
tplain:     set TX, 0
            set TY, 0
            set TZ, 0
            set TSC, 256
            set TID, 0
            set TAL, 1
            set TSRC, 0
            set TIDX, 0
            set TLIST, 0
            set TADD, 0
            set TCAP, 0
            set THL, 0
            set TFMT, 0
            set TFIT, 0
            ret

; A centred title at the top of the screen with the text in TS.
mktitle:    set TY, 680
            set TSC, 320
            set THL, -1
            call mktext
            set THL, 0
            set TSC, 256
            ret

; A hint at the foot of the screen with the text in TS, made smaller when it would not fit across.
mkhint:     set TY, -760
            set TSC, 150
            set TFIT, HINT_WIDTH
            call mktext
            set TSC, 256
            set TFIT, 0
            ret

; The cursor ship, left of the lines.
mkcursor:   child -640, 0, 0, 0, 0, 0, 30, S_CURSOR, FT_SHIP, 0, 0, 0
            ret

; The two side panels' fighters on their stands.
mkpanels:   child -190, -130, -5000, 0, 0, 0, 36, S_PFIGHTER, FT_FIGHTER, 0, 2, 0
            child 190, -130, -5000, 0, 0, 0, 36, S_PFIGHTER, FT_FIGHTER, 1, 1, 0
            child -190, -140, -5000, 0, 0, 0, 30, S_SPIN, FT_STAND, 0, 2, 0
            child 190, -140, -5000, 0, 0, 0, 30, S_SPIN, FT_STAND, 0, 1, 0
            ret

; Puts the cursor at line LINE of a list whose first line is at F[200] and whose lines are F[204] apart.
cursor_at:  set F[208], LINE
            sub F[208], 1
            mul F[208], F[204]
            set CURY, F[200]
            sub CURY, F[208]
            set CURON, 1
            ret

; Shared texts.
s_none:     .text "---"
s_qmark:    .text "?"
s_empty:    .text ""
)";

} // namespace zvforge
