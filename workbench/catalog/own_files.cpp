/*
 * Each of the workbench's own files is paired with the FileNames member that holds its name and
 * the phrase used to refuse it. own_file_named checks a name against the rows in table order, and
 * refusal_message builds its pop-up text from the matching row.
 */
#include "workbench/catalog/own_files.hpp"

#include "platform/name_resolver.hpp"

namespace tarv::workbench {

namespace {

struct OwnFileText {
    OwnFile file;
    // A pointer to member, read as names.*name, so the one table serves any FileNames.
    FileSpec FileNames::*name;
    const char* what;
};

constexpr OwnFileText kOwnFiles[] = {
    {OwnFile::Catalog, &FileNames::catalog, "the open catalog"},
    {OwnFile::Index, &FileNames::index, "the workbench's index file"},
    {OwnFile::Work, &FileNames::work, "the workbench's work file"},
    {OwnFile::Undo, &FileNames::undo, "the workbench's undo file"},
    {OwnFile::Reject, &FileNames::reject, "the workbench's reject file"},
    {OwnFile::Config, &FileNames::config, "the workbench's configuration file"},
};

} // namespace

std::optional<OwnFile> own_file_named(const FileNames& names, const std::string& name) {
    for (const OwnFileText& own : kOwnFiles) {
        if (platform::same_file(name, (names.*own.name).full_name))
            return own.file;
    }
    return std::nullopt;
}

std::string refusal_message(OwnFile file, const std::string& file_name) {
    for (const OwnFileText& own : kOwnFiles) {
        if (own.file == file)
            return file_name + " is " + own.what + ". Choose another destination.";
    }
    // Not reached for the six enumerators, since each has a row in kOwnFiles.
    return {};
}

} // namespace tarv::workbench
