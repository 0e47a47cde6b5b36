// dustup-services: the game's online services (docs/services.md). Serves the HTTP API over its
// database (SQLite or PostgreSQL), and verifies each submitted score by playing its replay in a child process
// of itself (`dustup-services verify`, not for people).
#include <httplib.h>
#include <signal.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/base/DurableFile.h"
#include "server/ServicesApi.h"
#include "server/VerificationQueue.h"
#include "session/GameSession.h"

using namespace dustup;

namespace {

struct Options {
    std::string host = "127.0.0.1";
    int port = 8088;
    std::string database;
    std::string content;
    std::string certificate, key;
    VerificationLimits verification;
    double stopAfter = 0;  // seconds; 0: until a signal
};

bool isLoopback(const std::string& host) { return host == "127.0.0.1" || host == "::1" || host == "localhost"; }

// The given database, or the embedded default: a SQLite file under $XDG_DATA_HOME.
std::string databaseUrl(const std::string& given, std::string& error) {
    if (!given.empty()) return given;
    std::filesystem::path dir = userDataDirectory();
    if (dir.empty()) {
        error = "no data folder (neither XDG_DATA_HOME nor HOME is set); give --database sqlite:FILE";
        return {};
    }
    dir = dir.parent_path() / "dustup-services";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return "sqlite:" + (dir / "services.sqlite").string();
}

// Stops the server at SIGINT or SIGTERM, or after `seconds` when that is set.
void stopOnSignal(httplib::Server& server, double seconds) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread([&server, set, seconds] {
        if (seconds > 0) {
            timespec wait{static_cast<time_t>(seconds),
                          static_cast<long>((seconds - static_cast<time_t>(seconds)) * 1e9)};
            sigtimedwait(&set, nullptr, &wait);
        } else {
            int signal = 0;
            sigwait(&set, &signal);
        }
        server.stop();
    }).detach();
}

int serve(const Options& o) {
    if (!isLoopback(o.host) && o.certificate.empty()) {
        std::fprintf(stderr, "dustup-services: plain HTTP is served on loopback only; give --cert and --key for %s\n",
                     o.host.c_str());
        return 2;
    }
    std::string error;
    const std::string url = databaseUrl(o.database, error);
    auto db = url.empty() ? nullptr : ServicesDatabase::open(url, error);
    if (!db) {
        std::fprintf(stderr, "dustup-services: %s\n", error.c_str());
        return 1;
    }
    const std::filesystem::path content = o.content;
    VerificationQueue verifications(std::filesystem::read_symlink("/proc/self/exe"), content, o.verification);
    ServicesApi api(*db, verifications, ApiLimits{});
    std::unique_ptr<httplib::Server> server;
    if (o.certificate.empty())
        server = std::make_unique<httplib::Server>();
    else
        server = std::make_unique<httplib::SSLServer>(o.certificate.c_str(), o.key.c_str());
    if (!server->is_valid()) {
        std::fprintf(stderr, "dustup-services: the certificate or its key cannot be used\n");
        return 1;
    }
    server->new_task_queue = [] { return new httplib::ThreadPool(std::max(4u, std::thread::hardware_concurrency())); };
    api.mount(*server);
    const int port =
        o.port == 0 ? server->bind_to_any_port(o.host) : (server->bind_to_port(o.host, o.port) ? o.port : -1);
    if (port < 0) {
        std::fprintf(stderr, "dustup-services: cannot listen on %s port %d\n", o.host.c_str(), o.port);
        return 1;
    }
    std::printf("dustup-services: API v%d on %s://%s:%d/v1 (%s), database %s (schema %d), content %s\n",
                ServicesApi::kVersion, o.certificate.empty() ? "http" : "https", o.host.c_str(), port,
                o.certificate.empty() ? "plain HTTP, loopback only" : "TLS", db->description().c_str(),
                db->schemaVersion(), content.string().c_str());
    std::fflush(stdout);
    stopOnSignal(*server, o.stopAfter);
    server->listen_after_bind();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    signal(SIGPIPE, SIG_IGN);
    CLI::App app{"dustup-services: the game's leaderboards and achievements, every score proven by its replay"};
    Options o;
    app.add_option("--host", o.host, "the address to listen on (plain HTTP: loopback only)");
    app.add_option("--port", o.port, "the port (0: any free one, printed at start)")->check(CLI::Range(0, 65535));
    app.add_option("--database", o.database,
                   "sqlite:FILE or postgresql://USER@HOST:PORT/DATABASE (default: services.sqlite in "
                   "$XDG_DATA_HOME/dustup-services)");
    app.add_option("--content", o.content, "the game's content folder the replays are played over");
    app.add_option("--cert", o.certificate, "a TLS certificate (PEM); with --key, the API is served over TLS");
    app.add_option("--key", o.key, "the certificate's private key (PEM)");
    app.add_option("--workers", o.verification.workers, "verifications at once")->check(CLI::Range(1, 256));
    app.add_option("--queue", o.verification.waiting, "verifications waiting at most")->check(CLI::Range(0, 4096));
    app.add_option("--verify-seconds", o.verification.seconds, "the time one verification may take")
        ->check(CLI::Range(1.0, 600.0));
    app.add_option("--verify-memory", o.verification.memoryMiB, "the memory one verification may use, MiB")
        ->check(CLI::Range(64, 65536));
    app.add_option("--stop-after", o.stopAfter, "stop after this many seconds (tests)")->check(CLI::Range(0.0, 1e6));
    CLI::App* verify = app.add_subcommand("verify", "verify one replay from standard input (the server's own use)");
    ScoreClaim claim;
    verify->add_option("--board", claim.board)->required();
    verify->add_option("--kills", claim.kills)->required();
    verify->group("");
    CLI11_PARSE(app, argc, argv);
    if (o.content.empty()) o.content = GameSession::defaultContentRoot().string();
    if (*verify) return VerificationQueue::runChild(o.content, claim, o.verification.seconds, o.verification.memoryMiB);
    return serve(o);
}
