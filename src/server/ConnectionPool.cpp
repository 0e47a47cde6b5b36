/*
 * Passes connections from the accepting thread to the worker threads through one queue under
 * mutex_; ready_ wakes workers, roomFreed_ a blocked enqueue.
 */
#include "server/ConnectionPool.h"

namespace dustup {

ConnectionPool::ConnectionPool(std::size_t threads, std::size_t waiting) : waiting_(waiting) {
    for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { serve(); });
}

ConnectionPool::~ConnectionPool() { shutdown(); }

void ConnectionPool::enqueue(std::function<void()> connection) {
    std::unique_lock lock(mutex_);
    roomFreed_.wait(lock, [this] { return stopping_ || queued_.size() < waiting_; });
    // Once stopping, the connection is still served so that its socket is closed.
    queued_.push_back(std::move(connection));
    ready_.notify_one();
}

void ConnectionPool::shutdown() {
    {
        std::lock_guard lock(mutex_);
        // A repeated call, such as the destructor's after an explicit shutdown, has nothing left
        // to join.
        if (stopping_ && threads_.empty()) return;
        stopping_ = true;
    }
    ready_.notify_all();
    roomFreed_.notify_all();
    for (std::thread& t : threads_) t.join();
    threads_.clear();
}

void ConnectionPool::serve() {
    for (;;) {
        std::function<void()> connection;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return stopping_ || !queued_.empty(); });
            // An empty queue here means stopping, so workers leave only once the queue is drained.
            if (queued_.empty()) return;
            connection = std::move(queued_.front());
            queued_.pop_front();
            roomFreed_.notify_one();
        }
        // Runs outside the lock, so other threads can queue and take connections meanwhile.
        connection();
    }
}

}  // namespace dustup
