// The network game-services client against servers that fail it: nothing answers on the port,
// or something answers what no services server would. Sign-in fails without a frame waiting,
// its answer comes only when answers are handed over, and a score while not signed in is lost.
// Against a scripted server: the built-in screens show the server's board and achievements
// (and what a lying server sends does no harm), and display names are checked before sending.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/NetworkGameServices.h"

using namespace dustup;

namespace {

// A socket bound to a free loopback port, which goes to `port`.
int loopbackSocket(int& port) {
    // The socket is bound but not listening, so connections to its port are refused until a caller
    // listens on it. The caller owns the descriptor and closes it.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    // The port stays zero from the initialisation above, which asks the system to choose a free
    // one. getsockname then tells which it was.
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at);
    socklen_t size = sizeof at;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&at), &size);
    // The address holds the port in network byte order, so it is converted before it goes into a
    // URL.
    port = ntohs(at.sin_port);
    return fd;
}

// Answers every connection on a loopback port with what `answer` makes of the request's first
// line (as "GET /v1/boards/board"), then closes it; notes the lines; stops with the test.
class LyingServer {
public:
    using Answer = std::function<std::string(const std::string& requestLine)>;
    // A fixed reply is an answer that ignores the request line, so both constructors share one
    // server loop.
    explicit LyingServer(std::string reply) : LyingServer([reply](const std::string&) { return reply; }) {}
    explicit LyingServer(Answer answer) : answer_(std::move(answer)) {
        // The socket listens before the thread starts, so a client may connect as soon as the
        // constructor returns: its connection waits in the queue until it is accepted.
        fd_ = loopbackSocket(port_);
        ::listen(fd_, 4);
        thread_ = std::thread([this] {
            while (!stop_) {
                int c = ::accept(fd_, nullptr, nullptr);
                // Also the way out at the end: shutting the socket down in the destructor makes a
                // waiting accept fail.
                if (c < 0) break;
                char buffer[4096];
                // A single read is enough, as only the first line matters. A failed read counts as
                // an empty request and is still answered.
                ssize_t got = ::read(c, buffer, sizeof buffer);
                std::string request(buffer, got > 0 ? static_cast<std::size_t>(got) : 0);
                // "GET /v1/boards/board HTTP/1.1" becomes "GET /v1/boards/board". Without " HTTP/"
                // in it, the whole text is kept.
                std::string line = request.substr(0, request.find(" HTTP/"));
                {
                    // The line is noted before the reply is sent, so a test that has received its
                    // answer is sure to find the request in lines(). The lock is released before
                    // the answer is made.
                    std::lock_guard lock(mutex_);
                    lines_.push_back(line);
                }
                const std::string reply = answer_(line);
                [[maybe_unused]] ssize_t sent = ::write(c, reply.data(), reply.size());
                ::close(c);
            }
        });
    }
    // Returns a copy made under the lock, because the server thread may add a line at any time.
    std::vector<std::string> lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    ~LyingServer() {
        // Set before the socket is shut down, so that the loop ends whether the thread is waiting
        // in accept or still serving a connection. The join has to finish before the members go,
        // as the thread uses them.
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    Answer answer_;
    std::mutex mutex_;
    std::vector<std::string> lines_;
    int fd_ = -1;
    int port_ = 0;
    // Atomic because the destructor sets it on one thread while the server loop reads it on
    // another.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A port nothing listens on: one taken and let go.
std::string deadUrl() {
    int port = 0;
    ::close(loopbackSocket(port));
    return "http://127.0.0.1:" + std::to_string(port);
}

// Named after the running test, so tests do not share an account. It works only inside a test, as
// no current test exists elsewhere. Parameterised tests have the parameter's index in their name,
// which gives each case its own path.
std::filesystem::path accountFile() {
    return std::filesystem::path(::testing::TempDir()) /
           ("dustup-accounts-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
}

}  // namespace

// The parameter is the complete raw response, status line included. An empty one means that no
// server is started and the client gets a dead port.
class FailingServer : public ::testing::TestWithParam<std::string> {};

TEST_P(FailingServer, SignInFailsBetweenFramesAndAScoreIsLost) {
    // Declared before the client, so it is destroyed after it and the server outlasts the requests
    // made to it.
    std::optional<LyingServer> liar;
    std::string url = deadUrl();
    if (!GetParam().empty()) {
        liar.emplace(GetParam());
        url = liar->url();
    }
    // An account left by an earlier run would change how sign-in goes and break the check below
    // that none was kept.
    std::filesystem::remove(accountFile());
    NetworkGameServices client({url, accountFile(), 5, "board"});
    std::optional<bool> signedIn;
    const auto before = std::chrono::steady_clock::now();
    client.authenticate([&](bool ok) { signedIn = ok; });
    // Even a refused connection must not be waited for: authenticate only starts the work, and the
    // game's frame goes on.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(100)) << "the call waited";
    // Holds even if the attempt has already failed in the background, since the callback runs only
    // when the client hands answers over, here in finish.
    EXPECT_FALSE(signedIn) << "the answer comes only when answers are handed over";
    client.finish(8);
    ASSERT_TRUE(signedIn);
    EXPECT_FALSE(*signedIn);
    EXPECT_FALSE(client.isSignedIn());
    EXPECT_FALSE(std::filesystem::exists(accountFile())) << "no account was kept";
    std::optional<bool> reported;
    client.reportScore("board", 5, [&](bool ok) { reported = ok; });
    // No finish is needed here: while not signed in, a score is refused within the call itself.
    ASSERT_TRUE(reported);
    EXPECT_FALSE(*reported);
}

// The two short 201 bodies have correct lengths, 8 and 13 bytes, so they arrive whole and can fail
// only by what they say. The last one promises 99999 bytes and delivers 15 before the connection
// closes.
INSTANTIATE_TEST_SUITE_P(
    NetworkGameServices, FailingServer,
    ::testing::Values("",                                                                           // nothing listens
                      "HTTP/1.1 201 Created\r\nContent-Length: 8\r\n\r\nnot json",                  // not JSON
                      "HTTP/1.1 201 Created\r\nContent-Length: 13\r\n\r\n{\"account\":7}",          // wrong types
                      "HTTP/1.1 500 Oops\r\nContent-Length: 0\r\n\r\n",                             // an error
                      "HTTP/1.1 201 Created\r\nContent-Length: 99999\r\n\r\n{\"account\":\"cut"));  // cut short

namespace {

// The length is counted from the body, so these replies are well formed and a test sees only the
// effect of their status and contents. For "{}" it is 2.
std::string reply(int status, const std::string& body) {
    return "HTTP/1.1 " + std::to_string(status) +
           " X\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// A services server of fixed answers: a new account for every sign-in, `replies` by request line.
struct ScriptedServer {
    // Has to stay above `server`: members are destroyed in reverse order, so the server's thread
    // has been joined before the map it reads goes away. The map is not changed once the server
    // runs, so no lock is needed.
    std::map<std::string, std::string> replies;
    LyingServer server{[this](const std::string& line) {
        // Checked before the map, so a test cannot script the sign-in answer through `replies`.
        if (line == "POST /v1/accounts") return reply(201, R"({"account":"a1","secret":"s1","name":"Player-1"})");
        auto r = replies.find(line);
        // A request no test expected gets a 404 rather than silence, so the client fails at once
        // instead of waiting.
        return r != replies.end() ? r->second : reply(404, R"({"error":"no such resource"})");
    }};
};

// A client signed in to the server, its board "board" titled "Cowboys down".
std::unique_ptr<NetworkGameServices> signedInTo(LyingServer& server) {
    // Without a stored account the client has to ask for a new one, which the scripted server
    // grants as "Player-1".
    std::filesystem::remove(accountFile());
    auto client = std::make_unique<NetworkGameServices>(NetworkGameServices::Options{
        server.url(), accountFile(), 5, "board", {{"board", "Cowboys down"}, {"first", "First cowboy down"}}});
    client->authenticate({});
    // Hands over the sign-in answer, so the client is signed in when it is returned. The server
    // has to outlive the client, which is why tests declare it first.
    client->finish(5);
    return client;
}

}  // namespace

TEST(NetworkGameServicesScreens, TheBoardShowsAtOnceAndFillsWithTheServersAnswer) {
    std::string fifteen;
    // The comma goes before every row but the first, which keeps the list valid JSON.
    for (int i = 0; i < 15; ++i) fifteen += std::string(i ? "," : "") + R"({"name":"P","kills":1,"madeAt":5})";
    struct Case {
        const char* what;
        std::string answer;
        std::vector<std::pair<std::string, std::int64_t>> rows;
        std::optional<std::pair<int, std::int64_t>> player;
        std::string notice;
    };
    // Wrong types cost only the value they stand in: a row with bad fields becomes an empty name
    // with 0, while the bare 5 is no row at all and is skipped. Fifteen rows are cut to ten. A
    // reply that is not JSON gives an empty board without a notice, and only the error status
    // gives one.
    const Case cases[] = {
        {"a board with the player on it",
         reply(200, R"({"top":[{"rank":1,"name":"Ann","kills":9,"madeAt":100},)"
                    R"({"rank":2,"name":"Bob","kills":4,"madeAt":50}],"player":{"rank":2,"kills":4}})"),
         {{"Ann", 9}, {"Bob", 4}},
         std::pair<int, std::int64_t>{2, 4},
         ""},
        {"wrong types",
         reply(200, R"({"top":[{"kills":"9","name":7,"madeAt":null},5],"player":"x"})"),
         {{"", 0}},
         std::nullopt,
         ""},
        {"more rows than the screen holds", reply(200, "{\"top\":[" + fifteen + "]}"),
         std::vector<std::pair<std::string, std::int64_t>>(10, {"P", 1}), std::nullopt, ""},
        {"not JSON", reply(200, "<html>"), {}, std::nullopt, ""},
        {"an error", reply(500, "{}"), {}, std::nullopt, "The board cannot be reached now."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedServer scripted{{{"GET /v1/boards/board", c.answer}}};
        auto client = signedInTo(scripted.server);
        ASSERT_TRUE(client->isSignedIn());
        client->showLeaderboardUI();
        const LeaderboardScreen* loading = client->leaderboardScreen();
        ASSERT_TRUE(loading) << "the screen shows before the answer";
        // The waiting screen carries a notice of its own, which the answer then clears or
        // replaces.
        EXPECT_FALSE(loading->notice.empty());
        client->finish(5);
        // Fetched again rather than reusing `loading`, so the checks see the screen as it stands
        // after the answer.
        const LeaderboardScreen* shown = client->leaderboardScreen();
        ASSERT_TRUE(shown);
        // The board and its title come from the client's options, so they are there even when the
        // server sent nothing usable.
        ASSERT_EQ(shown->boards.size(), 1u);
        const LeaderboardScreen::Board& board = shown->boards[0];
        EXPECT_EQ(board.title, "Cowboys down");
        std::vector<std::pair<std::string, std::int64_t>> rows;
        for (const ScoreEntry& e : board.topScores) rows.emplace_back(e.name, e.score);
        EXPECT_EQ(rows, c.rows);
        // Stops the case when only one side has a player, so the values below are read only when
        // both exist.
        ASSERT_EQ(board.player.has_value(), c.player.has_value());
        if (c.player) EXPECT_EQ(std::make_pair(board.player->rank, board.player->best), *c.player);
        EXPECT_EQ(shown->notice, c.notice);
    }
}

TEST(NetworkGameServicesScreens, AchievementsShowTheServersProgressUnderTheirTitles) {
    ScriptedServer scripted{{{"GET /v1/achievements",
                              reply(200, R"({"achievements":[{"achievement":"first","percent":100,"unlocked":true},)"
                                         R"({"achievement":"other","percent":"all"},7]})")}}};
    auto client = signedInTo(scripted.server);
    client->showAchievementsUI();
    client->finish(5);
    const AchievementsScreen* shown = client->achievementsScreen();
    ASSERT_TRUE(shown);
    // Three items were sent, but the bare 7 is no achievement and is left out.
    ASSERT_EQ(shown->achievements.size(), 2u);
    // The server sends only identifiers. Titles come from the options given in signedInTo, and
    // "other" has none there, so its title stays empty.
    EXPECT_EQ(shown->achievements[0].title, "First cowboy down");
    EXPECT_TRUE(shown->achievements[0].unlocked);
    EXPECT_EQ(shown->achievements[1].achievementId, "other");
    EXPECT_EQ(shown->achievements[1].title, "");
    EXPECT_EQ(shown->achievements[1].percent, 0.0) << "progress that is no number counts as none";
    EXPECT_FALSE(shown->achievements[1].unlocked);
}

TEST(NetworkGameServicesScreens, AScreenClosedBeforeItsAnswerStaysClosed) {
    ScriptedServer scripted{{{"GET /v1/boards/board", reply(200, R"({"top":[]})")}}};
    auto client = signedInTo(scripted.server);
    client->showLeaderboardUI();
    client->closeScreen();
    // Hands over whatever arrived after the screen was closed. A late answer must not open it
    // again over the game.
    client->finish(5);
    EXPECT_FALSE(client->leaderboardScreen());
}

TEST(NetworkGameServicesNames, ANameIsCheckedBeforeItIsSentAndTheServersRefusalIsShownInWords) {
    struct Case {
        std::string name, answer, problem;  // the problem's words, in part; empty: taken
        bool sent;
    };
    // A reason sent by the server is passed on, as with 409, while the 503 has no such text and
    // gets the client's own words. The name of 25 letters is one over the limit. Names refused by
    // the client need no scripted answer, since no request is made.
    const Case cases[] = {
        {"New Name", reply(200, R"({"name":"New Name"})"), "", true},
        {"Taken", reply(409, R"({"error":"another player has that name"})"), "another player has that name", true},
        {"Busy", reply(503, "{}"), "refused", true},
        {"", "", "empty", false},
        {std::string(25, 'n'), "", "longer than 24", false},
        {"Bad\aName", "", "letters, digits", false},
        {"Bad/Name", "", "letters, digits", false},
        {" Lead", "", "space", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer scripted{{{"PUT /v1/name", c.answer}}};
        auto client = signedInTo(scripted.server);
        std::optional<std::string> problem;
        // The callback gets the problem in words, and an empty string means that the name was
        // taken over.
        client->setDisplayName(c.name, [&](const std::string& p) { problem = p; });
        client->finish(5);
        ASSERT_TRUE(problem);
        if (c.problem.empty())
            EXPECT_EQ(*problem, "");
        else
            EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
        const auto lines = scripted.server.lines();
        // Sign-in has left its own line in the list, so only the name requests are counted. Zero
        // proves that the client refused the name by itself.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "PUT /v1/name"), c.sent ? 1 : 0);
        // The name changes only once the server has accepted it. After any refusal it is still the
        // one given at sign-in.
        EXPECT_EQ(client->displayName(), c.problem.empty() ? c.name : "Player-1");
    }
}
