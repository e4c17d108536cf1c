#pragma once
// An SQLite database and its prepared statements, each owned by an object that closes it.
// Values reach SQL only through bound parameters.

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tarv::catexport {

class SqliteStatement {
public:
    SqliteStatement() = default;
    explicit SqliteStatement(sqlite3_stmt* statement) : statement_(statement) {}

    bool is_open() const { return statement_ != nullptr; }
    // Parameters count from 1. A text must live until the statement has run.
    bool bind_text(int index, std::string_view text);
    bool bind_int64(int index, std::int64_t value);
    bool bind_null(int index);
    // Runs the statement to its end and makes it ready to run again; false on an error.
    bool run();
    // Runs a statement that gives one row of one integer; nothing on an error or no row.
    bool run_for_integer(std::int64_t& value);

private:
    struct Finalize {
        void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
    };
    std::unique_ptr<sqlite3_stmt, Finalize> statement_;
};

class SqliteDatabase {
public:
    // Opens (creating it when missing) the database file at a host path. False on failure.
    bool open(const std::string& path);
    // Statements run with sqlite3_exec: fixed SQL of the program only, never text from outside.
    bool execute(const char* sql);
    SqliteStatement prepare(std::string_view sql);
    std::int64_t last_insert_id() const;
    // The last error's text.
    std::string error_message() const;
    // The last error was "this file is no database".
    bool not_a_database() const;
    // Closes; false when the database reported an error while closing.
    bool close();

private:
    struct Close {
        void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
    };
    std::unique_ptr<sqlite3, Close> db_;
};

} // namespace tarv::catexport
