/*
 * Turns request paths into files below one root folder and answers with their plain, gzip or
 * brotli bytes. A path is first checked as text, then resolved on disk and compared with the root,
 * and the opened file's stamp decides whether the kept copy still holds. A changed file is read,
 * hashed and compressed under the mutex and stored as a new shared object, so answers still being
 * sent keep the old one. Preloading walks the folder through the same two steps, so that work is
 * done before the first request.
 */
#include "server/StaticSite.h"

#include <brotli/decode.h>
#include <brotli/encode.h>
#include <fcntl.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>

namespace dustup {

namespace fs = std::filesystem;

namespace {

// Quality 9 over a 16 MiB window: 0.4 s for the whole page at start; 11 would save a tenth more
// and take 25 times as long.
constexpr int kBrotliQuality = 9;

// The compressible flag decides both whether file() makes compressed forms and whether answer()
// sends Vary.
struct Type {
    const char* extension;
    const char* contentType;
    bool compressible;
};
constexpr Type kTypes[] = {
    {".html", "text/html; charset=utf-8", true},
    {".js", "text/javascript; charset=utf-8", true},
    {".wasm", "application/wasm", true},
    {".data", "application/octet-stream", true},
    {".webmanifest", "application/manifest+json", true},
    {".json", "application/json", true},
    {".css", "text/css; charset=utf-8", true},
    {".svg", "image/svg+xml", true},
    {".txt", "text/plain; charset=utf-8", true},
    {".png", "image/png", false},
    {".ico", "image/x-icon", false},
};

const Type& typeOf(const std::string& name) {
    static constexpr Type unknown{"", "application/octet-stream", false};
    for (const Type& t : kTypes) {
        const std::size_t n = std::strlen(t.extension);
        // The name must be longer than the extension, so a bare ".js" has no type. Case counts:
        // "A.PNG" falls through to the unknown type.
        if (name.size() > n && name.compare(name.size() - n, n, t.extension) == 0) return t;
    }
    return unknown;
}

// A name that carries its content's hash as a part of it ("game.3f2a9c1d.wasm") never changes
// its bytes.
bool namesItsHash(const std::string& name) {
    // Splits the name at '.', '-', '_' and '/' and looks for a part of at least 8 characters, all
    // lowercase hex. In "game.3f2a9c1d.wasm" the 'g' rules out the first part and the second has
    // exactly 8, so the answer is true. A part made only of digits counts as well.
    std::size_t hexRun = 0;
    bool allHex = true;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        // One step past the end acts as a separator, so the last part is tested too.
        const char c = i < name.size() ? name[i] : '.';
        if (c == '.' || c == '-' || c == '_' || c == '/') {
            if (allHex && hexRun >= 8) return true;
            hexRun = 0, allHex = true;
        } else if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) {
            ++hexRun;
        } else {
            allHex = false;
        }
    }
    return false;
}

