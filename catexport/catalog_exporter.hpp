#pragma once
// The catalogs of a run exported into a record sink, with the closing lines of each.

#include <memory>

#include "catexport/command_line.hpp"
#include "catexport/record_sink.hpp"
#include "common/console_reporter.hpp"
#include "common/template_table.hpp"

namespace tarv::catexport {

class CatalogExporter {
public:
    CatalogExporter(const Options& options, const TemplateTable& table, ConsoleReporter& reporter);
    ~CatalogExporter();

    // The first pass of --unique; 0 or the exit status of a failure (reported).
    int find_duplicates();
    // Exports every catalog into the sink and commits it; the exit status.
    int export_all(RecordSink& sink);

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace tarv::catexport
