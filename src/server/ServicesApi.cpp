/*
 * Turns HTTP requests into calls on the accounts, the verification queue and the database, and
 * their results into JSON. A request first meets the pre-routing handler, which serves site files
 * or spends a token of the address's rate, and then its route. Routes check in a fixed order,
 * sign-in first where it is needed, then the identifier and the body, and touch the records last,
 * so a refusal leaves them as they were. Handlers let database failures escape to the exception
 * handler. The account a handler finds travels to the log line through a thread-local string.
 */
#include "server/ServicesApi.h"

#include <httplib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/services/GameServices.h"

namespace dustup {

using httplib::Request;
using httplib::Response;
using nlohmann::json;

namespace {

// The refusal text for 'kills' spells this bound out, so the two change together.
constexpr std::int64_t kMostKills = 1'000'000;

// Set by a handler and cleared by logRequest on the same thread, so one request's account does not
// show up on the line of the next request that thread serves.
thread_local std::string requestAccount;  // for the log line: who asked, when known

void answer(Response& res, int status, const json& body) {
    res.status = status;
    // Bytes that are not valid UTF-8 are replaced in the output; with the default error handler
    // dump would throw on them.
    res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
}

void refuse(Response& res, int status, const std::string& message) { answer(res, status, {{"error", message}}); }

std::int64_t now() { return static_cast<std::int64_t>(std::time(nullptr)); }

// The body as a JSON object; refuses the request and answers nothing when it is not one.
bool bodyObject(const Request& req, Response& res, json& out) {
    // Without exceptions a syntax error yields a discarded value, which is tested before the type
    // so that each case gets its own message.
    out = json::parse(req.body, nullptr, /*allow_exceptions=*/false);
    if (out.is_discarded()) {
        refuse(res, 400, "the body is not valid JSON");
        return false;
    }
    if (!out.is_object()) {
        refuse(res, 400, "the body is not a JSON object");
        return false;
    }
    return true;
}

json rowJson(const BoardRow& r) {
    return {{"rank", r.rank}, {"name", r.name}, {"kills", r.kills}, {"madeAt", r.madeAt}};
}

// The path as one line of the log: control bytes and bytes outside ASCII as \xHH.
std::string printable(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        // The backslash is escaped too, so the output is unambiguous: a newline prints as \x0a,
        // while a typed \x0a prints as \x5cx0a.
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    return out;
}

// Matching "/v1" exactly or "/v1/" as a prefix leaves a path such as "/v1x" to the site.
bool isApiPath(const std::string& path) { return path == "/v1" || path.rfind("/v1/", 0) == 0; }

void logRequest(const Request& req, const Response& res) {
    static std::mutex mutex;
    char when[32];
    const std::time_t t = std::time(nullptr);
    std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&t));
    std::lock_guard lock(mutex);
    std::fprintf(stderr, "%s %s %s %s %d %s\n", when, req.remote_addr.c_str(), printable(req.method).c_str(),
                 printable(req.path).c_str(), res.status, requestAccount.empty() ? "-" : requestAccount.c_str());
    requestAccount.clear();
}

}  // namespace

bool isIdentifier(const std::string& id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
              c == '.'))
            return false;
    return true;
}

// The database and the queue are held by reference and must outlive this object.
ServicesApi::ServicesApi(ServicesDatabase& db, VerificationQueue& verifications, ApiLimits limits)
    : db_(db),
      accounts_(db),
      verifications_(verifications),
      limits_(limits),
      perAddress_(limits.requestsPerSecond, limits.requestBurst),
      submitsPerAccount_(limits.submitsPerSecond, limits.submitBurst) {}

