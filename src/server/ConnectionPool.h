#pragma once
// The server's connections: a fixed number served at once by as many threads, a bounded number
// accepted and waiting for a thread. When those are full the server stops accepting, so further
// connections wait in the listen backlog (the kernel's, bounded too) instead of growing the
// server's memory or its open files; a stalled connection frees its thread at the read timeout.
#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace dustup {

class ConnectionPool : public httplib::TaskQueue {
public:
    ConnectionPool(std::size_t threads, std::size_t waiting);
    ~ConnectionPool() override;

    // Called by the server's accepting thread: waits while `waiting` connections already wait.
    void enqueue(std::function<void()> connection) override;
    void shutdown() override;

private:
    void serve();

    std::size_t waiting_;
    std::mutex mutex_;
    std::condition_variable ready_, roomFreed_;
    std::deque<std::function<void()>> queued_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace dustup
