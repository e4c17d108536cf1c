#pragma once
// The standard template as the command-line programs find and read it, and their exit statuses.

#include <optional>
#include <string>
#include <string_view>

#include "common/console_reporter.hpp"
#include "common/template_table.hpp"

namespace tarv {

inline constexpr std::string_view kStandardTemplateName = "TARVSTD.TPL";
inline constexpr std::string_view kTemplateNotFound =
    "TARVSTD.TPL not in current directory or path.";

// The exit statuses pullgen gives, and catexport after it.
enum ProgramStatus : int {
    kStatusDone = 0,
    kStatusBadTemplate = 1,
    kStatusUsage = 4,
    kStatusFileError = 8,
    kStatusNotFound = 16,
};

// TARVSTD.TPL as the programs find their data files: the current directory, then PATH, then
// beside the program; nothing (reported: kTemplateNotFound) when there is none.
std::optional<std::string> find_standard_template(ConsoleReporter& reporter);

// Opens and reads the template file of that name into the table: kStatusDone, or the status of
// the failure (reported): kStatusFileError when it cannot be opened or read, kStatusBadTemplate
// when it is not a template.
ProgramStatus load_template_file(const std::string& name, TemplateTable& table,
                                 ConsoleReporter& reporter);

} // namespace tarv
