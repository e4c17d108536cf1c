#pragma once
// Help files built byte by byte for the tests of the help reader and the help window, so that
// every corner of the format can be written, the faulty ones included.

#include <cstdint>
#include <string>
#include <vector>

namespace tarv::test {

struct RawHelpTopic {
    int number;
    std::string name;
    std::string text; // the category's bytes, marker lines included
};

inline void put_le(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// One 36-byte index record.
inline std::string help_record(int number, const std::string& name, std::int32_t offset) {
    std::string record;
    put_le(record, static_cast<std::uint16_t>(number), 2);
    std::string field = name;
    field.resize(30, '\0');
    record += field;
    put_le(record, static_cast<std::uint32_t>(offset), 4);
    return record;
}

// The first line, the index (with an end-of-index record unless `end_record` is false) and the
// topics' texts one after the other.
inline std::string help_bytes(const std::vector<RawHelpTopic>& topics,
                              const std::string& first_line = "*I\r\n", bool end_record = true) {
    const std::size_t records = topics.size() + (end_record ? 1 : 0);
    std::size_t offset = first_line.size() + records * 36;
    std::string index;
    std::string texts;
    for (const auto& t : topics) {
        index += help_record(t.number, t.name, static_cast<std::int32_t>(offset + texts.size()));
        texts += t.text;
    }
    if (end_record)
        index += help_record(0, "", -1);
    return first_line + index + texts;
}

} // namespace tarv::test
