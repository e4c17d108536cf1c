/*
 * Holds the usage text and the printf formats and fixed texts of catexport's messages, so each
 * message is worded in one place. Formats with %s take a file or catalog name, and those with %lld
 * take counts that must be passed as long long. Texts kept as string_view end in their own line
 * end and go out as they are, not through printf.
 */
#pragma once
// Every text catexport writes to standard error.

#include <string_view>

// The exit statuses and the standard template's texts, shared with the other programs.
#include "common/template_file.hpp"

namespace tarv::catexport {

inline constexpr std::string_view kUsage =
    "Usage: catexport [-t TEMPLATE] [-f csv|jsonl|sqlite] [-o OUT] [--unique] [--append]\n"
    "                 [--bytes] CATALOG...\n"
    "\n"
    "Writes every entry of the catalogs as a record: CSV (the default) or JSON Lines to OUT\n"
    "or standard output, or an SQLite database to OUT. A CATALOG of - is standard input.\n"
    "\n"
    "  -t TEMPLATE  read the catalogs with this template instead of TARVSTD.TPL\n"
    "  -f FORMAT    csv, jsonl or sqlite\n"
    "  -o OUT       the file to write (required for sqlite); replaced only when all went well\n"
    "  --unique     keep one entry per name, extension, uploader and size (the one from the\n"
    "               highest library, then the first read)\n"
    "  --append     add to OUT instead of replacing it\n"
    "  --bytes      keep the catalogs' bytes instead of converting code page 437 to UTF-8\n";

// printf formats and texts of the run.
inline constexpr const char* kUnknownOptionFormat = "catexport: unknown option %s\n";
// The %s is the option that came last, without the value it takes.
inline constexpr const char* kMissingValueFormat = "catexport: %s needs a value\n";
// The %s is the text given after -f, as it was given.
inline constexpr const char* kBadFormatFormat =
    "catexport: unknown format %s (csv, jsonl or sqlite)\n";
inline constexpr std::string_view kNoCatalog = "catexport: no catalog named\n";
inline constexpr std::string_view kDatabaseNeedsOut =
    "catexport: the sqlite format writes a file: name it with -o\n";
inline constexpr std::string_view kAppendNeedsOut =
    "catexport: --append adds to a file: name it with -o\n";
// Standard input is read once, so it cannot serve the second reading of each catalog that --unique
// makes.
inline constexpr std::string_view kUniqueReadsTwice =
    "catexport: --unique reads each catalog twice; standard input cannot be read twice\n";
inline constexpr const char* kOutputIsCatalogFormat =
    "ERROR %s is one of the catalogs read. Nothing exported.\n";
inline constexpr const char* kCatalogChangedFormat =
    "ERROR %s changed while it was read. Nothing exported.\n";
inline constexpr const char* kNotDatabaseFormat =
    "ERROR %s is not a catalog database. Nothing exported.\n";
// The first %s names the database and the second names the file found beside it.
inline constexpr const char* kDatabaseInUseFormat =
    "ERROR %s is in use or was not closed (%s beside it). Nothing exported.\n";
// The second %s is the database's own error message.
inline constexpr const char* kDatabaseErrorFormat = "ERROR writing %s: %s\n";
inline constexpr const char* kNoEntriesFormat =
    "%s: No entries found.  Not a standard format CIS catalog?\n";
// The %s is the catalog's name, followed by its exported and rejected counts.
inline constexpr const char* kCatalogCountsFormat = "%s: %lld entries exported, %lld rejected.\n";
inline constexpr const char* kDuplicatesFormat = "%lld duplicate entries dropped.\n";
// These stand in the messages where a file name would go, when a catalog is standard input or the
// output is standard output.
inline constexpr std::string_view kStandardInputName = "standard input";
inline constexpr std::string_view kStandardOutputName = "standard output";

} // namespace tarv::catexport
