#pragma once
// The services' records in PostgreSQL, for several server processes behind one address: each
// process holds a few connections, every statement prepared on each, and keeps nothing of the
// records itself. The schema's version is the `schema_version` table's one row; a process
// migrates under an advisory lock, so processes that start together migrate once.
#include <condition_variable>
#include <mutex>

#include "server/ServicesDatabase.h"

namespace dustup {

class PostgresServicesDatabase final : public ServicesDatabase {
public:
    static constexpr int kConnections = 8;

    static std::unique_ptr<ServicesDatabase> open(const std::string& url, std::string& error);
    ~PostgresServicesDatabase() override;

    std::string description() const override { return description_; }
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
    struct Connection;
    PostgresServicesDatabase() = default;
    // Runs `work` on an idle connection; a lost connection or a failed statement becomes
    // DatabaseUnavailable.
    template <typename Work>
    auto withConnection(Work&& work);

    std::string description_;
    std::vector<std::unique_ptr<Connection>> idle_;
    std::mutex mutex_;
    std::condition_variable released_;
};

}  // namespace dustup
