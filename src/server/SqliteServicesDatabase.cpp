/*
 * Keeps accounts, scores and achievement progress in SQLite through one connection and a fixed set
 * of prepared statements. Opening sets the connection up, brings the schema up to date and only
 * then prepares the statements, since their SQL names tables that the migrations make. A request
 * method takes the mutex, picks a statement by its number, and lets a small guard bind the values,
 * step, and reset the statement on the way out. The two recording methods write first and then
 * read back what the table holds, so the caller learns the best value and not just the one it
 * sent.
 */
#include "server/SqliteServicesDatabase.h"

#include <sqlite3.h>

#include <memory>

namespace dustup {

namespace {

// Each value is an index into kStatements, and through it into statements_, so both lists must
// keep the same order and length. An entry put in the middle of one list alone would run the wrong
// SQL for those after it.
enum Statement {
    kVersion,
    kCreateAccount,
    kSecretOf,
    kNameOf,
    kRename,
    kRecordScore,
    kBest,
    kTop,
    kStanding,
    kRecordProgress,
    kProgress,
    kAchievements,
};

// A score is replaced only by a larger one: with 40 stored, 35 or 40 changes nothing and 55
// replaces both kills and made_at. An equal score thus keeps its earlier time, which decides ties
// in the board's order. The standing query counts the rows ahead by that same order (kills, then
// the earlier time, then the account) and adds 1, so its rank agrees with the row's place in the
// top list; change the two together.
const char* const kStatements[] = {
    "PRAGMA user_version",
    "INSERT INTO accounts (id, secret_hash, salt, name, created_at) VALUES (?, ?, ?, ?, strftime('%s','now'))",
    "SELECT secret_hash, salt FROM accounts WHERE id = ?",
    "SELECT name FROM accounts WHERE id = ?",
    "UPDATE accounts SET name = ? WHERE id = ?",
    "INSERT INTO scores (board, account, kills, made_at) VALUES (?1, ?2, ?3, ?4) ON CONFLICT (board, account)"
    " DO UPDATE SET kills = ?3, made_at = ?4 WHERE ?3 > kills",
    "SELECT kills FROM scores WHERE board = ? AND account = ?",
    "SELECT a.name, s.kills, s.made_at FROM scores s JOIN accounts a ON a.id = s.account WHERE s.board = ?"
    " ORDER BY s.kills DESC, s.made_at ASC, s.account ASC LIMIT ?",
    "SELECT a.name, s.kills, s.made_at, (SELECT COUNT(*) FROM scores o WHERE o.board = s.board AND"
    " (o.kills > s.kills OR (o.kills = s.kills AND (o.made_at < s.made_at OR"
    " (o.made_at = s.made_at AND o.account < s.account))))) + 1"
    " FROM scores s JOIN accounts a ON a.id = s.account WHERE s.board = ? AND s.account = ?",
    "INSERT INTO achievements (account, achievement, percent, updated_at) VALUES (?1, ?2, ?3, ?4)"
    " ON CONFLICT (account, achievement) DO UPDATE SET percent = ?3, updated_at = ?4 WHERE ?3 > percent",
    "SELECT percent FROM achievements WHERE account = ? AND achievement = ?",
    "SELECT achievement, percent, updated_at FROM achievements WHERE account = ? ORDER BY achievement",
};

// Binds the values in order, runs the statement to its first row; the caller reads the rows
// and the guard resets it.
struct Run {
    sqlite3_stmt* s;
    int code = SQLITE_DONE;
    // Reset ends the statement's read and makes it ready for its next use; it leaves the bindings
    // in place, so they are cleared apart. Declared after the lock in the methods below, the guard
    // is destroyed before the mutex is released.
    ~Run() {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
    Run& bind(const std::string& text) {
        // SQLITE_TRANSIENT has SQLite copy the text, so the caller's string need not outlive the
        // call. The length is passed, so no terminating NUL is looked for.
        sqlite3_bind_text(s, next++, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Run& bind(std::int64_t value) {
        sqlite3_bind_int64(s, next++, value);
        return *this;
    }
    Run& bind(double value) {
        sqlite3_bind_double(s, next++, value);
        return *this;
    }
    // True while there is a row to read. The code is kept because false covers both a normal end
    // (SQLITE_DONE) and an error, and the writing methods must tell them apart.
    bool step() { return (code = sqlite3_step(s)) == SQLITE_ROW; }
    std::string text(int column) const {
        // The text is asked for before its byte count, the order SQLite advises, so the count fits
        // the converted text. A NULL column gives an empty string.
        const unsigned char* t = sqlite3_column_text(s, column);
        return t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(s, column)) : std::string();
    }
    std::int64_t integer(int column) const { return sqlite3_column_int64(s, column); }
    // SQLite numbers parameters from 1, so chained binds fill ?1, ?2 and on in the order of the
    // calls.
    int next = 1;
};

}  // namespace

std::unique_ptr<ServicesDatabase> SqliteServicesDatabase::open(const std::string& file, std::string& error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails; it carries the message and
        // must still be closed. It is null only when no memory was left for it.
        error = "cannot open " + file + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return nullptr;
    }
    // Waits up to 5000 ms for a lock that another connection holds before a statement fails as
    // busy.
    sqlite3_busy_timeout(db, 5000);
    // From here the object owns the handle, so the early returns below close it through the
    // destructor.
    std::unique_ptr<SqliteServicesDatabase> database(new SqliteServicesDatabase(db, file));
    // SQLite keeps foreign_keys per connection, so it is set at each open, and outside a
    // transaction, where alone it takes effect.
    if (!database->exec("PRAGMA journal_mode = WAL; PRAGMA foreign_keys = ON;", error) || !database->migrate(error))
        return nullptr;
    for (const char* sql : kStatements) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
            error = std::string("cannot prepare a statement: ") + sqlite3_errmsg(db);
            return nullptr;
        }
        database->statements_.push_back(s);
    }
    return database;
}