// The handlers capture this object and the site's pointer, so both must stay alive for as long as
// the server serves.
void ServicesApi::mount(httplib::Server& server, StaticSite* site) {
    server.set_payload_max_length(limits_.largestBody);
    server.set_read_timeout(5, 0);
    server.set_write_timeout(10, 0);
    server.set_keep_alive_timeout(5);
    server.set_pre_routing_handler([this, site](const Request& req, Response& res) {
        if (site && (req.method == "GET" || req.method == "HEAD") && !isApiPath(req.path)) {
            site->answer(req, res);
            return httplib::Server::HandlerResponse::Handled;
        }
        // Unhandled passes the request on to the routes. The token is spent before any route is
        // matched, so unknown API paths and failed sign-ins count against the address as well.
        if (perAddress_.allow(req.remote_addr)) return httplib::Server::HandlerResponse::Unhandled;
        refuse(res, 429, "too many requests from this address; try again in a moment");
        return httplib::Server::HandlerResponse::Handled;
    });
    server.set_error_handler([](const Request&, Response& res) {
        // A body already present is a handler's own refusal and is kept; only the library's bare
        // statuses, such as 404 for an unmatched path, are given a message here.
        if (!res.body.empty()) return;
        if (res.status == 413)
            refuse(res, 413, "the request is larger than this server takes");
        else
            refuse(res, res.status, res.status == 404 ? "no such resource" : "the request cannot be served");
    });
    server.set_exception_handler([](const Request&, Response& res, std::exception_ptr failure) {
        try {
            // Rethrowing is the way to learn the exception's type. The database's own message goes
            // to the log only, and the client gets a general one.
            std::rethrow_exception(failure);
        } catch (const DatabaseUnavailable& e) {
            std::fprintf(stderr, "the database failed: %s\n", e.what());
            refuse(res, 503, "the records cannot be reached now; try again later");
        } catch (...) {
            refuse(res, 500, "the request cannot be served");
        }
    });
    server.set_logger(&logRequest);
    server.Get("/v1", [this](const Request&, Response& res) {
        answer(res, 200, {{"api", kVersion}, {"schema", db_.schemaVersion()}, {"version", DUSTUP_VERSION}});
    });
    routeAccounts(server);
    routeScores(server);
    routeAchievements(server);
}

// On an empty result the 401 is already written, so callers just return.
std::optional<std::string> ServicesApi::signedIn(const Request& req, Response& res) {
    auto account = accounts_.authenticate(req.get_header_value("Authorization"));
    if (!account)
        refuse(res, 401, "not signed in: the account or its secret is missing or wrong");
    else
        requestAccount = *account;
    return account;
}

void ServicesApi::routeAccounts(httplib::Server& server) {
    // Needs no sign-in, so only the address's rate limits it. The plain secret is sent in this
    // answer and not by sign-in, so the client has to keep it.
    server.Post("/v1/accounts", [this](const Request&, Response& res) {
        auto made = accounts_.create();
        if (!made) return refuse(res, 500, "no account can be made now");
        requestAccount = made->id;
        answer(res, 201, {{"account", made->id}, {"secret", made->secret}, {"name", made->name}});
    });
    server.Post("/v1/sign-in", [this](const Request& req, Response& res) {
        auto account = signedIn(req, res);
        if (!account) return;
        answer(res, 200, {{"account", *account}, {"name", db_.nameOf(*account)}});
    });
    server.Put("/v1/name", [this](const Request& req, Response& res) {
        auto account = signedIn(req, res);
        if (!account) return;
        json body;
        if (!bodyObject(req, res, body)) return;
        auto name = body.find("name");
        if (name == body.end() || !name->is_string()) return refuse(res, 400, "'name' must be a string");
        const std::string problem = displayNameProblem(name->get<std::string>());
        if (!problem.empty()) return refuse(res, 400, problem);
        // The rename itself reports a taken name, with no separate lookup before it that another
        // request could slip past.
        if (!db_.rename(*account, name->get<std::string>())) return refuse(res, 409, "another player has that name");
        answer(res, 200, {{"name", *name}});
    });
}

