#pragma once
// What the workbench benchmarks share: messages printed as they come, the standard template
// read, and the files of a catalog whose index and reject file go to a work folder.

#include <cstdio>
#include <string>

#include "common/index_file.hpp"
#include "common/index_record.hpp"
#include "common/template_reader.hpp"
#include "workbench/catalog/file_names.hpp"

namespace tarv::bench {

class PrintingReporter : public Reporter {
public:
    void file_error(std::string_view name, FileVerb verb) override {
        std::printf("%s\n", file_error_message(name, verb).c_str());
    }
    void notice(std::string_view message) override {
        std::printf("%.*s\n", static_cast<int>(message.size()), message.data());
    }
};

// Reads the template file into the table; false when it cannot be read.
inline bool load_template(const char* file, TemplateTable& table, Reporter& reporter) {
    platform::TextReader stream;
    return stream.open(file) &&
           read_template(stream, file, table, reporter) == TemplateRead::Complete;
}

inline workbench::FileNames catalog_files(const char* catalog, const std::string& work_dir) {
    workbench::FileNames names;
    names.catalog = FileSpec::from_full_name(catalog);
    names.index = FileSpec::from_full_name(work_dir + "/TARVIX.$");
    names.reject = FileSpec::from_full_name(work_dir + "/TARVEN.REJ");
    return names;
}

// Opens the built index for reading and the catalog its records point into.
inline bool open_index_and_catalog(const workbench::FileNames& names, IndexFile& index,
                                   platform::TextReader& catalog, Reporter& reporter) {
    return index.open(names.index.full_name, IndexFile::Mode::Read, reporter) ==
               IndexOpen::Opened &&
           catalog.open(names.catalog.full_name);
}

} // namespace tarv::bench
