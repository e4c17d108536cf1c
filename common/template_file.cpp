/*
 * Finds the standard template through the platform's data-file search and loads a named template
 * file into a table for the console programs, turning each outcome into an exit status. Opening
 * goes through open_regular, so a non-regular file is refused before read_template runs, and every
 * failure is reported before its status is returned.
 */
#include "common/template_file.hpp"

#include "common/file_error.hpp"
#include "common/template_reader.hpp"
#include "platform/data_files.hpp"
#include "platform/text_stream.hpp"

namespace tarv {

std::optional<std::string> find_standard_template(ConsoleReporter& reporter) {
    auto found = platform::search_data_file(kStandardTemplateName);
    if (!found)
        reporter.line(kTemplateNotFound);
    return found;
}

ProgramStatus load_template_file(const std::string& name, TemplateTable& table,
                                 ConsoleReporter& reporter) {
    platform::TextReader stream;
    switch (stream.open_regular(name)) {
    case platform::TextReader::OpenResult::Opened:
        break;
    case platform::TextReader::OpenResult::Failed:
        reporter.file_error(name, FileVerb::Open);
        return kStatusFileError;
    case platform::TextReader::OpenResult::NotRegular:
        // A FIFO would hold the run at its open, waiting for a writer.
        reporter.line(not_regular_file_message(name));
        return kStatusFileError;
    }
    if (read_template(stream, name, table, reporter) != TemplateRead::Complete)
        return reporter.had_file_error() ? kStatusFileError : kStatusBadTemplate;
    return kStatusDone;
}

} // namespace tarv
