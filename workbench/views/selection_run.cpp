#include "workbench/views/selection_run.hpp"

#include <cstdio>

#include "kit/attributes.hpp"
#include "kit/key_input.hpp"
#include "platform/file_ops.hpp"
#include "workbench/catalog/catalog_state.hpp"
#include "workbench/catalog/entry_appender.hpp"
#include "workbench/catalog/entry_qualifier.hpp"
#include "workbench/catalog/entry_window.hpp"
#include "workbench/catalog/file_copier.hpp"
#include "workbench/catalog/index_reader.hpp"
#include "workbench/catalog/page_printer.hpp"
#include "workbench/session/screen_services.hpp"
#include "workbench/session/status_line.hpp"
#include "workbench/session/workbench_reporter.hpp"
#include "workbench/views/due_count.hpp"
#include "workbench/views/entry_page_view.hpp"
#include "workbench/views/shown_entry.hpp"

namespace tarv::workbench {

namespace {

constexpr const char* kProcessing = "                    Processing...                ";

struct OperationTexts {
    EditOperation operation;
    const char* verb;
    const char* select_prompt; // at C/2-22
    const char* other_prompt;  // at C/2-26
};

constexpr OperationTexts kTexts[] = {
    {EditOperation::Extract, "Extract", "   Extract? (Y/N)   ESC-Abandon   END-Done",
     "Extract? (Y/N)  A-Extract all  ESC-Abandon  END-Done"},
    {EditOperation::Move, "Mov", "    Move? (Y/N)   ESC-Abandon   END-Done",
     "   Move? (Y/N)  A-Move all  ESC-Abandon  END-Done"},
    {EditOperation::Delete, "Delet", "   Delete? (Y/N)   ESC-Abandon   END-Done",
     " Delete? (Y/N)  A-Delete all  ESC-Abandon  END-Done"},
};

const OperationTexts& texts_of(EditOperation operation) {
    for (const OperationTexts& t : kTexts) {
        if (t.operation == operation)
            return t;
    }
    return kTexts[0];
}

class SelectionRun {
public:
    explicit SelectionRun(const SelectionRunSetup& setup)
        : setup_(setup), edit_(setup.edit), frame_(setup.edit.frame),
          screen_(setup.edit.frame.screen), status_(setup.edit.frame),
          shown_reporter_(setup.edit.frame, &setup.edit.catalog), texts_(texts_of(setup.operation)),
          removes_(setup.operation != EditOperation::Extract),
          appends_(setup.operation != EditOperation::Delete),
          moves_(setup.operation == EditOperation::Move),
          count_before_(setup.edit.catalog.entry_count) {}

    CommandResult run();

private:
    enum class Step { Next, Finish, Abandon, WriteFailure, ErrorEnd };
    enum class Ask { Apply, Abandon, Done };
    // What is done with the entry in hand: taken (Y), left (N), or taken with every later one
    // that qualifies, without asking (A).
    enum class Answer { Take, Leave, TakeAll };

    bool open_files();
    Step loop();
    Step take_record(long number);
    Ask ask(long number);
    RecordRead read_record();
    Step apply();
    // After A, for a run that appends: the entry tested and, when it qualifies, taken.
    Step test_and_take();
    // What the window's test told of the record in hand (Untested for one not read through it).
    EntryVerdict told() const {
        return current_ != &record_ ? ahead_.verdict() : EntryVerdict::Untested;
    }
    void count_taken();
    // What the append of a taken entry gave, as the run goes on (a failure reported).
    Step appended(AppendResult result);
    bool keep_record();
    // The record in hand stays where the run writes a new index.
    Step leave_record();
    void show_processing() {
        status_.show_at(frame_.cols / 2 - 26, kProcessing, kit::attribute::StatusProcessing);
    }
    void close_files();
    // A Move that leaves the index as it was takes its entries out of the destination again.
    void put_back_moved();
    CommandResult finish(bool abandoned);
    CommandResult finish_failed(const std::string& file);
    CommandResult error_end();
    // A run that ends without changing the index: the count the status line showed goes.
    CommandResult unchanged(CommandResult::End end) const;
    void begin_taking_all();
    // Where pages come from; as many lines as the view window holds now.
    CatalogSource source();
    // After a resize: the entry being asked about, read again for the new page size.
    void redraw_page();

