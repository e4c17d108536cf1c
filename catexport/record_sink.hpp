#pragma once
// Where the records of a run go: a text file (CSV, JSON Lines) or a database.

#include <cstdint>
#include <string>
#include <string_view>

#include "catexport/export_record.hpp"

namespace tarv::catexport {

struct CatalogCounts {
    std::int64_t exported = 0;
    std::int64_t rejected = 0;
    std::int64_t dropped = 0; // duplicates left out by --unique
};

// Every call returns false on a failure, after which the run is given up and failure() says
// what went wrong (a line without its line end). Nothing reaches the output file before
// commit(); an object destroyed without it leaves the file as it was.
class RecordSink {
public:
    virtual ~RecordSink() = default;
    virtual bool begin_catalog(std::string_view name) = 0;
    virtual bool add(const ExportRecord& record) = 0;
    virtual bool end_catalog(const CatalogCounts& counts) = 0;
    virtual bool commit() = 0;
    const std::string& failure() const { return failure_; }

protected:
    bool fail(std::string message) {
        failure_ = std::move(message);
        return false;
    }

private:
    std::string failure_;
};

} // namespace tarv::catexport
