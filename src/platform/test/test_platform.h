// A scripted platform for tests. It wraps the real one (files stay real files) and adds:
//  - message boxes, load questions, detail-item attributes and name changes answered from
//    queues, every box recorded;
//  - faults: the Nth call of an operation fails with an error code, optionally only for files
//    whose path contains a given text;
//  - a simulated crash: after N changes to the file system (writes, truncations, renames,
//    deletions, new files) every later change is silently dropped while reporting success,
//    so the files look exactly as if the machine had stopped at that point; optionally the
//    write that the stop interrupts is torn: only a prefix of its bytes lands;
//  - memory refusals, a fixed date, and a fatal exit that unwinds with FatalExitCalled
//    instead of ending the process.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace kv {

// Thrown by TestPlatform::FatalExit so a test can observe a fatal end.
struct FatalExitCalled {
    int status;
};

enum class FileOp { Open, Read, Write, Seek, Truncate, Close, Delete, Move, TempName, Alloc, Flush, MakeDir };

struct ShownBox {
    std::string text;
    std::string caption;
    uint32_t style;
    int answer;
};

class TestPlatform : public Platform, public UserPlatform {
public:
    explicit TestPlatform(Platform* real);
    ~TestPlatform() override;

    // Installs this platform, both its system and its user side, for the lifetime of the object
    // (the previous ones come back after).
    void Install();

    // --- scripting ---
    void QueueAnswer(int buttonId) { answers_.push_back(buttonId); }
    void QueueLoadErrorAnswer(int choice) { loadErrorAnswers_.push_back(choice); }
    // The next answer of AskItemAttribute; with none queued the question is declined.
    void QueueItemAttribute(uint8_t answer) { attributeAnswers_.push_back(answer); }
    // The next answer of AskNameChange; with none queued the question is cancelled.
    void QueueNameChange(int answer) { nameChangeAnswers_.push_back(answer); }
    // The Nth call (1 = the next one) of op fails with the error; pathPart restricts the count
    // to files whose path contains it (empty: all files).
    void FailNth(FileOp op, int nth, uint32_t error = kErrWriteFault,
                 const std::string& pathPart = std::string());
    // Every call of op fails from now on (until ClearFaults).
    void FailAlways(FileOp op, uint32_t error = kErrNotEnoughMemory) { always_[op] = error; }
    // After n more file-system changes, drop every change. With `tear`, the change the stop
    // interrupts, when it is a write of more than two bytes, lands a prefix of its bytes:
    // `tear` bytes when positive, all but -tear when negative, and always at least one and
    // never all of them. A write of one record word (two bytes) lands whole or not at all:
    // the bytes share a disk sector, which is written whole.
    void CrashAfterChanges(int n, int tear = 0);
    bool Crashed() const { return crashed_; }
    // The write the stop interrupted (whether or not it was torn): its size, 0 when the stop
    // fell on another change or did not come; the file's size before it; and the bytes a
    // torn write landed (0 when it was not torn).
    uint32_t stoppedWriteSize = 0;
    uint32_t stoppedWriteFileSize = 0;
    uint32_t tornBytes = 0;
    // Short reads: the Nth read returns at most `bytes` bytes (and succeeds).
    void ShortReadNth(int nth, uint32_t bytes);
    void SetToday(LocalDate d) { today_ = d; haveToday_ = true; }
    // A fixed clock: Now() gives t and Today() its date until the clock is set again.
    void SetNow(LocalTime t) {
        now_ = t;
        haveNow_ = true;
        SetToday({t.year, t.month, t.day});
    }
    void SetProgramPath(const std::string& p) { programPath_ = p; }
    void ClearFaults();
    // Closes every file still open through this platform: a fatal exit that unwinds instead
    // of ending the process leaves its files open.
    void CloseAllFiles();

    // --- observations ---
    std::vector<ShownBox> boxes;
    std::vector<std::string> loadErrors;      // texts shown by AskLoadError
    std::vector<std::string> attributeQuestions;  // names asked about by AskItemAttribute
    std::vector<std::string> nameChangeQuestions; // "old name|old reading|new name|new reading"
    std::vector<std::string> progress;        // "open:caption|text", "step", "close"
    int closeRequests = 0;
    int beeps = 0;
    int focusRestores = 0;
    int changes = 0;                          // file-system changes seen (dropped ones too)
    int unexpectedBoxes = 0;                  // boxes shown with no queued answer
    std::map<FileOp, int> calls;
    // The text of every box, in order.
    std::vector<std::string> Texts() const;

