#pragma once
// One file's name in all its forms, upper-cased. Both '\' and '/' separate directories.

#include <string>
#include <string_view>

namespace tarv {

class FileSpec {
public:
    FileSpec() = default;
    explicit FileSpec(std::string_view file_name_only);

    // A spec whose full name is `full`, split into its parts.
    static FileSpec from_full_name(std::string_view full);

    // Full name: trimmed, upper-cased, split into drive, directory, name and extension; file
    // name := name + extension (extension "." when there is none); path := drive + directory.
    void split();
    // Full name := drive + directory + name + extension, from the cleaned parts; the file-name
    // and path fields are not rebuilt.
    void merge();
    // Full name := path + file name (one separator between them unless the path ends in ":"),
    // then split.
    void build();

    std::string drive;     // "C:" or empty
    std::string directory; // with its trailing separator, or empty
    std::string file_name; // name and extension
    std::string path;      // drive + directory
    std::string full_name;
    std::string name;
    std::string extension; // with its leading dot; "." when the name has none
};

} // namespace tarv
