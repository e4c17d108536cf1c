/*
 * Builds the workbench's file specs from its start directories: fixed names are joined to a
 * directory, and names that differ only in extension are derived from another spec's full name.
 * name_work_file reads the index's full name as it stands when called, so it goes after
 * name_files.
 */
#include "workbench/catalog/file_names.hpp"

#include "platform/data_files.hpp"

namespace tarv::workbench {

namespace {

FileSpec in_directory(const std::string& dir, const char* file_name) {
    FileSpec spec(file_name);
    spec.path = dir;
    spec.build();
    return spec;
}

FileSpec with_extension(const std::string& full_name, const char* extension) {
    FileSpec spec = FileSpec::from_full_name(full_name);
    spec.extension = extension;
    spec.merge();
    spec.split();
    return spec;
}

} // namespace

FileNames name_files(const StartDirectories& dirs) {
    FileNames names;
    names.config = in_directory(dirs.writable, kConfigFileName);
    names.help = FileSpec::from_full_name(platform::data_file_path(dirs.program, kHelpFileName));
    names.reject = in_directory(dirs.writable, kRejectFileName);
    // Beside the program, or in an installed tree's ../share/tarven/.
    names.template_file =
        FileSpec::from_full_name(platform::data_file_path(dirs.program, kTemplateFileName));
    names.conversion_template = names.template_file;
    // The index goes to the TEMP directory when one is given, else to the writable one.
    names.index = in_directory(dirs.temp ? *dirs.temp : dirs.writable, kIndexFileName);
    names.program_directory = dirs.program;
    // The catalog reuses the config file's name in the start directory, with its extension swapped
    // for CAT.
    names.catalog = with_extension(
        in_directory(dirs.current.empty() ? dirs.writable : dirs.current, kConfigFileName)
            .full_name,
        "CAT");
    return names;
}

// Both names follow the index's directory and base name, so a moved index moves them too.
void name_work_file(FileNames& names) {
    names.work = with_extension(names.index.full_name, ".$$W");
    names.undo = with_extension(names.index.full_name, ".$$U");
}

} // namespace tarv::workbench
