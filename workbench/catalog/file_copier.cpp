#include "workbench/catalog/file_copier.hpp"

#include "platform/binary_copy.hpp"
#include "platform/file_ops.hpp"
#include "platform/replacement_file.hpp"

namespace tarv::workbench {

bool copy_succeeded(platform::CopyResult result, const std::string& from, const std::string& to,
                    Reporter& reporter) {
    switch (result) {
    case platform::CopyResult::Ok:
        return true;
    case platform::CopyResult::OpenSourceFailed:
        reporter.file_error(from, FileVerb::Open);
        return false;
    case platform::CopyResult::OpenDestinationFailed:
        reporter.file_error(to, FileVerb::Open);
        return false;
    case platform::CopyResult::ReadFailed:
        reporter.file_error(from, FileVerb::Read);
        return false;
    case platform::CopyResult::WriteFailed:
        reporter.file_error(to, FileVerb::Write);
        return false;
    }
    return false;
}

bool put_in_place(const std::string& scratch, const std::string& target, Reporter& reporter) {
    if (platform::replace_file(scratch, target))
        return true;
    // The copy, too, is made beside the target and takes its place only when whole: a copy that
    // fails half way must not leave the user's file half written.
    if (!copy_succeeded(platform::copy_file_whole(scratch, target), scratch, target, reporter))
        return false;
    platform::remove_file(scratch);
    return true;
}

} // namespace tarv::workbench
