// The StaffPane text: the staff grouped by type under their labels, with the delimiter or one
// name per line, continuation lines under the label, merged runs of identical staff, cuts by
// whole characters, and the rectangle of every name shown.
#include <cstring>

#include "base/text.h"
#include "browse/display_texts.h"

namespace kv {

namespace {

// The half-width middle dot that joins the types of a merged label.
const char kLabelJoiner[] = "･";

// Copies at most `limit` bytes of s by whole characters as the pane is to show them: a control
// byte (a damaged file may hold one) becomes a blank, so that only the pane's own line breaks
// start lines, and a lead byte without its trail byte is left out. Returns the bytes written.
size_t CopyShown(char* out, const char* s, size_t n, size_t limit) {
    size_t in = 0, written = 0;
    while (in < n && s[in]) {
        unsigned char c = static_cast<unsigned char>(s[in]);
        bool pair = IsLeadByte(c) && in + 1 < n && s[in + 1] != 0;
        if (IsLeadByte(c) && !pair) break;
        size_t length = pair ? 2 : 1;
        if (written + length > limit) break;
        for (size_t k = 0; k < length; ++k) {
            unsigned char b = static_cast<unsigned char>(s[in + k]);
            out[written + k] = b < 0x20 ? ' ' : static_cast<char>(b);
        }
        written += length;
        in += length;
    }
    return written;
}

struct Annotation {
    const char* text = nullptr;
    uint32_t length = 0;
};

class StaffWriter {
public:
    StaffWriter(DisplayBuffers* b, MovieNode* movie, const CurrentRecord& record, const char* delimiter,
                int usableWidth, const PaneFont& font)
        : b_(b), movie_(movie), font_(font) {
        charWidth_ = font.charWidth > 0 ? font.charWidth : 1;
        columns_ = usableWidth > 0 ? usableWidth / charWidth_ : 0;
        delimiterLength_ = static_cast<int>(CopyShown(delimiter_, delimiter ? delimiter : "", 2, 2));
        if (record.staffMemoLength > 0 && record.staffMemoLength <= record.infoLength) {
            block_ = reinterpret_cast<const uint8_t*>(record.text) + (record.infoLength - record.staffMemoLength);
            blockLength_ = record.staffMemoLength;
        }
    }

    int Write() {
        int count = movie_->staffCount;
        bool merged[256] = {};
        int previousType = -1;
        for (int i = 0; i < count; ++i) {
            if (merged[i]) continue;
            MakeNameText(i);
            int type = StaffType(movie_, i);
            if (type != previousType) {
                StartLabel(i, type, merged);
                previousType = type;
            } else if (delimiterLength_ > 0 && column_ + delimiterLength_ + nameTextLength_ <= columns_) {
                b_->staff.Append(delimiter_, static_cast<size_t>(delimiterLength_));
                column_ += delimiterLength_;
            } else {
                NewContinuationLine();
            }
            AppendName(StaffPerson(movie_, i));
        }
        return count > 0 ? line_ : 0;
    }

private:
    Annotation AnnotationOf(int entry) const {
        Annotation a;
        if (!block_) return a;
        uint32_t length;
        const uint8_t* t = FindStaffMemo(block_, blockLength_, entry + 1, &length);
        if (!t) return a;
        a.text = reinterpret_cast<const char*>(t);
        a.length = length;
        return a;
    }

    static const char* NameOf(Handle person) { return person != kNull ? PersonName(At<PersonNode>(person)) : "?"; }

    // The person's name, then "(annotation)" when the entry has one.
    void MakeNameText(int entry) {
        const char* name = NameOf(StaffPerson(movie_, entry));
        size_t n = CopyShown(nameText_, name, kNameRoom, kNameRoom);
        nameLength_ = static_cast<int>(n);
        Annotation a = AnnotationOf(entry);
        if (a.text) {
            // an annotation ending in half a character must not swallow the ")"
            nameText_[n++] = '(';
            n += CopyShown(nameText_ + n, a.text, a.length, kMaxStaffMemoText);
            nameText_[n++] = ')';
        }
        nameText_[n] = 0;
        nameTextLength_ = static_cast<int>(n);
    }

    int RunLength(int from) const {
        int type = StaffType(movie_, from), n = 1;
        while (from + n < movie_->staffCount && StaffType(movie_, from + n) == type) ++n;
        return n;
    }

