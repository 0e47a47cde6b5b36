#pragma once
// Requests to one HTTP server, sent without the caller ever waiting: at most kMostRequests on
// their way, each bounded in time and its answer in size. Answers are kept until the game takes
// them between frames (takeFinished); a request with no answer, or an answer too large, finishes
// with status 0. The desktop sends on a thread of its own with libcurl (HttpTransport.cpp, with
// what both share); the page with the browser's fetch (HttpTransportFetch.cpp), whose answers
// arrive between frames.
#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

#ifndef __EMSCRIPTEN__
#include <condition_variable>
#include <thread>
#endif

namespace dustup {

class HttpTransport {
public:
    static constexpr std::size_t kMostRequests = 32;         // waiting or on their way
    static constexpr std::size_t kLargestAnswer = 1u << 20;  // bytes; a larger answer fails

    // A finished request: the HTTP status (0 when none came) and the body.
    using Then = std::function<void(long status, const std::string& body)>;
    struct Request {
        std::string method, path, body;
        std::string authorization;  // the header, when the request needs the account
        Then then;
    };
    struct Finished {
        long status = 0;
        std::string body;
        Then then;
    };

    // `url` as "http://127.0.0.1:8088", without the trailing slash.
    HttpTransport(std::string url, long timeoutSeconds);
    ~HttpTransport();
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

    // Sends a request; false (and nothing sent) when too many are on their way.
    bool send(Request request);
    // The requests finished since the last call; each stops counting as on its way.
    std::deque<Finished> takeFinished();
    // Whether any request is on its way or finished and not yet taken.
    bool busy();
    // Waits until a request finishes or the deadline passes; false at the deadline. The page
    // cannot wait (its answers come between frames): false there at once.
    bool waitForAnswer(std::chrono::steady_clock::time_point deadline);

    // Kept with a request until it finishes.
    void finished(Finished f);

private:
    std::string url_;
    long timeoutSeconds_;
    std::mutex mutex_;
    std::deque<Finished> finished_;
    std::size_t inFlight_ = 0;  // sent and not yet taken
#ifndef __EMSCRIPTEN__
    Finished perform(const Request& request) const;
    void work();
    std::condition_variable wake_, answered_;
    std::deque<Request> requests_;
    bool stopping_ = false;
    std::thread worker_;
#endif
};

}  // namespace dustup
