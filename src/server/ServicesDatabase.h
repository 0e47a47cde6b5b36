#pragma once
// The services' records: accounts (a hash of each secret, never the secret), the best score per
// board and account with the time it was made, and achievement progress. Two implementations
// keep them, SQLite (one file, one machine) and PostgreSQL (several server processes on one
// database), with the same versioned schema, migrated when the database opens, and every
// statement prepared once with its values bound. A record that cannot be reached throws
// `DatabaseUnavailable`; the API answers it with 503.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace dustup {

struct BoardRow {
    int rank = 0;
    std::string name;
    std::int64_t kills = 0;
    std::int64_t madeAt = 0;  // seconds since 1970 (UTC)
};

struct AchievementRow {
    std::string achievement;
    double percent = 0;
    std::int64_t updatedAt = 0;
};

struct DatabaseUnavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ServicesDatabase {
public:
    static constexpr int kSchemaVersion = 1;
    // The statements that take the schema from version i to i + 1, the same on both databases.
    static const char* const kMigrations[kSchemaVersion];

    // `sqlite:FILE` (created when missing) or `postgresql://…`, migrated; empty with the reason
    // when it cannot be opened.
    static std::unique_ptr<ServicesDatabase> open(const std::string& url, std::string& error);
    virtual ~ServicesDatabase() = default;

    // The database as the start line shows it (no password).
    virtual std::string description() const = 0;
    virtual int schemaVersion() = 0;
    // False when the identifier or the name is taken.
    virtual bool createAccount(const std::string& id, const std::string& secretHash, const std::string& salt,
                               const std::string& name) = 0;
    // The stored hash and salt of an account's secret.
    virtual std::optional<std::pair<std::string, std::string>> secretOf(const std::string& id) = 0;
    virtual std::string nameOf(const std::string& id) = 0;
    // False when another account has the name.
    virtual bool rename(const std::string& id, const std::string& name) = 0;
    // Keeps the better of the account's best and this score; returns the best now.
    virtual std::int64_t recordScore(const std::string& board, const std::string& id, std::int64_t kills,
                                     std::int64_t at) = 0;
    virtual std::vector<BoardRow> top(const std::string& board, int count) = 0;
    virtual std::optional<BoardRow> standing(const std::string& board, const std::string& id) = 0;
    // Progress never goes back; returns the progress kept.
    virtual double recordProgress(const std::string& id, const std::string& achievement, double percent,
                                  std::int64_t at) = 0;
    virtual std::vector<AchievementRow> achievements(const std::string& id) = 0;
};

}  // namespace dustup
