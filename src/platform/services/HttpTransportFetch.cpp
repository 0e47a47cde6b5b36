// The page's requests: the browser's fetch through emscripten, asynchronous; its callbacks run
// on the page's one thread between frames. (The desktop's are in HttpTransport.cpp.)
#ifdef __EMSCRIPTEN__
#include <emscripten/fetch.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/services/HttpTransport.h"

namespace dustup {

namespace {

// What one fetch keeps until it finishes: its transport, its answer's callback, and the strings
// the browser reads its headers and body from.
struct InFlight {
    HttpTransport* transport;
    HttpTransport::Then then;
    std::string body, authorization;
    std::vector<const char*> headers;
};

void done(emscripten_fetch_t* fetch, bool answered) {
    std::unique_ptr<InFlight> sent(static_cast<InFlight*>(fetch->userData));
    HttpTransport::Finished f{0, {}, std::move(sent->then)};
    if (answered && fetch->numBytes <= HttpTransport::kLargestAnswer) {
        f.status = fetch->status;
        f.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    }
    emscripten_fetch_close(fetch);
    sent->transport->finished(std::move(f));
}

void answered(emscripten_fetch_t* fetch) { done(fetch, true); }
// A status that is not 2xx also comes here, with its body: the client reads the refusal.
void failed(emscripten_fetch_t* fetch) { done(fetch, fetch->status != 0); }

}  // namespace

HttpTransport::HttpTransport(std::string url, long timeoutSeconds)
    : url_(std::move(url)), timeoutSeconds_(timeoutSeconds) {}

// A fetch still on its way when the transport goes would call back into it: the page keeps its
// services for as long as it runs, so that does not happen.
HttpTransport::~HttpTransport() = default;

bool HttpTransport::send(Request request) {
    {
        std::lock_guard lock(mutex_);
        if (inFlight_ >= kMostRequests) return false;
        ++inFlight_;
    }
    auto sent = std::make_unique<InFlight>(InFlight{this, std::move(request.then), std::move(request.body), {}, {}});
    sent->headers = {"Content-Type", "application/json"};
    const std::string prefix = "Authorization: ";
    if (request.authorization.rfind(prefix, 0) == 0) {
        sent->authorization = request.authorization.substr(prefix.size());
        sent->headers.push_back("Authorization");
        sent->headers.push_back(sent->authorization.c_str());
    }
    sent->headers.push_back(nullptr);
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, request.method.c_str(), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(timeoutSeconds_ * 1000);
    attr.requestHeaders = sent->headers.data();
    if (request.method != "GET") {
        attr.requestData = sent->body.data();
        attr.requestDataSize = sent->body.size();
    }
    attr.onsuccess = answered;
    attr.onerror = failed;
    attr.userData = sent.release();
    emscripten_fetch(&attr, (url_ + request.path).c_str());
    return true;
}

bool HttpTransport::waitForAnswer(std::chrono::steady_clock::time_point) { return false; }

}  // namespace dustup
#endif
