#include "pullgen/pullgen.hpp"

#include <string_view>

#include "common/console_reporter.hpp"
#include "common/end_mark.hpp"
#include "common/file_error.hpp"
#include "common/template_file.hpp"
#include "common/template_table.hpp"
#include "platform/file_identity.hpp"
#include "platform/name_resolver.hpp"
#include "platform/replacement_file.hpp"
#include "platform/text_stream.hpp"
#include "pullgen/download_list.hpp"
#include "pullgen/messages.hpp"

namespace tarv::pullgen {

FileNames make_file_names(const std::string& source, const std::string* destination) {
    FileNames names;
    names.source = FileSpec::from_full_name(source);
    names.destination =
        FileSpec::from_full_name(destination ? *destination : names.source.full_name);
    names.destination.extension = ".DL";
    names.destination.merge();
    return names;
}

namespace {

// Finds and reads the standard template; kStatusDone, or the exit status of the failure
// (reported). A template in the current directory or on PATH comes before the one shipped with
// the program.
int load_template(TemplateTable& table, ConsoleReporter& reporter) {
    const auto found = find_standard_template(reporter);
    if (!found)
        return kStatusNotFound;
    return load_template_file(FileSpec::from_full_name(*found).full_name, table, reporter);
}

void print_counts(std::FILE* out, const ConversionCounts& counts) {
    std::fprintf(out, kCountsFormat, static_cast<long>(counts.found),
                 static_cast<long>(counts.rejected), static_cast<long>(counts.written));
}

// Opens the files and converts; the exit status. The list is written beside the destination
// and takes its place only when the whole run succeeds: a failing run leaves an earlier list as
// it was.
int convert(const FileNames& names, const TemplateTable& table, std::FILE* out,
            ConsoleReporter& reporter) {
    const std::string& source = names.source.full_name;
    const std::string& destination = names.destination.full_name;
    reporter.line(kBuilding);
    // Replacing the destination would replace the catalog itself.
    if (platform::same_file(source, destination)) {
        std::fprintf(out, kDestinationIsSourceFormat, destination.c_str());
        std::fputc('\n', out);
        return kStatusFileError;
    }
    platform::TextReader catalog;
    switch (catalog.open_regular(source)) {
    case platform::TextReader::OpenResult::Opened:
        break;
    case platform::TextReader::OpenResult::Failed:
        reporter.file_error(source, FileVerb::Open);
        return kStatusFileError;
    case platform::TextReader::OpenResult::NotRegular:
        // A FIFO would never end its text, nor would /dev/zero.
        reporter.line(not_regular_file_message(source));
        return kStatusFileError;
    }
    // The list takes the destination's place by a rename, which the directory alone allows: a
    // list the user may not write (read-only, another's) is refused as one that cannot be opened.
    const bool read_only =
        platform::file_identity(destination) && !platform::may_write(destination);
    platform::ReplacementFile list;
    if (read_only || list.open(destination) != platform::ReplaceError::None) {
        reporter.file_error(destination, FileVerb::Open);
        return kStatusFileError;
    }
    ConversionCounts counts;
    const ConversionResult result = convert_catalog(catalog, list, table, counts);
    catalog.close();
    if (result == ConversionResult::ReadFailed) {
        reporter.file_error(source, FileVerb::Read);
        return kStatusFileError;
    }
    if (result == ConversionResult::WriteFailed) {
        reporter.file_error(destination, FileVerb::Write);
        return kStatusFileError;
    }
    if (counts.unread_after_mark)
        reporter.line(text_behind_mark_message(*counts.unread_after_mark));
    if (counts.found == 0) {
        reporter.line(kNoEntries);
        return kStatusNotFound;
    }
    if (list.commit() != platform::ReplaceError::None) {
        reporter.file_error(destination, FileVerb::Write);
        return kStatusFileError;
    }
    print_counts(out, counts);
    return kStatusDone;
}

// Messages that could not be written (standard output full or closed) make no success.
int finish(int status, std::FILE* out) {
    const bool out_failed = std::fflush(out) != 0 || std::ferror(out) != 0;
    return out_failed && status == kStatusDone ? kStatusFileError : status;
}

} // namespace

int run(const std::vector<std::string>& args, std::FILE* out) {
    if (args.empty()) {
        std::fwrite(kUsage.data(), 1, kUsage.size(), out);
        return finish(kStatusUsage, out);
    }
    const FileNames names = make_file_names(args[0], args.size() > 1 ? &args[1] : nullptr);
    ConsoleReporter reporter(out);
    TemplateTable table;
    int status = load_template(table, reporter);
    if (status == kStatusDone)
        status = convert(names, table, out, reporter);
    // Every end after the usage test closes with the banner; the files are closed by now.
    std::fprintf(out, kBannerFormat, std::string(kVersion).c_str());
    return finish(status, out);
}

} // namespace tarv::pullgen