    const SelectionRunSetup& setup_;
    const EditContext& edit_;
    Frame& frame_;
    kit::Screen& screen_;
    StatusLine status_;
    WorkbenchReporter shown_reporter_;
    DueCount count_due_{status_};
    CountFirstReporter reporter_{shown_reporter_, count_due_};
    const OperationTexts& texts_;
    const bool removes_; // delete and move write a new index
    const bool appends_; // extract and move write to the destination
    const bool moves_;
    const long count_before_;

    IndexFile index_;
    IndexFile work_;
    IndexRecord record_; // the record last read from the index itself
    // The record last read: record_, or the one the window handed out (not copied out of it
    // unless the window is given up while it is needed).
    const IndexRecord* current_ = &record_;
    platform::TextReader catalog_;
    EntryWindow ahead_{index_, catalog_};
    EntryPage page_;
    EntryLines taken_lines_{catalog_, edit_.catalog.table}; // the entries appended
    ShownEntry shown_;        // the entry asked about, whole, for scrolling
    kit::OwnedWindow window_; // the view window, or the message window after A
    long asking_ = 0;         // the number of the entry on the page
    Answer answer_ = Answer::Leave;
    bool done_ = false;
    long taken_ = 0;
};

CommandResult SelectionRun::unchanged(CommandResult::End end) const {
    CommandResult result = end;
    result.entry_count = count_before_;
    return result;
}

bool SelectionRun::open_files() {
    const FileNames& names = edit_.names;
    if (index_.open(names.index.full_name, IndexFile::Mode::Read, reporter_) != IndexOpen::Opened)
        return false;
    if (!open_indexed_catalog(catalog_, names.catalog.full_name, edit_.catalog.identity, reporter_))
        return false;
    return !removes_ ||
           work_.open(names.work.full_name, IndexFile::Mode::Write, reporter_) == IndexOpen::Opened;
}

CommandResult SelectionRun::run() {
    if (!open_files()) {
        put_back_moved();
        close_files();
        if (removes_)
            platform::remove_file(edit_.names.work.full_name);
        return CommandResult::Failed;
    }
    window_ = open_view_window(frame_);
    const ViewRegistration registered(frame_, window_.handle(), [this] { redraw_page(); });
    show_processing();
    switch (loop()) {
    case Step::Abandon:
        return finish(true);
    case Step::WriteFailure:
        reporter_.file_error(edit_.names.work.full_name, FileVerb::Write);
        return error_end();
    case Step::ErrorEnd:
        return error_end();
    default:
        return finish(false);
    }
}

// A run that looks for text reads on through the index a window at a time, the entries read
// ahead in the catalog's order. The window is given up before a user is asked, and once the run
// only keeps the rest of the index: the index, and the catalog, are then read as they stand.
RecordRead SelectionRun::read_record() {
    const std::string& index_name = edit_.names.index.full_name;
    const Selection& selection = setup_.selection;
    if (!done_ && selection.on && selection.date_limit == 0 &&
        selection.mode != SelectionMode::Select) {
        const RecordRead read = read_next_record(ahead_, index_name, reporter_);
        if (read == RecordRead::Read)
            current_ = &ahead_.record();
        return read;
    }
    if (!ahead_.drop()) {
        reporter_.file_error(index_name, FileVerb::Read);
        return RecordRead::ReadError;
    }
    current_ = &record_;
    return read_next_record(index_, record_, index_name, reporter_);
}

SelectionRun::Step SelectionRun::loop() {
    for (long number = 1;; ++number) {
        const RecordRead read = read_record();
        if (read == RecordRead::ReadError)
            return Step::ErrorEnd;
        if (read != RecordRead::Read)
            return Step::Finish;
        const Step step = take_record(number);
        if (step != Step::Next)
            return step;
    }
}

SelectionRun::Step SelectionRun::take_record(long number) {
    if (done_) {
        answer_ = Answer::Leave;
        return apply();
    }
    // An entry taken without asking is only tested (its page is not looked at), on the thread
    // that read it ahead where it was; one that goes to the destination is read once, for the
    // test and for the destination.
    if (answer_ == Answer::TakeAll) {
        switch (told()) {
        case EntryVerdict::Qualifies:
            return apply();
        case EntryVerdict::DoesNotQualify:
            return leave_record();
        case EntryVerdict::Untested:
            break;
        }
    }
    if (answer_ == Answer::TakeAll && appends_)
        return test_and_take();
    const PageFetch fetched =
        answer_ == Answer::TakeAll
            ? test_entry(source(), *current_, setup_.selection, page_, reporter_)
            : fetch_page(source(), *current_, setup_.selection, page_, reporter_);
    if (fetched == PageFetch::ReadError)
        return Step::ErrorEnd;
    if (fetched != PageFetch::Qualifies)
        return leave_record();
    if (answer_ == Answer::TakeAll)
        return apply();
    // The record is asked about, and kept or taken, after the window is given up.
    if (current_ != &record_)
        record_ = *current_;
    current_ = &record_;
    if (!ahead_.drop()) {
        reporter_.file_error(edit_.names.index.full_name, FileVerb::Read);
        return Step::ErrorEnd;
    }
    switch (ask(number)) {
    case Ask::Abandon:
        return Step::Abandon;
    case Ask::Done:
        // Nothing after this entry is taken. The rest of the index matters only to a run that
        // writes a new index with entries gone from it already; otherwise the run ends here.
        if (!removes_ || taken_ == 0)
            return Step::Finish;
        done_ = true;
        answer_ = Answer::Leave;
        break;
    case Ask::Apply:
        break;
    }
    return apply();
}

CatalogSource SelectionRun::source() {
    return {catalog_, edit_.names.catalog.full_name, edit_.catalog.table, page_rows(frame_)};
}

void SelectionRun::redraw_page() {
    if (asking_ == 0)
        return;
    shown_.draw(frame_, asking_);
}

SelectionRun::Ask SelectionRun::ask(long number) {
    const bool select_mode = setup_.selection.mode == SelectionMode::Select;
    count_due_.draw();
    asking_ = number;
    shown_.take(page_, source(), record_.offset, shown_hits_of(setup_.selection), reporter_);
    for (;;) {
        shown_.draw(frame_, number);
        if (select_mode)
            status_.show_at(frame_.cols / 2 - 22, texts_.select_prompt, kit::attribute::StatusKeys);
        else
            status_.show_at(frame_.cols / 2 - 26, texts_.other_prompt, kit::attribute::StatusKeys);
        const kit::Key key = kit::wait_key_value(screen_);
        show_processing();
        const char letter = kit::key_letter(key);
        // Down and Up scroll through an entry longer than the window.
        if (letter == 0 && kit::key_scan(key) == kit::key_scan(kit::key::Down))
            shown_.scroll_down(frame_);
        if (letter == 0 && kit::key_scan(key) == kit::key_scan(kit::key::Up))
            shown_.scroll_up();
        if (letter == kit::key_letter(kit::key::Esc))
            return Ask::Abandon;
        if (letter == 0 && kit::key_scan(key) == kit::key_scan(kit::key::End))
            return Ask::Done;
        if (letter == 'A' && !select_mode) {
            begin_taking_all();
            return Ask::Apply;
        }
        if (letter == 'P')
            print_page(page_.lines, edit_.settings.port, setup_.critical, reporter_);
        if (letter == 'Y' || letter == 'N') {
            answer_ = letter == 'Y' ? Answer::Take : Answer::Leave;
            return Ask::Apply;
        }
    }
}

// A: the view closes; a message says what goes on while the rest is taken without asking.
void SelectionRun::begin_taking_all() {
    window_.close();
    restore_help_text(frame_);
    const Selection& s = setup_.selection;
    const char* format = s.newer || s.older ? "%sing entries by date range."
                         : s.mode == SelectionMode::NonMatching
                             ? "%sing entries not containing search string."
                             : "%sing entries containing search string.";
    char text[96];
    std::snprintf(text, sizeof text, format, texts_.verb);
    window_ = open_message(screen_, 3, 0, kit::border::Single, kit::attribute::Working,
                           kit::attribute::Working, text);
    draw_shadow(screen_);
    screen_.present();
    answer_ = Answer::TakeAll;
    // From here on the entries read ahead are tested where they are read.
    ahead_.set_test(entry_test(edit_.names.catalog.full_name, edit_.catalog.table,
                               source().page_rows, setup_.selection, appends_),
                    false);
}

// The record that stays, formed again in the 60-character layout from the fields its read cut;
// one that formatting gives back as it was read goes out as it was read.
bool SelectionRun::keep_record() {
    const IndexRecord& record = *current_;
    if (!formats_as_read(record))
        return write_kept_record(work_, record) == IndexWrite::Written;
    return work_.write_formatted(
               std::string_view(record.record_text).substr(0, kIndexRecordLength)) ==
               IndexWrite::Written &&
           work_.write_formatted("\r\n") == IndexWrite::Written;
}

SelectionRun::Step SelectionRun::apply() {
    if (answer_ == Answer::Leave)
        return leave_record();
    count_taken();
    if (!appends_)
        return Step::Next;
    // Entries taken without asking go out together; the text of one the window tested was
    // made where it was read.
    const bool hold = answer_ == Answer::TakeAll;
    if (told() == EntryVerdict::Qualifies && !ahead_.left().empty())
        return appended(append_text(ahead_.left(), *setup_.destination, hold));
    return appended(append_entry(taken_lines_, current_->offset, *setup_.destination, hold));
}

SelectionRun::Step SelectionRun::leave_record() {
    return removes_ && !keep_record() ? Step::WriteFailure : Step::Next;
}

SelectionRun::Step SelectionRun::test_and_take() {
    const TestedEntry tested = test_and_append(source(), taken_lines_, *current_, setup_.selection,
                                               page_, *setup_.destination, reporter_);
    if (tested.fetch == PageFetch::ReadError)
        return Step::ErrorEnd;
    if (tested.fetch != PageFetch::Qualifies)
        return leave_record();
    count_taken();
    return appended(tested.append);
}

void SelectionRun::count_taken() {
    ++taken_;
    if (removes_)
        count_due_.set(count_before_ - taken_);
}

SelectionRun::Step SelectionRun::appended(AppendResult result) {
    if (result == AppendResult::ReadFailed) {
        reporter_.file_error(edit_.names.catalog.full_name, FileVerb::Read);
        return Step::ErrorEnd;
    }
    if (result == AppendResult::WriteFailed) {
        reporter_.file_error(edit_.names.destination.full_name, FileVerb::Write);
        return Step::ErrorEnd;
    }
    return Step::Next;
}

void SelectionRun::close_files() {
    // The entries being read ahead are given up before the catalog they are read from closes.
    (void)ahead_.drop();
    index_.close();
    catalog_.close();
    work_.close();
    if (setup_.destination != nullptr)
        setup_.destination->close();
}

void SelectionRun::put_back_moved() {
    if (moves_ && !setup_.destination->put_back())
        reporter_.file_error(edit_.names.destination.full_name, FileVerb::Write);
}

CommandResult SelectionRun::finish(bool abandoned) {
    count_due_.draw();
    restore_help_text(frame_);
    window_.close();
    status_.clear_current_entry();
    if (abandoned)
        put_back_moved();
    const bool work_written = !removes_ || work_.close() == IndexClose::Closed;
    // The appended entries count only once the destination has taken them: a Move whose
    // destination fails at its close keeps its entries in the index, and not in the destination.
    const bool appended = !appends_ || setup_.destination->close();
    close_files();
    if (!appended)
        return finish_failed(edit_.names.destination.full_name);
    if (abandoned || taken_ == 0) {
        platform::remove_file(edit_.names.work.full_name);
        taken_ = 0;
    } else if (removes_) {
        if (!work_written)
            return finish_failed(edit_.names.work.full_name);
        if (!put_in_place(edit_.names.work.full_name, edit_.names.index.full_name, reporter_))
            fatal_error_exit(screen_, "Unable to continue due to preceeding error.");
    }
    CommandResult result = unchanged(CommandResult::Done);
    if (taken_ > 0 && removes_) {
        result.index = CommandResult::Index::Replaced;
        result.saved = CommandResult::Saved::Unsaved;
        result.entry_count = count_before_ - taken_;
    }
    char text[48];
    std::snprintf(text, sizeof text, "%sed %ld entries.", texts_.verb, taken_);
    result.notice = text;
    return result;
}

// A file that could not be written at the end of the run: the index stays as it was.
CommandResult SelectionRun::finish_failed(const std::string& file) {
    reporter_.file_error(file, FileVerb::Write);
    put_back_moved();
    if (removes_)
        platform::remove_file(edit_.names.work.full_name);
    return unchanged(CommandResult::Failed);
}

CommandResult SelectionRun::error_end() {
    count_due_.draw();
    put_back_moved();
    close_files();
    if (removes_)
        platform::remove_file(edit_.names.work.full_name);
    window_.close();
    restore_help_text(frame_);
    status_.clear_current_entry();
    return unchanged(CommandResult::Failed);
}

} // namespace

CommandResult run_selection(const SelectionRunSetup& setup) {
    return SelectionRun(setup).run();
}

} // namespace tarv::workbench
