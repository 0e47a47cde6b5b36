#pragma once
// Anonymous accounts: a random identifier and secret made at the first sign-in; only a salted
// SHA-256 of the secret is stored (the secret is 256 random bits, so no slow hash is needed),
// and a presented secret is compared in constant time. Display names are checked by the
// game's own rule (displayNameProblem).
#include <optional>
#include <string>

#include "server/ServicesDatabase.h"

namespace dustup {

struct NewAccount {
    std::string id, secret, name;
};

class Accounts {
public:
    explicit Accounts(ServicesDatabase& db) : db_(db) {}

    // Empty when no account could be made.
    std::optional<NewAccount> create();
    // The account an "Authorization: Bearer ID.SECRET" header names, when its secret is right.
    std::optional<std::string> authenticate(const std::string& header);

private:
    ServicesDatabase& db_;
};

// Random bytes as lowercase hex; empty when the system has none to give.
std::string randomHex(std::size_t bytes);

}  // namespace dustup
