/*
 * Keeps leaderboard scores and achievement progress on this device, each in a JSON file of its
 * own, or only in memory. A report takes the folder's lock, reads the file afresh, changes the
 * records in memory and writes the whole file back, so that games sharing the folder do not lose
 * each other's entries. Showing a screen reads the file again and copies the records into it.
 * Reports and screens need authenticate() to have signed the player in. The callbacks passed in
 * are called before the method returns.
 */
#include "platform/services/LocalGameServices.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/base/DurableFile.h"
#include "platform/base/Logger.h"
#include "platform/base/TextFile.h"
#include "platform/core/World.h"

namespace dustup {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Of two equal scores the newer comes first: 700 with order 4 stands before 700 with order 1.
// Sorting and inserting must both use this rule.
bool betterFirst(const ScoreEntry& a, const ScoreEntry& b) {
    return a.score != b.score ? a.score > b.score : a.order > b.order;
}

// Tells a file that is not there, which is normal on a first run, from one that cannot be used;
// problem is meant for the second case.
struct ReadResult {
    bool missing = false;
    bool ok = false;
    json data;
    std::string problem;
};

ReadResult readJson(const fs::path& path) {
    ReadResult r;
    std::error_code ec;
    fs::file_status status = fs::status(path, ec);
    // Looked at before ec, because status() may set ec for a missing file as well.
    if (status.type() == fs::file_type::not_found) {
        r.missing = true;
        return r;
    }
    if (ec) {
        r.problem = ec.message();
        return r;
    }
    std::string text;
    if (!readTextFile(path, text, r.problem)) return r;  // at most kMaxTextFileBytes, regular files only
    // With exceptions off, bad input gives a discarded value instead of a throw.
    r.data = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (r.data.is_discarded()) {
        r.problem = "not valid JSON";
        return r;
    }
    r.ok = true;
    return r;
}

// Orders are handed out counting up; should they ever reach the top of their range, every
// entry is numbered afresh from 1 in its order, so that the next one is still the newest.
void renumber(std::map<std::string, std::vector<ScoreEntry>>& boards, std::uint64_t& last) {
    std::vector<ScoreEntry*> all;
    for (auto& [id, list] : boards)
        for (ScoreEntry& e : list) all.push_back(&e);
    // Orders 7, 40 and the highest possible become 1, 2 and 3, and the next is 4. As their
    // sequence stays the same, each board remains sorted. The pointers hold because no list
    // changes its length here.
    std::sort(all.begin(), all.end(), [](const ScoreEntry* a, const ScoreEntry* b) { return a->order < b->order; });
    last = 0;
    for (ScoreEntry* e : all) e->order = ++last;
}

}  // namespace

fs::path LocalGameServices::userDataDirectory() { return dustup::userDataDirectory(); }

LocalGameServices::LocalGameServices(Options options) : options_(std::move(options)) {
    // inMemory wins over a directory given in the options. An empty path can therefore mean memory
    // only or no directory found; open() tells the two apart.
    fs::path dir = options_.inMemory            ? fs::path{}
                   : options_.directory.empty() ? userDataDirectory()
                                                : options_.directory;
    if (!dir.empty()) {
        scores_.path = dir / "leaderboards.json";
        achievements_.path = dir / "achievements.json";
    }
}

void LocalGameServices::note(const std::string& line) const {
    if (debugLogging_) report(line);
}

void LocalGameServices::report(const std::string& line) const {
    std::string text = "GameServices: " + line;
    if (World::exists())
        World::current().log().write(std::move(text));
    else
        logError(text);
}

void LocalGameServices::initialize(const GameServicesConfig& config) {
    config_ = config;
    note(std::string("initialised, saved games ") + (config.savedGames ? "on" : "off"));
}

void LocalGameServices::authenticate(Answer done) {
    signedIn_ = options_.signsIn;
    note(signedIn_ ? "local player signed in" : "sign-in refused (offline setting)");
    if (done) done(signedIn_);
}