    // --- Platform and UserPlatform ---
    bool OpenFile(const char* path, uint32_t access, uint32_t disposition,
                  uint32_t flagsAndAttributes, OsFile* out) override;
    bool ReadFile(OsFile f, void* buf, uint32_t count, uint32_t* done) override;
    bool WriteFile(OsFile f, const void* buf, uint32_t count, uint32_t* done) override;
    uint32_t SeekFile(OsFile f, uint32_t position) override;
    uint32_t SeekFileEnd(OsFile f) override;
    uint32_t FileSize(OsFile f) override;
    bool TruncateFile(OsFile f) override;
    bool CloseFile(OsFile f) override;
    bool FlushFile(OsFile f) override;
    bool MakeDirectory(const char* path) override;
    bool RemoveFile(const char* path) override;
    bool RenameFile(const char* from, const char* to) override;
    bool TempFileName(const char* dir, const char* prefix, char out[260]) override;
    uint32_t FileAttributes(const char* path) override;
    bool FullPathName(const char* path, char* out, uint32_t size) override;
    bool ListDirectory(const char* dir, bool (*visit)(const DirEntry&, void*),
                       void* context) override;
    bool TempFolder(char* out, uint32_t size) override { return real_->TempFolder(out, size); }
    int32_t TextToUtf8(const char* text, uint32_t length, char* out, uint32_t room) override {
        return real_->TextToUtf8(text, length, out, room);
    }
    uint32_t LastError() override;
    void* AllocMemory(uint32_t size) override;
    void FreeMemory(void* p) override;
    LocalDate Today() override;
    LocalTime Now() override;
    int Utf8ToCp932(const char* text, uint32_t length, char* out, uint32_t room) override {
        return real_->Utf8ToCp932(text, length, out, room);
    }
    int ShowBox(const char* text, const char* caption, uint32_t style) override;
    int ShowPlainBox(const char* text, const char* caption, uint32_t style) override;
    void ProgramPath(char* out, uint32_t size) override;
    void Beep() override { ++beeps; }
    void RestoreFocus() override { ++focusRestores; }
    void RequestClose() override { ++closeRequests; }
    void FatalExit(int status) override;
    int AskLoadError(const char* text, const char* caption) override;
    uint8_t AskItemAttribute(const char* name) override;
    int AskNameChange(const char* oldName, const char* oldReading, const char* newName,
                      const char* newReading) override;
    void ProgressOpen(const char* caption, const char* text) override;
    void ProgressStep() override;
    void ProgressClose() override;
    void WaitCursor(bool) override {}

private:
    struct Fault {
        FileOp op;
        int remaining;   // calls still to pass before the failing one
        uint32_t error;
        std::string pathPart;
    };
    // True when this call of op on this path is to fail; sets lastError_.
    bool Inject(FileOp op, const std::string& path);
    // Counts a change; true when it is to be dropped because of the simulated crash.
    bool DropChange();
    const std::string& PathOf(OsFile f) const;

    Platform* real_;
    Platform* previous_ = nullptr;
    UserPlatform* previousUser_ = nullptr;
    bool installed_ = false;
    std::deque<int> answers_;
    std::deque<int> loadErrorAnswers_;
    std::deque<uint8_t> attributeAnswers_;
    std::deque<int> nameChangeAnswers_;
    std::vector<Fault> faults_;
    std::map<FileOp, uint32_t> always_;
    int crashAfter_ = -1;
    int tear_ = 0;
    bool crashed_ = false;
    int shortReadNth_ = 0;
    uint32_t shortReadBytes_ = 0;
    uint32_t lastError_ = 0;
    bool injectedError_ = false;
    LocalDate today_{};
    bool haveToday_ = false;
    LocalTime now_{};
    bool haveNow_ = false;
    std::string programPath_;
    std::map<OsFile, std::string> paths_;
};

}  // namespace kv
