#pragma once
// The template table: how one catalog layout marks an entry's first line and where the six
// header fields stand.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace tarv {

// Marker position: 0 = slot not in use, 1..80 = column, kAnywhere = anywhere in the line.
inline constexpr int kAnywhere = 255;

struct EntryMarker {
    std::string text;
    int position = 0;
};

// Header line (1 or 2), 1-based column, width.
struct FieldLocation {
    int line = 0;
    int column = 0;
    int width = 0;
};

enum class Field : std::size_t { Lib, Id, Name, Bytes, Count, Date };
inline constexpr std::size_t kFieldCount = 6;

// The template keys, in table order.
inline constexpr std::array<std::string_view, kFieldCount> kFieldKeys = {
    "LIB=", "ID=", "NAME=", "BYTES=", "COUNT=", "DATE="};

struct TemplateTable {
    std::array<EntryMarker, 2> markers;
    std::array<FieldLocation, kFieldCount> fields;

    const FieldLocation& field(Field f) const { return fields[static_cast<std::size_t>(f)]; }
    FieldLocation& field(Field f) { return fields[static_cast<std::size_t>(f)]; }
};

} // namespace tarv