SqliteServicesDatabase::~SqliteServicesDatabase() {
    // Statements go before the connection: sqlite3_close refuses to close while one is still
    // unfinalized.
    for (sqlite3_stmt* s : statements_) sqlite3_finalize(s);
    sqlite3_close(db_);
}

bool SqliteServicesDatabase::exec(const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message ? message : "database error";
    // SQLite allocated the message, so SQLite frees it; a null message is fine here.
    sqlite3_free(message);
    return false;
}

// The schema's version is SQLite's user_version; each migration and its new version commit
// together.
bool SqliteServicesDatabase::migrate(std::string& error) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &s, nullptr);
    int version = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : 0;
    sqlite3_finalize(s);
    if (version > kSchemaVersion) {
        error = "the database has schema " + std::to_string(version) + ", newer than this server's " +
                std::to_string(kSchemaVersion);
        return false;
    }
    for (; version < kSchemaVersion; ++version) {
        std::string sql = std::string("BEGIN IMMEDIATE;") + kMigrations[version] +
                          "PRAGMA user_version = " + std::to_string(version + 1) + "; COMMIT;";
        if (!exec(sql.c_str(), error)) {
            std::string ignored;
            // sqlite3_exec stops at the first failing statement and can leave the transaction
            // open. The rollback's own error goes to a separate string, so the reason for the
            // failure survives.
            exec("ROLLBACK", ignored);
            error = "migration to schema " + std::to_string(version + 1) + " failed: " + error;
            return false;
        }
    }
    return true;
}

sqlite3_stmt* SqliteServicesDatabase::statement(int which) { return statements_[static_cast<std::size_t>(which)]; }

int SqliteServicesDatabase::schemaVersion() {
    std::lock_guard lock(mutex_);
    Run r{statement(kVersion)};
    return r.step() ? static_cast<int>(r.integer(0)) : 0;
}

bool SqliteServicesDatabase::createAccount(const std::string& id, const std::string& secretHash,
                                           const std::string& salt, const std::string& name) {
    std::lock_guard lock(mutex_);
    Run r{statement(kCreateAccount)};
    r.bind(id).bind(secretHash).bind(salt).bind(name).step();
    // An insert that breaks a constraint ends with another code and gives false.
    return r.code == SQLITE_DONE;
}

std::optional<std::pair<std::string, std::string>> SqliteServicesDatabase::secretOf(const std::string& id) {
    std::lock_guard lock(mutex_);
    Run r{statement(kSecretOf)};
    if (!r.bind(id).step()) return std::nullopt;
    return std::make_pair(r.text(0), r.text(1));
}

std::string SqliteServicesDatabase::nameOf(const std::string& id) {
    std::lock_guard lock(mutex_);
    Run r{statement(kNameOf)};
    return r.bind(id).step() ? r.text(0) : std::string();
}

bool SqliteServicesDatabase::rename(const std::string& id, const std::string& name) {
    std::lock_guard lock(mutex_);
    Run r{statement(kRename)};
    r.bind(name).bind(id).step();
    // An update that matches no row also ends in SQLITE_DONE, so true does not prove that the
    // account exists.
    return r.code == SQLITE_DONE;
}

std::int64_t SqliteServicesDatabase::recordScore(const std::string& board, const std::string& id, std::int64_t kills,
                                                 std::int64_t at) {
    std::lock_guard lock(mutex_);
    {
        // The inner block resets the write before the best score is read. If no row can be read
        // back, the caller gets its own kills.
        Run r{statement(kRecordScore)};
        r.bind(board).bind(id).bind(kills).bind(at).step();
    }
    Run best{statement(kBest)};
    return best.bind(board).bind(id).step() ? best.integer(0) : kills;
}

std::vector<BoardRow> SqliteServicesDatabase::top(const std::string& board, int count) {
    std::lock_guard lock(mutex_);
    Run r{statement(kTop)};
    r.bind(board).bind(static_cast<std::int64_t>(count));
    std::vector<BoardRow> rows;
    while (r.step()) rows.push_back({static_cast<int>(rows.size()) + 1, r.text(0), r.integer(1), r.integer(2)});
    return rows;
}

std::optional<BoardRow> SqliteServicesDatabase::standing(const std::string& board, const std::string& id) {
    std::lock_guard lock(mutex_);
    Run r{statement(kStanding)};
    if (!r.bind(board).bind(id).step()) return std::nullopt;
    return BoardRow{static_cast<int>(r.integer(3)), r.text(0), r.integer(1), r.integer(2)};
}

double SqliteServicesDatabase::recordProgress(const std::string& id, const std::string& achievement, double percent,
                                              std::int64_t at) {
    std::lock_guard lock(mutex_);
    {
        // Works as recordScore does: progress only rises, so 30 sent after 50 leaves the row alone
        // and returns 50.
        Run r{statement(kRecordProgress)};
        r.bind(id).bind(achievement).bind(percent).bind(at).step();
    }
    Run kept{statement(kProgress)};
    return kept.bind(id).bind(achievement).step() ? sqlite3_column_double(kept.s, 0) : percent;
}

std::vector<AchievementRow> SqliteServicesDatabase::achievements(const std::string& id) {
    std::lock_guard lock(mutex_);
    Run r{statement(kAchievements)};
    r.bind(id);
    std::vector<AchievementRow> rows;
    while (r.step()) rows.push_back({r.text(0), sqlite3_column_double(r.s, 1), r.integer(2)});
    return rows;
}

}  // namespace dustup
