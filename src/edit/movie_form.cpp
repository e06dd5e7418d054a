// The movie dialog's form: opening, focus rules, the OK path with its checks, the commit of
// new names and the record image, Cancel and closing.
#include "edit/detail_items.h"
#include "edit/movie_form.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/messages.h"
#include "base/text.h"
#include "edit/resource_ids.h"
#include "index/dates.h"
#include "index/production_year.h"
#include "index/reading.h"
#include "index/reading_engine.h"
#include "store/file.h"
#include "store/productions.h"
#include "store/status.h"
#include "store/writer.h"

namespace kv {

const ControlLimit kAddItemLimits[kAddItemLimitCount] = {
    {IDC_ADDITEM_TITLE, 255},        {IDC_ADDITEM_READING, 254},       {IDC_ADDITEM_YEAR, 128},
    {IDC_ADDITEM_COUNTRY, 128},      {IDC_ADDITEM_GENRE1, 27},         {IDC_ADDITEM_GENRE2, 27},
    {IDC_ADDITEM_VIEWING_DATE, 16},  {IDC_ADDITEM_IMAGE, 259},         {IDC_ADDITEM_STAFF_TYPE, 27},
    {IDC_ADDITEM_STAFF_READING, 254}, {IDC_ADDITEM_STAFF_NAME, 128},   {IDC_ADDITEM_STAFF_MEMO, 31},
};

const char kCountrySeparator[] = "　　──────";
// The leading '>' marks this text as a hint and not a name: CheckImageName takes a field that
// begins with '>' as no image at all, so the character must stay first.
const char kImageFolderHint[] = ">画像ﾌｫﾙﾀﾞ設定後に指定して下さい";

namespace {

// The limit of the record after its 9-byte head.
constexpr uint32_t kMaxAfterHead = kMaxRecordLength - kMovieHeadSize;
constexpr int kGenreReadLimit = 31;  // the genre combos are read up to this many bytes

// `room` counts the closing NUL, and a null `text` is copied as an empty string.
void Copy(char* out, const char* text, size_t room) { CopyWholeChars(out, text ? text : "", static_cast<int>(room)); }

const char* ImageFolder() {
    return Model.imageFolder != kNull ? reinterpret_cast<const char*>(ArenaPtr(Model.imageFolder)) : nullptr;
}

// Plain char may be signed, and a byte from 0x80 up would then be negative in range tests and
// table indexes.
unsigned char Byte(const char* p) { return static_cast<unsigned char>(*p); }

// The one-byte key value the reading table gives a double-byte character, or -1.
int ReadingTableValue(const char* c) {
    // Each entry is three bytes, the two of the character and then its value; an entry whose first
    // byte is 0 ends the table.
    for (const char* e = ReadingTable; *e; e += 3) {
        if (e[0] == c[0] && e[1] == c[1]) return Byte(e + 2);
    }
    return -1;
}

bool IsAsciiLetterOrDigit(int c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A blank is the ASCII space or the Shift-JIS full-width space, 0x81 0x40.
bool IsBlankAt(const char* p, int n) {
    return (n == 1 && *p == ' ') || (n == 2 && Byte(p) == 0x81 && Byte(p + 1) == 0x40);
}

// Whether `path` lies inside `folder` (compared without regard to ASCII case, character by
// character, so that a trail byte is never folded): *rest is the part after the separator.
bool InsideFolder(const char* path, const char* folder, const char** rest) {
    const char* p = path;
    const char* f = folder;
    bool lastWasSeparator = false;
    while (*f) {
        int n = CharLength(f);
        if (n == 2) {
            // The first bytes are compared first, so a path that has already ended fails here and
            // p[1] is not read beyond its NUL.
            if (p[0] != f[0] || p[1] != f[1]) return false;
        } else {
            unsigned char a = Byte(p), b = Byte(f);
            if (a >= 'a' && a <= 'z') a = static_cast<unsigned char>(a - 32);
            if (b >= 'a' && b <= 'z') b = static_cast<unsigned char>(b - 32);
            if (a != b || *p == 0) return false;
        }
        // The width test matters because 0x5C can also be the second byte of a Shift-JIS
        // character, which is no separator.
        lastWasSeparator = n == 1 && *f == '\\';
        p += n;
        f += n;
    }
    // a folder given with its final separator (a drive's root) supplies it itself
    if (!lastWasSeparator) {
        // Without a separator here the folder's name is only a prefix of another one: folder
        // C:\img must not match C:\img2\a.jpg.
        if (*p != '\\') return false;
        ++p;
    }
    // The folder itself, with nothing after the separator, is not a file in it.
    if (*p == 0) return false;
    *rest = p;
    return true;
}

// True for a leading backslash or a drive such as "C:". The colon, 0x3A, cannot be the second byte
// of a Shift-JIS character, so testing the byte at index 1 is enough.
bool IsFullPath(const char* name) { return name[0] == '\\' || (name[0] != 0 && name[1] == ':'); }

int CountryIndexBase() { return static_cast<int>(KnownProductions().countries.size()); }

}  // namespace

// Works in place in one pass: `end` follows the last character that is not a blank, and the text
// is cut there. Control characters other than CR and LF become blanks first, so "ab", a space and
// a TAB give "ab" and 2. Leading blanks stay, and so do line breaks at the end. Returns the new
// length, 0 for a text of blanks only.
int TrimFieldText(char* text) {
    int end = 0;
    for (int i = 0; text[i];) {
        int n = CharLength(text + i);
        if (n == 1 && Byte(text + i) < 0x20 && text[i] != '\r' && text[i] != '\n') text[i] = ' ';
        if (!IsBlankAt(text + i, n)) end = i + n;
        i += n;
    }
    text[end] = 0;
    return end;
}

// ---------------------------------------------------------------------------------------------
// Drop-down lists
// ---------------------------------------------------------------------------------------------

int GenreChoiceCount(int level) { return Model.genres[level].count; }

const char* GenreChoice(int level, int i) {
    const GenreLevel& g = Model.genres[level];
    // An index outside the level's list, or a place without a node, reads as an empty text.
    if (i < 0 || i >= g.count || g.byOrder[i] == kNull) return "";
    return At<DefinitionNode>(g.byOrder[i])->name;
}

int YearChoiceCount() { return static_cast<int>(KnownProductions().years.size()); }

const char* YearChoice(int i) {
    const auto& years = KnownProductions().years;
    return i >= 0 && i < static_cast<int>(years.size()) ? years[static_cast<size_t>(i)].text.c_str() : "";
}

// The separator is wanted only when the list starts with countries of no use and a used one
// follows; its place is that of the first used country. Uses of 0, 0, 3 give 2; an empty list, a
// used first country or no used country at all gives -1.
int CountrySeparatorIndex() {
    const auto& c = KnownProductions().countries;
    if (c.empty() || c[0].uses != 0) return -1;
    for (size_t i = 1; i < c.size(); ++i) {
        if (c[i].uses > 0) return static_cast<int>(i);
    }
    return -1;
}

int CountryChoiceCount() { return CountryIndexBase() + (CountrySeparatorIndex() >= 0 ? 1 : 0); }

const char* CountryChoice(int i) {
    const auto& c = KnownProductions().countries;
    int separator = CountrySeparatorIndex();
    if (separator >= 0) {
        if (i == separator) return kCountrySeparator;
        // Entries below the separator stand one further down in the combo than in the table: with
        // the separator at 2, combo entry 3 is country 2.
        if (i > separator) --i;
    }
    return i >= 0 && i < static_cast<int>(c.size()) ? c[static_cast<size_t>(i)].text.c_str() : "";
}

int CountrySelected(MovieDialog* d, int index) {
    int separator = d->countrySeparator;
    // The separator cannot be chosen, so the selection steps over it. With the separator at 2,
    // coming from 1 ends on 3 and coming from 3 ends on 1.
    if (separator >= 0 && index == separator) {
        // one further in the direction of travel
        index = index <= d->countryIndex ? index - 1 : index + 1;
        if (index < 0) index = separator + 1;
        if (index >= CountryChoiceCount()) index = separator - 1;
    }
    // The next call compares with this index to tell the direction of travel, so it must be the
    // corrected one.
    d->countryIndex = index;
    return index;
}

int FormatViewingDate(uint32_t date, char* out, int room) {
    if (room <= 0) return 0;
    out[0] = 0;
    if (date == 0) return 0;
    int n = FormatDate(out, room, "%d.%d.%d", date);
    // A part that is unknown is stored as 0 and its digits are cut off again: "2001.5.0" loses 2
    // characters and becomes "2001.5", while "2001.0.0" loses 4 and becomes "2001".
    if (DateDay(date) == 0) n -= DateMonth(date) == 0 ? 4 : 2;
    if (n < 0) n = 0;
    out[n] = 0;
    return n;
}

// ---------------------------------------------------------------------------------------------
// Opening
// ---------------------------------------------------------------------------------------------

int OpenMovieDialog(MovieDialog* d, Handle movie) {
    std::memset(d, 0, sizeof *d);
    d->movie = movie;
    InitCompletion(&d->completion, &kAddItemCompletion);
    d->countrySeparator = CountrySeparatorIndex();
    // Zero would mean the first entry, so "none" has to be set after the memset. With -1, a first
    // move onto the separator counts as a move down.
    d->countryIndex = -1;
    d->staff.selected = -1;
    MovieForm& f = d->form;
    Copy(f.heading, kStaffHeading, sizeof f.heading);
    std::memcpy(f.columnWidths, CurrentHeader.columnWidths, sizeof f.columnWidths);
    FillStaffTypes(&d->staff);
    uint16_t flags = CurrentHeader.flags;

    // Today's date is only the preset for a new movie; a movie being changed replaces it with its
    // own date below, which may be 0 and then leaves the field empty.
    uint32_t date = (flags & kFlagNoPresetViewingDate) ? 0 : TodayDate();
    if (movie != kNull) {
        const MovieNode* m = At<MovieNode>(movie);
        const CurrentRecord& c = CurrentRecordArea;
        uint32_t head = kMovieHeadSize + m->fixedLength + c.infoLength;
        // The record keeps only half the length of the information part. CheckInfoPart makes that
        // length odd, so twice the half plus one restores it: 21 is stored as 10 and read back as
        // 21.
        uint32_t info = 2u * m->infoHalf + 1;
        // the displayed texts must be this movie's, or the fields would show another's
        if (head > m->recordLength || c.infoLength < info || c.infoLength - info != c.staffMemoLength) {
            ShowMessage(254, static_cast<int>(m->fileOffset));
            return 1;
        }
        DisplayKey(f.reading, MovieReading(m), sizeof f.reading);
        Copy(f.title, MovieTitle(m), sizeof f.title);
        // One byte holds both genres, the number of genre 1 in the high four bits and that of
        // genre 2 in the low four; 0 stands for no genre.
        uint8_t genre = MovieGenre(m);
        Copy(f.genre1, GenreName(Model.genres[0].byNumber, genre >> 4), sizeof f.genre1);
        Copy(f.genre2, GenreName(Model.genres[1].byNumber, genre & 0x0F), sizeof f.genre2);
        const char* yearCountry = c.text;
        // Year and country are one string with nothing between them; the parser's result is the
        // length of the year at its start, and the country is whatever follows.
        int yearLength = ParseProductionYear(yearCountry, true);
        if (yearLength > 0) {
            size_t n = static_cast<size_t>(yearLength) < sizeof f.year ? static_cast<size_t>(yearLength) : sizeof f.year - 1;
            std::memcpy(f.year, yearCountry, n);
            // The copy above counts bytes, so a cut at the field's size could leave half of a
            // double-byte character at the end.
            f.year[WholeCharPrefix(f.year, n)] = 0;
            Copy(f.country, yearCountry + yearLength, sizeof f.country);
        } else {
            // A string without a recognisable year goes whole into the year field, and the country
            // stays empty.
            Copy(f.year, yearCountry, sizeof f.year);
        }
        // after the year and country string: the supplementary information (its TAB made a
        // NUL by the reader), then the image file name
        size_t at = std::strlen(c.text) + 1;
        if (c.flags & kHasSupplement) {
            FillDetailBox(DetailFill::kStoredWithTemplate, c.text + c.supplementAt, &Model.movieItems, f.supplement,
                          sizeof f.supplement);
            at = c.supplementAt + std::strlen(c.text + c.supplementAt) + 1;
        }
        if (c.flags & kHasImageName) {
            // A position noted by the reader goes before the one worked out from the texts in
            // front of it.
            if (c.imageNameAt) at = c.imageNameAt;
            // A position at or beyond `info` would already lie in the staff memos, so no name is
            // taken from there.
            if (at < info) Copy(f.imageName, c.text + at, sizeof f.imageName);
        }
        // The check above made sure that `head` does not exceed the record length, so this cannot
        // wrap below zero.
        d->memoLength = m->recordLength - head;
        std::memcpy(d->memo, c.text + c.infoLength, d->memoLength);
        d->memo[d->memoLength] = 0;
        // The staff memo block follows the information part directly; the movie's memo comes after
        // both, at infoLength.
        const uint8_t* block = c.staffMemoLength ? reinterpret_cast<const uint8_t*>(c.text) + info : nullptr;
        if (LoadStaffRows(d, movie, block, c.staffMemoLength)) return 1;
        date = MovieDate(m);
    }
    FormatViewingDate(date, f.viewingDate, sizeof f.viewingDate);
    f.imageEnabled = Model.imageFolder != kNull;
    // A stored image name stays visible even without an image folder; the hint only fills an empty
    // field.
    if (!f.imageEnabled && !f.imageName[0]) Copy(f.imageName, kImageFolderHint, sizeof f.imageName);
    f.genre1Enabled = (flags & kFlagGenre1Field) != 0;
    f.genre2Enabled = (flags & kFlagGenre2Field) != 0;
    f.supplementEnabled = (flags & kFlagSupplementField) != 0;
    f.personalInfoEnabled = (flags & kFlagPersonalInfoField) != 0;
    f.staffMemoEnabled = (flags & kFlagStaffMemoField) != 0;
    // Filling the fields is not an edit. With the flags clear, OK and Cancel close the dialog
    // without a check or a question.
    d->flags = 0;
    d->lastFocused = 0;
    d->staff.loadedPerson = kNull;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Focus and edits
// ---------------------------------------------------------------------------------------------

int ReadingFromTitle(const char* title, char* out, int room) {
    int n = 0;
    for (const char* p = title; *p;) {
        int length = CharLength(p);
        int value = length == 2 ? ReadingTableValue(p) : Byte(p);
        // The copy ends at the first character that cannot stand in a reading taken from a title:
        // a double-byte one missing from the table, a letter or digit (also one the table maps to
        // such), or a control character. A title starting with "A" therefore gives nothing.
        if (value < 0 || IsAsciiLetterOrDigit(value) || Byte(p) < 0x20) break;
        // One byte is kept for the NUL, and a character that does not fit whole is left out.
        if (n + length >= room) break;
        std::memcpy(out + n, p, static_cast<size_t>(length));
        n += length;
        p += length;
    }
    if (room > 0) out[n] = 0;
    return n;
}

// Copies the reading up to the first character that is missing from the table or is a control
// character; unlike ReadingFromTitle it lets letters and digits through. In Shift-JIS hiragana
// have the lead byte 0x82 and katakana 0x83, so a result starting with 0x82 0xA0 sets *selectAll
// and one starting with 0x83 0x41 does not. An empty result sets it too.
int NameFromReading(const char* reading, char* out, int room, bool* selectAll) {
    int n = 0;
    for (const char* p = reading; *p;) {
        int length = CharLength(p);
        if ((length == 2 && ReadingTableValue(p) < 0) || Byte(p) < 0x20) break;
        if (n + length >= room) break;
        std::memcpy(out + n, p, static_cast<size_t>(length));
        n += length;
        p += length;
    }
    if (room > 0) out[n] = 0;
    // kana typed as hiragana or half-width is a reading, not a name: typing replaces it
    *selectAll = !(n >= 2 && CharLength(out) == 2 && Byte(out) >= 0x83);
    return n;
}

namespace {

// TrimFieldText writes into its argument, so the test runs on a copy and the form keeps its text.
bool FieldEmpty(const char* text) {
    char copy[kDetailBoxRoom];
    Copy(copy, text, sizeof copy);
    return TrimFieldText(copy) == 0;
}

}  // namespace

// Sets no text and moves no focus itself: the answer tells the dialog what to do. Only
// `lastFocused`, which MovieControlEdited needs to recognise the user's own edits, and the IME
// flag change here.
FocusAction MovieFocusGained(MovieDialog* d, int control, int from, bool imeOpen) {
    FocusAction a{};
    d->lastFocused = control;
    const MovieForm& f = d->form;
    switch (control) {
    case IDC_ADDITEM_READING:
        if (!f.reading[0] && ReadingFromTitle(f.title, a.text, sizeof a.text) > 0) a.setText = true;
        break;
    case IDC_ADDITEM_STAFF_NAME:
        // Going on from an empty staff reading means no further staff member is being entered, so
        // the focus skips to the list.
        if (from == IDC_ADDITEM_STAFF_READING && d->completion.textLength == 0) {
            a.moveTo = IDC_ADDITEM_STAFF_LIST;
        } else if (!f.staff.name[0]) {
            if (NameFromReading(f.staff.reading, a.text, sizeof a.text, &a.selectAll) > 0) {
                a.setText = true;
            } else {
                // NameFromReading asks for a selection even when it yields no text, so the request
                // is taken back.
                a.selectAll = false;
            }
        }
        break;
    case IDC_ADDITEM_GENRE2:
        // Genre 2 is refused without genre 1, so leaving genre 1 empty passes over this field to
        // the next one in use.
        if (from == IDC_ADDITEM_GENRE1 && FieldEmpty(f.genre1)) {
            a.moveTo = (CurrentHeader.flags & kFlagSupplementField) ? IDC_ADDITEM_SUPPLEMENT : IDC_ADDITEM_STAFF_TYPE;
        }
        break;
    case IDC_ADDITEM_STAFF_LIST:
        // An empty list has nothing to select. Only a move from the staff controls named here goes
        // on to OK; coming from elsewhere the focus stays.
        if (d->staff.count == 0 && (from == IDC_ADDITEM_STAFF_NAME || from == IDC_ADDITEM_PERSONAL_INFO ||
                                    from == IDC_ADDITEM_STAFF_MEMO || from == IDC_ADDITEM_APPLY_STAFF)) {
            a.moveTo = 1;  // IDOK
        }
        break;
    case IDC_ADDITEM_SUPPLEMENT:
    case IDC_ADDITEM_PERSONAL_INFO: {
        const char* text = control == IDC_ADDITEM_SUPPLEMENT ? f.supplement : f.staff.info;
        if (!text[0]) {
            const DefinitionTable* table = control == IDC_ADDITEM_SUPPLEMENT ? &Model.movieItems : &Model.personItems;
            FillDetailBox(DetailFill::kTemplate, nullptr, table, a.text, sizeof a.text);
            a.setText = true;
        }
        a.caretIntoView = true;
        break;
    }
    case IDC_ADDITEM_VIEWING_DATE:
        if (imeOpen) {
            a.closeIme = true;
            // Remembers that the IME was closed here, so that ViewingDateFocusLost has it reopened
            // only in that case.
            d->flags |= kMovieImeClosed;
        }
        break;
    default:
        break;
    }
    return a;
}

bool ViewingDateFocusLost(MovieDialog* d) {
    bool reopen = (d->flags & kMovieImeClosed) != 0;
    // Cleared at once, so one closing leads to one reopening.
    d->flags &= ~kMovieImeClosed;
    return reopen;
}

namespace {
// Both reading fields hold at most this many bytes.
constexpr int kReadingFieldLimit = 254;
}  // namespace

// Derives a missing reading from a title or staff name that holds kanji, the case where
// ReadingFromTitle stops. Returns the reading control whose text the dialog must refresh, or 0
// when nothing changed, which includes a reading already there and a failed conversion.
int MovieFocusLost(MovieDialog* d, int control) {
    MovieForm& f = d->form;
    bool title = control == IDC_ADDITEM_TITLE;
    if (!title && control != IDC_ADDITEM_STAFF_NAME) return 0;
    const char* text = title ? f.title : f.staff.name;
    char* reading = title ? f.reading : f.staff.reading;
    if (reading[0] || !TextHoldsKanji(text)) return 0;
    std::string derived;
    if (ReadingOf(text, title ? ReadingKind::Title : ReadingKind::Name, derived) != kReadingOk) return 0;
    // the field's limit, cut at a whole character
    CopyWholeChars(reading, derived.c_str(), kReadingFieldLimit + 1);
    if (title) {
        d->flags |= kMovieChanged;
    } else {
        // The focus rules and MovieDialogOk look at this length, not at the text, to see whether a
        // staff reading is present, so it must follow a reading that was not typed.
        d->completion.textLength = static_cast<uint16_t>(std::strlen(reading));
        d->flags |= kMovieChanged | kMovieStaffDirty;
    }
    return title ? IDC_ADDITEM_READING : IDC_ADDITEM_STAFF_READING;
}

bool MovieControlEdited(MovieDialog* d, int control) {
    // A change in a control that does not have the focus comes from the program filling it, and
    // must not mark the form as changed.
    if (control != d->lastFocused || control == 0) return ApplyButtonEnabled(d);
    // Relies on the resource ids of the staff controls being consecutive from the staff type to
    // the staff memo.
    if (control >= IDC_ADDITEM_STAFF_TYPE && control <= IDC_ADDITEM_STAFF_MEMO) return StaffFieldEdited(d);
    d->flags |= kMovieChanged;
    return ApplyButtonEnabled(d);
}

CheckResult ImageNameFromPath(const char* path, char* out, int room) {
    const char* folder = ImageFolder();
    const char* rest = nullptr;
    // Without an image folder no path can be made relative, so that case gets the same message as
    // a path outside it.
    if (!folder || !InsideFolder(path, folder, &rest)) return Refuse(71, IDC_ADDITEM_IMAGE);
    CopyWholeChars(out, rest, room);
    return Accept();
}

CheckResult BrowsedImage(MovieDialog* d, const char* path) {
    char name[kImageRoom];
    CheckResult r = ImageNameFromPath(path, name, sizeof name);
    if (!r.Accepted()) return r;
    Copy(d->form.imageName, name, sizeof d->form.imageName);
    d->flags |= kMovieChanged;
    return r;
}

// ---------------------------------------------------------------------------------------------
// The OK path
// ---------------------------------------------------------------------------------------------

namespace {

MovieCheck Checked() { return MovieCheck{kMovieChecked, Accept()}; }

MovieCheck Refused(int message, int control, int argument = 0) {
    return MovieCheck{kMovieRefused, Refuse(message, control, argument)};
}

// Reads a genre combo as the genre commit does: at most 31 bytes, trimmed.
void ReadGenre(char* out, const char* field) {
    char text[kGenreReadLimit + 1];
    Copy(text, field, sizeof text);
    TrimFieldText(text);
    // Copies the whole buffer, so `out` needs room for kGenreReadLimit + 1 bytes.
    std::memcpy(out, text, sizeof text);
}

// Whether another movie than `except` has exactly this reading and title.
bool TitleTaken(const char* key, const char* title, Handle except) {
    // Only the list for the key's first byte is searched, as equal readings share a slot. A new
    // movie passes kNull for `except`, which excludes nothing.
    for (Handle h = Model.movieLists[SlotOfKey(Byte(key))]; h != kNull; h = At<MovieNode>(h)->next) {
        const MovieNode* m = At<MovieNode>(h);
        int c = std::strcmp(MovieReading(m), key);
        if (c > 0) break;  // the list is in reading order
        if (c == 0 && h != except && !std::strcmp(MovieTitle(m), title)) return true;
    }
    return false;
}

// A new genre of a level (0 or 1) under number g: entered in the tables and written. 0, or 1
// when it could not be written (it is then taken out again: a genre without a record must not
// be named by a movie).
int CommitGenre(int level, int g, const char* name) {
    GenreLevel& table = Model.genres[level];
    // Genre numbers must fit four bits and 0 means none, which leaves 1 to 15 for each level.
    if (table.count > 14) {
        ShowMessage(200, level == 0 ? 11 : 12);
        return 1;
    }
    Handle node = NewDefinitionNode(name);
    if (node == kNull) return 1;
    DefinitionNode* n = At<DefinitionNode>(node);
    // The code carries the number where the movie's genre byte has it: number 3 is 0x30 for genre
    // 1 and 0x03 for genre 2.
    n->code = static_cast<uint8_t>(level == 0 ? g << 4 : g);
    n->order = static_cast<uint8_t>(table.count);
    table.byNumber[g] = node;
    table.byOrder[table.count++] = node;
    if (WriteDefinition(&Catalogue, node, kBitsGenre) == kWriteFailed) {
        table.byNumber[g] = kNull;
        table.byOrder[--table.count] = kNull;
        ArenaFree(node, sizeof(DefinitionNode));
        return 1;
    }
    return 0;
}

}  // namespace

namespace {

// The checks of the form, in the order the user meets their messages; each fills its part of
// `d->build` and answers kMovieChecked to go on.

// Reading and title
MovieCheck CheckNames(MovieDialog* d) {
    MovieBuild& b = d->build;
    const MovieForm& f = d->form;
    char reading[kReadingRoom];
    Copy(reading, f.reading, sizeof reading);
    TrimFieldText(reading);
    Copy(b.title, f.title, sizeof b.title);
    int titleLength = TrimFieldText(b.title);
    // Without a reading the title itself is normalised into the key, so a reading is demanded only
    // when that yields nothing.
    int keyLength = NormalizeReading(b.key, reading[0] ? reading : b.title, 271, 0);
    if (keyLength <= 0) return Refused(4, IDC_ADDITEM_READING);
    if (keyLength >= 255) return Refused(5, IDC_ADDITEM_READING);
    // Both strings are counted with their NUL, as they stand in the record.
    b.namesLength = static_cast<uint32_t>(keyLength + 1 + titleLength + 1);
    // The names length shares a 16-bit word with day bits and a flag, so it has to fit nine bits.
    // The longest key of 254 bytes with a title of 255 gives 255 + 256 = 511, which just passes.
    if (titleLength == 0 || b.namesLength >= 512 || !NameRoundTrips(b.title, false)) return Refused(3, IDC_ADDITEM_TITLE);
    // The user may keep a second movie of the same reading and title. Declining returns message 0,
    // since the question has already been shown.
    if (TitleTaken(b.key, b.title, d->movie) && ShowMessage(25) != ReplyAccept) return Refused(0, IDC_ADDITEM_TITLE);
    return Checked();
}

// Viewing date
MovieCheck CheckViewingDate(MovieDialog* d) {
    MovieBuild& b = d->build;
    const MovieForm& f = d->form;
    char date[kDateRoom];
    Copy(date, f.viewingDate, sizeof date);
    if (TrimFieldText(date)) {
        int32_t v = ParseDate(date);
        // An empty field is accepted and leaves the date 0; a typed one must parse and must not
        // lie after today.
        if (v <= 0 || static_cast<uint32_t>(v) > TodayDate()) return Refused(22, IDC_ADDITEM_VIEWING_DATE);
        b.date = static_cast<uint32_t>(v);
    }
    return Checked();
}

// Production year and country, one string
MovieCheck CheckYearAndCountry(MovieDialog* d) {
    MovieBuild& b = d->build;
    const MovieForm& f = d->form;
    char country[kCountryRoom];
    Copy(b.yearCountry, f.year, sizeof b.yearCountry);
    TrimFieldText(b.yearCountry);
    Copy(country, f.country, sizeof country);
    TrimFieldText(country);
    size_t yearLength = std::strlen(b.yearCountry);
    Copy(b.yearCountry + yearLength, country, sizeof b.yearCountry - yearLength);
    // Both fields may be empty, but the joined string must begin with a year, so a country alone
    // is refused too.
    if (b.yearCountry[0] && ParseProductionYear(b.yearCountry, true) == 0) return Refused(22, IDC_ADDITEM_YEAR);
    return Checked();
}

// Supplementary information, checked and compacted in the work area (the box keeps its text)
MovieCheck CheckSupplement(MovieDialog* d) {
    MovieBuild& b = d->build;
    const MovieForm& f = d->form;
    if (f.supplementCut) return Refused(21, IDC_ADDITEM_SUPPLEMENT);
    Copy(b.supplement, f.supplement, sizeof b.supplement);
    TrimFieldText(b.supplement);
    DetailCheck c = CheckDetailText(b.supplement, &Model.movieItems, IDC_ADDITEM_SUPPLEMENT);
    if (c.status == kDetailNoMemory) return MovieCheck{kMovieNoMemory, Accept()};
    if (c.status != kDetailAccepted) return MovieCheck{kMovieRefused, c.verdict};
    // This length enters the size checks and is later the size given to EncodeDetailText, so it
    // must be that of the encoded text.
    b.supplementLength = c.length;
    return Checked();
}

// Image file name, as typed
MovieCheck CheckImageName(MovieDialog* d) {
    MovieBuild& b = d->build;
    const MovieForm& f = d->form;
    const char* image = f.imageName;
    if (image[0] && image[0] != '>') {
        if (IsFullPath(image)) {
            const char* folder = ImageFolder();
            const char* rest = nullptr;
            if (!folder || !InsideFolder(image, folder, &rest)) return Refused(71, IDC_ADDITEM_IMAGE);
            // A full path is reduced to the part below the image folder; any other name is taken
            // as typed.
            image = rest;
        }
        Copy(b.imageName, image, sizeof b.imageName);
    }
    return Checked();
}

// The information part
MovieCheck CheckInfoPart(MovieDialog* d) {
    MovieBuild& b = d->build;
    uint32_t info = static_cast<uint32_t>(std::strlen(b.yearCountry)) + 1;
    if (b.supplementLength) info += 1 + static_cast<uint32_t>(b.supplementLength);
    if (b.imageName[0]) info += static_cast<uint32_t>(std::strlen(b.imageName)) + 1;
    if (info > kMaxInfoPart) return Refused(21, IDC_ADDITEM_SUPPLEMENT);
    // Only half the length is stored, so an even one gets a padding byte. A year and country of 8
    // bytes, a supplement of 4 and "a.jpg" give 9 + 5 + 6 = 20, raised to 21.
    if (info % 2 == 0) ++info;
    b.infoLength = info;
    return Checked();
}

// Staff memos
MovieCheck CheckStaffMemos(MovieDialog* d) {
    MovieBuild& b = d->build;
    int block = BuildStaffMemoBlock(&d->staff, b.memoBlock);
    if (block < 0) return Refused(27, IDC_ADDITEM_STAFF_TYPE);
    b.memoBlockLength = static_cast<uint32_t>(block);
    return Checked();
}

// The whole record, with the memo of the movie being changed
MovieCheck CheckRecordSize(MovieDialog* d) {
    MovieBuild& b = d->build;
    // Must add up the same parts that BuildMovieRecord writes after the head, or a record could
    // pass here and grow too long there.
    uint32_t body = kStaffEntrySize * static_cast<uint32_t>(d->staff.count) + b.namesLength + b.infoLength +
                    b.memoBlockLength + (d->movie != kNull ? d->memoLength : 0);
    if (body > kMaxAfterHead) return Refused(24, IDC_ADDITEM_TITLE);
    return Checked();
}

// The genres: names, numbers, genre 2 only with genre 1
MovieCheck CheckGenres(MovieDialog* d) {
    MovieBuild& b = d->build;
    const MovieForm& f = d->form;
    ReadGenre(b.genreName[0], f.genre1);
    ReadGenre(b.genreName[1], f.genre2);
    const int genreControls[2] = {IDC_ADDITEM_GENRE1, IDC_ADDITEM_GENRE2};
    for (int level = 0; level < 2; ++level) {
        if (std::strlen(b.genreName[level]) > static_cast<size_t>(kMaxDefinitionName) ||
            !NameRoundTrips(b.genreName[level], false))
            return Refused(8, genreControls[level]);
    }
    int numbers[2] = {0, 0};
    for (int level = 0; level < 2; ++level) {
        if (!b.genreName[level][0]) continue;
        int r = FindGenreByName(Model.genres[level].byNumber, b.genreName[level]);
        // The search answers 32 when the name is unknown and the level has no free number.
        if (r == 32) return Refused(7, genreControls[level]);
        // An answer above kMaxGenres is 16 plus a free number: 3 is the existing genre 3, 19 a new
        // genre to be numbered 3.
        numbers[level] = r > kMaxGenres ? r - 16 : r;
        // The new genre is only noted; BuildMovieRecord creates it, so a form refused by a later
        // check adds none.
        if (r > kMaxGenres) b.newGenre[level] = numbers[level];
    }
    if (!b.genreName[0][0] && b.genreName[1][0]) return Refused(6, IDC_ADDITEM_GENRE2);
    // Genres 3 and 5 give 0x35.
    b.genreCode = static_cast<uint8_t>(numbers[0] << 4 | numbers[1]);
    return Checked();
}

// The staff rows' personal information, as the encoder will take it
MovieCheck CheckStaffRows(MovieDialog* d) {
    MovieBuild& b = d->build;
    int line = 0;
    if (MeasureStaffRows(&d->staff, b.rowInfoLengths, &line)) return Refused(9, IDC_ADDITEM_STAFF_LIST, line);
    return Checked();
}

using FormCheck = MovieCheck (*)(MovieDialog* d);
// The order also carries data: CheckInfoPart needs the year string, the supplement length and the
// image name, and CheckRecordSize needs the lengths of the names, the information part and the
// memo block. A check must stay behind those that fill what it reads.
constexpr FormCheck kFormChecks[] = {CheckNames,     CheckViewingDate, CheckYearAndCountry, CheckSupplement,
                                     CheckImageName, CheckInfoPart,    CheckStaffMemos,     CheckRecordSize,
                                     CheckGenres,    CheckStaffRows};

}  // namespace

MovieCheck CheckMovieForm(MovieDialog* d) {
    // Every attempt starts from zero; fields such as the date, the image name and the new genre
    // numbers are written only when present and would otherwise keep the values of a refused
    // attempt.
    std::memset(&d->build, 0, sizeof d->build);
    for (FormCheck check : kFormChecks) {
        MovieCheck c = check(d);
        if (c.status != kMovieChecked) return c;
    }
    return Checked();
}

// Expects `d->build` as an accepted CheckMovieForm left it. New genres and staff names go to the
// store first, because the record refers to them by code. Returns the record's length, or 0 on a
// failure, when no image has been assembled; names written before the failure are not taken back
// here.
uint32_t BuildMovieRecord(MovieDialog* d) {
    MovieBuild& b = d->build;
    for (int level = 0; level < 2; ++level) {
        if (b.newGenre[level] && CommitGenre(level, b.newGenre[level], b.genreName[level])) return 0;
        b.newGenre[level] = 0;
    }
    char supplement[kMaxInfoPart + 1];
    if (b.supplementLength && EncodeDetailText(b.supplement, &Model.movieItems, supplement, b.supplementLength))
        return 0;
    uint8_t entries[kStaffEntrySize * kMaxStaff];
    if (CommitStaffRows(d, entries)) return 0;
    // Marked only after the last step that can fail. Genre 1 uses the entries from 1 and genre 2
    // those from 17, so code 0x35 marks 3 and 21.
    if (b.genreCode >> 4) Model.usage[b.genreCode >> 4] |= kUsageGenreUsed;
    if (b.genreCode & 0x0F) Model.usage[16 + (b.genreCode & 0x0F)] |= kUsageGenreUsed;

    // The image is assembled only now: the writes above go through buffers of their own, and
    // nothing they do touches it.
    uint8_t* out = MovieRecordBuffer;
    uint32_t n = static_cast<uint32_t>(d->staff.count);
    std::memset(out, 0, kMovieHeadSize);
    uint16_t word = static_cast<uint16_t>(b.namesLength | DayBitsOf(b.date) | (b.memoBlockLength ? kMovieHasStaffMemo : 0));
    WriteU16(out + kMovieWordAt, word);
    WriteU16(out + kMovieDateAt, DateWordOf(b.date));
    out[kMovieStaffCountAt] = static_cast<uint8_t>(n);
    out[kMovieInfoHalfAt] = static_cast<uint8_t>(b.infoLength / 2);
    out[kMovieGenreAt] = b.genreCode;
    uint8_t* p = out + kMovieHeadSize;
    std::memcpy(p, entries, kStaffEntrySize * n);
    p += kStaffEntrySize * n;
    size_t keyLength = std::strlen(b.key) + 1;
    std::memcpy(p, b.key, keyLength);
    // `keyLength` already includes the key's NUL, so the remainder is the title with its own.
    std::memcpy(p + keyLength, b.title, b.namesLength - keyLength);
    p += b.namesLength;
    uint8_t* info = p;
    // The zeros also supply the padding byte of a part whose length was made odd.
    std::memset(info, 0, b.infoLength);
    size_t yc = std::strlen(b.yearCountry);
    std::memcpy(p, b.yearCountry, yc);
    p += yc;
    // A TAB separates the supplement from the year and country, and the single NUL after it ends
    // both; without a supplement that NUL ends the year string.
    if (b.supplementLength) {
        *p++ = '\t';
        std::memcpy(p, supplement, static_cast<size_t>(b.supplementLength));
        p += b.supplementLength;
    }
    *p++ = 0;
    if (b.imageName[0]) {
        size_t img = std::strlen(b.imageName) + 1;
        std::memcpy(p, b.imageName, img);
    }
    // Continues from the full length and not from the last text written, so that the padding byte
    // is stepped over.
    p = info + b.infoLength;
    std::memcpy(p, b.memoBlock, b.memoBlockLength);
    p += b.memoBlockLength;
    // The dialog does not edit the memo, so the one loaded at opening is carried into the new
    // record unchanged.
    if (d->movie != kNull) {
        std::memcpy(p, d->memo, d->memoLength);
        p += d->memoLength;
    }
    uint32_t length = static_cast<uint32_t>(p - out);
    // The first word holds the length of the whole record and can be written only now; memo.cpp
    // reads it back from the buffer to learn how much to write.
    WriteU16(out, static_cast<uint16_t>(kBitsMovie + length));
    return length;
}

MovieOkResult MovieDialogOk(MovieDialog* d, bool accepted) {
    MovieOkResult r{};
    // With nothing edited the dialog closes without storing, whatever `accepted` says.
    if (!(d->flags & (kMovieChanged | kMovieStaffDirty))) {
        r.outcome = kOkClose;
        return r;
    }
    if (!accepted) {
        r.outcome = kOkIgnored;
        return r;
    }
    // A staff entry still being typed is applied first and the call ends there; storing the movie
    // takes another OK. With an empty staff reading there is nothing to apply, and the movie
    // itself is checked.
    if ((d->flags & kMovieStaffDirty) && d->completion.textLength != 0) {
        r.outcome = kOkStaffApplied;
        r.staff = ApplyStaffFields(d);
        return r;
    }
    // After a failed write the store's memory of the file may no longer be the file's; nothing
    // more is written before the program ends (the fields keep what was typed).
    if (StatusWord & kStatusFatalIo) {
        r.outcome = kOkFailed;
        return r;
    }
    MovieCheck c = CheckMovieForm(d);
    if (c.status == kMovieNoMemory) {
        r.outcome = kOkNoMemory;
        return r;
    }
    if (c.status == kMovieRefused) {
        r.outcome = kOkRefused;
        r.verdict = c.verdict;
        return r;
    }
    r.length = BuildMovieRecord(d);
    // Even the smallest record has its head, so a length of 0 can only mean a failure.
    r.outcome = r.length ? kOkStored : kOkFailed;
    return r;
}

// True means the dialog may close: at once when nothing was edited, otherwise only if the user
// agrees to message 26.
bool CancelMovieDialog(MovieDialog* d) {
    if (!(d->flags & (kMovieChanged | kMovieStaffDirty))) return true;
    return ShowMessage(26) == ReplyAccept;
}

void CloseMovieDialog(MovieDialog* d, const uint8_t columnWidths[5]) {
    // The column widths are kept however the dialog ended, since they belong to the layout and not
    // to the movie.
    std::memcpy(CurrentHeader.columnWidths, columnWidths, 5);
    std::memcpy(d->form.columnWidths, columnWidths, 5);
    RemoveUnwrittenNames();
}

}  // namespace kv
