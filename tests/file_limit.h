// Running a piece of a test in a child process whose files cannot grow past a size: writes beyond it fail
// with EFBIG, as they would on a full disk, without needing one.
#pragma once

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zvtest {

// The exit code of `body` run in a child with the file size limit; -1 when the child did not exit normally.
inline int with_file_limit(rlim_t bytes, const std::function<int()>& body) {
    fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // The limit's signal would kill the child; ignored, the write returns its error instead.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit lim = {bytes, bytes};
        _exit(setrlimit(RLIMIT_FSIZE, &lim) == 0 ? body() : 100);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

} // namespace zvtest
