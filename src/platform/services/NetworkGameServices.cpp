/*
 * Talks JSON over HTTP to the services server: signs in, sends scores and progress, fills the two
 * screens and changes the display name. Each public call queues a request with a callback, and the
 * callbacks run when deliverAnswers or finish is called, so nothing completes until one of them
 * is. A sign-in that succeeds sets token_, which the later requests carry and without which they
 * are turned down on the spot. Scores take one step more: they wait in waitingScores_ until a
 * later frame before they become requests.
 */
#include "platform/services/NetworkGameServices.h"

#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/base/DurableFile.h"
#include "platform/base/Logger.h"
#include "platform/base/TextFile.h"
#include "platform/core/World.h"

namespace dustup {

using nlohmann::json;

namespace {

// The request paths begin with a slash, and the URL is also the key in the accounts file, so a URL
// written with one, two or no slashes at its end must come out the same.
NetworkGameServices::Options withoutTrailingSlash(NetworkGameServices::Options options) {
    while (!options.url.empty() && options.url.back() == '/') options.url.pop_back();
    return options;
}

// Text that is not JSON parses to a discarded value, which is no object either. Callers therefore
// get an object to search whatever came in, and a bad body reads like one with no fields.
json parsed(const std::string& body) {
    json j = json::parse(body, nullptr, /*allow_exceptions=*/false);
    return j.is_object() ? j : json::object();
}

std::string textOf(const json& j, const char* key) {
    auto v = j.find(key);
    return v != j.end() && v->is_string() ? v->get<std::string>() : std::string();
}

// A server that lies gets zeros and falses, never a thrown type error.
std::int64_t integerOf(const json& j, const char* key) {
    auto v = j.find(key);
    // A number written with a fraction, such as 12.0, is not an integer to the parser and gives 0
    // too.
    return v != j.end() && v->is_number_integer() ? v->get<std::int64_t>() : 0;
}

double numberOf(const json& j, const char* key) {
    auto v = j.find(key);
    return v != j.end() && v->is_number() ? v->get<double>() : 0.0;
}

// Returned by value: showAchievements loops over the list after the parsed document it came from
// is gone.
json listOf(const json& j, const char* key) {
    auto v = j.find(key);
    return v != j.end() && v->is_array() ? *v : json::array();
}

// The saved accounts, by server: {"servers": {URL: {"account": …, "secret": …}}}.
json readAccounts(const std::filesystem::path& file) {
    std::string text, problem;
    if (!readTextFile(file, text, problem)) return json::object();
    json all = parsed(text);
    // createAccount indexes into "servers" by URL, which would throw if the file held a list or a
    // string there.
    if (!all.contains("servers") || !all["servers"].is_object()) all["servers"] = json::object();
    return all;
}

}  // namespace

// options_ is declared before transport_ in the class, so the transport is built from the URL
// already trimmed. Swapping the two members would hand it an uninitialized one.
NetworkGameServices::NetworkGameServices(Options options)
    : options_(withoutTrailingSlash(std::move(options))), transport_(options_.url, options_.timeoutSeconds) {
    if (options_.accountFile.empty()) {
        std::filesystem::path dir = userDataDirectory();
        if (!dir.empty()) options_.accountFile = dir / "services-accounts.json";
    }
}

void NetworkGameServices::note(const std::string& line) const {
    const std::string text = "GameServices: " + line;
    if (World::exists())
        World::current().log().write(text);
    else
        logInfo(text);
}

void NetworkGameServices::deliverAnswers() {
    if (!waitingScores_.empty() && World::exists()) {
        // A score pressed in frame 120 stays while the count is 120 and goes out at 121, when the
        // replay holds the press. Without a World there is no frame to compare, so scores keep
        // waiting.
        const std::uint64_t frame = World::current().time().frameCount();
        std::vector<WaitingScore> still;
        for (WaitingScore& s : waitingScores_)
            if (frame > s.frame)
                sendScore(std::move(s));
            else
                still.push_back(std::move(s));
        waitingScores_ = std::move(still);
    }
    for (HttpTransport::Finished& f : transport_.takeFinished())
        if (f.then) f.then(f.status, f.body);
}

void NetworkGameServices::finish(double seconds) {
    const auto deadline =
        std::chrono::steady_clock::now() +
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
    // No later frame will come to release these scores, so they go out without the frame check.
    for (WaitingScore& s : waitingScores_) sendScore(std::move(s));
    waitingScores_.clear();
    for (;;) {
        // Answers are handed over before busy() is asked, because a callback may send a request of
        // its own, as a sign-in answered 401 does to make an account. The deadline is fixed once,
        // so such follow-ups share the same allowance of seconds.
        deliverAnswers();
        if (!transport_.busy() || !transport_.waitForAnswer(deadline)) return;
    }
}

// Signs in with the account saved for this server, or makes one: the first sign-in on a
// machine, or when the server no longer knows the saved one.
void NetworkGameServices::authenticate(Answer done) {
    const json saved = options_.accountFile.empty() ? json::object() : readAccounts(options_.accountFile);
    // readAccounts gives a plain empty object when the file cannot be read, and a const json may
    // not be indexed by a key it lacks, hence the check.
    const json& servers = saved.contains("servers") ? saved["servers"] : json::object();
    auto mine = servers.find(options_.url);
    if (mine != servers.end() && mine->is_object())
        signInWith(textOf(*mine, "account"), textOf(*mine, "secret"), std::move(done));
    else
        createAccount(std::move(done));
}

void NetworkGameServices::signInWith(const std::string& account, const std::string& secret, Answer done) {
    const std::string token = account + "." + secret;
    // The token travels in the callback and reaches token_ only on a 200, since a filled token_ is
    // what isSignedIn reports. Only a 401 leads to a new account: after a timeout or a 500 the
    // saved one stays in the file for the next try.
    auto then = [this, token, done](long status, const std::string& body) {
        if (status == 401) return createAccount(done);
        if (status == 200) {
            token_ = token;
            name_ = textOf(parsed(body), "name");
        }
        note(isSignedIn() ? "signed in as " + name_ : "sign-in failed");
        if (done) done(isSignedIn());
    };
    // A refused send never runs the callback, so the caller is answered here. This works because
    // the callback holds a copy of done, not the moved original; the other senders follow the same
    // pattern.
    if (!send({"POST", "/v1/sign-in", "{}", "Authorization: Bearer " + token, then}) && done) done(false);
}

void NetworkGameServices::createAccount(Answer done) {
    auto then = [this, done](long status, const std::string& body) {
        const json made = parsed(body);
        const std::string account = textOf(made, "account"), secret = textOf(made, "secret");
        // The account counts only once it is on disk. If there is no file to keep it in, or the
        // write fails, token_ is not set, as the secret would be lost with this run.
        if (status == 201 && !account.empty() && !secret.empty() && !options_.accountFile.empty()) {
            // Read again at this point so that the entries of other servers are written back along
            // with the new one.
            json all = readAccounts(options_.accountFile);
            all["servers"][options_.url] = {{"account", account}, {"secret", secret}};
            // writeDurably writes a temporary file of mode 0600 and renames it: never readable by others.
            const std::string error = writeDurably(options_.accountFile, all.dump(2) + "\n");
            if (error.empty()) {
                token_ = account + "." + secret;
                name_ = textOf(made, "name");
            } else {
                note(error);
            }
        }
        note(isSignedIn() ? "new account, signed in as " + name_ : "sign-in failed");
        if (done) done(isSignedIn());
    };
    if (!send({"POST", "/v1/accounts", "{}", "", then}) && done) done(false);
}

void NetworkGameServices::reportScore(const std::string& leaderboardId, std::int64_t score, Answer done) {
    // Without a replay source there would be nothing to prove the score with, and without a World
    // no frame to wait for.
    if (!isSignedIn() || !replaySource_ || !World::exists()) {
        note(isSignedIn() ? "score not reported: this run keeps no replay" : "score not reported: not signed in");
        if (done) done(false);
        return;
    }
    // The press's frame is in the replay once it has run: the score waits for the next frame.
    waitingScores_.push_back({leaderboardId, score, World::current().time().frameCount(), std::move(done)});
}

void NetworkGameServices::sendScore(WaitingScore s) {
    // The replay is asked for here rather than in reportScore, so it covers the frame of the
    // press.
    const json body = {{"kills", s.kills}, {"replay", replaySource_()}};
    Answer done = s.done;
    auto then = [this, done](long status, const std::string& answer) {
        const json a = parsed(answer);
        note(status == 200 ? "score recorded, best " + std::to_string(integerOf(a, "best"))
                           : "score not recorded: " + (status == 0 ? "no answer" : textOf(a, "error")));
        if (done) done(status == 200);
    };
    // The default error handler throws on bytes that are not valid UTF-8; this one puts a
    // replacement character in their place.
    const std::string text = body.dump(-1, ' ', false, json::error_handler_t::replace);
    if (!send({"POST", "/v1/boards/" + s.board + "/scores", text, "Authorization: Bearer " + token_, then}) && done)
        done(false);
}

void NetworkGameServices::reportProgress(const std::string& achievementId, double percent, Answer done) {
    // JSON has no NaN or infinity, and the library would write null for them. Finite values are
    // sent as given, without clamping to 0 to 100.
    if (!isSignedIn() || !std::isfinite(percent)) {
        if (done) done(false);
        return;
    }
    auto then = [done](long status, const std::string&) {
        if (done) done(status == 200);
    };
    const std::string body = json{{"percent", percent}}.dump();
    if (!send({"POST", "/v1/achievements/" + achievementId, body, "Authorization: Bearer " + token_, then}) && done)
        done(false);
}

std::string NetworkGameServices::titleOf(const std::string& id) const {
    auto t = options_.titles.find(id);
    return t == options_.titles.end() ? std::string() : t->second;
}

void NetworkGameServices::showLeaderboardUI() {
    if (!isSignedIn()) return;
    LeaderboardScreen loading;
    loading.boards.push_back({options_.leaderboardId, {}, titleOf(options_.leaderboardId), std::nullopt});
    loading.notice = "Loading the board…";
    screen_ = std::move(loading);
    send({"GET", "/v1/boards/" + options_.leaderboardId, "", "Authorization: Bearer " + token_,
          [this](long status, const std::string& body) {
              note(status == 200 ? "read the leaderboard " + options_.leaderboardId : "the leaderboard cannot be read");
              // The screen is looked up when the answer comes, not captured, since the player may
              // have closed it or opened the achievements meanwhile; then the answer is dropped.
              LeaderboardScreen* shown = std::get_if<LeaderboardScreen>(&screen_);
              if (!shown) return;  // closed meanwhile
              if (status == 200)
                  showBoard(body);
              else
                  shown->notice = "The board cannot be reached now.";
          }});
}

// The board as the server sent it: {"top": [{"rank", "name", "kills", "madeAt"}], "player"}.
void NetworkGameServices::showBoard(const std::string& body) {
    const json answer = parsed(body);
    LeaderboardScreen::Board board{options_.leaderboardId, {}, titleOf(options_.leaderboardId), std::nullopt};
    for (const json& row : listOf(answer, "top")) {
        // Rows that are not objects do not use up a place: of 12 rows with one malformed, the
        // first ten good ones are shown.
        if (!row.is_object() || board.topScores.size() >= kBoardRowsShown) continue;
        board.topScores.push_back({integerOf(row, "kills"), 0, integerOf(row, "madeAt"), textOf(row, "name")});
    }
    auto player = answer.find("player");
    // A missing or null player leaves the standing empty, so no rank is shown as 0.
    if (player != answer.end() && player->is_object())
        board.player =
            LeaderboardScreen::Standing{static_cast<int>(integerOf(*player, "rank")), integerOf(*player, "kills")};
    // A new screen replaces the loading one, and its notice goes with it.
    LeaderboardScreen screen;
    screen.boards.push_back(std::move(board));
    screen_ = std::move(screen);
}

void NetworkGameServices::showAchievementsUI() {
    if (!isSignedIn()) return;
    AchievementsScreen loading;
    loading.notice = "Loading the achievements…";
    screen_ = std::move(loading);
    send({"GET", "/v1/achievements", "", "Authorization: Bearer " + token_,
          [this](long status, const std::string& body) {
              note(status == 200 ? "read the achievements" : "the achievements cannot be read");
              AchievementsScreen* shown = std::get_if<AchievementsScreen>(&screen_);
              if (!shown) return;
              if (status == 200)
                  showAchievements(body);
              else
                  shown->notice = "The achievements cannot be reached now.";
          }});
}

// {"achievements": [{"achievement", "percent", "unlocked", "updatedAt"}]}
void NetworkGameServices::showAchievements(const std::string& body) {
    AchievementsScreen screen;
    for (const json& row : listOf(parsed(body), "achievements")) {
        if (!row.is_object() || screen.achievements.size() >= kBoardRowsShown) continue;
        const std::string id = textOf(row, "achievement");
        const double percent = numberOf(row, "percent");
        // Unlocked is worked out from the percent, not read from the row's own field: 99.9 is
        // locked, 100 is unlocked, and a row without a percent counts as 0.
        screen.achievements.push_back({id, percent, percent >= 100.0, titleOf(id)});
    }
    screen_ = std::move(screen);
}

void NetworkGameServices::setDisplayName(const std::string& name, NameAnswer done) {
    // A problem with the name is told before the missing sign-in, and neither case sends anything.
    if (std::string problem = displayNameProblem(name); !problem.empty() || !isSignedIn()) {
        if (done) done(problem.empty() ? "not signed in to the services" : problem);
        return;
    }
    auto then = [this, name, done](long status, const std::string& body) {
        // The shown name changes only after the server accepts it, so a refusal leaves the old
        // one.
        if (status == 200) name_ = name;
        const std::string error = textOf(parsed(body), "error");
        note(status == 200 ? "display name now " + name : "display name refused");
        if (!done) return;
        if (status == 200)
            done({});
        else
            done(status == 0 ? "the server cannot be reached" : error.empty() ? "the server refused the name" : error);
    };
    const std::string body = json{{"name", name}}.dump();
    if (!send({"PUT", "/v1/name", body, "Authorization: Bearer " + token_, then}) && done)
        done("too many requests are on their way");
}

}  // namespace dustup
