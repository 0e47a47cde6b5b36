// The network game-services client against servers that fail it: nothing answers on the port,
// or something answers what no services server would. Sign-in fails without a frame waiting,
// its answer comes only when answers are handed over, and a score while not signed in is lost.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "platform/services/NetworkGameServices.h"

using namespace dustup;

namespace {

// A socket bound to a free loopback port, which goes to `port`.
int loopbackSocket(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at);
    socklen_t size = sizeof at;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&at), &size);
    port = ntohs(at.sin_port);
    return fd;
}

// Answers every connection on a loopback port with `reply`, then closes it; stops with the test.
class LyingServer {
public:
    explicit LyingServer(std::string reply) : reply_(std::move(reply)) {
        fd_ = loopbackSocket(port_);
        ::listen(fd_, 4);
        thread_ = std::thread([this] {
            while (!stop_) {
                int c = ::accept(fd_, nullptr, nullptr);
                if (c < 0) break;
                char buffer[4096];
                [[maybe_unused]] ssize_t got = ::read(c, buffer, sizeof buffer);
                [[maybe_unused]] ssize_t sent = ::write(c, reply_.data(), reply_.size());
                ::close(c);
            }
        });
    }
    ~LyingServer() {
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    std::string reply_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A port nothing listens on: one taken and let go.
std::string deadUrl() {
    int port = 0;
    ::close(loopbackSocket(port));
    return "http://127.0.0.1:" + std::to_string(port);
}

std::filesystem::path accountFile() {
    return std::filesystem::path(::testing::TempDir()) /
           ("dustup-accounts-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
}

}  // namespace

class FailingServer : public ::testing::TestWithParam<std::string> {};

TEST_P(FailingServer, SignInFailsBetweenFramesAndAScoreIsLost) {
    std::optional<LyingServer> liar;
    std::string url = deadUrl();
    if (!GetParam().empty()) {
        liar.emplace(GetParam());
        url = liar->url();
    }
    std::filesystem::remove(accountFile());
    NetworkGameServices client({url, accountFile(), 5, "board"});
    std::optional<bool> signedIn;
    const auto before = std::chrono::steady_clock::now();
    client.authenticate([&](bool ok) { signedIn = ok; });
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(100)) << "the call waited";
    EXPECT_FALSE(signedIn) << "the answer comes only when answers are handed over";
    client.finish(8);
    ASSERT_TRUE(signedIn);
    EXPECT_FALSE(*signedIn);
    EXPECT_FALSE(client.isSignedIn());
    EXPECT_FALSE(std::filesystem::exists(accountFile())) << "no account was kept";
    std::optional<bool> reported;
    client.reportScore("board", 5, [&](bool ok) { reported = ok; });
    ASSERT_TRUE(reported);
    EXPECT_FALSE(*reported);
}

INSTANTIATE_TEST_SUITE_P(
    NetworkGameServices, FailingServer,
    ::testing::Values("",                                                                           // nothing listens
                      "HTTP/1.1 201 Created\r\nContent-Length: 8\r\n\r\nnot json",                  // not JSON
                      "HTTP/1.1 201 Created\r\nContent-Length: 13\r\n\r\n{\"account\":7}",          // wrong types
                      "HTTP/1.1 500 Oops\r\nContent-Length: 0\r\n\r\n",                             // an error
                      "HTTP/1.1 201 Created\r\nContent-Length: 99999\r\n\r\n{\"account\":\"cut"));  // cut short