std::string gzipped(const std::string& plain) {
    z_stream z{};
    // 15 is the largest window, and adding 16 asks zlib for a gzip header and trailer in place of
    // its own.
    if (deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    // With deflateBound bytes of room, a single call with Z_FINISH can complete the stream;
    // anything but Z_STREAM_END counts as failure and gives an empty string.
    std::string out(deflateBound(&z, plain.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
    // zlib counts its input in a uInt; kLargestFile, 256 MiB, keeps a file's size well within it.
    z.avail_in = static_cast<uInt>(plain.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const bool done = deflate(&z, Z_FINISH) == Z_STREAM_END;
    out.resize(z.total_out);
    deflateEnd(&z);
    return done ? out : std::string();
}

std::string brotlied(const std::string& plain) {
    // The size goes in as the buffer's capacity and comes back as the compressed length. A bound
    // of 0 means the input is too large for one.
    std::size_t size = BrotliEncoderMaxCompressedSize(plain.size());
    if (size == 0) return {};
    std::string out(size, '\0');
    if (!BrotliEncoderCompress(kBrotliQuality, BROTLI_MAX_WINDOW_BITS, BROTLI_MODE_GENERIC, plain.size(),
                               reinterpret_cast<const std::uint8_t*>(plain.data()), &size,
                               reinterpret_cast<std::uint8_t*>(out.data())))
        return {};
    out.resize(size);
    return out;
}

// The brotli form the site's build made beside a file (FILE.br, at the smallest setting, which
// takes too long to make at every start), when it is a regular file and gives back exactly the
// file's bytes; else empty.
std::string builtBrotli(const fs::path& real, const std::string& plain) {
    // O_NOFOLLOW refuses a link in the last place of the path, and O_NONBLOCK keeps the open from
    // hanging on a FIFO before fstat can reject it.
    const int fd = ::open((real.string() + ".br").c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat st {};
    std::string packed;
    // A form that is not smaller is of no use, so it is not even read; this also bounds the memory
    // taken.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) < plain.size()) {
        packed.resize(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        while (got < packed.size()) {
            const ssize_t n = ::read(fd, packed.data() + got, packed.size() - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        packed.resize(got);
    }
    ::close(fd);
    if (packed.empty()) return {};
    // The buffer has exactly the file's size: a stale .br that unpacks to more fails to decode,
    // and one that unpacks to less or to other bytes fails the comparison.
    std::string back(plain.size(), '\0');
    std::size_t size = back.size();
    if (BrotliDecoderDecompress(packed.size(), reinterpret_cast<const std::uint8_t*>(packed.data()), &size,
                                reinterpret_cast<std::uint8_t*>(back.data())) != BROTLI_DECODER_RESULT_SUCCESS ||
        size != plain.size() || back != plain)
        return {};
    return packed;
}

std::string sha256Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    std::string hex;
    // Stops at 32 hex digits, the first 16 of the digest's 32 bytes, which keeps the ETag short.
    for (unsigned int i = 0; i < length && hex.size() < 32; ++i) {
        char two[3];
        std::snprintf(two, sizeof two, "%02x", digest[i]);
        hex += two;
    }
    return hex;
}

// Whether the Accept-Encoding header takes `coding` (a q of 0 refuses it; "*" takes any).
bool accepts(const std::string& header, const std::string& coding) {
    // "*" is only remembered, because an entry that names the coding decides wherever it stands.
    // For "*, gzip;q=0", gzip is refused although "*" came first, while br is taken. An empty
    // header takes nothing.
    bool any = false;
    std::size_t at = 0;
    while (at <= header.size()) {
        std::size_t end = header.find(',', at);
        if (end == std::string::npos) end = header.size();
        std::string part = header.substr(at, end - at);
        at = end + 1;
        const std::size_t semi = part.find(';');
        std::string name = part.substr(0, semi);
        std::erase_if(name, [](char c) { return c == ' ' || c == '\t'; });
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        bool refused = false;
        if (semi != std::string::npos) {
            std::string q = part.substr(semi + 1);
            std::erase_if(q, [](char c) { return c == ' ' || c == '\t'; });
            // Only zero or less refuses; other q values are not ranked against each other.
            refused = q.rfind("q=", 0) == 0 && std::strtod(q.c_str() + 2, nullptr) <= 0.0;
        }
        if (name == coding) return !refused;
        if (name == "*" && !refused) any = true;
    }
    return any;
}

}  // namespace

std::unique_ptr<StaticSite> StaticSite::open(const fs::path& root, std::string& error) {
    std::error_code ec;
    // Resolves links in the root once, so that file() can compare real paths with it.
    const fs::path real = fs::canonical(root, ec);
    if (ec || !fs::is_directory(real, ec)) {
        error = "the site folder " + root.string() + " cannot be used";
        return nullptr;
    }
    return std::unique_ptr<StaticSite>(new StaticSite(real));
}

std::string StaticSite::fileOfPath(const std::string& path, int& status) {
    // The status is set ahead of each group of checks, so a bare return reports the right one:
    // "/a/../b" gives 400, "/a/.x" gives 404.
    status = 400;
    if (path.empty() || path[0] != '/') return {};
    for (unsigned char c : path)
        if (c < 0x20 || c >= 0x7f || c == '\\') return {};
    if (path == "/") return "index.html";
    std::string relative = path.substr(1);
    std::size_t at = 0;
    // "<=" lets a trailing slash yield one last empty part, so "x/" is answered as a folder, with
    // 404.
    while (at <= relative.size()) {
        std::size_t end = relative.find('/', at);
        if (end == std::string::npos) end = relative.size();
        const std::string part = relative.substr(at, end - at);
        // Must come before the hidden-name test, which these parts would also meet, giving 404 in
        // place of 400.
        if (part == "." || part == "..") return {};
        status = 404;
        if (part.empty() || part[0] == '.') return {};  // a folder ("x/"), "//", or a hidden name
        status = 400;
        at = end + 1;
    }
    status = 200;
    return relative;
}

std::shared_ptr<const StaticSite::Kept> StaticSite::file(const std::string& relative) {
    std::error_code ec;
    const fs::path real = fs::canonical(root_ / relative, ec);
    if (ec) return nullptr;
    // The slash at the end keeps a sibling out: with the root "/srv/site", "/srv/site2/a" does not
    // match.
    const std::string inside = root_.string() + "/";
    if (real.string().compare(0, inside.size(), inside) != 0) return nullptr;  // a link out of the site
    const int fd = ::open(real.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    // Checks the opened descriptor and not the path, so type, size and stamp belong to the very
    // file that is read below.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::uintmax_t>(st.st_size) > kLargestFile) {
        ::close(fd);
        return nullptr;
    }
    // The time is joined into nanoseconds: 5 s and 20 ns give 5000000020.
    const Stamp stamp{static_cast<std::uintmax_t>(st.st_dev), static_cast<std::uintmax_t>(st.st_ino),
                      static_cast<std::uintmax_t>(st.st_size),
                      static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
    // Held through reading and compressing, so requests that arrive together for a changed file do
    // the work once; the later ones then find the stamp equal.
    std::lock_guard lock(mutex_);
    auto found = kept_.find(relative);
    if (found != kept_.end() && found->second->stamp == stamp) {
        ::close(fd);
        return found->second;
    }
    auto kept = std::make_shared<Kept>();
    kept->stamp = stamp;
    kept->plain.resize(stamp.size);
    std::size_t got = 0;
    while (got < kept->plain.size()) {
        const ssize_t n = ::read(fd, kept->plain.data() + got, kept->plain.size() - got);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // The file may have shrunk since fstat; only the bytes that were read are kept and hashed.
    kept->plain.resize(got);
    kept->tag = sha256Hex(kept->plain);
    if (typeOf(relative).compressible) {
        kept->gzip = gzipped(kept->plain);
        if (kept->gzip.size() >= kept->plain.size()) kept->gzip.clear();
        // The form built ahead is preferred, and compressing here is the fallback. As with gzip, a
        // result no smaller than the file is dropped, and its emptiness tells answer() to pass
        // over it.
        kept->brotli = builtBrotli(real, kept->plain);
        if (kept->brotli.empty()) kept->brotli = brotlied(kept->plain);
        if (kept->brotli.size() >= kept->plain.size()) kept->brotli.clear();
    }
    kept_[relative] = kept;
    return kept;
}

StaticSite::Totals StaticSite::preload() {
    Totals totals;
    std::error_code ec;
    // The iterator does not follow links to folders, so files reached through one are first read
    // when requested.
    for (auto it = fs::recursive_directory_iterator(root_, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const std::string relative = it->path().lexically_relative(root_).string();
        int status = 0;
        if (fileOfPath("/" + relative, status).empty()) {
            // Without this the walk would still go down into a hidden folder and test each name in
            // it.
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        if (it->is_directory(ec)) continue;
        auto kept = file(relative);
        if (!kept) continue;
        ++totals.files;
        totals.bytes += kept->plain.size();
        // A file without a compressed form counts with its plain size, since that is what would be
        // sent.
        totals.gzipBytes += kept->gzip.empty() ? kept->plain.size() : kept->gzip.size();
        totals.brotliBytes += kept->brotli.empty() ? kept->plain.size() : kept->brotli.size();
    }
    return totals;
}

void StaticSite::answer(const httplib::Request& req, httplib::Response& res) {
    int status = 0;
    const std::string relative = fileOfPath(req.path, status);
    auto kept = relative.empty() ? nullptr : file(relative);
    res.set_header("X-Content-Type-Options", "nosniff");
    if (!kept) {
        // An empty name carries the status of fileOfPath; a well-formed name that file() could not
        // serve is a 404.
        res.status = relative.empty() ? status : 404;
        res.set_content(res.status == 400 ? "bad path\n" : "not found\n", "text/plain; charset=utf-8");
        return;
    }
    const Type& type = typeOf(relative);
    const std::string& codings = req.get_header_value("Accept-Encoding");
    const std::string* body = &kept->plain;
    std::string coding, tag = kept->tag;
    // Brotli wins whenever the browser takes it. Each form gets its own tag suffix, since an ETag
    // stands for exact bytes and the forms differ.
    if (!kept->brotli.empty() && accepts(codings, "br")) {
        body = &kept->brotli, coding = "br", tag += "-br";
    } else if (!kept->gzip.empty() && (accepts(codings, "gzip") || accepts(codings, "x-gzip"))) {
        body = &kept->gzip, coding = "gzip", tag += "-gz";
    }
    tag = "\"" + tag + "\"";
    // Sent even with the plain form, so that a shared cache does not hand one browser's coding to
    // another.
    if (type.compressible) res.set_header("Vary", "Accept-Encoding");
    // A hashed name may be kept for 31536000 seconds, 365 days, without asking; for others
    // "no-cache" lets the browser store the file but has it check the ETag before each use.
    res.set_header("Cache-Control", namesItsHash(relative) ? "public, max-age=31536000, immutable" : "no-cache");
    res.set_header("ETag", tag);
    // What the page's loading bar counts: the bytes after decompression.
    res.set_header("X-Size", std::to_string(kept->plain.size()));
    // The tag includes the coding's suffix, so it is compared after the form is chosen. The
    // caching headers above go out with the 304 too.
    if (req.get_header_value("If-None-Match") == tag) {
        res.status = 304;
        return;
    }
    if (!coding.empty()) res.set_header("Content-Encoding", coding);
    res.status = 200;
    // Through a provider of known length, which the library sends as it is (a body set as content
    // of a text type it would compress once more).
    res.set_content_provider(body->size(), type.contentType,
                             [kept, body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                 return sink.write(body->data() + offset, length);
                             });
}

}  // namespace dustup
