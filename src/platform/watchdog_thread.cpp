// The watchdog thread and the main thread's call stack. Linux has no way to stop another thread and read
// its registers from outside, so the watchdog asks the main thread for its stack with a signal: the handler
// runs on the main thread, on top of whatever it was stuck in, walks the interrupted frames with libunwind
// and writes them straight to the report file. The main thread carries on when the handler returns.
#include "game/state.h"
#include "game/watchdog.h"
#include "platform/app.h"

#include <SDL.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <pthread.h>
#include <unistd.h>

#define UNW_LOCAL_ONLY
#include <libunwind.h>

namespace zv {

namespace {

constexpr int STACK_SIGNAL = SIGURG; // ignored by default, so a late delivery is harmless
constexpr int MAX_FRAMES = 32;
constexpr int REPLY_WAIT_MS = 1000;

pthread_t g_main;
int g_have_main = 0;
// The program's preferred load address (0 for a position-independent executable) and its own base.
uintptr_t g_own_pref = 0;
const void* g_own_base = nullptr;
std::atomic<int> g_stack_fd{-1};
std::atomic<int> g_stack_done{0};

void put(int fd, const char* s) {
    for (size_t n = strlen(s); n > 0;) {
        ssize_t w = write(fd, s, n);
        if (w <= 0) return;
        s += w;
        n -= size_t(w);
    }
}

void write_frame(int fd, int k, uintptr_t ip) {
    char line[600];
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(ip), &info) && info.dli_fbase) {
        const char* name = info.dli_fname ? info.dli_fname : "?";
        if (const char* slash = strrchr(name, '/')) name = slash + 1;
        const unsigned long long ofs = ip - reinterpret_cast<uintptr_t>(info.dli_fbase);
        if (info.dli_fbase == g_own_base)
            snprintf(line, sizeof line, "    #%-2d %s+0x%llx (addr2line: 0x%llx)\n", k, name, ofs,
                     ofs + g_own_pref);
        else
            snprintf(line, sizeof line, "    #%-2d %s+0x%llx\n", k, name, ofs);
    } else {
        snprintf(line, sizeof line, "    #%-2d 0x%llx\n", k, static_cast<unsigned long long>(ip));
    }
    put(fd, line);
}

void on_stack_signal(int, siginfo_t*, void* uc) {
    const int fd = g_stack_fd.load();
    if (fd >= 0) {
        unw_cursor_t cur;
        if (unw_init_local2(&cur, static_cast<unw_context_t*>(uc), UNW_INIT_SIGNAL_FRAME) == 0) {
            put(fd, "  a főszál hívási lánca:\n");
            for (int k = 0; k < MAX_FRAMES; ++k) {
                unw_word_t ip = 0;
                if (unw_get_reg(&cur, UNW_REG_IP, &ip) != 0 || ip == 0) break;
                write_frame(fd, k, uintptr_t(ip));
                if (unw_step(&cur) <= 0) break;
            }
        }
    }
    g_stack_done.store(1);
}

int find_own(dl_phdr_info* info, size_t, void* out) {
    // The first object is the program itself.
    uintptr_t lowest = UINTPTR_MAX;
    for (int i = 0; i < info->dlpi_phnum; ++i)
        if (info->dlpi_phdr[i].p_type == PT_LOAD && info->dlpi_phdr[i].p_vaddr < lowest)
            lowest = info->dlpi_phdr[i].p_vaddr;
    *static_cast<uintptr_t*>(out) = lowest == UINTPTR_MAX ? 0 : lowest;
    return 1;
}

// Appends the main thread's call stack to the open report file.
void wd_stack_dump(FILE* f) {
    if (!g_have_main) return;
    fflush(f);
    g_stack_done.store(0);
    g_stack_fd.store(fileno(f));
    if (pthread_kill(g_main, STACK_SIGNAL) != 0) {
        g_stack_fd.store(-1);
        fputs("  (a főszál nem állítható meg)\n", f);
        return;
    }
    for (int waited = 0; !g_stack_done.load() && waited < REPLY_WAIT_MS; waited += 10) SDL_Delay(10);
    g_stack_fd.store(-1);
    if (!g_stack_done.load()) fputs("  (a főszál nem állítható meg)\n", f);
}

// The freeze report reads the game while the main thread may be changing it: a torn value in a diagnostic
// report is harmless, and the main thread is the one that is not moving.
int watchdog_thread(void* game) {
    const Game& g = *static_cast<const Game*>(game);
    WdFreeze w;
    for (;;) {
        SDL_Delay(WD_CHECK_MS);
        if (!wd_freeze_check(&w, g_wd_beat, g_wd_on)) continue;
        wd_dump(g, "fagyás: a fő ciklus 3 mp óta áll");
        if (FILE* f = fopen(g_wd_path.c_str(), "a")) {
            wd_stack_dump(f);
            fclose(f);
        }
    }
    return 0;
}

} // namespace

void wd_stack_init() {
    g_main = pthread_self();
    g_have_main = 1;
    uintptr_t pref = 0;
    dl_iterate_phdr(find_own, &pref);
    g_own_pref = pref;
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&wd_stack_init), &info)) g_own_base = info.dli_fbase;
    struct sigaction sa {};
    sa.sa_sigaction = on_stack_signal;
    sa.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&sa.sa_mask);
    sigaction(STACK_SIGNAL, &sa, nullptr);
}

void watchdog_start(const Game* g) {
    g_wd_path = pref_file("hang.txt");
    wd_stack_init();
    g_wd_on = 1;
    if (SDL_Thread* t = SDL_CreateThread(watchdog_thread, "watchdog", const_cast<Game*>(g)))
        SDL_DetachThread(t);
}

} // namespace zv
