#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>

namespace tessaro::testing {

// Runs body as an unprivileged user: in a child process that gives up root
// when this one is root, as a container's test run usually is, since root
// passes every permission check. The result is body's own (0 to 199), or
// nothing when no unprivileged user can be had.
inline std::optional<int> asUnprivileged(const std::function<int()>& body) {
    if (::geteuid() != 0) return body();
    const pid_t pid = ::fork();
    if (pid < 0) return std::nullopt;
    if (pid == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(200);
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    if (WEXITSTATUS(status) == 200) return std::nullopt;
    return WEXITSTATUS(status);
}

}  // namespace tessaro::testing
