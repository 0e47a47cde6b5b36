#include "platform/services/NetworkGameServices.h"

#ifndef __EMSCRIPTEN__
#include <curl/curl.h>
#endif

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

#ifndef __EMSCRIPTEN__
struct Received {
    std::string body;
    bool tooLarge = false;
};

std::size_t receive(char* data, std::size_t size, std::size_t count, void* to) {
    auto* r = static_cast<Received*>(to);
    const std::size_t bytes = size * count;
    if (r->body.size() + bytes > NetworkGameServices::kLargestAnswer) {
        r->tooLarge = true;
        return 0;  // curl stops the transfer
    }
    r->body.append(data, bytes);
    return bytes;
}
#endif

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
    return v != j.end() && v->is_number_integer() ? v->get<std::int64_t>() : 0;
}

double numberOf(const json& j, const char* key) {
    auto v = j.find(key);
    return v != j.end() && v->is_number() ? v->get<double>() : 0.0;
}

json listOf(const json& j, const char* key) {
    auto v = j.find(key);
    return v != j.end() && v->is_array() ? *v : json::array();
}

// The saved accounts, by server: {"servers": {URL: {"account": …, "secret": …}}}.
json readAccounts(const std::filesystem::path& file) {
    std::string text, problem;
    if (!readTextFile(file, text, problem)) return json::object();
    json all = parsed(text);
    if (!all.contains("servers") || !all["servers"].is_object()) all["servers"] = json::object();
    return all;
}

}  // namespace

NetworkGameServices::NetworkGameServices(Options options) : options_(std::move(options)) {
    while (!options_.url.empty() && options_.url.back() == '/') options_.url.pop_back();
    if (options_.accountFile.empty()) {
        std::filesystem::path dir = userDataDirectory();
        if (!dir.empty()) options_.accountFile = dir / "services-accounts.json";
    }
#ifndef __EMSCRIPTEN__
    curl_global_init(CURL_GLOBAL_DEFAULT);
#endif
    worker_ = std::thread([this] { work(); });
}

NetworkGameServices::~NetworkGameServices() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void NetworkGameServices::note(const std::string& line) const {
    const std::string text = "GameServices: " + line;
    if (World::exists())
        World::current().log().write(text);
    else
        logInfo(text);
}

bool NetworkGameServices::send(Request request) {
    {
        std::lock_guard lock(mutex_);
        if (inFlight_ >= kMostRequests) return false;
        ++inFlight_;
        requests_.push_back(std::move(request));
    }
    wake_.notify_one();
    return true;
}

void NetworkGameServices::work() {
    for (;;) {
        Request r;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !requests_.empty(); });
            if (stopping_) break;
            r = std::move(requests_.front());
            requests_.pop_front();
        }
        Finished f = perform(r);
        std::lock_guard lock(mutex_);
        finished_.push_back(std::move(f));
        answered_.notify_all();
    }
}

// The page has no libcurl: there, every request goes unanswered until it gets the browser's
// fetch.
NetworkGameServices::Finished NetworkGameServices::perform(const Request& r) const {
    Finished f{0, {}, r.then};
#ifndef __EMSCRIPTEN__
    CURL* curl = curl_easy_init();
    if (!curl) return f;
    Received received;
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    if (!r.authorization.empty()) headers = curl_slist_append(headers, r.authorization.c_str());
    const std::string url = options_.url + r.path;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 3L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, options_.timeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    if (r.method != "GET") {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, r.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &receive);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &received);
    if (curl_easy_perform(curl) == CURLE_OK && !received.tooLarge) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &f.status);
        f.body = std::move(received.body);
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
#endif
    return f;
}

void NetworkGameServices::deliverAnswers() {
    if (!waitingScores_.empty() && World::exists()) {
        const std::uint64_t frame = World::current().time().frameCount();
        std::vector<WaitingScore> still;
        for (WaitingScore& s : waitingScores_)
            if (frame > s.frame)
                sendScore(std::move(s));
            else
                still.push_back(std::move(s));
        waitingScores_ = std::move(still);
    }
    std::deque<Finished> ready;
    {
        std::lock_guard lock(mutex_);
        ready.swap(finished_);
        inFlight_ -= ready.size();
    }
    for (Finished& f : ready)
        if (f.then) f.then(f.status, f.body);
}

