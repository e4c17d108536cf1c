/*
 * Checks the help source line by line and, when nothing is wrong, lays it out as the help file.
 * SourceReader walks the lines once, adding topics and their pages to the HelpCompilation it was
 * given. It records each problem with its source line and carries on, so one run reports them all.
 * It keeps the source lines of the page being read beside its text, and the cross-references met
 * so far. A page is closed when the next page, the next topic or the end arrives; references are
 * checked only after every topic is known, so a reference may name a later topic. build_file then
 * writes the header, the index records and the topic texts.
 */
#include "tools/help_source.hpp"

#include "kit/help_file.hpp"
#include "kit/help_window.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>

namespace tarv::tools {
namespace {

namespace format = kit::help_format;

// The header is 21 bytes, and that size is counted into every text offset in the index.
constexpr std::string_view kHeader = "*I TARVEN help file\r\n";
// Numbers start at 1, so 0 stays free for the end-of-index record and for a topic whose number did
// not parse.
constexpr int kHighestNumber = 32767;
// A line and its CR LF must come in one read of the help window, or its end would show as a
// line of its own.
constexpr std::size_t kLongestWrittenLine = format::kLineLimit - 2;
// The help window's text area sets two limits: the widest line shown and the most lines on one
// page.
constexpr std::size_t kWidest = static_cast<std::size_t>(kit::help_window::kTextColumns);
constexpr std::size_t kTallest = static_cast<std::size_t>(kit::help_window::kTextRows);

// An upper-cased copy lets topic names be compared without regard to case, both in the duplicate
// check and when cross-references are resolved.
std::string upper(std::string_view text) {
    std::string out(text);
    for (char& ch : out)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return out;
}

// Only blanks are trimmed, and a string of nothing but blanks gives an empty string. For "  ab "
// the first kept byte is 2 and the last is 3, which gives "ab".
std::string trim(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// The first byte that is not printable ASCII, or npos.
std::size_t unprintable(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto ch = static_cast<unsigned char>(text[i]);
        if (ch < 0x20 || ch > 0x7E)
            return i;
    }
    return std::string_view::npos;
}

std::string quoted(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

class SourceReader {
public:
    explicit SourceReader(HelpCompilation& out) : out_(out) {}

    // Splits the source on LF, then drops one CR and the trailing blanks from each line, numbering
    // lines from 1. A final LF does not make an extra empty line. The last page is closed after
    // the loop, because no directive ends it.
    void read(std::string_view source) {
        int number = 0;
        while (!source.empty()) {
            const auto end = source.find('\n');
            std::string_view line = source.substr(0, end);
            source = end == std::string_view::npos ? std::string_view{} : source.substr(end + 1);
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            while (!line.empty() && line.back() == ' ')
                line.remove_suffix(1);
            take(++number, line);
        }
        end_page();
        if (out_.topics.empty())
            problem(0, "no @topic in the source");
        // This runs last, so a reference to a topic defined further down is still found.
        check_references();
    }

private:
    struct Reference {
        int line;
        std::string name;
    };

    void problem(int line, std::string message) {
        out_.problems.push_back({line, std::move(message)});
    }

    // The topic being read is always the last one added. This returns null before the first
    // @topic.
    HelpTopic* topic() { return out_.topics.empty() ? nullptr : &out_.topics.back(); }

    // A leading backslash is dropped before the text checks, so "\@x" is stored as text that
    // begins with "@". Blank lines before the first @topic are allowed; any other text there is a
    // problem.
    void take(int line, std::string_view text) {
        if (!text.empty() && text[0] == '#')
            return;
        if (!text.empty() && text[0] == '@')
            return directive(line, text);
        if (!text.empty() && text[0] == '\\')
            text.remove_prefix(1);
        if (topic() == nullptr) {
            if (!text.empty())
                problem(line, "help text before the first @topic");
            return;
        }
        text_line(line, text);
    }

    void directive(int line, std::string_view text) {
        // The directive word runs up to the first blank, so "@pages" or "@topic7" count as unknown
        // words.
        const std::string word(text.substr(0, text.find(' ')));
        if (word == "@page") {
            // Extra words after @page are reported, but the new page still begins.
            if (text != "@page")
                problem(line, "@page takes nothing after it");
            if (topic() == nullptr)
                return problem(line, "@page before the first @topic");
            // The current page is closed first, which drops its trailing blanks and checks its
            // height.
            end_page();
            topic()->pages.emplace_back();
            return;
        }
        if (word == "@topic")
            return begin_topic(line, trim(text.substr(word.size())));
        problem(line, "unknown directive " + word + " (write \\" + word +
                          " for text that begins with \"@\")");
    }

    // Closes the previous topic's last page, then adds the new topic even when its line has
    // problems. The text under it is therefore still checked and not reported as text before the
    // first @topic.
    void begin_topic(int line, const std::string& rest) {
        end_page();
        HelpTopic topic;
        topic.line = line;
        topic.pages.emplace_back();
        const std::string number_text = rest.substr(0, rest.find(' '));
        topic.name = trim(std::string_view(rest).substr(number_text.size()));
        // from_chars must use up the whole first word: "12a" leaves 12 in number but fails the end
        // test. Only the first problem in the chain below is reported.
        const auto [end, error] = std::from_chars(
            number_text.data(), number_text.data() + number_text.size(), topic.number);
        if (number_text.empty() || error != std::errc{} ||
            end != number_text.data() + number_text.size() || topic.number < 1 ||
            topic.number > kHighestNumber)
            problem(line, "@topic needs a category number from 1 to 32767, then a name");
        else if (topic.name.empty())
            problem(line, "@topic " + number_text + " has no name");
        else if (topic.name.size() > format::kNameLimit)
            problem(line, "topic name " + quoted(topic.name) + " is longer than 29 characters");
        else if (topic.name.find('^') != std::string::npos ||
                 unprintable(topic.name) != std::string::npos)
            problem(line, "topic name " + quoted(topic.name) +
                              " may hold only printable characters other than ^");
        // Each earlier topic is compared. A topic whose number stayed 0, or whose name is empty,
        // is not compared on that field.
        for (const auto& other : out_.topics) {
            if (other.number == topic.number && topic.number != 0)
                problem(line, "category number " + number_text + " is already used by " +
                                  quoted(other.name) + " (line " + std::to_string(other.line) +
                                  ")");
            if (!topic.name.empty() && upper(other.name) == upper(topic.name))
                problem(line, "topic name " + quoted(topic.name) + " is already used (line " +
                                  std::to_string(other.line) + ")");
        }
        out_.topics.push_back(std::move(topic));
        page_lines_.clear();
    }

    // Each check reports its problem and carries on. The line is stored either way, so page
    // heights are still counted as written.
    void text_line(int line, std::string_view text) {
        if (const auto bad = unprintable(text); bad != std::string_view::npos) {
            char code[8];
            // The code fits the buffer: "0x", two hex digits and the terminator need 5 of its 8
            // bytes.
            std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned char>(text[bad]));
            problem(line, std::string("character ") + code + " in column " +
                              std::to_string(bad + 1) +
                              ": help text is printable ASCII (use blanks for tabs)");
        }
        if (kit::help_marker(text) != kit::HelpMarker::Text)
            problem(line, "a line that begins with \"" + std::string(text.substr(0, 2)) +
                              "\" would end the page or the topic; indent it");
        const kit::ResolvedLine shown = kit::resolve_carets(text);
        if (shown.open_reference)
            problem(line,
                    "unbalanced caret: a cross-reference is not closed on this line (write ^^ for "
                    "a caret)");
        // Width is judged on the text as shown, after the carets are resolved. Only when that fits
        // is the written length, caret codes included, checked against what one line of the help
        // file can hold.
        if (shown.text.size() > kWidest)
            problem(line, "line shows " + std::to_string(shown.text.size()) +
                              " characters; the help window holds " + std::to_string(kWidest));
        else if (text.size() > kLongestWrittenLine)
            problem(line, "line is " + std::to_string(text.size()) +
                              " characters with its caret codes; at most " +
                              std::to_string(kLongestWrittenLine) + " fit a line of the help file");
        // References are kept with their source line and checked once all topics have been read.
        for (const auto& ref : shown.references)
            references_.push_back({line, ref.name});
        topic()->pages.back().emplace_back(text);
        // page_lines_ grows in step with the page, holding one source line for each stored line.
        page_lines_.push_back(line);
    }

    // Drops the blank lines at the end of the page being read and checks its height.
    void end_page() {
        HelpTopic* current = topic();
        if (current == nullptr)
            return;
        auto& page = current->pages.back();
        // Only trailing blank lines are dropped; blank lines inside the page stay. page_lines_ is
        // popped along with them so the two stay parallel.
        while (!page.empty() && page.back().empty()) {
            page.pop_back();
            page_lines_.pop_back();
        }
        // The problem points at the first line that does not fit, because index kTallest is the
        // line just past the window's height.
        if (page.size() > kTallest)
            problem(page_lines_[kTallest],
                    "page " + std::to_string(current->pages.size()) + " of topic " +
                        quoted(current->name) + " has " + std::to_string(page.size()) +
                        " lines; the help window shows " + std::to_string(kTallest) +
                        " (begin a new one with @page)");
        page_lines_.clear();
    }

    // Names are compared without case. A topic counts even when its own @topic line had problems.
    void check_references() {
        for (const auto& ref : references_) {
            const bool known =
                std::any_of(out_.topics.begin(), out_.topics.end(),
                            [&](const HelpTopic& t) { return upper(t.name) == upper(ref.name); });
            if (!known)
                problem(ref.line,
                        "cross-reference to " + quoted(ref.name) + ": no topic has that name");
        }
    }

    HelpCompilation& out_;
    std::vector<int> page_lines_; // source lines of the page being read
    std::vector<Reference> references_;
};

// Writes the low `bytes` bytes of value, least significant first: 0x1234 with 2 gives 0x34, then
// 0x12.
void put_int(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Pages are joined by a "*P" line, and the topic ends with "*E". An empty page adds only its
// separator, so a topic with one empty page is just "*E".
std::string topic_text(const HelpTopic& topic) {
    std::string text;
    for (std::size_t p = 0; p < topic.pages.size(); ++p) {
        if (p > 0)
            text += "*P\r\n";
        for (const auto& line : topic.pages[p])
            text += line + "\r\n";
    }
    return text + "*E\r\n";
}

std::string build_file(const std::vector<HelpTopic>& topics) {
    std::string index;
    std::string texts;
    // The texts start after the header and all index records; the +1 is the end-of-index record.
    // With two topics, the texts start at 21 + 3 * kRecordSize, and the second topic's offset adds
    // the length of the first topic's text.
    const std::size_t text_start = kHeader.size() + (topics.size() + 1) * format::kRecordSize;
    for (const auto& topic : topics) {
        put_int(index, static_cast<std::uint16_t>(topic.number), 2);
        std::string name = topic.name;
        // The name is padded with NULs to fill its field.
        name.resize(format::kNameField, '\0');
        index += name;
        put_int(index, static_cast<std::uint32_t>(text_start + texts.size()), 4);
        texts += topic_text(topic);
    }
    // The end-of-index record holds number 0, a blank name, and kEndOfIndex where an offset would
    // stand.
    put_int(index, 0, 2);
    index += std::string(format::kNameField, '\0');
    put_int(index, static_cast<std::uint32_t>(format::kEndOfIndex), 4);
    return std::string(kHeader) + index + texts;
}

} // namespace

// The topics are returned even when there are problems, and bytes stays empty in that case.
HelpCompilation compile_help(std::string_view source) {
    HelpCompilation out;
    SourceReader(out).read(source);
    if (out.ok())
        out.bytes = build_file(out.topics);
    return out;
}

} // namespace tarv::tools
