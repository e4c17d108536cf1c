/*
 * Turns the Sort dialog's key fields into sorter arguments by looking up each key letter's
 * index-record column range. The first field without a known letter ends the list with the quiet
 * switch, which carries that field's direction.
 */
#include "workbench/session/sort_keys.hpp"

#include <string_view>

namespace tarv::workbench {

namespace {

struct KeyColumns {
    char letter;
    const char* columns;
};

// The index record's columns by key letter.
constexpr KeyColumns kKeyColumns[] = {
    {'N', "1-6"},   {'E', "7-9"},   {'I', "10-21"}, {'L', "22-23"},
    {'F', "24-26"}, {'S', "27-35"}, {'C', "36-41"}, {'D', "42-49"},
};

constexpr std::string_view kQuiet = "/Q";

// "DD" gives "42-49D"; "T" with a blank direction gives "/Q".
std::string key_argument(const std::string& field) {
    const char letter = field.empty() ? ' ' : field[0];
    const char direction = field.size() > 1 ? field[1] : ' ';
    std::string argument(kQuiet);
    for (const KeyColumns& key : kKeyColumns) {
        if (key.letter == letter)
            argument = key.columns;
    }
    if (direction != ' ')
        argument.push_back(direction);
    return argument;
}

} // namespace

std::vector<std::string> sort_arguments(const SortKeyFields& fields) {
    std::vector<std::string> arguments;
    for (const std::string& field : fields) {
        arguments.push_back(key_argument(field));
        // A field that fell back to the quiet switch ends the keys, so /Q is never added twice.
        if (arguments.back().starts_with('/'))
            return arguments;
    }
    // All four fields had keys, so the switch follows them with no direction.
    arguments.emplace_back(kQuiet);
    return arguments;
}

std::vector<std::string> duplicate_sort_arguments() {
    return {"1-21A", "27-35A", "22-23D", "/Q"};
}

} // namespace tarv::workbench