void ServicesApi::routeScores(httplib::Server& server) {
    server.Post(R"(/v1/boards/([^/]+)/scores)", [this](const Request& req, Response& res) {
        auto account = signedIn(req, res);
        if (!account) return;
        const std::string board = req.matches[1];
        if (!isIdentifier(board)) return refuse(res, 400, "not a board identifier");
        json body;
        if (!bodyObject(req, res, body)) return;
        auto kills = body.find("kills");
        auto replay = body.find("replay");
        // The integer test comes first, so 12.5 and "12" are refused before any conversion. An
        // unsigned value too large for 64 signed bits turns negative, as 18446744073709551615
        // becomes -1, and fails the lower bound.
        if (kills == body.end() || !kills->is_number_integer() || kills->get<std::int64_t>() < 0 ||
            kills->get<std::int64_t>() > kMostKills)
            return refuse(res, 400, "'kills' must be a whole number from 0 to 1000000");
        if (replay == body.end() || !replay->is_string() || replay->get_ref<const std::string&>().empty())
            return refuse(res, 400, "'replay' must be the run's replay as text");
        // Charged after the body checks and before the replay is played: a malformed body costs no
        // submission, a replay that fails does. At the default limits an account may send 10 at
        // once, then one every two seconds.
        if (!submitsPerAccount_.allow(*account)) return refuse(res, 429, "too many submissions; try again later");
        bool taken = false;
        const ScoreClaim claim{board, kills->get<std::int64_t>()};
        Verdict v = verifications_.verify(replay->get_ref<const std::string&>(), claim, taken);
        // A submission the queue did not take has no meaningful verdict, so this is tested before
        // v.proven.
        if (!taken) return refuse(res, 503, "busy");
        if (!v.proven) return refuse(res, 422, "score refused: " + v.reason);
        // The best may exceed this claim: 40 kills after an earlier 55 answers kills 40 and best
        // 55, and the rank is that of the best.
        const std::int64_t best = db_.recordScore(board, *account, claim.kills, now());
        auto standing = db_.standing(board, *account);
        answer(res, 200,
               {{"recorded", true}, {"kills", claim.kills}, {"best", best}, {"rank", standing ? standing->rank : 0}});
    });
    server.Get(R"(/v1/boards/([^/]+))", [this](const Request& req, Response& res) {
        const std::string board = req.matches[1];
        if (!isIdentifier(board)) return refuse(res, 400, "not a board identifier");
        json out = {{"board", board}, {"top", json::array()}, {"player", nullptr}};
        for (const BoardRow& r : db_.top(board, kTopShown)) out["top"].push_back(rowJson(r));
        // The board is public and sign-in optional, but a header that is sent must be valid: a
        // wrong secret gets 401, not the board without its player. An account with no score here
        // leaves "player" null.
        if (req.has_header("Authorization")) {
            auto account = signedIn(req, res);
            if (!account) return;
            if (auto mine = db_.standing(board, *account)) out["player"] = rowJson(*mine);
        }
        answer(res, 200, out);
    });
}

void ServicesApi::routeAchievements(httplib::Server& server) {
    server.Post(R"(/v1/achievements/([^/]+))", [this](const Request& req, Response& res) {
        auto account = signedIn(req, res);
        if (!account) return;
        const std::string achievement = req.matches[1];
        if (!isIdentifier(achievement)) return refuse(res, 400, "not an achievement identifier");
        json body;
        if (!bodyObject(req, res, body)) return;
        auto percent = body.find("percent");
        if (percent == body.end() || !percent->is_number() || !std::isfinite(percent->get<double>()))
            return refuse(res, 400, "'percent' must be a number");
        // Out-of-range values are clamped, not refused: 150 counts as 100 and -5 as 0. The answer
        // reports the progress kept, so 30 sent after 80 returns 80.
        const double kept =
            db_.recordProgress(*account, achievement, std::clamp(percent->get<double>(), 0.0, 100.0), now());
        answer(res, 200, {{"achievement", achievement}, {"percent", kept}, {"unlocked", kept >= 100.0}});
    });
    server.Get("/v1/achievements", [this](const Request& req, Response& res) {
        auto account = signedIn(req, res);
        if (!account) return;
        // Made an array explicitly, so an account with no achievements gets [] and not null.
        json list = json::array();
        for (const AchievementRow& a : db_.achievements(*account))
            list.push_back({{"achievement", a.achievement},
                            {"percent", a.percent},
                            {"unlocked", a.percent >= 100.0},
                            {"updatedAt", a.updatedAt}});
        answer(res, 200, {{"achievements", list}});
    });
}

}  // namespace dustup
