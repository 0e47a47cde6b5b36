// dustup-services: the game's online services (docs/services.md). Serves the HTTP API over its
// database (SQLite or PostgreSQL), and verifies each submitted score by playing its replay in a child process
// of itself (`dustup-services verify`, not for people).
#include <arpa/inet.h>
#include <httplib.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/DurableFile.h"
#include "server/ConnectionPool.h"
#include "server/ServicesApi.h"
#include "server/StaticSite.h"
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
    std::string site;  // the web page's folder, served beside the API
    bool lan = false;  // the local network too, plain HTTP allowed for the page
    VerificationLimits verification;
    double stopAfter = 0;  // seconds; 0: until a signal
};

// Connections served at once, accepted and waiting, and waiting in the kernel's listen backlog;
// a connection is accepted only once it has sent something (or after kSilentSeconds), so silent
// ones wait in the kernel and not on a thread.
constexpr std::size_t kConnectionsServed = 64, kConnectionsWaiting = 256;
constexpr int kListenBacklog = 1024, kSilentSeconds = 5;

bool isLoopback(const std::string& host) { return host == "127.0.0.1" || host == "::1" || host == "localhost"; }

// The machine's IPv4 addresses on its networks, for the page's addresses printed at start.
std::vector<std::string> networkAddresses() {
    std::vector<std::string> found;
    ifaddrs* all = nullptr;
    if (getifaddrs(&all) != 0) return found;
    for (ifaddrs* a = all; a; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr, text, sizeof text);
        if (std::string(text).rfind("127.", 0) != 0) found.emplace_back(text);
    }
    freeifaddrs(all);
    return found;
}

// Says where the page is served, and over what.
void tellSite(const Options& o, int port) {
    const bool plain = o.certificate.empty();
    const char* scheme = plain ? "http" : "https";
    const bool everywhere = o.host == "0.0.0.0" || o.host == "::";
    std::printf("dustup-services: the web page on %s://%s:%d/ from %s\n", scheme,
                everywhere ? "127.0.0.1" : o.host.c_str(), port, o.site.c_str());
    if (everywhere)
        for (const std::string& a : networkAddresses())
            std::printf("  on the local network: %s://%s:%d/\n", scheme, a.c_str(), port);
    if (plain && !isLoopback(o.host))
        std::printf(
            "dustup-services: plain HTTP on the local network: anyone on it can read and change what "
            "is sent; the page gets no offline copy there\n");
}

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

// Binds the server's port with a wide backlog (the library's own is 5), accepting a connection
// only once it has sent something; the port (chosen when 0 was asked), or -1 having said why.
int bindPort(httplib::Server& server, const Options& o) {
    int listening = -1;
    server.set_socket_options([&listening](int fd) {
        const int yes = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        setsockopt(fd, IPPROTO_TCP, TCP_DEFER_ACCEPT, &kSilentSeconds, sizeof kSilentSeconds);
        listening = fd;
    });
    const int port =
        o.port == 0 ? server.bind_to_any_port(o.host) : (server.bind_to_port(o.host, o.port) ? o.port : -1);
    if (port < 0) {
        std::fprintf(stderr, "dustup-services: cannot listen on %s port %d\n", o.host.c_str(), o.port);
        return -1;
    }
    // Listening again on a listening socket only widens its backlog.
    if (::listen(listening, kListenBacklog) != 0) {
        std::fprintf(stderr, "dustup-services: cannot widen the listen backlog\n");
        return -1;
    }
    return port;
}

int serve(const Options& o) {
    if (!isLoopback(o.host) && o.certificate.empty() && !(o.lan && !o.site.empty())) {
        std::fprintf(stderr,
                     "dustup-services: plain HTTP is served on loopback only (or with --lan for the web page); give "
                     "--cert and --key for %s\n",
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
    std::unique_ptr<StaticSite> site;
    if (!o.site.empty() && !(site = StaticSite::open(o.site, error))) {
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
    server->new_task_queue = [] { return new ConnectionPool(kConnectionsServed, kConnectionsWaiting); };
    api.mount(*server, site.get());
    const int port = bindPort(*server, o);
    if (port < 0) return 1;
    // Every file read and compressed before the first answer.
    const StaticSite::Totals t = site ? site->preload() : StaticSite::Totals{};
    std::printf("dustup-services: API v%d on %s://%s:%d/v1 (%s), database %s (schema %d), content %s\n",
                ServicesApi::kVersion, o.certificate.empty() ? "http" : "https", o.host.c_str(), port,
                !o.certificate.empty() ? "TLS"
                : isLoopback(o.host)   ? "plain HTTP, loopback only"
                                       : "plain HTTP, for the web page on the local network",
                db->description().c_str(), db->schemaVersion(), content.string().c_str());
    if (site) {
        tellSite(o, port);
        std::printf("dustup-services: %d files, %ju bytes (gzip %ju, brotli %ju)\n", t.files, t.bytes, t.gzipBytes,
                    t.brotliBytes);
    }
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
    app.add_option("--site", o.site, "a folder of static files served beside the API (the web page)");
    app.add_flag("--lan", o.lan,
                 "listen on every address (or --host's), plain HTTP allowed for the web page: the local network");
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
    if (o.lan && app.count("--host") == 0) o.host = "0.0.0.0";
    if (o.content.empty()) o.content = GameSession::defaultContentRoot().string();
    if (*verify) return VerificationQueue::runChild(o.content, claim, o.verification.seconds, o.verification.memoryMiB);
    return serve(o);
}
