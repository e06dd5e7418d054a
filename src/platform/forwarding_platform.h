// A platform that hands every call to another one; programs override the few calls they answer
// themselves (kvtool answers the message boxes on the command line).
#pragma once

#include "platform/platform.h"

namespace kv {

// Passes each call with its arguments unchanged to the wrapped object and returns what that gives
// back. Nothing is kept here except the pointer, so open files, memory blocks and the last error
// all belong to the wrapped platform. An override in a subclass is seen only by callers that hold
// the wrapper: when the wrapped platform calls one of its own methods, the call does not come back
// through here.
class ForwardingPlatform : public Platform {
public:
    // The pointer is stored without a check and used by every method, so it must not be null and
    // must outlive this object. It is not owned: nothing here deletes it.
    explicit ForwardingPlatform(Platform* real) : real_(real) {}

    // The value put in *out is the wrapped platform's own handle, which is why the other file
    // methods can pass it on untranslated. A subclass that hands out handles of its own must
    // override all of them.
    bool OpenFile(const char* path, uint32_t access, uint32_t disposition, uint32_t flags, OsFile* out) override {
        return real_->OpenFile(path, access, disposition, flags, out);
    }
    bool ReadFile(OsFile f, void* buf, uint32_t count, uint32_t* done) override { return real_->ReadFile(f, buf, count, done); }
    bool WriteFile(OsFile f, const void* buf, uint32_t count, uint32_t* done) override {
        return real_->WriteFile(f, buf, count, done);
    }
    uint32_t SeekFile(OsFile f, uint32_t position) override { return real_->SeekFile(f, position); }
    uint32_t SeekFileEnd(OsFile f) override { return real_->SeekFileEnd(f); }
    uint32_t FileSize(OsFile f) override { return real_->FileSize(f); }
    bool TruncateFile(OsFile f) override { return real_->TruncateFile(f); }
    bool CloseFile(OsFile f) override { return real_->CloseFile(f); }
    bool RemoveFile(const char* path) override { return real_->RemoveFile(path); }
    bool RenameFile(const char* from, const char* to) override { return real_->RenameFile(from, to); }
    bool TempFileName(const char* dir, const char* prefix, char out[260]) override {
        return real_->TempFileName(dir, prefix, out);
    }
    uint32_t FileAttributes(const char* path) override { return real_->FileAttributes(path); }
    bool FullPathName(const char* path, char* out, uint32_t size) override { return real_->FullPathName(path, out, size); }
    bool ListDirectory(const char* dir, bool (*visit)(const DirEntry&, void*), void* context) override {
        return real_->ListDirectory(dir, visit, context);
    }
    bool TempFolder(char* out, uint32_t size) override { return real_->TempFolder(out, size); }
    // Reports the wrapped platform's last failure. A subclass that makes a call fail by itself has
    // to override this too, or callers read an unrelated code.
    uint32_t LastError() override { return real_->LastError(); }
    void* AllocMemory(uint32_t size) override { return real_->AllocMemory(size); }
    // The block must come from the wrapped AllocMemory, so override both of these or neither.
    void FreeMemory(void* p) override { real_->FreeMemory(p); }
    LocalDate Today() override { return real_->Today(); }
    int ShowBox(const char* text, const char* caption, uint32_t style) override { return real_->ShowBox(text, caption, style); }
    int ShowPlainBox(const char* text, const char* caption, uint32_t style) override {
        return real_->ShowPlainBox(text, caption, style);
    }
    void ProgramPath(char* out, uint32_t size) override { real_->ProgramPath(out, size); }
    void Beep() override { real_->Beep(); }
    void RestoreFocus() override { real_->RestoreFocus(); }
    void RequestClose() override { real_->RequestClose(); }
    void FatalExit(int status) override { real_->FatalExit(status); }
    int AskLoadError(const char* text, const char* caption) override { return real_->AskLoadError(text, caption); }
    void ProgressOpen(const char* caption, const char* text) override { real_->ProgressOpen(caption, text); }
    void ProgressStep() override { real_->ProgressStep(); }
    void ProgressClose() override { real_->ProgressClose(); }
    void WaitCursor(bool on) override { real_->WaitCursor(on); }

protected:
    Platform* real_;
};

}  // namespace kv
