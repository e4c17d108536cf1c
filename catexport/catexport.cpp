#include "catexport/catexport.hpp"

#include <memory>
#include <string_view>

#include "catexport/catalog_exporter.hpp"
#include "catexport/command_line.hpp"
#include "catexport/database_sink.hpp"
#include "catexport/messages.hpp"
#include "catexport/text_sink.hpp"
#include "common/console_reporter.hpp"
#include "common/file_error.hpp"
#include "common/template_file.hpp"
#include "platform/clock.hpp"
#include "platform/file_identity.hpp"
#include "platform/name_resolver.hpp"

namespace tarv::catexport {

namespace {

void print(std::FILE* out, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), out);
}

// Reads the template named by -t, or else the standard template found as pullgen finds it;
// kStatusDone, or the exit status of the failure (reported).
int load_template(const Options& options, TemplateTable& table, ConsoleReporter& reporter) {
    std::optional<std::string> name = options.template_name;
    if (!name)
        name = find_standard_template(reporter);
    if (!name)
        return kStatusNotFound;
    return load_template_file(*name, table, reporter);
}

std::string export_time() {
    const platform::LocalTime t = platform::local_time_now();
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return text;
}

// The sink the options ask for, started; nothing (the failure reported) when it cannot be.
std::unique_ptr<RecordSink> open_sink(const Options& options, std::FILE* data,
                                      ConsoleReporter& reporter) {
    const TextMode mode = options.bytes ? TextMode::Bytes : TextMode::Utf8;
    if (options.format == OutputFormat::Sqlite) {
        auto sink = std::make_unique<DatabaseSink>();
        if (!sink->open(*options.output, options.append, export_time())) {
            reporter.line(sink->failure());
            return nullptr;
        }
        return sink;
    }
    const TextFormat format =
        options.format == OutputFormat::Csv ? TextFormat::Csv : TextFormat::JsonLines;
    auto sink = std::make_unique<TextSink>(format, mode);
    if (!options.output) {
        sink->open_stream(data, std::string(kStandardOutputName));
    } else if (!sink->open_file(*options.output, options.append)) {
        reporter.line(sink->failure());
        return nullptr;
    }
    return sink;
}

// Refuses an output that is one of the catalogs: replacing it would lose the catalog.
// Standard input redirected from the output file (`catexport -o A.CAT - < A.CAT`) counts too.
bool names_output(const std::string& catalog, const std::string& output) {
    if (!is_standard_input(catalog))
        return platform::same_file(catalog, output);
    constexpr int kStandardInput = 0; // the descriptor
    const auto input = platform::file_identity(kStandardInput);
    const auto named = platform::file_identity(output);
    return input && named && input->device == named->device && input->inode == named->inode;
}

bool output_is_a_catalog(const Options& options, ConsoleReporter& reporter) {
    if (!options.output)
        return false;
    for (const std::string& catalog : options.catalogs) {
        if (names_output(catalog, *options.output)) {
            char text[4096];
            std::snprintf(text, sizeof text, kOutputIsCatalogFormat, options.output->c_str());
            reporter.line(text);
            return true;
        }
    }
    return false;
}

// Refuses an output the user may not write (read-only, another's): the new output would take
// its place by a rename, which the directory alone allows.
bool output_is_read_only(const Options& options, ConsoleReporter& reporter) {
    if (!options.output || !platform::file_identity(*options.output) ||
        platform::may_write(*options.output))
        return false;
    reporter.file_error(*options.output, FileVerb::Open);
    return true;
}

int run_options(const Options& options, std::FILE* data, ConsoleReporter& reporter) {
    TemplateTable table;
    const int status = load_template(options, table, reporter);
    if (status != kStatusDone)
        return status;
    if (output_is_a_catalog(options, reporter) || output_is_read_only(options, reporter))
        return kStatusFileError;
    CatalogExporter exporter(options, table, reporter);
    if (options.unique) {
        const int found = exporter.find_duplicates();
        if (found != kStatusDone)
            return found;
    }
    const std::unique_ptr<RecordSink> sink = open_sink(options, data, reporter);
    if (!sink)
        return kStatusFileError;
    return exporter.export_all(*sink);
}

} // namespace

int run(const std::vector<std::string>& args, std::FILE* data, std::FILE* messages) {
    ConsoleReporter reporter(messages);
    const ParsedCommandLine parsed = parse_command_line(args);
    if (!parsed.error.empty()) {
        if (!args.empty())
            print(messages, parsed.error);
        print(messages, kUsage);
        std::fflush(messages);
        return kStatusUsage;
    }
    const int status = run_options(parsed.options, data, reporter);
    std::fflush(messages);
    return status;
}

} // namespace tarv::catexport
