/*
 * Parses the test key-script language into a KeyScript. parse_key_script walks the text and skips
 * blanks. It hands quoted text to parse_quoted and each other blank-separated token to parse_mark
 * or parse_token. parse_token tries, in order, Pause and Wait, a key name, a hex value, a Click or
 * Resize call, and finally a single character. A mark records the index of the step that follows
 * it, so marks are checked for uniqueness and for a step after them. On failure, error holds a
 * message naming the problem.
 */
#include "kit/key_script.hpp"

#include "kit/cp437.hpp"

#include <charconv>

namespace tarv::kit {
namespace {

// Splits at the first comma. Each side may carry surrounding spaces but must be a whole decimal
// number: " 3, 10" gives 3 and 10, while "3,1x" fails.
bool parse_pair(std::string_view args, int& a, int& b) {
    const auto comma = args.find(',');
    if (comma == std::string_view::npos)
        return false;
    auto number = [](std::string_view text, int& out) {
        while (!text.empty() && text.front() == ' ')
            text.remove_prefix(1);
        while (!text.empty() && text.back() == ' ')
            text.remove_suffix(1);
        const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && p == text.data() + text.size();
    };
    return number(args.substr(0, comma), a) && number(args.substr(comma + 1), b);
}

// Only Click and Resize are known. The token must end in ')'. Resize keeps its numbers in the
// step's rows and cols, not in the event.
bool parse_call(std::string_view token, std::vector<ScriptStep>& steps) {
    const auto open = token.find('(');
    if (open == std::string_view::npos || token.back() != ')')
        return false;
    const auto name = token.substr(0, open);
    int a = 0;
    int b = 0;
    // The length size - open - 2 leaves out both parentheses: for "Click(3,10)", open is 5 and
    // size is 11, giving substr(6, 4), which is "3,10".
    if (!parse_pair(token.substr(open + 1, token.size() - open - 2), a, b))
        return false;
    if (name == "Click") {
        steps.push_back({Event::click(a, b), 0, 0});
        return true;
    }
    if (name == "Resize") {
        steps.push_back({Event{Event::Type::Resize, key::None, 0, 0}, a, b});
        return true;
    }
    return false;
}

bool parse_token(std::string_view token, std::vector<ScriptStep>& steps) {
    // A pause: the keys before it were typed a while before the keys after it.
    if (token == "Pause") {
        // An empty event marks the pause; until_waited stays false.
        steps.push_back({Event{}, 0, 0});
        return true;
    }
    // The user types on only once the program has come to wait for a key.
    if (token == "Wait") {
        // The same empty event, but until_waited marks it as passable only by a read that waits.
        steps.push_back({Event{}, 0, 0, true});
        return true;
    }
    if (const auto k = key_from_name(token)) {
        steps.push_back({Event::of_key(*k), 0, 0});
        return true;
    }
    // The rest after "0x" must be all hex digits with a value of at most 0xFFFF, as in "0x3B00". A
    // bare "0x" has size 2, skips this test and falls through to the later ones.
    if (token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) {
        unsigned value = 0;
        const auto [p, ec] =
            std::from_chars(token.data() + 2, token.data() + token.size(), value, 16);
        if (ec != std::errc() || p != token.data() + token.size() || value > 0xFFFF)
            return false;
        steps.push_back({Event::of_key(static_cast<Key>(value)), 0, 0});
        return true;
    }
    if (token.find('(') != std::string_view::npos)
        return parse_call(token, steps);
    // A token that is no name must be one character whose UTF-8 form converts to exactly one CP437
    // byte; longer tokens fail.
    const std::string bytes = utf8_to_cp437(token);
    if (bytes.size() == 1) {
        steps.push_back({Event::of_key(char_key(static_cast<std::uint8_t>(bytes[0]))), 0, 0});
        return true;
    }
    return false;
}

bool is_mark_name_char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
}

// A token "#name" (a lone "#" is the key #): records the mark before the next step.
bool parse_mark(std::string_view token, KeyScript& out, std::string& error) {
    // The name after '#' may use only mark characters and must not match an earlier mark.
    const std::string_view name = token.substr(1);
    for (const char c : name) {
        if (!is_mark_name_char(c)) {
            error = "bad mark name in script: " + std::string(token);
            return false;
        }
    }
    for (const ScriptMark& mark : out.marks) {
        if (mark.name == name) {
            error = "mark given twice in script: " + std::string(token);
            return false;
        }
    }
    // The current step count is the index the next pushed step will get.
    out.marks.push_back({std::string(name), out.steps.size()});
    return true;
}

// Needs more than one character, so a lone "#" reaches parse_token as the key #.
bool is_mark(std::string_view token) {
    return token.size() > 1 && token[0] == '#';
}

// Quoted text from the opening quote at `i`; `i` ends after the closing quote.
bool parse_quoted(std::string_view script, std::size_t& i, std::vector<ScriptStep>& steps,
                  std::string& error) {
    // A backslash takes the next character literally, so 'it\'s' types it's. A backslash as the
    // last character of the script is kept and leads to the unterminated error. Empty quotes add
    // no steps.
    std::string text;
    ++i;
    while (i < script.size() && script[i] != '\'') {
        if (script[i] == '\\' && i + 1 < script.size())
            ++i;
        text += script[i++];
    }
    if (i >= script.size()) {
        error = "unterminated quote in key script";
        return false;
    }
    ++i;
    for (const char c : utf8_to_cp437(text))
        steps.push_back({Event::of_key(char_key(static_cast<std::uint8_t>(c))), 0, 0});
    return true;
}

} // namespace

bool parse_key_script(std::string_view script, KeyScript& out, std::string& error) {
    // Resets out, so nothing from an earlier parse remains.
    out = {};
    std::size_t i = 0;
    while (i < script.size()) {
        if (script[i] == ' ' || script[i] == '\t' || script[i] == '\n') {
            ++i;
            continue;
        }
        if (script[i] == '\'') {
            if (!parse_quoted(script, i, out.steps, error))
                return false;
            continue;
        }
        // A token runs to the next space, tab or newline, or to the end. A quote inside a token is
        // just part of it, because only a quote at a token's start begins quoted text.
        const auto end = script.find_first_of(" \t\n", i);
        const auto token =
            script.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i);
        i += token.size();
        if (is_mark(token)) {
            if (!parse_mark(token, out, error))
                return false;
        } else if (!parse_token(token, out.steps)) {
            error = "unknown key in script: " + std::string(token);
            return false;
        }
    }
    // Mark indices never decrease, so only the last mark can lack a following step.
    if (!out.marks.empty() && out.marks.back().step == out.steps.size()) {
        error = "no key after mark #" + out.marks.back().name + " in script";
        return false;
    }
    return true;
}

} // namespace tarv::kit
