/*
 * Wraps SQLite's C interface. SqliteDatabase owns a connection: it opens the file read-write,
 * creating it if needed, runs SQL text, prepares statements and reports the last error.
 * SqliteStatement binds parameters, steps a statement until it is done and resets it, so the same
 * statement can run again with new values. Each failure returns false or an empty statement, and
 * the reason is then read with error_message.
 */
#include "catexport/sqlite_database.hpp"

namespace tarv::catexport {

// With SQLITE_STATIC SQLite keeps the pointer rather than a copy, so the text must stay unchanged
// until the statement has run.
bool SqliteStatement::bind_text(int index, std::string_view text) {
    // An empty view may have no data; SQLite takes a null pointer as NULL, so give it "".
    const char* data = text.empty() ? "" : text.data();
    return sqlite3_bind_text64(statement_.get(), index, data, text.size(), SQLITE_STATIC,
                               SQLITE_UTF8) == SQLITE_OK;
}

bool SqliteStatement::bind_int64(int index, std::int64_t value) {
    return sqlite3_bind_int64(statement_.get(), index, value) == SQLITE_OK;
}

bool SqliteStatement::bind_null(int index) {
    return sqlite3_bind_null(statement_.get(), index) == SQLITE_OK;
}

// Any rows the statement yields are stepped past and dropped. The reset lets the statement run
// again, and its bindings stay in place.
bool SqliteStatement::run() {
    int status = SQLITE_ROW;
    while (status == SQLITE_ROW)
        status = sqlite3_step(statement_.get());
    const bool done = status == SQLITE_DONE;
    sqlite3_reset(statement_.get());
    return done;
}

// Only the first column of the first row is read, and the reset drops any further rows. False
// means there was no row or an error.
bool SqliteStatement::run_for_integer(std::int64_t& value) {
    const int status = sqlite3_step(statement_.get());
    const bool row = status == SQLITE_ROW;
    if (row)
        value = sqlite3_column_int64(statement_.get(), 0);
    sqlite3_reset(statement_.get());
    return row;
}

bool SqliteDatabase::open(const std::string& path) {
    sqlite3* db = nullptr;
    const int status =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(db); // a handle is made even when the open fails, to hold its message
    return status == SQLITE_OK;
}

bool SqliteDatabase::execute(const char* sql) {
    return sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

SqliteStatement SqliteDatabase::prepare(std::string_view sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_.get(), sql.data(), static_cast<int>(sql.size()), &statement,
                           nullptr) != SQLITE_OK) {
        // Finalizing a null pointer does nothing, and any statement already made is freed here.
        sqlite3_finalize(statement);
        return SqliteStatement();
    }
    return SqliteStatement(statement);
}

std::int64_t SqliteDatabase::last_insert_id() const {
    return sqlite3_last_insert_rowid(db_.get());
}

std::string SqliteDatabase::error_message() const {
    // With no handle there is no message to read, since SQLite could not even allocate one.
    return db_ ? sqlite3_errmsg(db_.get()) : "out of memory";
}

bool SqliteDatabase::not_a_database() const {
    return db_ && sqlite3_errcode(db_.get()) == SQLITE_NOTADB;
}

// The handle is released from its owner first, so it is closed only here.
bool SqliteDatabase::close() {
    sqlite3* db = db_.release();
    return db == nullptr || sqlite3_close(db) == SQLITE_OK;
}

} // namespace tarv::catexport
