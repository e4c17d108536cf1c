/*
 * Writes export records into an SQLite database that is built in a scratch file and takes the
 * destination's place only when the run commits. open checks for journals left beside the
 * destination, opens the replacement file, copies the old database into it when appending, and
 * then start_database prepares the connection and the statements. Each catalog is then written by
 * begin_catalog, any number of add calls and end_catalog, and commit finishes the run. The catalog
 * id and the highest entry id seen before the run are the state these calls share.
 */
#include "catexport/database_sink.hpp"

#include <cstdio>

#include "catexport/database_schema.hpp"
#include "catexport/messages.hpp"
#include "common/file_error.hpp"
#include "platform/binary_copy.hpp"
#include "platform/file_ops.hpp"

namespace tarv::catexport {

namespace {

// The first snprintf only measures; the second writes into a string of that length, and the size +
// 1 leaves room for the terminator. A negative size gives an empty string, and trailing newlines
// are cut so the message fits in a single line.
std::string formatted(const char* format, const std::string& a, const std::string& b = {}) {
    const int size = std::snprintf(nullptr, 0, format, a.c_str(), b.c_str());
    std::string text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, format, a.c_str(), b.c_str());
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

// Settings for a file that is a scratch copy until the rename: no rollback journal (a failed
// run throws the whole file away), no flushes of its own (the rename's flush makes it last).
constexpr const char* kScratchSettings =
    "PRAGMA journal_mode = OFF;"
    "PRAGMA synchronous = OFF;"
    "PRAGMA locking_mode = EXCLUSIVE;"
    "PRAGMA cache_size = -65536;";

// An absent size or count is stored as NULL, which the nullable columns allow.
void bind_optional(SqliteStatement& statement, int index, const std::optional<std::int64_t>& v) {
    if (v)
        statement.bind_int64(index, *v);
    else
        statement.bind_null(index);
}

} // namespace

DatabaseSink::~DatabaseSink() {
    close_database();
}

// The statements are released before the connection closes, so none is still open on it.
void DatabaseSink::close_database() {
    insert_catalog_ = {};
    update_catalog_ = {};
    insert_entry_ = {};
    (void)db_.close();
}

bool DatabaseSink::open(const std::string& destination, bool append, std::string exported_at) {
    name_ = destination;
    exported_at_ = std::move(exported_at);
    // A write-ahead log or a rollback journal beside the database holds changes that are not
    // in its file yet (another program has it open, or did not close it): a copy of the file
    // would miss them, and SQLite would lay them over the new file that takes its name.
    for (const char* journal : {"-wal", "-journal"}) {
        // For a destination "cat.db" this checks "cat.db-wal" and then "cat.db-journal".
        if (platform::file_exists(destination + journal))
            return fail(formatted(kDatabaseInUseFormat, name_, name_ + journal));
    }
    if (file_.open(destination, platform::ReplacementFile::Temporary::Named) !=
        platform::ReplaceError::None) {
        return fail(file_error_message(name_, FileVerb::Open));
    }
    if (file_.temporary_path().empty()) {
        // A device or a FIFO: there is no file to put a database in.
        file_.discard();
        return fail(not_regular_file_message(name_));
    }
    // Appending to a destination that does not exist starts a new database rather than failing.
    const bool adding = append && platform::file_exists(destination);
    if (adding) {
        switch (platform::copy_file_scratch(destination, file_.temporary_path())) {
        case platform::CopyResult::Ok:
            break;
        case platform::CopyResult::OpenSourceFailed:
            return fail(file_error_message(name_, FileVerb::Open));
        case platform::CopyResult::ReadFailed:
            return fail(file_error_message(name_, FileVerb::Read));
        case platform::CopyResult::OpenDestinationFailed:
        case platform::CopyResult::WriteFailed:
            return fail(file_error_message(name_, FileVerb::Write));
        }
    }
    return start_database(adding);
}

bool DatabaseSink::start_database(bool adding) {
    if (!db_.open(file_.temporary_path()) || !db_.execute(kScratchSettings))
        return database_failed();
    if (adding) {
        SqliteStatement count = db_.prepare(kCountOwnTables);
        std::int64_t tables = 0;
        // Fewer than three matching names, or a query that cannot run, refuses the file. Only a
        // prepare failure unrelated to a non-database file is reported as a database error.
        if (!count.is_open() || !count.run_for_integer(tables) || tables != 3) {
            if (!count.is_open() && !db_.not_a_database())
                return database_failed();
            return fail(formatted(kNotDatabaseFormat, name_));
        }
    }
    // Inside the transaction, the tables are made when missing and the insert trigger is dropped.
    // As a result, add never feeds entries_fts row by row.
    if (!db_.execute("BEGIN;") || !db_.execute(kCreateTables) || !db_.execute(kPauseTextIndex))
        return database_failed();
    // Taken after the tables exist, so an empty entries table gives 0 and every row of the run
    // lies above it.
    SqliteStatement last = db_.prepare(kLastEntryId);
    if (!last.is_open() || !last.run_for_integer(last_id_before_))
        return database_failed();
    return prepare_statements();
}

bool DatabaseSink::prepare_statements() {
    insert_catalog_ = db_.prepare(kInsertCatalog);
    update_catalog_ = db_.prepare(kUpdateCatalog);
    insert_entry_ = db_.prepare(kInsertEntry);
    if (!insert_catalog_.is_open() || !update_catalog_.is_open() || !insert_entry_.is_open())
        return database_failed();
    return true;
}

bool DatabaseSink::database_failed() {
    if (db_.not_a_database())
        return fail(formatted(kNotDatabaseFormat, name_));
    return fail(formatted(kDatabaseErrorFormat, name_, db_.error_message()));
}

bool DatabaseSink::begin_catalog(std::string_view name) {
    if (!insert_catalog_.bind_text(1, name) || !insert_catalog_.bind_text(2, exported_at_) ||
        !insert_catalog_.run()) {
        return database_failed();
    }
    // The id that add and end_catalog attach their rows to, so begin_catalog must come first for
    // each catalog.
    catalog_id_ = db_.last_insert_id();
    return true;
}

bool DatabaseSink::add(const ExportRecord& r) {
    SqliteStatement& s = insert_entry_;
    s.bind_int64(1, catalog_id_);
    s.bind_int64(2, static_cast<std::int64_t>(r.offset));
    s.bind_text(3, r.library);
    s.bind_text(4, r.name);
    s.bind_text(5, r.extension);
    s.bind_text(6, r.type);
    s.bind_text(7, r.uploader);
    bind_optional(s, 8, r.size);
    bind_optional(s, 9, r.count);
    s.bind_text(10, r.date);
    s.bind_text(11, r.date_text);
    s.bind_text(12, r.title);
    s.bind_text(13, r.keywords);
    s.bind_text(14, r.description);
    // Only the insert's result is checked; a failed run is reported through database_failed.
    return s.run() || database_failed();
}

bool DatabaseSink::end_catalog(const CatalogCounts& counts) {
    if (!update_catalog_.bind_int64(1, catalog_id_) ||
        !update_catalog_.bind_int64(2, counts.exported) ||
        !update_catalog_.bind_int64(3, counts.rejected) || !update_catalog_.run()) {
        return database_failed();
    }
    return true;
}

bool DatabaseSink::commit() {
    // If the last id before the run was 40, rows 41 and up go into the text index. kFinishSchema
    // then brings back the insert trigger, and only after that is the transaction committed.
    SqliteStatement index_new = db_.prepare(kIndexNewEntries);
    if (!index_new.is_open() || !index_new.bind_int64(1, last_id_before_) || !index_new.run() ||
        !db_.execute(kFinishSchema) || !db_.execute("COMMIT;")) {
        return database_failed();
    }
    index_new = {};
    insert_catalog_ = {};
    update_catalog_ = {};
    insert_entry_ = {};
    if (!db_.close())
        return fail(file_error_message(name_, FileVerb::Write));
    // The rename happens here, after the database file has been closed.
    if (file_.commit() != platform::ReplaceError::None)
        return fail(file_error_message(name_, FileVerb::Write));
    return true;
}

} // namespace tarv::catexport
