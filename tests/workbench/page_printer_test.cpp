/*
 * Tests print_page, which writes a page's rows to the device file named by the TARVEN_<PORT>
 * variable, and critical_error_prompt, which asks Abort or Retry. Each test points the variable at
 * a file, at /dev/full or at a path that cannot be opened, and counts how often the CriticalError
 * callback is asked. The expected output joins rows with CR CR LF and puts only a form feed after
 * the last row. No test leaves the handler installed after print_page returns.
 */
#include <gtest/gtest.h>

#include "kit/test_backend.hpp"
#include "support/recording_reporter.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"
#include "workbench/catalog/page_printer.hpp"
#include "workbench/session/critical_error_prompt.hpp"

namespace tarv::workbench {
namespace {

// The empty third row prints as nothing between two CR CR LF ends.
const std::vector<std::string> kPage = {"[71234,567]    Lib: 7", "ONE.ZIP/Bin", "", "   Title"};

TEST(PagePrinter, SendsTheRowsAndAFormFeed) {
    test::TempDir dir;
    test::ScopedEnv device("TARVEN_LPT1", dir / "lpt1.prn");
    int prompts = 0;
    CriticalError critical([&prompts] {
        ++prompts;
        return PrinterChoice::Abort;
    });
    test::RecordingReporter reporter;
    print_page(kPage, "LPT1", critical, reporter);
    EXPECT_EQ(test::read_file(dir / "lpt1.prn"),
              "[71234,567]    Lib: 7\r\r\nONE.ZIP/Bin\r\r\n\r\r\n   Title\f");
    // A print whose writes all succeed never calls the callback.
    EXPECT_EQ(prompts, 0);
    EXPECT_FALSE(critical.installed());
    EXPECT_TRUE(reporter.notices.empty());
}

TEST(PagePrinter, AbortStopsAFailingPrint) {
    // Every write to /dev/full fails, so the first failure asks the callback, and its Abort ends
    // the print after exactly one prompt.
    test::ScopedEnv device("TARVEN_LPT1", "/dev/full");
    int prompts = 0;
    CriticalError critical([&prompts] {
        ++prompts;
        return PrinterChoice::Abort;
    });
    test::RecordingReporter reporter;
    print_page(kPage, "LPT1", critical, reporter);
    EXPECT_EQ(prompts, 1);
    EXPECT_FALSE(critical.installed());
    // Once the print is over, no answer is left stored.
    EXPECT_EQ(critical.answer(), std::nullopt);
}

TEST(PagePrinter, RetryWritesAgain) {
    test::ScopedEnv device("TARVEN_LPT1", "/dev/full");
    // One letter is used per prompt: two failing retries, then Abort on the third prompt, which
    // leaves the string empty.
    std::string answers = "RRA";
    CriticalError critical([&answers] {
        const char c = answers.front();
        answers.erase(0, 1);
        return c == 'R' ? PrinterChoice::Retry : PrinterChoice::Abort;
    });
    test::RecordingReporter reporter;
    print_page(kPage, "LPT1", critical, reporter);
    // Every retry that fails asks again, until Abort.
    EXPECT_EQ(answers, "");
}

TEST(PagePrinter, PortThatCannotBeOpened) {
    // The directory does not exist, so the open fails and is reported as one notice; no prompt is
    // needed.
    test::ScopedEnv device("TARVEN_COM3", "/no/such/dir/com3");
    CriticalError critical([] { return PrinterChoice::Abort; });
    test::RecordingReporter reporter;
    print_page(kPage, "COM3", critical, reporter);
    ASSERT_EQ(reporter.notices.size(), 1u);
    EXPECT_EQ(reporter.notices[0], "Error opening COM3");
    EXPECT_FALSE(critical.installed());
}

TEST(CriticalErrorPrompt, OnlyAAndRAnswerInEitherCase) {
    struct Case {
        const char* keys;
        PrinterChoice answer;
    };
    const Case cases[] = {
        {"'a'", PrinterChoice::Abort},
        {"'R'", PrinterChoice::Retry},
        {"'x' Enter Esc 'r'", PrinterChoice::Retry}, // other keys are ignored
        {"'y'", PrinterChoice::Abort},               // the input ends: nobody can retry
    };
    for (const Case& c : cases) {
        kit::TestBackend backend(c.keys);
        kit::Screen screen(backend);
        EXPECT_EQ(critical_error_prompt(screen, "LPT1"), c.answer) << c.keys;
        // The prompt's window is closed before the answer is returned.
        EXPECT_EQ(screen.window_count(), 0u) << c.keys;
    }
}

} // namespace
} // namespace tarv::workbench
