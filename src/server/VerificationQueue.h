#pragma once
// Runs each verification in a child process of its own (this program's `verify` command) under
// a time and memory limit, so that a replay that never ends, eats memory or stops the game's
// code cannot touch the server. At most `workers` run at once and `waiting` more wait; a
// verification beyond those is answered busy at once, so a flood grows no memory.
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>

#include "server/ReplayVerifier.h"

namespace dustup {

struct VerificationLimits {
    int workers = 2;
    int waiting = 8;
    double seconds = 20;  // wall-clock time of one verification
    int memoryMiB = 768;  // address space of one verification
};

class VerificationQueue {
public:
    VerificationQueue(std::filesystem::path program, std::filesystem::path content, VerificationLimits limits)
        : program_(std::move(program)), content_(std::move(content)), limits_(limits) {}

    // False in `taken` when the queue is full (nothing was run).
    Verdict verify(const std::string& replay, const ScoreClaim& claim, bool& taken);

    // The child's side: limits itself, reads the replay from standard input and prints
    // "proven" or "refused REASON". Returns the exit code.
    static int runChild(const std::filesystem::path& content, const ScoreClaim& claim, double seconds, int memoryMiB);

private:
    Verdict runOne(const std::string& replay, const ScoreClaim& claim);

    std::filesystem::path program_;
    std::filesystem::path content_;
    VerificationLimits limits_;
    std::mutex mutex_;
    std::condition_variable free_;
    int running_ = 0;
    int queued_ = 0;
};

}  // namespace dustup
