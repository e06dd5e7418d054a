// The scripted test platform.
#include "platform/test/test_platform.h"

#include <cstdio>
#include <cstring>

namespace kv {

// Stands in for the system and the user at once, wrapping a real platform that must stay valid
// while this one is used. Calls that can be made to fail go through Inject(), which counts them
// and may refuse them. Changes to the disk are then counted by DropChange(), and after a simulated
// crash most kinds report success without touching the disk. Whatever passes reaches real_.
// Questions are logged and answered from queues, with a default when a queue is empty. Install()
// puts the object into Sys() and User().
TestPlatform::TestPlatform(Platform* real) : real_(real) {}

TestPlatform::~TestPlatform() {
    // The saved pointers come from Install(), so an object that was never installed must leave the
    // current pair alone.
    if (installed_) {
        SetPlatform(previous_);
        SetUser(previousUser_);
    }
}

// The pair in use is read before it is replaced, which also creates the native one if none was
// set. One call per object: a second would save this object as its own predecessor.
void TestPlatform::Install() {
    previous_ = &Sys();
    previousUser_ = &User();
    SetPlatform(this);
    SetUser(this);
    installed_ = true;
}

void TestPlatform::FailNth(FileOp op, int nth, uint32_t error, const std::string& pathPart) {
    // Kept as the number of matching calls still to let through: nth 3 is stored as 2, so two
    // calls pass and the third fails. An empty pathPart matches every path.
    faults_.push_back({op, nth - 1, error, pathPart});
}

// Counts from the present state: with changes at 10 and n = 3, changes 11 to 13 reach the disk and
// 14 is the first one stopped. The tear applies if that one is a write; 0 lets none of it land.
void TestPlatform::CrashAfterChanges(int n, int tear) {
    crashAfter_ = changes + n;
    tear_ = tear;
    crashed_ = false;
    stoppedWriteSize = stoppedWriteFileSize = tornBytes = 0;
}

// Only reads that Inject() lets through are counted. The nth one is cut to the given bytes and
// still succeeds; the counter is then 0, so later reads are whole again.
void TestPlatform::ShortReadNth(int nth, uint32_t bytes) {
    shortReadNth_ = nth;
    shortReadBytes_ = bytes;
}

// Disarms faults, crash and short read, but leaves the counters, the logs and the queued answers
// as they are.
void TestPlatform::ClearFaults() {
    faults_.clear();
    always_.clear();
    crashAfter_ = -1;
    tear_ = 0;
    crashed_ = false;
    shortReadNth_ = 0;
}

void TestPlatform::CloseAllFiles() {
    // Goes straight to the real platform, so these closes are neither counted nor made to fail.
    for (auto& f : paths_) real_->CloseFile(f.first);
    paths_.clear();
}

std::vector<std::string> TestPlatform::Texts() const {
    std::vector<std::string> t;
    for (const ShownBox& b : boxes) t.push_back(b.text);
    return t;
}

bool TestPlatform::Inject(FileOp op, const std::string& path) {
    ++calls[op];
    // Reset on each call, so that LastError() gives the real platform's code again once a call
    // passes without an injected fault.
    injectedError_ = false;
    auto a = always_.find(op);
    // A standing fault is answered first, and the countdowns in faults_ do not move while it
    // applies.
    if (a != always_.end()) {
        lastError_ = a->second;
        injectedError_ = true;
        return true;
    }
    for (size_t i = 0; i < faults_.size(); ++i) {
        Fault& f = faults_[i];
        if (f.op != op) continue;
        if (!f.pathPart.empty() && path.find(f.pathPart) == std::string::npos) continue;
        // Fires when the count was already 0. The fault is erased and so fails a single call. The
        // return must follow at once, as f no longer refers to it; faults further down the list do
        // not count this call.
        if (f.remaining-- == 0) {
            lastError_ = f.error;
            injectedError_ = true;
            faults_.erase(faults_.begin() + static_cast<long>(i));
            return true;
        }
    }
    return false;
}

// Stopped changes are counted too, which lets WriteFile() recognise the first of them. Once set,
// crashed_ holds until the crash is rearmed or cleared.
bool TestPlatform::DropChange() {
    ++changes;
    if (crashAfter_ >= 0 && changes > crashAfter_) crashed_ = true;
    return crashed_;
}

// The reference points into paths_ and ends with the entry. An unknown handle gives an empty path,
// which only faults without a pathPart match.
const std::string& TestPlatform::PathOf(OsFile f) const {
    static const std::string none;
    auto it = paths_.find(f);
    return it == paths_.end() ? none : it->second;
}

bool TestPlatform::OpenFile(const char* path, uint32_t access, uint32_t disposition,
                            uint32_t flagsAndAttributes, OsFile* out) {
    if (Inject(FileOp::Open, path)) {
        *out = kNoFile;
        return false;
    }
    // after a crash a new file must not replace the old one on disk
    if (disposition == kCreateAlways && DropChange()) {
        // Opening the old file keeps its contents although the caller asked for an empty one. If
        // it cannot be opened, the real create below runs after all.
        if (real_->OpenFile(path, access, kOpenExisting, flagsAndAttributes, out)) {
            paths_[*out] = path;
            return true;
        }
    }
    bool ok = real_->OpenFile(path, access, disposition, flagsAndAttributes, out);
    if (ok) paths_[*out] = path;
    return ok;
}

bool TestPlatform::ReadFile(OsFile f, void* buf, uint32_t count, uint32_t* done) {
    if (Inject(FileOp::Read, PathOf(f))) {
        *done = 0;
        return false;
    }
    if (shortReadNth_ > 0 && --shortReadNth_ == 0 && shortReadBytes_ < count)
        count = shortReadBytes_;
    return real_->ReadFile(f, buf, count, done);
}

bool TestPlatform::WriteFile(OsFile f, const void* buf, uint32_t count, uint32_t* done) {
    if (Inject(FileOp::Write, PathOf(f))) {
        *done = 0;
        return false;
    }
    if (DropChange()) {
        // Only the first stopped change can be torn; later writes vanish whole.
        if (changes == crashAfter_ + 1) {
            // the write the stop interrupts
            stoppedWriteSize = count;
            stoppedWriteFileSize = real_->FileSize(f);
            if (tear_ != 0 && count > 2) {
                // With count 100, a tear of 30 lands 30 bytes and a tear of -10 lands 90. The
                // limits hold the result between 1 and 99, so the write stays partial even for a
                // tear of 500.
                int64_t keep = tear_ > 0 ? tear_ : static_cast<int64_t>(count) + tear_;
                if (keep < 1) keep = 1;
                if (keep > static_cast<int64_t>(count) - 1) keep = count - 1;
                uint32_t landed = 0;
                real_->WriteFile(f, buf, static_cast<uint32_t>(keep), &landed);
                tornBytes = landed;
            }
        }
        *done = count;
        return true;
    }
    return real_->WriteFile(f, buf, count, done);
}

uint32_t TestPlatform::SeekFile(OsFile f, uint32_t position) {
    if (Inject(FileOp::Seek, PathOf(f))) return 0xFFFFFFFF;
    return real_->SeekFile(f, position);
}

uint32_t TestPlatform::SeekFileEnd(OsFile f) {
    if (Inject(FileOp::Seek, PathOf(f))) return 0xFFFFFFFF;
    return real_->SeekFileEnd(f);
}

uint32_t TestPlatform::FileSize(OsFile f) { return real_->FileSize(f); }

bool TestPlatform::TruncateFile(OsFile f) {
    if (Inject(FileOp::Truncate, PathOf(f))) return false;
    if (DropChange()) return true;
    return real_->TruncateFile(f);
}

bool TestPlatform::CloseFile(OsFile f) {
    // A copy, because PathOf() refers to the entry erased on the next line and Inject() still
    // needs the path.
    std::string path = PathOf(f);
    paths_.erase(f);
    if (Inject(FileOp::Close, path)) {
        // the handle is gone all the same, as with a failing CloseHandle
        real_->CloseFile(f);
        return false;
    }
    return real_->CloseFile(f);
}

bool TestPlatform::FlushFile(OsFile f) {
    if (Inject(FileOp::Flush, PathOf(f))) return false;
    return real_->FlushFile(f);
}

bool TestPlatform::MakeDirectory(const char* path) {
    if (Inject(FileOp::MakeDir, path)) return false;
    if (DropChange()) return true;
    return real_->MakeDirectory(path);
}

bool TestPlatform::RemoveFile(const char* path) {
    if (Inject(FileOp::Delete, path)) return false;
    if (DropChange()) return true;
    return real_->RemoveFile(path);
}

bool TestPlatform::RenameFile(const char* from, const char* to) {
    // Faults are matched against the source path, not the target.
    if (Inject(FileOp::Move, from)) return false;
    if (DropChange()) return true;
    return real_->RenameFile(from, to);
}

bool TestPlatform::TempFileName(const char* dir, const char* prefix, char out[260]) {
    if (Inject(FileOp::TempName, dir)) return false;
    DropChange();
    return real_->TempFileName(dir, prefix, out);
}

uint32_t TestPlatform::FileAttributes(const char* path) { return real_->FileAttributes(path); }

bool TestPlatform::FullPathName(const char* path, char* out, uint32_t size) {
    return real_->FullPathName(path, out, size);
}

bool TestPlatform::ListDirectory(const char* dir, bool (*visit)(const DirEntry&, void*),
                                 void* context) {
    return real_->ListDirectory(dir, visit, context);
}

uint32_t TestPlatform::LastError() { return injectedError_ ? lastError_ : real_->LastError(); }

void* TestPlatform::AllocMemory(uint32_t size) {
    if (Inject(FileOp::Alloc, std::string())) return nullptr;
    return real_->AllocMemory(size);
}

void TestPlatform::FreeMemory(void* p) { real_->FreeMemory(p); }

LocalDate TestPlatform::Today() { return haveToday_ ? today_ : real_->Today(); }

LocalTime TestPlatform::Now() {
    if (haveNow_) return now_;
    LocalTime t = real_->Now();
    // A fixed date without a fixed time keeps the real time of day, so Now() and Today() agree on
    // the date.
    if (haveToday_) {
        t.year = today_.year;
        t.month = today_.month;
        t.day = today_.day;
    }
    return t;
}

int TestPlatform::ShowBox(const char* text, const char* caption, uint32_t style) {
    int answer;
    if (answers_.empty()) {
        ++unexpectedBoxes;
        // A box without a scripted answer is counted, so a test can notice it, and gets OK if
        // plain and Cancel otherwise.
        answer = (style & 0xF) == kMbOk ? kIdOk : kIdCancel;
    } else {
        answer = answers_.front();
        answers_.pop_front();
    }
    boxes.push_back({text, caption, style, answer});
    return answer;
}

int TestPlatform::ShowPlainBox(const char* text, const char* caption, uint32_t style) {
    return ShowBox(text, caption, style);
}

void TestPlatform::ProgramPath(char* out, uint32_t size) {
    if (programPath_.empty()) {
        real_->ProgramPath(out, size);
        return;
    }
    std::snprintf(out, size, "%s", programPath_.c_str());
}

// Unwinds to the test with the status, so the caller's code after the exit does not run, but
// destructors on the way do.
void TestPlatform::FatalExit(int status) { throw FatalExitCalled{status}; }

int TestPlatform::AskLoadError(const char* text, const char* caption) {
    loadErrors.push_back(text);
    // 2 is kLoadAbandon.
    if (loadErrorAnswers_.empty()) return 2;
    int a = loadErrorAnswers_.front();
    loadErrorAnswers_.pop_front();
    return a;
}

uint8_t TestPlatform::AskItemAttribute(const char* name) {
    attributeQuestions.push_back(name);
    if (attributeAnswers_.empty()) return kItemAttributeDeclined;
    uint8_t a = attributeAnswers_.front();
    attributeAnswers_.pop_front();
    return a;
}

int TestPlatform::AskNameChange(const char* oldName, const char* oldReading, const char* newName,
                                const char* newReading) {
    nameChangeQuestions.push_back(std::string(oldName) + "|" + oldReading + "|" + newName + "|" + newReading);
    if (nameChangeAnswers_.empty()) return kNameChangeCancelled;
    int a = nameChangeAnswers_.front();
    nameChangeAnswers_.pop_front();
    return a;
}

// The three progress calls append to one list, so their order and number can be checked:
// "open:A|B", "step", "close".
void TestPlatform::ProgressOpen(const char* caption, const char* text) {
    progress.push_back(std::string("open:") + caption + "|" + text);
}

void TestPlatform::ProgressStep() { progress.push_back("step"); }

void TestPlatform::ProgressClose() { progress.push_back("close"); }

}  // namespace kv
