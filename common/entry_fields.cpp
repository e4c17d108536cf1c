#include "common/entry_fields.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include "common/cell_bits.hpp"
#include "common/entry_recognition.hpp"
#include "common/text.hpp"

namespace tarv {

namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Where c first stands in a cell, or npos. A plain loop: a cell is a few characters, fewer
// than a library search needs to pay for its call, and every entry searches several.
std::size_t find_in_cell(std::string_view cell, char c) {
    for (std::size_t i = 0; i < cell.size(); ++i) {
        if (cell[i] == c)
            return i;
    }
    return std::string_view::npos;
}

// Characters [from, from + count) of the text, as far as it reaches. (substr would check its
// arguments once more, in a call of its own.)
std::string_view piece(std::string_view text, std::size_t from,
                       std::size_t count = std::string_view::npos) {
    if (from >= text.size())
        return {};
    return {text.data() + from, std::min(count, text.size() - from)};
}

std::string_view before(std::string_view text, char c) {
    return piece(text, 0, find_in_cell(text, c));
}

bool digits_at_both_ends(std::string_view text) {
    return !text.empty() && is_digit(text.front()) && is_digit(text.back());
}

// NAME.EXT/TYP: the name ends at the first dot, or at the first slash when there is no dot; the
// extension runs from the dot to the next slash; the type is the three characters after the
// first slash. `ok` is false when the cell holds no slash.
struct NameCell {
    std::string_view name;
    std::string_view extension; // without its dot
    std::string_view type;
    bool has_dot = false;
    bool ok = true;
};

NameCell split_name_cell(std::string_view cell) {
    NameCell parts;
    const std::size_t dot = find_in_cell(cell, '.');
    const std::size_t slash = find_in_cell(cell, '/');
    parts.has_dot = dot != std::string_view::npos;
    if (parts.has_dot) {
        parts.name = piece(cell, 0, dot);
        const std::string_view after = piece(cell, dot + 1);
        parts.extension = strip_trailing(before(after, '/'), ' ');
    } else {
        parts.name = before(cell, '/');
    }
    parts.name = strip_trailing(parts.name, ' ');
    if (slash == std::string_view::npos)
        parts.ok = false;
    else
        parts.type = piece(cell, slash + 1, 3);
    return parts;
}

// The same from the cell's bits (a cell of at most kCellLoad characters).
NameCell split_name_cell(std::string_view cell, const CellBits& bits) {
    NameCell parts;
    const std::size_t size = cell.size();
    const std::uint32_t chars = bits_below(size);
    const std::uint32_t slashes = bits.slash & chars;
    const std::uint32_t kept = ~bits.blank & chars;
    const std::size_t dot = first_bit(bits.dot & chars, size);
    const std::size_t slash = first_bit(slashes, size);
    parts.has_dot = dot < size;
    std::size_t name_end = slash;
    if (parts.has_dot) {
        name_end = dot;
        const std::uint32_t after = chars & ~bits_below(dot + 1);
        const std::size_t extension_end = first_bit(slashes & after, size);
        const std::uint32_t extension = kept & after & bits_below(extension_end);
        parts.extension = piece(cell, dot + 1, end_of_bits(extension, dot + 1) - (dot + 1));
    }
    parts.name = piece(cell, 0, end_of_bits(kept & bits_below(name_end), 0));
    if (slashes == 0)
        parts.ok = false;
    else
        parts.type = piece(cell, slash + 1, 3);
    return parts;
}

// The uploader id: closing brackets and blanks go from the end, and the text ends at a "]" that
// is still in it. It must hold a comma.
std::string_view uploader_id(std::string_view cell, bool& ok) {
    std::string_view id = strip_trailing(cell, ' ');
    id = strip_trailing(id, ']');
    id = strip_trailing(id, ' ');
    id = before(id, ']');
    if (find_in_cell(id, ',') == std::string_view::npos)
        ok = false;
    return id;
}

std::string_view uploader_id(std::string_view cell, const CellBits& bits, bool& ok) {
    const std::uint32_t kept = ~bits.blank;
    std::size_t end = end_of_bits(kept & bits_below(cell.size()), 0);
    end = end_of_bits(~bits.bracket & bits_below(end), 0);
    end = end_of_bits(kept & bits_below(end), 0);
    end = first_bit(bits.bracket & bits_below(end), end);
    if ((bits.comma & bits_below(end)) == 0)
        ok = false;
    return piece(cell, 0, end);
}

// The cell without blanks at either end.
std::string_view trimmed_cell(std::string_view cell, const CellBits& bits) {
    const std::uint32_t kept = ~bits.blank & bits_below(cell.size());
    const std::size_t start = first_bit(kept, 0);
    return piece(cell, start, end_of_bits(kept, start) - start);
}

// A number of bytes: the digits before the first comma.
std::string_view byte_count(std::string_view cell, bool& ok) {
    const std::string_view size = before(trimmed(cell), ',');
    if (!digits_at_both_ends(size))
        ok = false;
    return size;
}

std::string_view byte_count(std::string_view cell, const CellBits& bits, bool& ok) {
    const std::uint32_t kept = ~bits.blank & bits_below(cell.size());
    const std::size_t start = first_bit(kept, 0);
    const std::size_t end = first_bit(bits.comma & kept, end_of_bits(kept, start));
    const std::string_view size = piece(cell, start, end - start);
    if (!digits_at_both_ends(size))
        ok = false;
    return size;
}

std::string_view download_count(std::string_view cell, const CellBits& bits, bool& ok) {
    const std::uint32_t kept = ~bits.blank & bits_below(cell.size());
    const std::size_t start = first_bit(kept, 0);
    const std::uint32_t from_start = ~bits_below(start);
    std::size_t end = end_of_bits(kept, start);
    end = end_of_bits(~bits.comma & from_start & bits_below(end), start);
    end = first_bit(bits.comma & from_start & bits_below(end), end);
    const std::string_view count = piece(cell, start, end - start);
    if (!digits_at_both_ends(count))
        ok = false;
    return count;
}

std::string_view download_count(std::string_view cell, bool& ok) {
    std::string_view count = trimmed(cell);
    count = before(strip_trailing(count, ','), ',');
    if (!digits_at_both_ends(count))
        ok = false;
    return count;
}

// A year's two characters as decimal_value reads them: two digits, nearly always, are read
// without a call.
int two_digit_value(std::string_view text) {
    if (text.size() == 2 && is_digit(text[0]) && is_digit(text[1]))
        return (text[0] - '0') * 10 + (text[1] - '0');
    return decimal_value(text);
}

// A month name's three characters as one number, for a compare without a call.
constexpr std::uint32_t month_key(std::string_view name) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(name[0])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(name[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(name[2])) << 16;
}

constexpr std::array<std::uint32_t, 12> kMonthKeys = [] {
    std::array<std::uint32_t, 12> keys{};
    for (std::size_t i = 0; i < keys.size(); ++i)
        keys[i] = month_key(kMonthNames[i]);
    return keys;
}();

// 1 to 12 for "Jan" to "Dec" (case counts), else 0.
int month_number_of(std::string_view month) {
    if (month.size() != 3)
        return 0;
    const std::uint32_t key = month_key(month);
    for (std::size_t i = 0; i < kMonthKeys.size(); ++i) {
        if (key == kMonthKeys[i])
            return static_cast<int>(i) + 1;
    }
    return 0;
}

// dd-Mon-yy, or the date in parentheses behind it: yyyymmdd. Characters 3 and 7 are skipped
// whatever they are; the day's two characters are kept as they stand.
DateText upload_date(std::string_view cell, bool& ok) {
    std::string_view text = strip_leading(cell, ' ');
    if (text.size() > 9 && text[9] == '(')
        text.remove_prefix(10);
    const std::string_view day = piece(text, 0, 2);
    const std::string_view month = piece(text, 3, 3);
    int year = two_digit_value(piece(text, 7, 2)) + 1900;
    if (year < 1970)
        year += 100;

    const int month_number = month_number_of(month);
    if (month_number == 0)
        ok = false;

    // The year has four digits and the month two: 1970 to 2069, 0 to 12.
    const char digits[] = {
        static_cast<char>('0' + year / 1000),       static_cast<char>('0' + year / 100 % 10),
        static_cast<char>('0' + year / 10 % 10),    static_cast<char>('0' + year % 10),
        static_cast<char>('0' + month_number / 10), static_cast<char>('0' + month_number % 10)};
    DateText date;
    date.append({digits, sizeof digits});
    date.append(day);
    return date;
}

std::string_view cell_of(const TemplateTable& table, Field field, std::string_view line1,
                         std::string_view line2) {
    return cut_cell(table.field(field), line1, line2);
}

// The cells whose rules have a form for short cells, each by the form its cell allows.
class ShortCells {
public:
    ShortCells(const TemplateTable& table, std::string_view line1, std::string_view line2,
               HeaderBytes bytes)
        : table_(table), line1_(line1), line2_(line2), bytes_(bytes) {}

