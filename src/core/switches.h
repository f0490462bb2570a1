// The developer switches: environment variables beginning with "ZV_" (the launcher's with "ZVDOS_"), each
// listed here once with what it does. The environment is read into this table once, before main runs (and
// again by switches_read, for tests that change it); nothing asks the environment while the game runs.
#pragma once

namespace zv {

enum Switch : int {
    SW_AUTOTEST,
    SW_AUTOWIN,
    SW_VIDEOTEST,
    SW_NOVIDEO,
    SW_SPEED,
    SW_PREFDIR,
    SW_TITLE,
    SW_KEEP_YAW,
    SW_MUSICTEST,
    SW_TEXDUMP,
    SW_WDTEST,
    SW_DCONT_SHOT,
    SW_DOSCONT,
    SW_CHALLENGE,
    SW_KO,
    SW_STUCK,
    SW_COMBOSTOP,
    SW_CAMSTOP,
    SW_CHECKSUM,
    SW_STARTUP,
    SW_SPRFILL,
    SW_LIGHTDIR,
    SW_NOHIGHLIGHT,
    SW_MATTRACE,
    SW_CAMTRACE,
    SW_AITRACE,
    SW_BOXTRACE,
    SW_TRACE,
    SW_COMBOTRACE,
    SW_LIETRACE,
    SW_SPRTRACE,
    SW_INPUTTRACE,
    SW_FE_INPUT,
    SW_FE_ENTRY,
    SW_FE_G,
    SW_FE_TICKS,
    SW_FE_ALPHA,
    SW_FIGHT_SHOT,
    SW_CREDITS,
    SW_LAUNCHER_TEST,
    SW_DOSFE_SHOT,
    SW_DOSFE_FRAMES,
    SW_DOSFE_INPUT,
    SW_DOSFE_STATE,
    SW_DOSFE_HI,
    SW_DOSFE_TIME,
    SW_DOSFE_FIGHTER,
    SW_DOSFE_PIC,
    SW_DOSFE_TOURN,
    SW_DOSFE_TOURAUTO,
    SW_NOPLANETS,
    SW_SELTRACE,
    SWITCH_COUNT
};

struct SwitchInfo {
    const char* name;
    const char* help;
};

// In the order of the enumeration.
extern const SwitchInfo SWITCHES[SWITCH_COUNT];

// Reads every switch from the environment.
void switches_read();
// The switch is set (present, with any value).
bool sw_on(Switch s);
// Its value, or null when it is not set.
const char* sw_value(Switch s);

} // namespace zv
