// With ZV_STARTUP set, the first fight tick reports how long the process took to get there, counted from the
// kernel's record of its start (so the dynamic loader and the GL driver's loading count too).
#include "platform/app.h"

#include "core/switches.h"
#include "game/state.h"

#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace zv {

namespace {

// Seconds since the process started, or a negative value where the system does not tell.
double process_age() {
    FILE* f = fopen("/proc/self/stat", "r");
    if (!f) return -1;
    char buf[1024];
    const size_t n = fread(buf, 1, sizeof buf - 1, f);
    fclose(f);
    buf[n] = 0;
    // The command name may hold spaces; the fields after its closing parenthesis are plain.
    const char* p = nullptr;
    for (char* c = buf; *c; ++c)
        if (*c == ')') p = c + 1;
    unsigned long long start = 0;
    if (!p || sscanf(p, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu",
                     &start) != 1)
        return -1;
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9 - double(start) / double(sysconf(_SC_CLK_TCK));
}

} // namespace

void note_fight_tick() {
    static bool done = false;
    if (done) return;
    done = true;
    if (sw_on(SW_STARTUP)) printf("first fight tick: %.3f s after process start\n", process_age());
}

} // namespace zv
