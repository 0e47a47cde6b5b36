#pragma once
// The web page's files, served by the services server from a site folder (`--site DIR`), so the
// page and the API share one origin. Only regular files whose real path lies inside the folder
// are served, whatever links it holds; a folder is never listed; a path with a NUL, a control
// byte, a backslash, a byte outside ASCII or a "." or ".." part is refused. Each file is read
// once (again when it changes on disk) and kept with its gzip and brotli forms, so the answer
// is the form the browser asked for.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace dustup {

class StaticSite {
public:
    static constexpr std::uintmax_t kLargestFile = 256u << 20;  // bytes; a larger file is not served

    // The site in `root`; null with `error` when the folder cannot be used.
    static std::unique_ptr<StaticSite> open(const std::filesystem::path& root, std::string& error);

    // Reads and compresses every file the site can serve; returns how many, with their bytes
    // before and after compression (the smaller form of each).
    struct Totals {
        int files = 0;
        std::uintmax_t bytes = 0, gzipBytes = 0, brotliBytes = 0;
    };
    Totals preload();

    // Answers a GET or HEAD of a path: the file, 304 when the browser holds it, 400 or 404.
    void answer(const httplib::Request& req, httplib::Response& res);

    // The file a request path names, relative to the site ("index.html" for "/"); empty with
    // `status` 400 (a path no file can have) or 404 (a folder, a hidden name).
    static std::string fileOfPath(const std::string& path, int& status);

private:
    struct Stamp {
        std::uintmax_t device = 0, inode = 0, size = 0;
        std::int64_t modified = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Kept {
        Stamp stamp;
        std::string plain, gzip, brotli;  // a compressed form is empty when it would not be smaller
        std::string tag;                  // the plain bytes' SHA-256, the start of every ETag
    };

    explicit StaticSite(std::filesystem::path realRoot) : root_(std::move(realRoot)) {}
    // The file kept for `relative`, read again when it changed; null when it cannot be served.
    std::shared_ptr<const Kept> file(const std::string& relative);

    std::filesystem::path root_;  // its real path
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<const Kept>> kept_;
};

}  // namespace dustup
