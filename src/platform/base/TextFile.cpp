/*
 * Reads whole text files under a size limit and makes text printable on one line. The reader opens
 * first and then checks the open descriptor, and the size from fstat only sets the first buffer,
 * since the bytes read decide. The caller's text is replaced only on success; otherwise a reason
 * is given.
 */
#include "platform/base/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace dustup {

namespace {

std::string largerThan(std::size_t maxBytes) {
    // Exactly 1 MiB reads as "1024 KiB"; 2 MiB reads as "2 MiB".
    return maxBytes > (1u << 20) ? "larger than " + std::to_string(maxBytes >> 20) + " MiB"
                                 : "larger than " + std::to_string(maxBytes / 1024) + " KiB";
}

}  // namespace

bool readTextFile(const std::filesystem::path& file, std::string& out, std::string& problem, std::size_t maxBytes) {
    // Opened without blocking, so that a named pipe cannot hold the reader; the checks are made
    // on what was opened, not on the name.
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        problem = std::strerror(errno);
        return false;
    }
    struct stat st {};
    bool ok = false;
    if (::fstat(fd, &st) != 0) {
        problem = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        problem = "not a regular file";
    } else if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        problem = largerThan(maxBytes);
    } else {
        std::string text;
        // The spare byte lets the end be seen without growing: a 100-byte file fills 100 of 101,
        // and the next read returns 0.
        text.resize(static_cast<std::size_t>(st.st_size) + 1);
        std::size_t have = 0;
        ok = true;
        // A file that grows while it is read is read on up to the limit, and refused past it.
        while (have < maxBytes + 1) {
            // Doubling stops at one byte past the limit, just enough to tell a file that is too
            // large from one that fits exactly.
            if (have == text.size()) text.resize(std::min(2 * text.size(), maxBytes + 1));
            ssize_t n = ::read(fd, text.data() + have, text.size() - have);
            // A signal interrupted the read before any data came, so it is tried again.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                problem = std::strerror(errno);
                ok = false;
                break;
            }
            if (n == 0) break;
            have += static_cast<std::size_t>(n);
        }
        if (ok && have > maxBytes) {
            problem = largerThan(maxBytes);
            ok = false;
        }
        if (ok) {
            text.resize(have);
            out = std::move(text);
        }
    }
    ::close(fd);
    return ok;
}

std::string escapeControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    char buf[8];
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (c == '\n' || c == '\t' || c == '\r') {
            out += c == '\n' ? "\\n" : c == '\t' ? "\\t" : "\\r";
        } else if (c < 0x20 || c == 0x7f) {
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else if (c == 0xc2 && next >= 0x80 && next <= 0x9f) {
            std::snprintf(buf, sizeof buf, "\\u%04x", next);
            out += buf;
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool readTextFile(const std::filesystem::path& file, std::string& out) {
    std::string problem;
    return readTextFile(file, out, problem);
}

}  // namespace dustup
