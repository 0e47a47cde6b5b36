/*
 * Checks replays in child processes, so a run that hangs, crashes or uses too much memory ends
 * without taking the server with it. The queue admits a caller or turns it away as busy, waits for
 * a worker slot, then starts the program, sends the replay to its standard input and reads a
 * verdict from its standard output. The child's side reads that input to its end and prints one
 * line, so the two sides must agree on its wording.
 */
#include "server/VerificationQueue.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <vector>

extern char** environ;

namespace dustup {

namespace {

// Writes all of `text` to `fd`, then closes it; a child that stopped reading ends it early.
void writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

// What the child prints, until it closes its output or the deadline passes (then it is killed).
std::string readUntil(int fd, pid_t child, std::chrono::steady_clock::time_point deadline, bool& late) {
    std::string out;
    char buffer[512];
    late = false;
    // Output is read in pieces of up to 512 bytes until 4096 are reached, so a child that prints
    // without end cannot fill the server's memory.
    while (out.size() < 4096) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            late = true;
            ::kill(child, SIGKILL);
            break;
        }
        pollfd p{fd, POLLIN, 0};
        // A timeout or an interrupted poll goes round again, and the time left is worked out
        // afresh; the check above then decides whether it is late.
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return out;
}

}  // namespace

Verdict VerificationQueue::verify(const std::string& replay, const ScoreClaim& claim, bool& taken) {
    {
        std::unique_lock lock(mutex_);
        // With 2 workers and 3 waiting places, the sixth caller at once is turned away. The flag
        // tells "busy" apart from a refused replay.
        taken = running_ + queued_ < limits_.workers + limits_.waiting;
        if (!taken) return {false, "busy"};
        ++queued_;
        // Waiting releases the mutex, and the condition is tested again on each wakeup.
        free_.wait(lock, [this] { return running_ < limits_.workers; });
        --queued_;
        ++running_;
    }
    Verdict verdict = runOne(replay, claim);
    {
        std::lock_guard lock(mutex_);
        --running_;
    }
    // One finished run frees one slot, so waking one waiter is enough.
    free_.notify_one();
    return verdict;
}

Verdict VerificationQueue::runOne(const std::string& replay, const ScoreClaim& claim) {
    int in[2], out[2];
    // O_CLOEXEC keeps these ends out of children started by other threads, where a stray copy
    // would hold a pipe open; the copies made for descriptors 0 and 1 do not carry the flag.
    if (::pipe2(in, O_CLOEXEC) != 0) return {false, "the server cannot verify now"};
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return {false, "the server cannot verify now"};
    }
    const std::string kills = std::to_string(claim.kills), seconds = std::to_string(limits_.seconds),
                      memory = std::to_string(limits_.memoryMiB);
    std::vector<std::string> args = {program_.string(), "--content", content_.string(), "--verify-seconds", seconds,
                                     "--verify-memory", memory,      "verify",          "--board",          claim.board,
                                     "--kills",         kills};
    std::vector<char*> argv;
    // The pointers lead into the strings of args, which must stay unchanged until the spawn.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program_.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(in[1]);
        ::close(out[0]);
        return {false, "the server cannot verify now"};
    }
    // One second beyond the child's own limit (10 s gives 11000 ms), which leaves it time to
    // report a refusal itself.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<long>((limits_.seconds + 1) * 1000));
    // The child reads all its input before it prints, so the whole replay can be written before
    // any output is read; the close at the end is what lets that read finish.
    writeAll(in[1], replay);
    bool late = false;
    std::string said = readUntil(out[0], child, deadline, late);
    // Waiting reaps the child, so no zombie is left. The verdict comes from the printed text, not
    // from this status.
    int status = 0;
    ::waitpid(child, &status, 0);
    if (late) return {false, "the replay takes longer to verify than this server allows"};
    if (said.rfind("proven\n", 0) == 0) return {true, ""};
    // Takes what lies between the 8 characters of "refused " and the newline: "refused too few
    // kills\n" gives "too few kills".
    if (said.rfind("refused ", 0) == 0) return {false, said.substr(8, said.find('\n') - 8)};
    return {false, "the replay's run stopped before its end (it broke the limits of a verification)"};
}

int VerificationQueue::runChild(const std::filesystem::path& content, const ScoreClaim& claim, double seconds,
                                int memoryMiB) {
#ifndef __SANITIZE_ADDRESS__  // the sanitizer's shadow memory alone is larger than any limit
    // MiB to bytes: 512 becomes 536870912. The limits bind the calling process, so this must run
    // in the child and not in the server.
    const rlim_t bytes = static_cast<rlim_t>(memoryMiB) << 20;
    rlimit memory{bytes, bytes};
    setrlimit(RLIMIT_AS, &memory);
#else
    (void)memoryMiB;
#endif
    // The fraction is dropped and 2 added, so 2.5 gives 4 seconds of CPU time, a backstop above
    // the limit handed to the verifier.
    const rlim_t cpu = static_cast<rlim_t>(seconds) + 2;
    rlimit time{cpu, cpu};
    setrlimit(RLIMIT_CPU, &time);
    std::string replay{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    Verdict v = ReplayVerifier(content, seconds).verify(replay, claim);
    if (v.proven)
        std::printf("proven\n");
    else
        std::printf("refused %s\n", v.reason.c_str());
    return v.proven ? 0 : 1;
}

}  // namespace dustup
