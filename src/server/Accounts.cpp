/*
 * Makes accounts and checks the credentials that requests present. Creation draws an identifier, a
 * secret and a salt from OpenSSL's random source and gives the database the hash; authentication
 * parses the header, fetches that hash with its salt and repeats the hashing on the presented
 * secret. Both rely on secretHash, so changing its text or digest would lock out accounts already
 * stored.
 */
#include "server/Accounts.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <vector>

namespace dustup {

namespace {

std::string hex(const unsigned char* bytes, std::size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < size; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

std::string secretHash(const std::string& salt, const std::string& secret) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    const std::string text = salt + ":" + secret;
    EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr);
    return hex(digest, size);
}

bool isHex(const std::string& s, std::size_t length) {
    if (s.size() != length) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace

std::string randomHex(std::size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    if (RAND_bytes(buffer.data(), static_cast<int>(bytes)) != 1) return {};
    return hex(buffer.data(), bytes);
}

std::optional<NewAccount> Accounts::create() {
    // A refused insert means a unique value was taken; each new attempt redraws everything, the
    // name included.
    for (int attempt = 0; attempt < 4; ++attempt) {
        NewAccount a{randomHex(16), randomHex(32), ""};
        const std::string salt = randomHex(16);
        if (a.id.empty() || a.secret.empty() || salt.empty()) return std::nullopt;
        a.name = "Player-" + a.id.substr(0, 6);
        if (db_.createAccount(a.id, secretHash(salt, a.secret), salt, a.name)) return a;
    }
    return std::nullopt;
}

std::optional<std::string> Accounts::authenticate(const std::string& header) {
    static const std::string bearer = "Bearer ";
    if (header.compare(0, bearer.size(), bearer) != 0) return std::nullopt;
    const std::string token = header.substr(bearer.size());
    const auto dot = token.find('.');
    if (dot == std::string::npos) return std::nullopt;
    const std::string id = token.substr(0, dot), secret = token.substr(dot + 1);
    // 16 random bytes make 32 digits and 32 make 64, as create() draws them; other input,
    // uppercase digits included, never reaches the database.
    if (!isHex(id, 32) || !isHex(secret, 64)) return std::nullopt;
    auto stored = db_.secretOf(id);
    if (!stored) return std::nullopt;
    const std::string presented = secretHash(stored->second, secret);
    // CRYPTO_memcmp reads the same number of bytes from both sides, so the sizes must match first.
    if (presented.size() != stored->first.size() ||
        CRYPTO_memcmp(presented.data(), stored->first.data(), presented.size()) != 0)
        return std::nullopt;
    return id;
}

}  // namespace dustup
