#include "workbench/catalog/moved_entries.hpp"

#include "platform/append_file.hpp"
#include "platform/file_ops.hpp"

namespace tarv::workbench {

namespace {

constexpr char kCtrlZ = '\x1A';

// The destination's old end back: its text, then the Ctrl-Z bytes it closed with.
bool cut_back(const MovedEntries& moved) {
    platform::AppendFile file;
    if (!file.open(moved.destination))
        return false;
    const bool cut =
        file.truncate(moved.text_end) &&
        (moved.ctrl_z == 0 || file.write_at(std::string(moved.ctrl_z, kCtrlZ), moved.text_end));
    return file.close() && cut;
}

} // namespace

TakeBack take_back_moved(const MovedEntries& moved) {
    if (!moved.regular)
        return TakeBack::NotAFile;
    const std::optional<platform::FileIdentity> now = platform::file_identity(moved.destination);
    if (!now)
        return TakeBack::Gone;
    if (!moved.after || *now != *moved.after)
        return TakeBack::Changed;
    if (moved.created)
        return platform::remove_file(moved.destination) ? TakeBack::Done : TakeBack::Failed;
    if (!cut_back(moved))
        return TakeBack::Failed;
    // With its old time the file is again what an earlier Move left: that Move can be taken
    // back in its turn.
    if (moved.time_before) {
        platform::StampFile stamp;
        if (stamp.open(moved.destination))
            (void)stamp.set_time(*moved.time_before);
    }
    return TakeBack::Done;
}

} // namespace tarv::workbench
