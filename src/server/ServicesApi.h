#pragma once
// The services' HTTP API, version 1 (docs/services.md): sign-in, display names, verified
// scores, boards, achievements. Every answer is JSON with a status; a refused request changes
// nothing. Requests are limited by size and by rate (per address, and per account for the
// costly ones); the log names the method, the path, the status and the account, never a secret.
#include <optional>
#include <string>

#include "server/Accounts.h"
#include "server/RateLimiter.h"
#include "server/ServicesDatabase.h"
#include "server/StaticSite.h"
#include "server/VerificationQueue.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace dustup {

struct ApiLimits {
    std::size_t largestBody = 4u << 20;                // a replay of an hour's play is about 3.6 MB
    double requestsPerSecond = 20, requestBurst = 60;  // per address
    double submitsPerSecond = 0.5, submitBurst = 10;   // per account
};

class ServicesApi {
public:
    static constexpr int kVersion = 1;
    static constexpr int kTopShown = 10;

    ServicesApi(ServicesDatabase& db, VerificationQueue& verifications, ApiLimits limits);
    // Adds the routes and the limits to the server; with a site, a GET or HEAD of any path
    // outside /v1 is answered from it (and not counted against the address's rate).
    void mount(httplib::Server& server, StaticSite* site = nullptr);

private:
    // The account a request's secret signs in; refuses the request (401) when there is none.
    std::optional<std::string> signedIn(const httplib::Request& req, httplib::Response& res);
    void routeAccounts(httplib::Server& server);
    void routeScores(httplib::Server& server);
    void routeAchievements(httplib::Server& server);

    ServicesDatabase& db_;
    Accounts accounts_;
    VerificationQueue& verifications_;
    ApiLimits limits_;
    RateLimiter perAddress_;
    RateLimiter submitsPerAccount_;
};

// An identifier of a board or an achievement: 1 to 64 of letters, digits, '_', '-' and '.'.
bool isIdentifier(const std::string& id);

}  // namespace dustup
