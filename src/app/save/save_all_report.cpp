/*
 * Builds the single message box that ends a Save All Files run. It is a critical box when the
 * folder refused files, an exclamation box listing failed entries otherwise, and nothing when no
 * entry failed.
 */
#include "app/save/save_all_report.h"

#include <algorithm>

#include "extract/save_all.h"

namespace orvane {

namespace {

constexpr const char* kTitle = "Save All Files";

std::string FilesWritten(int count) {
    return count == 1 ? "1 file was written" : std::to_string(count) + " files were written";
}

// One failure in a line: the entry, and the first thing its save said.
std::string FailureLine(const SaveAllFailure& failure) {
    // Each failure must carry at least one notice; newlines become spaces so the failure stays on
    // one line.
    std::string said = failure.notices.front().text;
    std::replace(said.begin(), said.end(), '\n', ' ');
    return failure.entry + ": " + said;
}

}  // namespace

std::optional<MessageRequest> SaveAllReport(const SaveAllSummary& summary) {
    // No failures means no box, even for a stopped run.
    if (summary.failures.empty()) return std::nullopt;
    // The refusing failure is the last one, since the walk stopped there.
    if (summary.targetRefused) {
        return MessageRequest{"The folder " + summary.folder + " takes no more files: " +
                                  summary.failures.back().notices.front().text + "\r\n\r\n" +
                                  FilesWritten(summary.written) + " before it.",
                              kTitle, MessageIcon::Critical, MessageButtons::Ok};
    }
    const int count = static_cast<int>(summary.failures.size());
    std::string text = (count == 1 ? std::string("1 entry") : std::to_string(count) + " entries") +
                       " could not be saved as they are; " + FilesWritten(summary.written) +
                       ".\r\n";
    // For example, 7 failures name the first 5 and end with "... and 2 more".
    for (int i = 0; i < std::min(count, kFailuresNamed); ++i) {
        text += "\r\n" + FailureLine(summary.failures[static_cast<std::size_t>(i)]);
    }
    if (count > kFailuresNamed) {
        text += "\r\n... and " + std::to_string(count - kFailuresNamed) + " more";
    }
    return MessageRequest{text, kTitle, MessageIcon::Exclamation, MessageButtons::Ok};
}

}  // namespace orvane