    NameCell name() const {
        const std::string_view cell = cell_of(table_, Field::Name, line1_, line2_);
        return is_short(cell) ? split_name_cell(cell, cell_bits(cell.data()))
                              : split_name_cell(cell);
    }
    std::string_view id(bool& ok) const {
        const std::string_view cell = cell_of(table_, Field::Id, line1_, line2_);
        return is_short(cell) ? uploader_id(cell, cell_bits(cell.data()), ok)
                              : uploader_id(cell, ok);
    }
    std::string_view library() const {
        const std::string_view cell = cell_of(table_, Field::Lib, line1_, line2_);
        return is_short(cell) ? trimmed_cell(cell, cell_bits(cell.data())) : trimmed(cell);
    }
    std::string_view count(bool& ok) const {
        const std::string_view cell = cell_of(table_, Field::Count, line1_, line2_);
        return is_short(cell) ? download_count(cell, cell_bits(cell.data()), ok)
                              : download_count(cell, ok);
    }
    std::string_view size(bool& ok) const {
        const std::string_view cell = cell_of(table_, Field::Bytes, line1_, line2_);
        return is_short(cell) ? byte_count(cell, cell_bits(cell.data()), ok) : byte_count(cell, ok);
    }

private:
    // An empty cell may point nowhere: it is taken by the plain rules.
    bool is_short(std::string_view cell) const {
        return bytes_ == HeaderBytes::ReadAhead && !cell.empty() && cell.size() <= kCellLoad;
    }

