#pragma once
// Checks on the screens of the kit's test back end that print what they looked at:
//   EXPECT_THAT(row_at(backend, "opened", 24), Shows(HasSubstr("F1 - HELP")));
//   EXPECT_THAT(row_at(backend, "opened", 2), Shows("ONE.ZIP/Bin"));   // the whole row
//   EXPECT_TRUE(ever_showed(backend, "*** TEXT NOT FOUND ***"));
// A failing Shows prints the row, its number and the mark (row 24 at #opened was "...").

#include "support/marked_screens.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace tarv::test {

class ShowsMatcher : public ::testing::MatcherInterface<const MarkedRow&> {
public:
    explicit ShowsMatcher(::testing::Matcher<const std::string&> text) : text_(std::move(text)) {}

    bool MatchAndExplain(const MarkedRow& row,
                         ::testing::MatchResultListener* listener) const override {
        if (!row.text)
            return false; // the problem is printed with the row
        return text_.MatchAndExplain(*row.text, listener);
    }
    void DescribeTo(std::ostream* os) const override {
        *os << "a row that ";
        text_.DescribeTo(os);
    }
    void DescribeNegationTo(std::ostream* os) const override {
        *os << "a row that ";
        text_.DescribeNegationTo(os);
    }

private:
    ::testing::Matcher<const std::string&> text_;
};

// Matches a row found at a mark whose text (trailing blanks dropped) matches `text`: a string
// for the whole row, or a string matcher such as HasSubstr. A mark that was not found never
// matches; a row that must lack a text is Shows(Not(HasSubstr(...))), never Not(Shows(...)),
// which would pass on a screen that was never seen.
inline ::testing::Matcher<const MarkedRow&> Shows(::testing::Matcher<const std::string&> text) {
    return ::testing::MakeMatcher(new ShowsMatcher(std::move(text)));
}

// Whether any screen in place when a key was read showed the text somewhere; a failure prints
// the last of them.
inline ::testing::AssertionResult ever_showed(const kit::TestBackend& backend,
                                              std::string_view text) {
    const std::size_t steps = backend.steps_read();
    for (std::size_t i = 0; i < steps; ++i) {
        const kit::Grid& grid = backend.screen_at_step(i);
        for (int r = 0; r < grid.rows(); ++r) {
            if (grid.row_text(r).find(text) != std::string::npos)
                return ::testing::AssertionSuccess();
        }
    }
    if (steps == 0)
        return ::testing::AssertionFailure() << "no key was read, so no screen was kept";
    return ::testing::AssertionFailure()
           << "none of the " << steps << " screens showed \"" << text << "\"; the last was:\n"
           << backend.screen_at_step(steps - 1).text();
}

} // namespace tarv::test
