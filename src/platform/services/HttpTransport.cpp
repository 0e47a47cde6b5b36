// What the desktop and the page share: the finished requests kept for the game. Then the
// desktop's sending: one thread of its own, libcurl (the page's is in HttpTransportFetch.cpp).
#include "platform/services/HttpTransport.h"

#ifndef __EMSCRIPTEN__
#include <curl/curl.h>
#endif

namespace dustup {

void HttpTransport::finished(Finished f) {
    std::lock_guard lock(mutex_);
    finished_.push_back(std::move(f));
#ifndef __EMSCRIPTEN__
    answered_.notify_all();
#endif
}

std::deque<HttpTransport::Finished> HttpTransport::takeFinished() {
    std::deque<Finished> ready;
    std::lock_guard lock(mutex_);
    // Swapping hands over the whole batch, so the caller can run the callbacks with the mutex
    // free; a callback may then call send(), which locks the same mutex.
    ready.swap(finished_);
    // A request keeps its place until it is taken: with 32 sent and 5 of them finished, send()
    // still refuses, and has room for 5 more after this.
    inFlight_ -= ready.size();
    return ready;
}

bool HttpTransport::busy() {
    std::lock_guard lock(mutex_);
    return inFlight_ > 0;
}

#ifndef __EMSCRIPTEN__

namespace {

struct Received {
    std::string body;
    bool tooLarge = false;
};

std::size_t receive(char* data, std::size_t size, std::size_t count, void* to) {
    auto* r = static_cast<Received*>(to);
    const std::size_t bytes = size * count;
    // A body of exactly 1048576 bytes still passes. One byte more makes this return 0 for a block
    // that is not empty, which libcurl treats as a write error.
    if (r->body.size() + bytes > HttpTransport::kLargestAnswer) {
        r->tooLarge = true;
        return 0;  // curl stops the transfer
    }
    r->body.append(data, bytes);
    return bytes;
}

}  // namespace

HttpTransport::HttpTransport(std::string url, long timeoutSeconds)
    : url_(std::move(url)), timeoutSeconds_(timeoutSeconds) {
    // Comes before the thread starts, because the worker may use libcurl at once.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    worker_ = std::thread([this] { work(); });
}

// A transfer already running is finished first, so the join can last as long as that request's
// time limit. Requests still queued are dropped without a call to their callbacks.
HttpTransport::~HttpTransport() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

bool HttpTransport::send(Request request) {
    {
        std::lock_guard lock(mutex_);
        if (inFlight_ >= kMostRequests) return false;
        ++inFlight_;
        requests_.push_back(std::move(request));
    }
    wake_.notify_one();
    return true;
}

bool HttpTransport::waitForAnswer(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    return answered_.wait_until(lock, deadline, [this] { return !finished_.empty(); });
}

void HttpTransport::work() {
    for (;;) {
        Request r;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !requests_.empty(); });
            if (stopping_) break;
            r = std::move(requests_.front());
            requests_.pop_front();
        }
        // Runs with the mutex free, so send() and takeFinished() do not wait for the network.
        finished(perform(r));
    }
}

HttpTransport::Finished HttpTransport::perform(const Request& r) const {
    Finished f{0, {}, r.then};
    CURL* curl = curl_easy_init();
    if (!curl) return f;
    Received received;
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    if (!r.authorization.empty()) headers = curl_slist_append(headers, r.authorization.c_str());
    const std::string url = url_ + r.path;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Without this libcurl may use signals for its time limits, which do not suit a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 3L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeoutSeconds_);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    if (r.method != "GET") {
        // libcurl does not copy this body, so r has to outlive the transfer. Setting it makes the
        // request a POST, and CURLOPT_CUSTOMREQUEST replaces only the method's name, so a PUT
        // carries its body the same way.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, r.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &receive);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &received);
    // A refusal such as 404 is a completed transfer to libcurl, so its status and body are kept
    // too.
    if (curl_easy_perform(curl) == CURLE_OK && !received.tooLarge) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &f.status);
        f.body = std::move(received.body);
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return f;
}
#endif

}  // namespace dustup