    const TemplateTable& table_;
    std::string_view line1_;
    std::string_view line2_;
    HeaderBytes bytes_;
};

} // namespace

void DateText::append(std::string_view part) {
    const std::size_t n = std::min(part.size(), chars_.size() - size_);
    std::copy_n(part.data(), n, chars_.data() + size_);
    size_ += n;
}

// Both build their result in one step at the end: a default-made result filled in afterwards
// costs a block clear per entry.
EntryFields process_entry(const TemplateTable& table, std::string_view line1,
                          std::string_view line2, HeaderBytes bytes) {
    bool ok = true;
    const ShortCells cells(table, line1, line2, bytes);
    const NameCell name = cells.name();
    ok = ok && name.ok;
    const std::string_view uploader = cells.id(ok);
    const std::string_view library = cells.library();
    const std::string_view size = cells.size(ok);
    const std::string_view count = cells.count(ok);
    const DateText date = upload_date(cell_of(table, Field::Date, line1, line2), ok);
    return {name.name, name.extension, name.type, uploader, library, size, count, date, !ok};
}

DownloadFields process_download_entry(const TemplateTable& table, std::string_view line1,
                                      std::string_view line2, HeaderBytes bytes) {
    bool ok = true;
    const ShortCells cells(table, line1, line2, bytes);
    const NameCell name = cells.name();
    ok = ok && name.ok;
    const std::string_view id = cells.id(ok);
    const std::string_view library = cells.library();
    const std::string_view size = cells.size(ok);
    return {library, name.name, name.extension, name.has_dot, id, size, !ok};
}

} // namespace tarv