// Reads a store's file once, until something clears opened again. The function passed in must
// change the records only when it returns true, since on false the file is treated as unusable.
template <class Take>
void LocalGameServices::open(Store& store, Take take) {
    if (store.opened) return;
    // Set before the outcome is known, so that a failure is not tried and reported again at each
    // call.
    store.opened = true;
    if (options_.inMemory) return;
    if (store.path.empty()) {
        store.writable = false;
        report("no user data directory (neither XDG_DATA_HOME nor HOME is set); nothing is kept");
        return;
    }
    removeStrayTemporaries(store.path);
    ReadResult r = readJson(store.path);
    // Not an error: the records in memory stay as they are, and the next save creates the file.
    if (r.missing) return;
    if (r.ok && take(r.data)) return;
    std::string problem = r.ok ? "unexpected contents" : r.problem;
    std::error_code ec;
    fs::path aside = setAside(store.path, ec);
    if (aside.empty()) {
        // Makes save() refuse, which keeps the player's unreadable file from being overwritten.
        store.writable = false;
        report(store.path.string() + " cannot be used (" + problem + ") and cannot be set aside (" + ec.message() +
               "); it is left untouched and nothing is written to it");
        return;
    }
    report(store.path.string() + " cannot be used (" + problem + "); kept as " + aside.string() +
           ", starting a fresh one");
}

void LocalGameServices::openScores() {
    open(scores_, [this](const json& data) {
        // find() on a value that is not an object gives end(), so it can come before the test for
        // an object.
        auto all = data.find("leaderboards");
        if (!data.is_object() || all == data.end() || !all->is_object()) return false;
        // Filled apart from boards_, so one bad entry refuses the whole file without leaving half
        // of it in memory.
        std::map<std::string, std::vector<ScoreEntry>> boards;
        std::uint64_t last = 0;
        for (auto board = all->begin(); board != all->end(); ++board) {
            if (!board->is_array()) return false;
            auto& list = boards[board.key()];
            for (const json& e : *board) {
                if (!e.is_object() || !e.contains("score") || !e["score"].is_number_integer() || !e.contains("order") ||
                    !e["order"].is_number_unsigned())
                    return false;
                std::int64_t at = 0;
                if (auto t = e.find("reportedAt"); t != e.end()) {
                    if (!t->is_number_integer()) return false;
                    at = t->get<std::int64_t>();
                }
                list.push_back({e["score"].get<std::int64_t>(), e["order"].get<std::uint64_t>(), at});
                // The highest order in any board becomes lastOrder_, so the next score counts as
                // newer than all those read.
                last = std::max(last, list.back().order);
            }
            // The sequence in the file is not relied on, because the insertion in reportScore
            // needs a sorted list.
            std::sort(list.begin(), list.end(), betterFirst);
        }
        boards_ = std::move(boards);
        lastOrder_ = last;
        return true;
    });
}

void LocalGameServices::openAchievements() {
    open(achievements_, [this](const json& data) {
        auto all = data.find("achievements");
        if (!data.is_object() || all == data.end() || !all->is_object()) return false;
        std::map<std::string, double> progress;
        for (auto a = all->begin(); a != all->end(); ++a) {
            if (!a->is_object() || !a->contains("percent") || !(*a)["percent"].is_number()) return false;
            double percent = (*a)["percent"].get<double>();
            if (!std::isfinite(percent)) return false;
            // A kept 120 is read as 100 and a kept -5 as 0, so the records stay within 0 to 100.
            progress[a.key()] = std::clamp(percent, 0.0, 100.0);
        }
        progress_ = std::move(progress);
        return true;
    });
}

// The caller has to hold the returned lock until its save is done; otherwise another game could
// write between the reading and the writing. Clearing opened makes the next open() read the file
// under that lock. Without a path nothing is read again, and the records in memory stand.
FolderLock LocalGameServices::changing(Store& store) {
    if (store.path.empty()) return FolderLock({});
    std::error_code ec;
    fs::create_directories(store.path.parent_path(), ec);  // a failure is told by the write
    store.opened = false;
    return FolderLock(store.path.parent_path());
}

// Keeping records in memory counts as success. A store that is not writable fails without a
// message, as open() has already reported why.
bool LocalGameServices::save(Store& store, const std::string& text) {
    if (options_.inMemory) return true;
    if (!store.writable) return false;
    std::string error = writeDurably(store.path, text);
    if (!error.empty()) report(error);
    return error.empty();
}

