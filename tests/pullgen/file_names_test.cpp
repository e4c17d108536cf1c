/*
 * Runs make_file_names over a table of sources, with and without a destination, and checks both
 * full names. Each name comes back trimmed and upper-cased. The destination, or the source when no
 * destination is given, keeps its directory. Only the last extension of its last path part gives
 * way to .DL, or .DL is added when there is none: "LIB.2024.CAP" gives "LIB.2024.DL", and
 * "/tmp/out/" gives "/TMP/OUT/.DL".
 */
#include <gtest/gtest.h>

#include "pullgen/pullgen.hpp"

namespace tarv::pullgen {
namespace {

struct NamesCase {
    const char* source;
    const char* destination; // nullptr: none given
    const char* source_full;
    const char* destination_full;
};

TEST(PullgenFileNames, DestinationAlwaysGetsTheDlExtension) {
    const NamesCase cases[] = {
        {"CATALOG.TXT", nullptr, "CATALOG.TXT", "CATALOG.DL"},
        {"C:\\CAT\\LIB7.CAP", "D:\\OUT\\LIST.TXT", "C:\\CAT\\LIB7.CAP", "D:\\OUT\\LIST.DL"},
        {"LIB7", "LIST", "LIB7", "LIST.DL"},
        {"lib7", nullptr, "LIB7", "LIB7.DL"},
        {"  c:\\cat\\lib5.cat  ", nullptr, "C:\\CAT\\LIB5.CAT", "C:\\CAT\\LIB5.DL"},
        {"/tmp/cat/lib5.cat", "/tmp/out/", "/TMP/CAT/LIB5.CAT", "/TMP/OUT/.DL"},
        {"/tmp/cat.d/lib5", "list.txt", "/TMP/CAT.D/LIB5", "LIST.DL"},
        {"/tmp/cat.d/lib5", nullptr, "/TMP/CAT.D/LIB5", "/TMP/CAT.D/LIB5.DL"},
        {"lib.2024.cap", nullptr, "LIB.2024.CAP", "LIB.2024.DL"},
    };
    for (const NamesCase& c : cases) {
        // The string must outlive the call, because make_file_names receives only a pointer to it;
        // a null pointer stands for no destination.
        const std::string destination = c.destination ? c.destination : "";
        const FileNames names = make_file_names(c.source, c.destination ? &destination : nullptr);
        EXPECT_EQ(names.source.full_name, c.source_full) << c.source;
        EXPECT_EQ(names.destination.full_name, c.destination_full) << c.source;
    }
}

} // namespace
} // namespace tarv::pullgen
