/*
 * Holds the schema both databases share and chooses the implementation by the URL's scheme. Each
 * migration is one string of several statements in order, with accounts first because the other
 * tables refer to it. The scores' primary key allows one row per board and account.
 */
#include "server/ServicesDatabase.h"

#include "server/PostgresServicesDatabase.h"
#include "server/SqliteServicesDatabase.h"

namespace dustup {

// Types both databases read alike: BIGINT and DOUBLE PRECISION are SQLite's INTEGER and REAL.
const char* const ServicesDatabase::kMigrations[kSchemaVersion] = {
    "CREATE TABLE accounts (id TEXT PRIMARY KEY, secret_hash TEXT NOT NULL, salt TEXT NOT NULL,"
    " name TEXT NOT NULL UNIQUE, created_at BIGINT NOT NULL);"
    "CREATE TABLE scores (board TEXT NOT NULL, account TEXT NOT NULL REFERENCES accounts(id),"
    " kills BIGINT NOT NULL, made_at BIGINT NOT NULL, PRIMARY KEY (board, account));"
    "CREATE INDEX scores_by_rank ON scores (board, kills DESC, made_at ASC);"
    "CREATE TABLE achievements (account TEXT NOT NULL REFERENCES accounts(id), achievement TEXT NOT NULL,"
    " percent DOUBLE PRECISION NOT NULL, updated_at BIGINT NOT NULL, PRIMARY KEY (account, achievement));",
};

std::unique_ptr<ServicesDatabase> ServicesDatabase::open(const std::string& url, std::string& error) {
    // "sqlite:" is 7 characters: alone it names no file and falls through to the error, while
    // "sqlite:a.db" opens a.db. PostgreSQL gets its URL whole.
    if (url.rfind("sqlite:", 0) == 0 && url.size() > 7) return SqliteServicesDatabase::open(url.substr(7), error);
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0)
        return PostgresServicesDatabase::open(url, error);
    error = "--database takes sqlite:FILE or postgresql://…";
    return nullptr;
}

}  // namespace dustup