    bool SameRun(int a, int b, int length) const {
        for (int k = 0; k < length; ++k) {
            if (StaffPerson(movie_, a + k) != StaffPerson(movie_, b + k)) return false;
            Annotation x = AnnotationOf(a + k), y = AnnotationOf(b + k);
            if (x.length != y.length || (x.length && std::memcmp(x.text, y.text, x.length) != 0)) return false;
        }
        return true;
    }

    // The line of a new staff type: its name cut to leave three characters, the types of later
    // identical runs (with a delimiter), the colon.
    void StartLabel(int entry, int type, bool* merged) {
        if (started_) {
            b_->staff.Append("\r\n");
            ++line_;
        }
        started_ = true;
        const char* name = DefinitionName(&Model.staffTypes, type);
        int room = columns_ - 3;
        char shown[kMaxDefinitionName + 1];
        size_t n = CopyShown(shown, name, sizeof shown - 1, room > 0 ? static_cast<size_t>(room) : 0);
        b_->staff.Append(shown, n);
        int label = static_cast<int>(n);
        if (delimiterLength_ > 0) {
            int run = RunLength(entry);
            int count = movie_->staffCount;
            for (int j = entry + run; j < count;) {
                int other = RunLength(j);
                if (!merged[j] && other == run && SameRun(entry, j, run)) {
                    const char* otherName = DefinitionName(&Model.staffTypes, StaffType(movie_, j));
                    char otherShown[kMaxDefinitionName + 1];
                    int length = static_cast<int>(
                        CopyShown(otherShown, otherName, sizeof otherShown - 1, sizeof otherShown - 1));
                    int joiner = static_cast<int>(sizeof kLabelJoiner - 1);
                    if (label + joiner + length + 1 + nameTextLength_ > columns_) break;
                    b_->staff.Append(kLabelJoiner);
                    b_->staff.Append(otherShown, static_cast<size_t>(length));
                    label += joiner + length;
                    for (int k = 0; k < other; ++k) merged[j + k] = true;
                }
                j += other;
            }
        }
        b_->staff.Append(":");
        indent_ = label + 1;
        column_ = indent_;
    }

    void NewContinuationLine() {
        b_->staff.Append("\r\n");
        b_->staff.AppendBlanks(indent_);
        ++line_;
        column_ = indent_;
    }

    // As much of the name text as fits on the line, the rest on continuation lines; a hit node
    // for the part of the name (not its annotation) on each line.
    void AppendName(Handle person) {
        int pos = 0;
        while (pos < nameTextLength_) {
            int room = columns_ - column_;
            int take = 0;
            while (pos + take < nameTextLength_) {
                int c = CharLength(nameText_ + pos + take);
                if (take + c > room) break;
                take += c;
            }
            if (take == 0) {
                if (column_ > indent_) {
                    NewContinuationLine();
                    continue;
                }
                // not even one character fits beside the label: it overflows rather than loop
                take = CharLength(nameText_ + pos);
            }
            if (pos < nameLength_) {
                int end = pos + take < nameLength_ ? pos + take : nameLength_;
                StaffHit hit;
                hit.person = person;
                hit.left = column_ * charWidth_;
                hit.top = (line_ - 1) * font_.lineHeight;
                hit.right = hit.left + (end - pos) * charWidth_;
                hit.bottom = hit.top + font_.lineHeight;
                b_->hits.Append(reinterpret_cast<const char*>(&hit), sizeof hit);
            }
            b_->staff.Append(nameText_ + pos, static_cast<size_t>(take));
            column_ += take;
            pos += take;
        }
    }

    // A person name of a record (at most 511 bytes) and its annotation fit.
    static constexpr size_t kNameRoom = 512;

    DisplayBuffers* b_;
    MovieNode* movie_;
    PaneFont font_;
    int charWidth_ = 1;
    int columns_ = 0;
    char delimiter_[3] = {};
    int delimiterLength_ = 0;
    const uint8_t* block_ = nullptr;
    uint32_t blockLength_ = 0;
    char nameText_[kNameRoom + kMaxStaffMemoText + 4];
    int nameLength_ = 0;
    int nameTextLength_ = 0;
    bool started_ = false;
    int line_ = 1;
    int column_ = 0;
    int indent_ = 0;
};

}  // namespace

int BuildStaffText(DisplayBuffers* b, MovieNode* movie, const CurrentRecord& record, const char* delimiter,
                   int usableWidth, const PaneFont& font) {
    b->staff.Clear();
    b->hits.Clear();
    StaffWriter writer(b, movie, record, delimiter, usableWidth, font);
    return writer.Write();
}

}  // namespace kv