void NetworkGameServices::finish(double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (WaitingScore& s : waitingScores_) sendScore(std::move(s));
    waitingScores_.clear();
    for (;;) {
        deliverAnswers();
        std::unique_lock lock(mutex_);
        if (inFlight_ == 0) return;
        if (!answered_.wait_until(lock, deadline, [this] { return !finished_.empty(); })) return;
    }
}

// Signs in with the account saved for this server, or makes one: the first sign-in on a
// machine, or when the server no longer knows the saved one.
void NetworkGameServices::authenticate(Answer done) {
    const json saved = options_.accountFile.empty() ? json::object() : readAccounts(options_.accountFile);
    const json& servers = saved.contains("servers") ? saved["servers"] : json::object();
    auto mine = servers.find(options_.url);
    if (mine != servers.end() && mine->is_object())
        signInWith(textOf(*mine, "account"), textOf(*mine, "secret"), std::move(done));
    else
        createAccount(std::move(done));
}

void NetworkGameServices::signInWith(const std::string& account, const std::string& secret, Answer done) {
    const std::string token = account + "." + secret;
    auto then = [this, token, done](long status, const std::string& body) {
        if (status == 401) return createAccount(done);
        if (status == 200) {
            token_ = token;
            name_ = textOf(parsed(body), "name");
        }
        note(isSignedIn() ? "signed in as " + name_ : "sign-in failed");
        if (done) done(isSignedIn());
    };
    if (!send({"POST", "/v1/sign-in", "{}", "Authorization: Bearer " + token, then}) && done) done(false);
}

void NetworkGameServices::createAccount(Answer done) {
    auto then = [this, done](long status, const std::string& body) {
        const json made = parsed(body);
        const std::string account = textOf(made, "account"), secret = textOf(made, "secret");
        if (status == 201 && !account.empty() && !secret.empty() && !options_.accountFile.empty()) {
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
    if (!isSignedIn() || !replaySource_ || !World::exists()) {
        note(isSignedIn() ? "score not reported: this run keeps no replay" : "score not reported: not signed in");
        if (done) done(false);
        return;
    }
    // The press's frame is in the replay once it has run: the score waits for the next frame.
    waitingScores_.push_back({leaderboardId, score, World::current().time().frameCount(), std::move(done)});
}

void NetworkGameServices::sendScore(WaitingScore s) {
    const json body = {{"kills", s.kills}, {"replay", replaySource_()}};
    Answer done = s.done;
    auto then = [this, done](long status, const std::string& answer) {
        const json a = parsed(answer);
        note(status == 200 ? "score recorded, best " + std::to_string(integerOf(a, "best"))
                           : "score not recorded: " + (status == 0 ? "no answer" : textOf(a, "error")));
        if (done) done(status == 200);
    };
    const std::string text = body.dump(-1, ' ', false, json::error_handler_t::replace);
    if (!send({"POST", "/v1/boards/" + s.board + "/scores", text, "Authorization: Bearer " + token_, then}) && done)
        done(false);
}

void NetworkGameServices::reportProgress(const std::string& achievementId, double percent, Answer done) {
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
        if (!row.is_object() || board.topScores.size() >= kBoardRowsShown) continue;
        board.topScores.push_back({integerOf(row, "kills"), 0, integerOf(row, "madeAt"), textOf(row, "name")});
    }
    auto player = answer.find("player");
    if (player != answer.end() && player->is_object())
        board.player =
            LeaderboardScreen::Standing{static_cast<int>(integerOf(*player, "rank")), integerOf(*player, "kills")};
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
        screen.achievements.push_back({id, percent, percent >= 100.0, titleOf(id)});
    }
    screen_ = std::move(screen);
}

void NetworkGameServices::setDisplayName(const std::string& name, NameAnswer done) {
    if (std::string problem = displayNameProblem(name); !problem.empty() || !isSignedIn()) {
        if (done) done(problem.empty() ? "not signed in to the services" : problem);
        return;
    }
    auto then = [this, name, done](long status, const std::string& body) {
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
