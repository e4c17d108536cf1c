/*
 * Plays a parsed key script through read_event and, as each step is read, keeps the screen last
 * presented, so screen_at_step(n) is what the program showed when it asked for step n; push
 * appends scripts and counts marks over everything pushed.
 */
#include "kit/test_backend.hpp"

#include "kit/cp437.hpp"

#include <cstdio>
#include <cstdlib>

namespace tarv::kit {
namespace {
// A dialog asks once more after the input ended for each level it unwinds; far more than this
// means a loop ignores key::EndOfInput.
constexpr int kReadsAfterEndAllowed = 1000;
} // namespace

TestBackend::TestBackend(std::string_view script, int rows, int cols)
    : rows_(rows), cols_(cols), screen_(rows, cols) {
    // A script that cannot be read is reported but does not stop construction; the back end then
    // starts with no steps.
    if (!push(script))
        std::fprintf(stderr, "TestBackend: %s\n", error_.c_str());
}

bool TestBackend::push(std::string_view script) {
    KeyScript parsed;
    if (!parse_key_script(script, parsed, error_))
        return false;
    // Marks are counted over every step ever pushed: with 3 steps read and 2 waiting, step 0 of
    // the new script is step 5.
    const std::size_t first = at_step_.size() + steps_.size();
    for (ScriptMark& mark : parsed.marks)
        marks_.insert_or_assign(std::move(mark.name), first + mark.step);
    steps_.insert(steps_.end(), parsed.steps.begin(), parsed.steps.end());
    return true;
}

std::optional<std::size_t> TestBackend::mark_step(std::string_view name) const {
    const auto it = marks_.find(name);
    if (it == marks_.end())
        return std::nullopt;
    return it->second;
}

std::string TestBackend::text(int r, int col, int count) const {
    std::string out;
    for (int c = col; c < col + count; ++c)
        append_utf8(out, cp437_to_unicode(screen_.at(r, c).ch));
    return out;
}

std::string TestBackend::trimmed(int r) const {
    std::string out = screen_.row_text(r);
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

void TestBackend::present(const Grid& grid, const Caret& caret) {
    screen_ = grid;
    caret_ = caret;
}

Event TestBackend::read_event(int timeout_ms) {
    // A poll before a Wait step finds no key, however often it looks.
    if (!steps_.empty() && steps_.front().until_waited && timeout_ms >= 0)
        return {};
    // A blocking read takes the next step; a Resize step also changes rows() and cols() to the
    // size it carries.
    if (!steps_.empty()) {
        const ScriptStep step = steps_.front();
        steps_.pop_front();
        at_step_.push_back(screen_);
        if (step.event.type == Event::Type::Resize) {
            rows_ = step.rows;
            cols_ = step.cols;
        }
        return step.event;
    }
    if (timeout_ms >= 0)
        return {};
    // Once the script is spent, blocking reads answer EndOfInput; the 1001st such read aborts the
    // test.
    if (++reads_after_end_ > kReadsAfterEndAllowed) {
        std::fprintf(stderr, "TestBackend: the script ran out and a loop keeps reading keys\n");
        std::abort();
    }
    return Event::of_key(key::EndOfInput);
}

} // namespace tarv::kit
