#pragma once
// Records written into an SQLite database (see database_schema.hpp).
//
// The database is written in one transaction into a scratch file beside the destination, and
// that file takes the destination's place by a rename when the run is whole: a run that fails
// or is killed leaves the old database, or none, and never part of one. To add to a database,
// the scratch file starts as a copy of it; the copy costs a read of the old database, and buys
// the same guarantee and the fast, unjournalled writing of a scratch file.

#include <cstdint>
#include <string>

#include "catexport/record_sink.hpp"
#include "catexport/sqlite_database.hpp"
#include "platform/replacement_file.hpp"

namespace tarv::catexport {

class DatabaseSink : public RecordSink {
public:
    ~DatabaseSink() override;

    // False (and the failure) when the database cannot be started; nothing has changed then.
    bool open(const std::string& destination, bool append, std::string exported_at);

    bool begin_catalog(std::string_view name) override;
    bool add(const ExportRecord& record) override;
    bool end_catalog(const CatalogCounts& counts) override;
    bool commit() override;

private:
    bool start_database(bool adding);
    bool prepare_statements();
    bool database_failed();
    void close_database();

    platform::ReplacementFile file_;
    SqliteDatabase db_;
    SqliteStatement insert_catalog_;
    SqliteStatement update_catalog_;
    SqliteStatement insert_entry_;
    std::string name_;
    std::string exported_at_;
    std::int64_t catalog_id_ = 0;
    std::int64_t last_id_before_ = 0;
};

} // namespace tarv::catexport
