/*
 * Implements the ServicesDatabase interface over SQLite. An object comes only from the static
 * open, which returns it ready for use or returns null with an error; the handle and the prepared
 * statements then live as long as the object.
 */
#pragma once
// The services' records in one SQLite file, in WAL mode: the schema's version is the file's
// user_version. One connection, used by one request at a time.
#include <mutex>

#include "server/ServicesDatabase.h"

// Declared here so that users of this header need not include sqlite3.h.
struct sqlite3;
struct sqlite3_stmt;

namespace dustup {

class SqliteServicesDatabase final : public ServicesDatabase {
public:
    static std::unique_ptr<ServicesDatabase> open(const std::string& file, std::string& error);
    ~SqliteServicesDatabase() override;
    // A copy would finalize the same statements and close the same connection twice.
    SqliteServicesDatabase(const SqliteServicesDatabase&) = delete;
    SqliteServicesDatabase& operator=(const SqliteServicesDatabase&) = delete;

    std::string description() const override { return "sqlite:" + file_; }
    int schemaVersion() override;
    bool createAccount(const std::string& id, const std::string& secretHash, const std::string& salt,
                       const std::string& name) override;
    std::optional<std::pair<std::string, std::string>> secretOf(const std::string& id) override;
    std::string nameOf(const std::string& id) override;
    bool rename(const std::string& id, const std::string& name) override;
    std::int64_t recordScore(const std::string& board, const std::string& id, std::int64_t kills,
                             std::int64_t at) override;
    std::vector<BoardRow> top(const std::string& board, int count) override;
    std::optional<BoardRow> standing(const std::string& board, const std::string& id) override;
    double recordProgress(const std::string& id, const std::string& achievement, double percent,
                          std::int64_t at) override;
    std::vector<AchievementRow> achievements(const std::string& id) override;

private:
    // Takes ownership of an already open handle; the schema and the statements are still to be set
    // up by open.
    SqliteServicesDatabase(sqlite3* db, std::string file) : db_(db), file_(std::move(file)) {}
    bool migrate(std::string& error);
    // Callers hold mutex_, since a statement carries its bindings and its current row between
    // calls.
    sqlite3_stmt* statement(int which);
    bool exec(const char* sql, std::string& error);

    sqlite3* db_;
    std::string file_;
    // In the order of kStatements, filled once by open.
    std::vector<sqlite3_stmt*> statements_;
    std::mutex mutex_;
};

}  // namespace dustup
