/*
 * Answers account, score and achievement queries from PostgreSQL through a pool of connections.
 * open() connects, brings the schema up to date, prepares the statements on each connection and
 * parks them in idle_. Each query method then passes a lambda to withConnection, which borrows a
 * connection, opens a transaction for the lambda and afterwards returns the connection. The pool
 * is shared by the calling threads under mutex_, and released_ wakes one that waits. Lambdas that
 * write commit for themselves; those that only read let the transaction lapse.
 */
#include "server/PostgresServicesDatabase.h"

#include <pqxx/pqxx>

namespace dustup {

namespace {

// Any constant of this program's own, held while a process migrates.
constexpr long long kMigrationLock = 0x64757374;

// The methods below run these by name. The two upserts overwrite only with a higher value, so a
// best of 10 survives a 7, and an equal result keeps its earlier time. "standing" counts the rows
// ahead by the same three keys that sort "top"; change one and the other must follow, or the two
// will disagree on ranks.
const std::pair<const char*, const char*> kStatements[] = {
    {"version", "SELECT version FROM schema_version"},
    {"create_account",
     "INSERT INTO accounts (id, secret_hash, salt, name, created_at)"
     " VALUES ($1, $2, $3, $4, EXTRACT(EPOCH FROM now())::BIGINT)"},
    {"secret_of", "SELECT secret_hash, salt FROM accounts WHERE id = $1"},
    {"name_of", "SELECT name FROM accounts WHERE id = $1"},
    {"rename", "UPDATE accounts SET name = $1 WHERE id = $2"},
    {"record_score",
     "INSERT INTO scores (board, account, kills, made_at) VALUES ($1, $2, $3, $4) ON CONFLICT (board, account)"
     " DO UPDATE SET kills = EXCLUDED.kills, made_at = EXCLUDED.made_at WHERE EXCLUDED.kills > scores.kills"},
    {"best", "SELECT kills FROM scores WHERE board = $1 AND account = $2"},
    {"top",
     "SELECT a.name, s.kills, s.made_at FROM scores s JOIN accounts a ON a.id = s.account WHERE s.board = $1"
     " ORDER BY s.kills DESC, s.made_at ASC, s.account ASC LIMIT $2"},
    {"standing",
     "SELECT a.name, s.kills, s.made_at, (SELECT COUNT(*) FROM scores o WHERE o.board = s.board AND"
     " (o.kills > s.kills OR (o.kills = s.kills AND (o.made_at < s.made_at OR"
     " (o.made_at = s.made_at AND o.account < s.account))))) + 1"
     " FROM scores s JOIN accounts a ON a.id = s.account WHERE s.board = $1 AND s.account = $2"},
    {"record_progress",
     "INSERT INTO achievements (account, achievement, percent, updated_at) VALUES ($1, $2, $3, $4)"
     " ON CONFLICT (account, achievement) DO UPDATE SET percent = EXCLUDED.percent,"
     " updated_at = EXCLUDED.updated_at WHERE EXCLUDED.percent > achievements.percent"},
    {"progress", "SELECT percent FROM achievements WHERE account = $1 AND achievement = $2"},
    {"achievements",
     "SELECT achievement, percent, updated_at FROM achievements WHERE account = $1 ORDER BY achievement"},
};

// Applies the migrations the database lacks, each with its version in one transaction, under a
// lock that other processes starting at the same time wait for.
bool migrate(pqxx::connection& c, std::string& error) {
    // Each pass applies one step: from version 1 to a target of 3, two passes migrate and a third
    // finds nothing to do. The advisory lock ends with its transaction, so another process may get
    // in between passes, which is why the version is read afresh under the lock each time.
    for (;;) {
        pqxx::work tx(c);
        tx.exec("SELECT pg_advisory_xact_lock(" + std::to_string(kMigrationLock) + ")");
        tx.exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
        const pqxx::result row = tx.exec("SELECT version FROM schema_version");
        // The table must hold its one row, or the UPDATE below would match nothing and the version
        // would never advance.
        if (row.empty()) tx.exec("INSERT INTO schema_version VALUES (0)");
        const int version = row.empty() ? 0 : row[0][0].as<int>();
        if (version > ServicesDatabase::kSchemaVersion) {
            error = "the database has schema " + std::to_string(version) + ", newer than this server's " +
                    std::to_string(ServicesDatabase::kSchemaVersion);
            return false;
        }
        if (version == ServicesDatabase::kSchemaVersion) {
            tx.commit();
            return true;
        }
        // The index is the present version: entry 0 takes the schema from 0 to 1. If it fails, the
        // version change is rolled back with it.
        tx.exec(ServicesDatabase::kMigrations[version]);
        tx.exec("UPDATE schema_version SET version = " + std::to_string(version + 1));
        tx.commit();
    }
}

}  // namespace

struct PostgresServicesDatabase::Connection {
    pqxx::connection c;
};

// Returns null with `error` filled when the schema is too new or anything throws; connections
// already opened close with the abandoned object.
std::unique_ptr<ServicesDatabase> PostgresServicesDatabase::open(const std::string& url, std::string& error) {
    std::unique_ptr<PostgresServicesDatabase> db(new PostgresServicesDatabase());
    try {
        for (int i = 0; i < kConnections; ++i) {
            auto held = std::unique_ptr<Connection>(new Connection{pqxx::connection(url)});
            pqxx::connection* c = &held->c;
            if (i == 0) {
                if (!migrate(*c, error)) return nullptr;
                // Put together from the connection's parts, leaving out any password in the URL; a
                // part that comes back null becomes empty text.
                db->description_ = std::string("postgresql://") + (c->username() ? c->username() : "") + "@" +
                                   (c->hostname() ? c->hostname() : "") + ":" + (c->port() ? c->port() : "") + "/" +
                                   (c->dbname() ? c->dbname() : "");
            }
            // Prepared statements belong to one session, so each connection needs its own set.
            // PostgreSQL checks table names while preparing, hence the migration on the first
            // connection comes before this.
            for (const auto& [name, sql] : kStatements) c->prepare(name, sql);
            db->idle_.push_back(std::move(held));
        }
    } catch (const std::exception& e) {
        error = std::string("cannot use the PostgreSQL database: ") + e.what();
        return nullptr;
    }
    return db;
}

PostgresServicesDatabase::~PostgresServicesDatabase() = default;

// Lends `work` a connection, waiting while all are out. `work` must not call another method that
// borrows one: it would hold its own while waiting for a second, and enough threads doing so would
// wait on each other for good.
template <typename Work>
auto PostgresServicesDatabase::withConnection(Work&& work) {
    std::unique_ptr<Connection> c;
    {
        std::unique_lock lock(mutex_);
        released_.wait(lock, [this] { return !idle_.empty(); });
        c = std::move(idle_.back());
        idle_.pop_back();
    }
    // Gives the connection back on a return and on a throw alike. The transaction lives inside the
    // try block and so is gone before this runs; the next borrower never meets one still open.
    struct GiveBack {
        PostgresServicesDatabase& db;
        std::unique_ptr<Connection>& c;
        ~GiveBack() {
            std::lock_guard lock(db.mutex_);
            db.idle_.push_back(std::move(c));
            db.released_.notify_one();
        }
    } giveBack{*this, c};
    // A connection found broken is made again once: the database may have restarted. Every
    // statement here may run twice (a best is kept, not added to).
    for (int attempt = 0;; ++attempt) {
        try {
            pqxx::work tx(c->c);
            return work(tx);
        } catch (const pqxx::broken_connection& e) {
            if (attempt > 0) throw DatabaseUnavailable(e.what());
        } catch (const pqxx::failure& e) {
            throw DatabaseUnavailable(e.what());
        }
    }
}

int PostgresServicesDatabase::schemaVersion() {
    // exec_prepared1 throws unless exactly one row comes back, which is the row migrate() keeps.
    return withConnection([](pqxx::work& tx) { return tx.exec_prepared1("version")[0].as<int>(); });
}

bool PostgresServicesDatabase::createAccount(const std::string& id, const std::string& secretHash,
                                             const std::string& salt, const std::string& name) {
    return withConnection([&](pqxx::work& tx) {
        try {
            tx.exec_prepared0("create_account", id, secretHash, salt, name);
            tx.commit();
            return true;
        } catch (const pqxx::unique_violation&) {
            // Caught here, a clash becomes a plain false; further out it would turn into
            // DatabaseUnavailable. The failed insert has aborted the transaction, which rolls back
            // on leaving.
            return false;
        }
    });
}

// The hash comes first and the salt second, the order Accounts::authenticate relies on; empty for
// an unknown identifier.
std::optional<std::pair<std::string, std::string>> PostgresServicesDatabase::secretOf(const std::string& id) {
    return withConnection([&](pqxx::work& tx) -> std::optional<std::pair<std::string, std::string>> {
        const pqxx::result r = tx.exec_prepared("secret_of", id);
        if (r.empty()) return std::nullopt;
        return std::make_pair(r[0][0].as<std::string>(), r[0][1].as<std::string>());
    });
}

std::string PostgresServicesDatabase::nameOf(const std::string& id) {
    return withConnection([&](pqxx::work& tx) {
        const pqxx::result r = tx.exec_prepared("name_of", id);
        // An unknown identifier gives an empty name rather than an error.
        return r.empty() ? std::string() : r[0][0].as<std::string>();
    });
}

bool PostgresServicesDatabase::rename(const std::string& id, const std::string& name) {
    return withConnection([&](pqxx::work& tx) {
        try {
            // The statement takes the name first, the reverse of this method's parameters. An
            // identifier without an account matches no row and raises no error, so the result is
            // still true.
            tx.exec_prepared0("rename", name, id);
            tx.commit();
            return true;
        } catch (const pqxx::unique_violation&) {
            return false;
        }
    });
}

std::int64_t PostgresServicesDatabase::recordScore(const std::string& board, const std::string& id, std::int64_t kills,
                                                   std::int64_t at) {
    return withConnection([&](pqxx::work& tx) {
        tx.exec_prepared0("record_score", board, id, kills, at);
        // Read back in the same transaction, which sees its own write, so the caller learns the
        // best that stands: with 12 stored, sending 9 returns 12 and sending 15 returns 15.
        const pqxx::result best = tx.exec_prepared("best", board, id);
        tx.commit();
        return best.empty() ? kills : best[0][0].as<std::int64_t>();
    });
}

std::vector<BoardRow> PostgresServicesDatabase::top(const std::string& board, int count) {
    return withConnection([&](pqxx::work& tx) {
        std::vector<BoardRow> rows;
        // The rank is the row's place in the sorted result: the first finds `rows` empty and gets
        // 1. Players with equal kills still get different ranks, the earlier time first.
        for (const pqxx::row& r : tx.exec_prepared("top", board, count))
            rows.push_back({static_cast<int>(rows.size()) + 1, r[0].as<std::string>(), r[1].as<std::int64_t>(),
                            r[2].as<std::int64_t>()});
        return rows;
    });
}

std::optional<BoardRow> PostgresServicesDatabase::standing(const std::string& board, const std::string& id) {
    return withConnection([&](pqxx::work& tx) -> std::optional<BoardRow> {
        const pqxx::result r = tx.exec_prepared("standing", board, id);
        if (r.empty()) return std::nullopt;
        // The rank is the query's last column but BoardRow's first field; with two rows ahead it
        // is 3.
        return BoardRow{r[0][3].as<int>(), r[0][0].as<std::string>(), r[0][1].as<std::int64_t>(),
                        r[0][2].as<std::int64_t>()};
    });
}

double PostgresServicesDatabase::recordProgress(const std::string& id, const std::string& achievement, double percent,
                                                std::int64_t at) {
    return withConnection([&](pqxx::work& tx) {
        tx.exec_prepared0("record_progress", id, achievement, percent, at);
        // As with scores, the kept value is returned: after 60 percent, a report of 40 gives 60
        // and leaves the stored time alone.
        const pqxx::result kept = tx.exec_prepared("progress", id, achievement);
        tx.commit();
        return kept.empty() ? percent : kept[0][0].as<double>();
    });
}

// Sorted by achievement identifier; an account with no progress gets an empty list.
std::vector<AchievementRow> PostgresServicesDatabase::achievements(const std::string& id) {
    return withConnection([&](pqxx::work& tx) {
        std::vector<AchievementRow> rows;
        for (const pqxx::row& r : tx.exec_prepared("achievements", id))
            rows.push_back({r[0].as<std::string>(), r[1].as<double>(), r[2].as<std::int64_t>()});
        return rows;
    });
}

}  // namespace dustup
