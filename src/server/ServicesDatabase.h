#pragma once
// The services' records in SQLite: accounts (a hash of each secret, never the secret), the best
// score per board and account with the time it was made, and achievement progress. The schema
// is versioned and migrated when the database opens; every statement is prepared once, with its
// values bound. One connection, used by one request at a time.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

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

class ServicesDatabase {
public:
    static constexpr int kSchemaVersion = 1;

    // Opens (creating) the file and migrates it; empty with the reason when it cannot.
    static std::unique_ptr<ServicesDatabase> open(const std::string& file, std::string& error);
    ~ServicesDatabase();
    ServicesDatabase(const ServicesDatabase&) = delete;
    ServicesDatabase& operator=(const ServicesDatabase&) = delete;

    int schemaVersion();
    bool createAccount(const std::string& id, const std::string& secretHash, const std::string& salt,
                       const std::string& name);
    // The stored hash and salt of an account's secret.
    std::optional<std::pair<std::string, std::string>> secretOf(const std::string& id);
    std::string nameOf(const std::string& id);
    // False when another account has the name.
    bool rename(const std::string& id, const std::string& name);
    // Keeps the better of the account's best and this score; returns the best now.
    std::int64_t recordScore(const std::string& board, const std::string& id, std::int64_t kills, std::int64_t at);
    std::vector<BoardRow> top(const std::string& board, int count);
    std::optional<BoardRow> standing(const std::string& board, const std::string& id);
    // Progress never goes back; returns the progress kept.
    double recordProgress(const std::string& id, const std::string& achievement, double percent, std::int64_t at);
    std::vector<AchievementRow> achievements(const std::string& id);

private:
    explicit ServicesDatabase(sqlite3* db) : db_(db) {}
    bool migrate(std::string& error);
    sqlite3_stmt* statement(int which);
    bool exec(const char* sql, std::string& error);

    sqlite3* db_;
    std::vector<sqlite3_stmt*> statements_;
    std::mutex mutex_;
};

}  // namespace dustup
