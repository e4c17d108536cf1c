/*
 * Recognizes when a name refers to one of the workbench's own files and builds the message that
 * refuses it. kOwnFiles pairs each OwnFile with a member pointer into FileNames and a description.
 * own_file_named walks that table, comparing full names with platform::same_file. refusal_message
 * looks up the description and tries the refusal forms from longest to shortest until one fits the
 * width.
 */
#include "workbench/own_files.hpp"

#include "platform/name_resolver.hpp"

namespace tarv::workbench {

namespace {

struct OwnFileText {
    OwnFile file;
    // A member pointer, so one static table serves whichever FileNames instance is passed in.
    FileSpec FileNames::*name;
    const char* what;
};

constexpr OwnFileText kOwnFiles[] = {
    {OwnFile::Catalog, &FileNames::catalog, "the open catalog"},
    {OwnFile::Index, &FileNames::index, "the workbench's index file"},
    {OwnFile::Work, &FileNames::work, "the workbench's work file"},
    {OwnFile::Reject, &FileNames::reject, "the workbench's reject file"},
    {OwnFile::Config, &FileNames::config, "the workbench's config file"},
};

// The forms of the refusal, longest first: the first that fits is shown.
constexpr const char* kRefusalForms[] = {
    "{name} is {what}. Choose another destination.",
    "{name} is {what}.",
    "It is {what}.",
};

// Replaces only the first occurrence of each field. {what} is filled before {name}, so a file name
// that itself contains "{what}" is inserted last and never substituted.
std::string filled(std::string form, const std::string& name, const char* what) {
    const auto put = [&form](const std::string& field, const std::string& text) {
        const std::size_t at = form.find(field);
        if (at != std::string::npos)
            form.replace(at, field.size(), text);
    };
    put("{what}", what);
    put("{name}", name);
    return form;
}

} // namespace

std::optional<OwnFile> own_file_named(const FileNames& names, const std::string& name) {
    for (const OwnFileText& own : kOwnFiles) {
        // Table order decides which file is reported when two entries name the same file.
        if (platform::same_file(name, (names.*own.name).full_name))
            return own.file;
    }
    return std::nullopt;
}

std::string refusal_message(OwnFile file, const std::string& file_name, std::size_t width) {
    // Stays empty when the file has no table entry.
    const char* what = "";
    for (const OwnFileText& own : kOwnFiles) {
        if (own.file == file)
            what = own.what;
    }
    std::string message;
    // For width 30, name "C:\X.CAT" and "the open catalog", the first form runs past 30, but
    // "C:\X.CAT is the open catalog." is 29, so it is chosen. If no form fits, the shortest is
    // returned anyway.
    for (const char* form : kRefusalForms) {
        message = filled(form, file_name, what);
        if (message.size() <= width)
            break;
    }
    return message;
}

} // namespace tarv::workbench
