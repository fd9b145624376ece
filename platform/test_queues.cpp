/*
 * Lets tests answer file dialogs in advance and read back which copies were drawn. Queued answers
 * are used up first in, first out, one per dialog, while the copy log grows until a test takes it
 * or a new recording starts.
 */
#include "platform/test_queues.h"

#ifdef KAITEL_TEST_HOOKS
#include <deque>

namespace {

// Bounded, so that a runaway test cannot eat the machine's memory.
constexpr size_t MaxQueuedAnswers = 10000;
constexpr size_t MaxCopyLogEntries = size_t(1) << 20;

std::deque<std::string> FileDialogAnswers;
FileDialogRequest LastFileDialog;
std::vector<SurfaceCopyRecord> CopyLog;

}  // namespace

namespace TestQueues {

bool CopyLogEnabled = false;

bool TakeFileDialogAnswer(FileDialogRequest& request, bool& answered)
{
    // Kept before the queue is looked at, so a request without a waiting answer is noted too, and
    // before FileName is replaced by the answer.
    LastFileDialog = request;
    if (FileDialogAnswers.empty())
        return false;
    std::string answer = FileDialogAnswers.front();
    FileDialogAnswers.pop_front();
    answered = !answer.empty();
    if (answered)
        request.FileName = answer;
    return true;
}

void NoteCopy(const SurfaceCopyRecord& copy)
{
    if (CopyLog.size() < MaxCopyLogEntries)
        CopyLog.push_back(copy);
}

}  // namespace TestQueues

void QueueFileDialogAnswer(const std::string& path)
{
    if (FileDialogAnswers.size() < MaxQueuedAnswers)
        FileDialogAnswers.push_back(path);
}

FileDialogRequest LastFileDialogRequest()
{
    return LastFileDialog;
}

void EnableCopyLog(bool enabled)
{
    // Each recording starts afresh; what was recorded stays to be taken.
    if (enabled && !TestQueues::CopyLogEnabled)
        CopyLog.clear();
    TestQueues::CopyLogEnabled = enabled;
}

std::vector<SurfaceCopyRecord> TakeCopyLog()
{
    std::vector<SurfaceCopyRecord> log;
    // The swap hands over the records and leaves the log empty.
    log.swap(CopyLog);
    return log;
}
#endif
