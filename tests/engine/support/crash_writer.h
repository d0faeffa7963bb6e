#pragma once
// The child process of the store's durability tests: it writes to a store
// until it is killed and acknowledges each write on a pipe.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine::test_files {

// The writer child and the pipe on which it acknowledges each write.
class CrashWriter {
public:
    CrashWriter(const std::filesystem::path& store, int first) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
        std::string program = PREFS_CRASH_WRITER, store_arg = store.string(), first_arg = std::to_string(first);
        char* argv[] = {program.data(), store_arg.data(), first_arg.data(), nullptr};
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], STDOUT_FILENO);
            execv(argv[0], argv);
            _exit(127);
        }
        close(fds[1]);
        out_ = fds[0];
    }
    ~CrashWriter() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(out_);
    }
    CrashWriter(const CrashWriter&) = delete;
    CrashWriter& operator=(const CrashWriter&) = delete;

    // Waits until the child has acknowledged something or `timeout` passed.
    bool wait_for_output(std::chrono::milliseconds timeout) {
        pollfd ready{out_, POLLIN, 0};
        return poll(&ready, 1, static_cast<int>(timeout.count())) == 1;
    }

    // Kills the child and returns how it ended (the wait status).
    int kill_now() {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }

    // Every complete line the child wrote; only valid after it is dead.
    std::vector<int> acknowledged() {
        std::string text;
        char buffer[4096];
        for (ssize_t got; (got = read(out_, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(got));
        std::vector<int> result;
        for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            result.push_back(std::stoi(text.substr(start, end - start)));
        return result;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
};

}  // namespace engine::test_files