void LocalGameServices::reportScore(const std::string& leaderboardId, std::int64_t score, Answer done) {
    bool ok = false;
    if (!signedIn_) {
        report("score not reported: not signed in");
    } else if (leaderboardId.empty()) {
        report("score not reported: no leaderboard identifier");
    } else {
        FolderLock lock = changing(scores_);
        openScores();
        // At the top of its range the next increment would wrap to 0 and make the newest score
        // look the oldest.
        if (lastOrder_ == std::numeric_limits<std::uint64_t>::max()) renumber(boards_, lastOrder_);
        auto& board = boards_[leaderboardId];
        ScoreEntry entry{score, ++lastOrder_, static_cast<std::int64_t>(std::time(nullptr))};
        // With 900 and 700 on the board, a new 700 goes between them, as its order is higher than
        // that of the old one.
        board.insert(std::upper_bound(board.begin(), board.end(), entry, betterFirst), entry);
        // A score too low for a full board is dropped here, yet the answer is still true when the
        // save succeeds.
        if (board.size() > kScoresKept) board.resize(kScoresKept);

        json file;
        json& all = file["leaderboards"] = json::object();
        for (const auto& [id, list] : boards_) {
            json& out = all[id] = json::array();
            for (const ScoreEntry& e : list)
                out.push_back({{"score", e.score}, {"order", e.order}, {"reportedAt", e.reportedAt}});
        }
        // An identifier that is not valid UTF-8 would make dump() throw; the replace setting
        // writes a substitute character instead.
        ok = save(scores_, file.dump(2, ' ', false, json::error_handler_t::replace) + "\n");
        if (ok) note("score " + std::to_string(score) + " reported to " + leaderboardId);
    }
    // The lock's scope has ended, so the callback can report another score without this call still
    // holding the folder.
    if (done) done(ok);
}

void LocalGameServices::reportProgress(const std::string& achievementId, double percent, Answer done) {
    bool ok = false;
    if (!signedIn_) {
        report("achievement progress not reported: not signed in");
    } else if (achievementId.empty()) {
        report("achievement progress not reported: no achievement identifier");
    } else if (!std::isfinite(percent)) {
        // Infinite values are refused here too. A NaN would pass through the clamp below
        // unchanged.
        report("achievement progress not reported: progress is not a number");
    } else {
        FolderLock lock = changing(achievements_);
        openAchievements();
        double& kept = progress_[achievementId];
        // With 60 kept, a report of 40 leaves 60 and one of 130 gives 100. A new achievement
        // starts at 0.
        kept = std::max(kept, std::clamp(percent, 0.0, 100.0));

        json file;
        json& all = file["achievements"] = json::object();
        for (const auto& [id, p] : progress_) all[id] = {{"percent", p}};
        ok = save(achievements_, file.dump(2, ' ', false, json::error_handler_t::replace) + "\n");
        if (ok) note("achievement " + achievementId + " at " + std::to_string(kept) + " %");
    }
    if (done) done(ok);
}

std::string LocalGameServices::titleOf(const std::string& id) const {
    auto t = options_.titles.find(id);
    return t == options_.titles.end() ? std::string() : t->second;
}

void LocalGameServices::showLeaderboardUI() {
    if (!signedIn_) {
        report("leaderboards not shown: not signed in");
        return;
    }
    // Only done with a path: without one there is no file to read, and open() would report the
    // missing directory again each time.
    if (!scores_.path.empty()) scores_.opened = false;  // as the file is now, other games' scores too
    openScores();
    LeaderboardScreen screen;
    for (const auto& [id, list] : boards_) {
        // A board with fewer than kScoresShown entries is copied whole, so the end never lies past
        // the list.
        auto end = list.begin() + static_cast<std::ptrdiff_t>(std::min(list.size(), kScoresShown));
        screen.boards.push_back({id, std::vector<ScoreEntry>(list.begin(), end), titleOf(id), std::nullopt});
    }
    // The same member holds either screen, so showing one replaces the other.
    screen_ = std::move(screen);
    note("showing the leaderboards");
}

void LocalGameServices::showAchievementsUI() {
    if (!signedIn_) {
        report("achievements not shown: not signed in");
        return;
    }
    if (!achievements_.path.empty()) achievements_.opened = false;
    openAchievements();
    AchievementsScreen screen;
    // Progress is held to at most 100, so unlocked means that it has reached exactly that.
    for (const auto& [id, p] : progress_) screen.achievements.push_back({id, p, p >= 100.0, titleOf(id)});
    screen_ = std::move(screen);
    note("showing the achievements");
}

}  // namespace dustup
