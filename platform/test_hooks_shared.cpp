// The hooks that are the same in every backend: the answers queued for
// message boxes, modal dialogs and file dialogs, the log of message boxes and
// of the copies into the window, and the faults of ReplaceFile. They reach
// the backends through platform/hook_seams.h.
#include <deque>

#include "platform/hook_seams.h"
#include "platform/test_hooks_shared.h"

namespace {

// Bounded, so that a runaway test cannot eat the machine's memory.
constexpr size_t MaxQueuedAnswers = 10000;
constexpr size_t MaxLogEntries = 10000;
constexpr size_t MaxCopyLogEntries = size_t(1) << 20;

std::deque<int> MessageBoxAnswers;
std::vector<MessageBoxRecord> MessageBoxLog;
std::deque<TestQueues::ModalAnswer> ModalAnswers;
std::deque<std::string> FileDialogAnswers;
FileDialogRequest LastFileDialog;
std::vector<SurfaceCopyRecord> CopyLog;
FileReplaceFault InjectedFault = FileReplaceFault::None;

bool AnswerFileDialog(FileDialogRequest& request, bool& answered)
{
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

bool FileReplaceFails(FileReplaceFault step)
{
    return InjectedFault == step;
}

// Set as the hooks load, before the game's first step.
[[maybe_unused]] const bool SeamsSet = [] {
    HookSeams::AnswerFileDialog = AnswerFileDialog;
    HookSeams::FileReplaceFails = FileReplaceFails;
    return true;
}();

}  // namespace

namespace TestQueues {

int NoteMessageBox(const MessageBoxRecord& record)
{
    if (MessageBoxLog.size() < MaxLogEntries)
        MessageBoxLog.push_back(record);
    if (MessageBoxAnswers.empty())
        return 0;
    const int answer = MessageBoxAnswers.front();
    MessageBoxAnswers.pop_front();
    return answer;
}

bool TakeModalAnswer(ModalAnswer& answer)
{
    if (ModalAnswers.empty())
        return false;
    answer = ModalAnswers.front();
    ModalAnswers.pop_front();
    return true;
}

}  // namespace TestQueues

void QueueMessageBoxAnswer(int answer)
{
    if (MessageBoxAnswers.size() < MaxQueuedAnswers)
        MessageBoxAnswers.push_back(answer);
}

std::vector<MessageBoxRecord> TakeMessageBoxLog()
{
    std::vector<MessageBoxRecord> log;
    log.swap(MessageBoxLog);
    return log;
}

void QueueModalDialogAnswer(const std::vector<DialogItemInput>& inputs, int button)
{
    if (ModalAnswers.size() < MaxQueuedAnswers)
        ModalAnswers.push_back({inputs, button});
}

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
    if (enabled && !HookSeams::WindowCopied)
        CopyLog.clear();
    HookSeams::WindowCopied = enabled ? NoteCopy : nullptr;
}

std::vector<SurfaceCopyRecord> TakeCopyLog()
{
    std::vector<SurfaceCopyRecord> log;
    log.swap(CopyLog);
    return log;
}

void InjectFileReplaceFault(FileReplaceFault fault)
{
    InjectedFault = fault;
}
