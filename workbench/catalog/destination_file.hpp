#pragma once
// The destination of Extract and Move. Every write holds whole entries (one, or several
// gathered), so the file holds whole entries only, whatever stops the run: a failed write is cut
// back, and a program killed between two writes leaves the entries before. Before the first entry
// of a run the file is made ready to take more text: a DOS file's closing Ctrl-Z bytes go (they
// would hide what follows them), and a last line without a line end gets one (else the first header
// line would be glued to it). A Move given up puts the file back as it was.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/append_file.hpp"

namespace tarv::workbench {

class DestinationFile {
public:
    // Opens (creating it when missing) the destination by its DOS-style name; false when it
    // cannot be opened.
    bool open(const std::string& name);
    bool is_open() const { return file_.is_open(); }
    // The open made the file; it is a regular file (not a device or a pipe).
    bool created() const { return file_.created(); }
    bool regular() const { return file_.regular(); }
    // Where this run's first entry went (the old size without its closing Ctrl-Z bytes), and
    // how many Ctrl-Z bytes stood there: what the file is cut back to.
    std::uint64_t text_end() const { return text_end_; }
    std::uint64_t ctrl_z() const { return ctrl_z_; }

    // Adds one entry's text at the end. False when it could not be written: the file is then as
    // it was before this entry (before the whole run when it was the first).
    bool append(std::string_view entry);

    // Entries taken one after another without a question between them are gathered here and
    // go out together, whole entries in each write. An entry's text is added to the end of
    // gathered(); entry_added then writes what is gathered when it is full, or at once unless
    // `hold`. False when a write failed: the file then holds what one write per entry would
    // have left there, the entries before the one that did not fit.
    std::string& gathered() { return gathered_; }
    bool entry_added(bool hold);
    // Writes what is gathered; false as entry_added.
    bool flush();

    // The file as it was before the run's first entry, Ctrl-Z bytes and all; removed when the
    // open made it. What is gathered is dropped. False when that could not be done.
    bool put_back();

    // Writes what is gathered and closes; false when that write failed or the system reports
    // that written data was lost. A file the open made and no entry went to is removed: a run
    // that took nothing leaves no empty file behind.
    bool close();

private:
    bool append_first(std::string_view entry);
    // Back to the bytes the file had before the first entry.
    bool restore_start();

    platform::AppendFile file_;
    std::string gathered_;                // entries not written yet
    std::vector<std::size_t> entry_ends_; // where each of them ends in gathered_
    bool started_ = false;                // entries of this run are in the file
    bool removed_ = false;                // put back by removing it
    std::uint64_t text_end_ = 0; // where the first entry went: the old size without the Ctrl-Z
    std::uint64_t ctrl_z_ = 0;   // how many Ctrl-Z bytes stood there
};

} // namespace tarv::workbench
