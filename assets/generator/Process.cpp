/*
 * Starts an external program, waits for it and turns its outcome into a bool plus a readable
 * message. The child's output goes to a log file, which is read back only when the program ran and
 * failed, so that its last bytes can join the message. The search in onPath is separate: it lets a
 * caller test for a tool beforehand, but runCommand does not use it.
 */
#include "Process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace assetgen {

namespace {

std::string quoteForMessage(const std::vector<std::string>& argv) {
    std::string out;
    for (const auto& a : argv) {
        if (!out.empty()) out += ' ';
        // The quotes only help the reader see where arguments end; quotes inside an argument are
        // not escaped.
        bool plain = !a.empty() && a.find_first_of(" \t\"'") == std::string::npos;
        out += plain ? a : "\"" + a + "\"";
    }
    return out;
}

std::string tail(const std::string& path, size_t maxBytes) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string s = ss.str();
    if (s.size() > maxBytes) s = "..." + s.substr(s.size() - maxBytes);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

}  // namespace

bool onPath(const std::string& tool) {
    const char* path = std::getenv("PATH");
    std::stringstream ss(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(ss, dir, ':')) {
        // An empty PATH entry means the current directory.
        std::string full = (dir.empty() ? "." : dir) + "/" + tool;
        if (access(full.c_str(), X_OK) == 0) return true;
    }
    return false;
}

bool runCommand(const std::vector<std::string>& argv, const std::string& logPath,
                std::string& error) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // The argument list must end in a null pointer; the other entries borrow the strings of argv,
    // which outlive the call.
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The actions run in the order added, so stderr joins the log only because stdout already
    // points there.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);

    pid_t pid = 0;
    // The error number is the return value, not errno.
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        error = "cannot start `" + quoteForMessage(argv) + "`: " + std::strerror(rc);
        return false;
    }
    int status = 0;
    // A signal may interrupt the wait without the child having ended, so EINTR just waits again.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            error = "lost `" + quoteForMessage(argv) + "`: " + std::strerror(errno);
            return false;
        }
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    std::string how = WIFEXITED(status)
                          ? "exited with status " + std::to_string(WEXITSTATUS(status))
                          : "was killed by signal " + std::to_string(WTERMSIG(status));
    error = "`" + quoteForMessage(argv) + "` " + how;
    std::string out = tail(logPath, 600);
    if (!out.empty()) error += ":\n    " + out;
    return false;
}

}  // namespace assetgen
