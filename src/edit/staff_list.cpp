// The staff area of the movie dialog: rows, their loading, the apply, clear, delete and move
// operations, the staff memo block and the commit of the rows.
#include "edit/detail_items.h"
#include "edit/staff_list.h"

#include <cstring>

#include "base/messages.h"
#include "base/text.h"
#include "edit/movie_form.h"
#include "edit/person_records.h"
#include "edit/resource_ids.h"
#include "index/reading.h"
#include "platform/platform.h"
#include "store/file.h"
#include "store/writer.h"

namespace kv {

// Keeps the staff rows of the movie dialog and carries them between the model, the edit fields and
// the catalogue. LoadStaffRows makes rows from a movie, SelectStaffRow copies one into the fields,
// ApplyStaffFields turns the fields into changed or new rows, and CommitStaffRows writes types and
// persons and fills the movie's staff entries. Row storage and row order are separate, so
// positions go through the order array. Rows hold an index into the type list, which
// FillStaffTypes has to fill before rows are loaded. The commit also needs the encoded length of
// each row's information in d->build.
const char* const kStaffColumnHeadings[5] = {"名前", "フリガナ", "種別", "個人情報", "ｽﾀｯﾌ ﾒﾓ"};
const char kStaffHeading[] = "-------   スタッフ情報   -------";

namespace {

// Message number 0 shows no message; the verdict only names the control to focus.
StaffOutcome Focus(int control) {
    StaffOutcome o{};
    o.verdict = Refuse(0, control);
    return o;
}

StaffOutcome Message(int message, int control, int argument = 0) {
    StaffOutcome o{};
    o.verdict = Refuse(message, control, argument);
    return o;
}

// A null text is copied as an empty string.
void Copy(char* out, const char* text, size_t room) { CopyWholeChars(out, text ? text : "", static_cast<int>(room)); }

// Empties the fields but the type, forgets the loaded person and the typed reading.
void EmptyFields(MovieDialog* d) {
    StaffFields& f = d->form.staff;
    f.reading[0] = f.name[0] = f.info[0] = f.memo[0] = 0;
    f.infoCut = false;
    d->staff.loadedPerson = kNull;
    CompletionTextSet(&d->completion, "");
    // No unapplied entry is left, but kMovieChanged stays as it was.
    d->flags &= ~kMovieStaffDirty;
}

// Inserts a row at `at` (the rows behind it move down); the new row, zeroed.
StaffRow* InsertRow(StaffList* list, int at) {
    // The new row takes the first unused storage place, and only the order decides where it
    // appears. With order 0 1 2 and at = 1 the order becomes 0 3 1 2. There is no check for a full
    // list here; callers compare count with kMaxStaff first.
    StaffRow* r = &list->rows[list->count];
    std::memmove(list->order + at + 1, list->order + at, static_cast<size_t>(list->count - at));
    list->order[at] = static_cast<uint8_t>(list->count);
    ++list->count;
    std::memset(r, 0, sizeof *r);
    return r;
}

// Takes the row at `at` out of the order; its storage is refilled from the last one, so the
// rows in use always occupy the first `count` places.
void RemoveRow(StaffList* list, int at) {
    int slot = list->order[at];
    std::memmove(list->order + at, list->order + at + 1, static_cast<size_t>(list->count - at - 1));
    --list->count;
    int last = list->count;
    // Example: order 0 3 1 2 and at = 2 free place 1. The order shrinks to 0 3 2, row 3 is copied
    // into place 1 and its entry is renumbered, giving 0 1 2. A row pointer obtained before the
    // call may show another row afterwards.
    if (slot != last) {
        std::memcpy(&list->rows[slot], &list->rows[last], sizeof(StaffRow));
        for (int i = 0; i < list->count; ++i) {
            if (list->order[i] == last) list->order[i] = static_cast<uint8_t>(slot);
        }
    }
}

// Moves the order entry at `from` to `to`.
void MoveOrder(StaffList* list, int from, int to) {
    // Here `to` is the final position, counted after the entry has been taken out: moving 0 to 2
    // turns 4 5 6 7 into 5 6 4 7, and moving 3 to 1 turns it into 4 7 5 6.
    uint8_t slot = list->order[from];
    if (from < to) {
        std::memmove(list->order + from, list->order + from + 1, static_cast<size_t>(to - from));
    } else {
        std::memmove(list->order + to + 1, list->order + to, static_cast<size_t>(from - to));
    }
    list->order[to] = slot;
}

// The result is a position in list->types, not a type code. The name-fix flag shares the byte, so
// it has to be masked off.
int TypeIndexOf(const StaffRow* r) { return r->rowByte & kRowTypeMask; }

// Reads a field as the apply step does: control characters but CR and LF become blanks,
// trailing blanks go.
void ReadField(char* out, const char* field, size_t room) {
    Copy(out, field, room);
    TrimFieldText(out);
}

// The person an entry typed with these names stands for: the loaded person when it has them
// (of persons of the same reading and name it is the one the user chose), else the first
// person that has them, else the loaded person.
Handle TargetPerson(const char* names, Handle loaded) {
    if (loaded != kNull && CompareNames(At<PersonNode>(loaded)->names, names) == 0) return loaded;
    Handle p = FindPersonByNames(names, kNull);
    // Falling back to the loaded person is what lets ApplyStaffFields recognise a changed name as
    // a possible rename instead of a new person.
    return p != kNull ? p : loaded;
}

// reading NUL name NUL
void MakeNames(char* out, size_t room, const char* key, const char* name) {
    size_t k = std::strlen(key), n = std::strlen(name);
    // The 2 stands for the two NULs. A pair that does not fit becomes two empty strings rather
    // than a shortened name, which could match someone else.
    if (k + n + 2 > room) {
        out[0] = out[1] = 0;
        return;
    }
    std::memcpy(out, key, k + 1);
    std::memcpy(out + k + 1, name, n + 1);
}

// Whether a row stands for the person typed: the same reading and name, unless the row and the
// entry name two different known persons (persons of the same reading and name).
bool SamePerson(const StaffRow* r, const char* key, const char* name, Handle target) {
    if (std::strcmp(r->key, key) || std::strcmp(r->name, name)) return false;
    return r->person == kNull || target == kNull || r->person == target;
}

// Sets the texts only; the caller sets person and rowByte.
void FillRow(StaffRow* r, const char* key, const char* name, const char* type, const char* info, const char* memo) {
    Copy(r->key, key, sizeof r->key);
    DisplayKey(r->reading, key, sizeof r->reading);
    Copy(r->name, name, sizeof r->name);
    Copy(r->type, type, sizeof r->type);
    Copy(r->info, info, sizeof r->info);
    Copy(r->memo, memo, sizeof r->memo);
}

}  // namespace

// Here i is a position in the displayed order, not a storage place, and it is not checked: callers
// keep it from 0 to count - 1.
StaffRow* StaffRowAt(StaffList* list, int i) { return &list->rows[list->order[i]]; }
const StaffRow* StaffRowAt(const StaffList* list, int i) { return &list->rows[list->order[i]]; }

// Rows refer to types by position, so refilling the list while rows exist can make them point at
// other types. Definitions beyond kMaxStaffTypeChoices are left out.
void FillStaffTypes(StaffList* list) {
    list->typeCount = 0;
    for (Handle h = Model.staffTypes.head; h != kNull && list->typeCount < kMaxStaffTypeChoices;
         h = At<DefinitionNode>(h)->next) {
        StaffTypeChoice& c = list->types[list->typeCount++];
        Copy(c.name, At<DefinitionNode>(h)->name, sizeof c.name);
        c.code = At<DefinitionNode>(h)->code;
    }
}

int FindStaffType(const StaffList* list, const char* name) {
    for (int i = 0; i < list->typeCount; ++i) {
        if (!std::strcmp(list->types[i].name, name)) return i;
    }
    return -1;
}

// Appends one row per staff member, in the movie's order. It returns 1 when information cannot be
// read or the list is full; rows added before that stay in the list.
int LoadStaffRows(MovieDialog* d, Handle movie, const uint8_t* block, uint32_t blockLength) {
    StaffList* list = &d->staff;
    int n = At<MovieNode>(movie)->staffCount;
    char info[kMaxRecordLength + 1];
    for (int i = 0; i < n; ++i) {
        MovieNode* m = At<MovieNode>(movie);
        Handle person = StaffPerson(m, i);
        uint8_t code = StaffType(m, i);
        const PersonNode* p = At<PersonNode>(person);
        // The length is tested before the read because info holds no more than kMaxRecordLength
        // bytes and a NUL.
        if (p->infoLength > kMaxRecordLength || ReadPersonInfo(person, info) < 0) return 1;
        if (list->count >= kMaxStaff) {
            ShowMessage(13);
            return 1;
        }
        StaffRow* r = InsertRow(list, list->count);
        int index = 0;
        for (int t = 0; t < list->typeCount; ++t) {
            if (list->types[t].code == code) {
                index = t;
                break;
            }
        }
        // The pointer is fetched from its handle again, so nothing relies on the node keeping its
        // address during the calls above.
        p = At<PersonNode>(person);
        Copy(r->key, PersonReading(p), sizeof r->key);
        DisplayKey(r->reading, r->key, sizeof r->reading);
        Copy(r->name, PersonName(p), sizeof r->name);
        // The index stays 0 when no listed type has the code, so the definition lookup is reached
        // only when the type list is empty.
        Copy(r->type, index < list->typeCount ? list->types[index].name : DefinitionName(&Model.staffTypes, code),
             sizeof r->type);
        FillDetailBox(DetailFill::kStored, info, &Model.personItems, r->info, sizeof r->info);
        uint32_t memoLength = 0;
        // Memo entries are numbered from 1 in row order, the numbering BuildStaffMemoBlock writes.
        const uint8_t* memo = block ? FindStaffMemo(block, blockLength, i + 1, &memoLength) : nullptr;
        if (memo) {
            // The low five bits allow a length of up to 31. It is then limited to the room of the
            // field, and the text ends at the last whole character.
            memoLength &= 0x1F;
            if (memoLength >= sizeof r->memo) memoLength = sizeof r->memo - 1;
            std::memcpy(r->memo, memo, memoLength);
            r->memo[WholeCharPrefix(r->memo, memoLength)] = 0;
        }
        r->person = person;
        r->rowByte = static_cast<uint8_t>(index & kRowTypeMask);
    }
    list->selected = list->count ? 0 : -1;
    return 0;
}

StaffOutcome SelectStaffRow(MovieDialog* d, int row) {
    StaffOutcome o{};
    // DeleteStaffRow and MoveStaffRow set the row-operation flag, so a selection reported while
    // they rearrange rows does not overwrite the fields.
    if (d->completion.open || (d->flags & kMovieRowOperation)) return o;
    StaffList* list = &d->staff;
    if (row < 0 || row >= list->count) return o;
    list->selected = row;
    const StaffRow* r = StaffRowAt(list, row);
    StaffFields& f = d->form.staff;
    // the memo first: the fields are filled from the row, never from each other
    Copy(f.memo, r->memo, sizeof f.memo);
    Copy(f.reading, r->reading, sizeof f.reading);
    Copy(f.name, r->name, sizeof f.name);
    Copy(f.type, r->type, sizeof f.type);
    FillDetailBox(DetailFill::kMissingLines, r->info, &Model.personItems, f.info, sizeof f.info);
    f.infoCut = false;
    // Remembering the person lets a later apply tell an edit of this person's name from a new
    // entry. Neither the changed nor the dirty flag is set, since selecting a row edits nothing.
    list->loadedPerson = r->person;
    CompletionTextSet(&d->completion, f.reading);
    o.fieldsChanged = true;
    o.verdict = Refuse(0, IDC_ADDITEM_STAFF_LIST);
    return o;
}

StaffOutcome ChooseStaffPerson(MovieDialog* d, Handle person) {
    StaffOutcome o{};
    if (person == kNull) return o;
    StaffFieldsFill fill;
    // The person's data goes into a local first, so a failure leaves the fields as they were.
    if (FillStaffFields(person, &fill)) {
        o.cancelDialog = true;
        return o;
    }
    StaffFields& f = d->form.staff;
    Copy(f.reading, fill.reading, sizeof f.reading);
    Copy(f.name, fill.name, sizeof f.name);
    Copy(f.info, fill.personalInfo, sizeof f.info);
    f.infoCut = false;
    d->staff.loadedPerson = person;
    CompletionTextSet(&d->completion, f.reading);
    // Unlike a selected row, this entry stands in no row yet, so it counts as unapplied input.
    // Type and memo keep what the user typed.
    d->flags |= kMovieChanged | kMovieStaffDirty;
    o.fieldsChanged = true;
    o.verdict = Refuse(0, fill.focus);
    return o;
}

StaffOutcome ClearStaffFields(MovieDialog* d) {
    EmptyFields(d);
    StaffOutcome o = Focus(IDC_ADDITEM_STAFF_READING);
    o.fieldsChanged = true;
    return o;
}

namespace {

// The end of a successful apply: the fields are cleared and the reading focused.
StaffOutcome Applied(MovieDialog* d, bool rowsChanged) {
    d->flags |= kMovieChanged;
    StaffOutcome o = ClearStaffFields(d);
    o.rowsChanged = rowsChanged;
    return o;
}

// The fields after trimming. Rows are matched by key and name; reading is only the display form
// made from the key.
struct TypedEntry {
    char key[260];
    char reading[kStaffReadingRoom];  // the key for display
    char name[kStaffNameRoom];
    char type[kStaffTypeRoom];
    char info[kDetailBoxRoom];
    char memo[kStaffMemoRoom];
};

// The typed fields read into `e` with the reading's key; false with the refusal in *o when a
// field is empty or too long or the reading makes no key.
bool ReadTypedEntry(const MovieDialog* d, TypedEntry* out, int* keyLength, StaffOutcome* o) {
    const StaffFields& f = d->form.staff;
    TypedEntry& e = *out;
    char reading[kStaffReadingRoom];
    ReadField(reading, f.reading, sizeof reading);
    ReadField(e.name, f.name, sizeof e.name);
    ReadField(e.type, f.type, sizeof e.type);
    ReadField(e.info, f.info, sizeof e.info);
    ReadField(e.memo, f.memo, sizeof e.memo);
    auto refuse = [o](int message, int control) {
        *o = Message(message, control);
        return false;
    };
    if (!reading[0]) return refuse(11, IDC_ADDITEM_STAFF_READING);
    if (!e.name[0]) return refuse(11, IDC_ADDITEM_STAFF_NAME);
    if (!e.type[0]) return refuse(11, IDC_ADDITEM_STAFF_TYPE);
    const struct {
        const char* text;
        int control;
    } lengths[] = {{reading, IDC_ADDITEM_STAFF_READING}, {e.name, IDC_ADDITEM_STAFF_NAME},
                   {e.type, IDC_ADDITEM_STAFF_TYPE}, {e.info, IDC_ADDITEM_PERSONAL_INFO},
                   {e.memo, IDC_ADDITEM_STAFF_MEMO}};
    if (f.infoCut) return refuse(15, IDC_ADDITEM_PERSONAL_INFO);
    for (const auto& l : lengths) {
        if (std::strlen(l.text) > static_cast<size_t>(kStaffFieldLimit)) return refuse(15, l.control);
    }
    *keyLength = NormalizeReading(e.key, reading, 259, kKeepLatinNames);
    if (*keyLength <= 0) return refuse(4, IDC_ADDITEM_STAFF_READING);
    if (*keyLength > 254) return refuse(5, IDC_ADDITEM_STAFF_READING);
    DisplayKey(e.reading, e.key, sizeof e.reading);
    if (std::strlen(e.type) > static_cast<size_t>(kMaxDefinitionName) || !NameRoundTrips(e.type, false))
        return refuse(8, IDC_ADDITEM_STAFF_TYPE);
    if (!NameRoundTrips(e.name, false)) return refuse(11, IDC_ADDITEM_STAFF_NAME);
    return true;
}

// The personal information the row will carry, checked (and compacted) in `e`: the target
// person's stored text while the box is switched off. False with the outcome in *o when it is
// refused, or when the dialog must end (a failed read, no memory).
bool CheckTypedInfo(const MovieDialog* d, Handle target, int keyLength, TypedEntry* e, StaffOutcome* o) {
    const StaffList* list = &d->staff;
    *o = StaffOutcome{};
    if (!d->form.personalInfoEnabled && target != kNull && target != list->loadedPerson) {
        // The box is switched off, so nothing was typed into it: the person keeps what it has.
        char stored[kMaxRecordLength + 1];
        if (At<PersonNode>(target)->infoLength > kMaxRecordLength || ReadPersonInfo(target, stored) < 0) {
            o->cancelDialog = true;
            return false;
        }
        FillDetailBox(DetailFill::kStored, stored, &Model.personItems, e->info, sizeof e->info);
    }
    DetailCheck c = CheckDetailText(e->info, &Model.personItems, IDC_ADDITEM_PERSONAL_INFO);
    if (c.status == kDetailNoMemory) {
        o->cancelDialog = true;
        return false;
    }
    if (c.status != kDetailAccepted) {
        o->verdict = c.verdict;
        return false;
    }
    if (keyLength + 1 + static_cast<int>(std::strlen(e->name)) + 1 + c.length > kMaxPersonNames) {
        *o = Message(15, IDC_ADDITEM_STAFF_NAME);
        return false;
    }
    return true;
}

// A new row for the entry after the last row of its staff type (a new type is added to the
// choices), selected.
void InsertTypedRow(StaffList* list, const TypedEntry& e, Handle target, int typeIndex, bool nameFix) {
    if (typeIndex == list->typeCount) {
        StaffTypeChoice& t = list->types[list->typeCount++];
        Copy(t.name, e.type, sizeof t.name);
        t.code = -1;
    }
    int at = list->count;
    for (int i = list->count - 1; i >= 0; --i) {
        if (TypeIndexOf(StaffRowAt(list, i)) == typeIndex) {
            at = i + 1;
            break;
        }
    }
    StaffRow* r = InsertRow(list, at);
    FillRow(r, e.key, e.name, e.type, e.info, e.memo);
    r->person = target;
    r->rowByte = static_cast<uint8_t>(typeIndex | (nameFix ? kRowNameFix : 0));
    list->selected = at;
}

}  // namespace

StaffOutcome ApplyStaffFields(MovieDialog* d) {
    StaffList* list = &d->staff;
    TypedEntry e;
    int keyLength = 0;
    StaffOutcome refused;
    if (!ReadTypedEntry(d, &e, &keyLength, &refused)) return refused;
    char names[kStaffReadingRoom + kStaffNameRoom + 2];
    MakeNames(names, sizeof names, e.key, e.name);
    Handle target = TargetPerson(names, list->loadedPerson);
    if (!CheckTypedInfo(d, target, keyLength, &e, &refused)) return refused;

    int typeIndex = FindStaffType(list, e.type);
    if (typeIndex < 0) {
        if (list->typeCount >= kMaxStaffTypeChoices) return Message(12, IDC_ADDITEM_STAFF_TYPE);
        typeIndex = list->typeCount;
    }

    // An identical row already stands: nothing changes.
    for (int i = 0; i < list->count; ++i) {
        const StaffRow* r = StaffRowAt(list, i);
        if (SamePerson(r, e.key, e.name, target) && !std::strcmp(r->type, e.type) && !std::strcmp(r->info, e.info) &&
            !std::strcmp(r->memo, e.memo)) {
            if (ShowMessage(14) == ReplyRetry) return Focus(IDC_ADDITEM_STAFF_READING);
            return ClearStaffFields(d);
        }
    }
    bool nameFix = false, updated = false, rowsChanged = false;
    for (int i = 0; i < list->count; ++i) {
        StaffRow* r = StaffRowAt(list, i);
        if (target != kNull && r->person == target && (r->rowByte & kRowNameFix)) nameFix = true;
        if (!SamePerson(r, e.key, e.name, target)) continue;
        // the personal information is the person's, in every row
        if (std::strcmp(r->info, e.info)) {
            Copy(r->info, e.info, sizeof r->info);
            rowsChanged = true;
        }
        if (!std::strcmp(r->type, e.type)) {
            if (std::strcmp(r->memo, e.memo)) Copy(r->memo, e.memo, sizeof r->memo);
            updated = rowsChanged = true;
        }
    }
    if (updated) return Applied(d, true);
    if (rowsChanged) d->flags |= kMovieChanged;

    if (target != kNull) {
        const PersonNode* t = At<PersonNode>(target);
        bool renamed = std::strcmp(PersonReading(t), e.key) || std::strcmp(PersonName(t), e.name);
        if (renamed || nameFix) {
            int answer = kNameChangeFix;
            if (!nameFix) {
                char oldReading[kStaffReadingRoom];
                DisplayKey(oldReading, PersonReading(t), sizeof oldReading);
                answer = User().AskNameChange(PersonName(t), oldReading, e.name, e.reading);
            }
            if (answer == kNameChangeCancelled) {
                StaffOutcome o = Focus(IDC_ADDITEM_STAFF_NAME);
                o.rowsChanged = rowsChanged;
                return o;
            }
            if (answer == kNameChangeNew) {
                target = kNull;
                nameFix = false;
            } else {
                for (int i = 0; i < list->count; ++i) {
                    StaffRow* r = StaffRowAt(list, i);
                    if (r->person != target) continue;
                    Copy(r->key, e.key, sizeof r->key);
                    Copy(r->reading, e.reading, sizeof r->reading);
                    Copy(r->name, e.name, sizeof r->name);
                    Copy(r->info, e.info, sizeof r->info);
                    if (TypeIndexOf(r) == typeIndex) {
                        Copy(r->memo, e.memo, sizeof r->memo);
                        updated = true;
                    }
                    r->rowByte |= kRowNameFix;
                    rowsChanged = true;
                }
                if (updated) return Applied(d, true);
                nameFix = true;
            }
        }
    }

    if (list->count >= kMaxStaff) {
        StaffOutcome o = Message(13, IDC_ADDITEM_STAFF_READING);
        o.rowsChanged = rowsChanged;
        return o;
    }
    InsertTypedRow(list, e, target, typeIndex, nameFix);
    return Applied(d, true);
}

StaffOutcome DeleteStaffRow(MovieDialog* d) {
    StaffList* list = &d->staff;
    StaffOutcome o{};
    if (list->selected < 0 || list->selected >= list->count) return o;
    int at = list->selected;
    if (ShowMessage(33, StaffRowAt(list, at)->name) != ReplyAccept) return o;
    d->flags |= kMovieChanged | kMovieRowOperation;
    RemoveRow(list, at);
    EmptyFields(d);
    // The selection stays at the same position, which now shows the next row, or moves to the new
    // last row: deleting position 2 of three rows selects 1.
    list->selected = list->count == 0 ? -1 : (at < list->count ? at : list->count - 1);
    d->flags &= ~kMovieRowOperation;
    o.fieldsChanged = o.rowsChanged = true;
    return o;
}

// Within one type a single row moves. Onto a row of another type, all rows of the moved type go
// along and end up next to each other.
StaffOutcome MoveStaffRow(MovieDialog* d, int from, int to) {
    StaffList* list = &d->staff;
    StaffOutcome o{};
    if (from < 0 || from >= list->count || to < 0 || to >= list->count || from == to) return o;
    d->flags |= kMovieChanged | kMovieRowOperation;
    // The storage place is remembered because positions change below; the final loop uses it to
    // select the moved row again.
    uint8_t moved = list->order[from];
    int type = TypeIndexOf(&list->rows[moved]);
    int targetType = TypeIndexOf(StaffRowAt(list, to));
    if (type == targetType) {
        MoveOrder(list, from, to);
    } else {
        // the whole group of the row's type, kept in its order
        uint8_t group[kMaxStaff], rest[kMaxStaff];
        int g = 0, n = 0;
        for (int i = 0; i < list->count; ++i) {
            uint8_t slot = list->order[i];
            if (TypeIndexOf(&list->rows[slot]) == type) {
                group[g++] = slot;
            } else {
                rest[n++] = slot;
            }
        }
        // in front of the target's group when moving up, right after it when moving down
        int first = -1, last = -1;
        for (int i = 0; i < n; ++i) {
            if (TypeIndexOf(&list->rows[rest[i]]) == targetType) {
                if (first < 0) first = i;
                last = i;
            }
        }
        // With types A A B B C in places 0 to 4, dragging 0 onto 3 leaves rest 2 3 4, so at is 2
        // and the order becomes 2 3 0 1 4. Dragging 4 onto 1 gives at = 0 and 4 0 1 2 3. The
        // target row has another type and so is in rest, which means first and last are found.
        int at = to < from ? first : last + 1;
        int k = 0;
        for (int i = 0; i < at; ++i) list->order[k++] = rest[i];
        for (int i = 0; i < g; ++i) list->order[k++] = group[i];
        for (int i = at; i < n; ++i) list->order[k++] = rest[i];
    }
    for (int i = 0; i < list->count; ++i) {
        if (list->order[i] == moved) list->selected = i;
    }
    // An entry typed but not applied is dropped by a move, just as by a delete.
    EmptyFields(d);
    d->flags &= ~kMovieRowOperation;
    o.fieldsChanged = o.rowsChanged = true;
    return o;
}

bool BeginStaffDrag(MovieDialog* d, int row, bool listHasFocus) {
    // A second start during a drag is refused, so the remembered row stays the one first picked
    // up.
    if (!listHasFocus || row < 0 || row >= d->staff.count || (d->flags & kMovieDragging)) return false;
    d->flags |= kMovieDragging;
    d->staff.dragged = row;
    return true;
}

StaffOutcome DropStaffRow(MovieDialog* d, int rowUnderPointer) {
    StaffOutcome o{};
    if (!(d->flags & kMovieDragging)) return o;
    // Cleared before the position is examined, so a drop outside the rows also ends the drag.
    d->flags &= ~kMovieDragging;
    StaffList* list = &d->staff;
    if (rowUnderPointer < 0 || list->count == 0) return o;
    // A drop below the rows counts as one on the last row: with three rows, 5 becomes 2. A drop on
    // the dragged row itself changes nothing, as MoveStaffRow returns at once.
    int to = rowUnderPointer >= list->count ? list->count - 1 : rowUnderPointer;
    return MoveStaffRow(d, list->dragged, to);
}

bool EndStaffDrag(MovieDialog* d) {
    bool was = (d->flags & kMovieDragging) != 0;
    d->flags &= ~kMovieDragging;
    return was;
}

bool StaffContextMenu(MovieDialog* d, int rowUnderPointer) {
    if (d->flags & kMovieDragging) return false;
    // A click beside the rows keeps the present selection, and the menu then applies to that row.
    if (rowUnderPointer >= 0 && rowUnderPointer < d->staff.count) d->staff.selected = rowUnderPointer;
    return d->staff.selected >= 0 && d->staff.selected < d->staff.count;
}

// Only the reading decides; a missing name or type is reported by ApplyStaffFields.
bool ApplyButtonEnabled(const MovieDialog* d) { return d->form.staff.reading[0] != 0; }

bool StaffFieldEdited(MovieDialog* d) {
    d->flags |= kMovieChanged | kMovieStaffDirty;
    return ApplyButtonEnabled(d);
}

int StaffTypeConfirmed(const MovieDialog* d) {
    return d->completion.textLength == 0 ? IDC_ADDITEM_STAFF_READING : 0;
}

// Returns the block's length, 0 when no row has a memo, or -1 when the block would be too long;
// out is written only in the first case. Memos of 3 and 4 bytes in rows 1 and 3 need (2 + 3) + (2
// + 4) = 11 bytes, padded to 12, and with the two-byte head the length is 14.
int BuildStaffMemoBlock(const StaffList* list, uint8_t* out) {
    uint32_t entries = 0;
    for (int i = 0; i < list->count; ++i) {
        // The first pass only measures. It has to use the same limit as the second, or the checked
        // size would not match what is written.
        size_t k = WholeCharPrefix(StaffRowAt(list, i)->memo, kMaxStaffMemoText);
        if (k) entries += 2 + static_cast<uint32_t>(k);
    }
    if (entries == 0) return 0;
    if (2 + entries > kMaxStaffMemoBlock) return -1;
    uint8_t* e = out + 2;
    for (int i = 0; i < list->count; ++i) {
        const char* memo = StaffRowAt(list, i)->memo;
        size_t k = WholeCharPrefix(memo, kMaxStaffMemoText);
        if (!k) continue;
        *e++ = static_cast<uint8_t>(i + 1);
        *e++ = static_cast<uint8_t>(k);
        for (size_t j = 0; j < k; ++j) {
            // Control characters are replaced one for one, so the length byte written before the
            // text stays right.
            unsigned char c = static_cast<unsigned char>(memo[j]);
            *e++ = c < 0x20 ? ' ' : c;
        }
    }
    if (entries % 2) {
        *e++ = ' ';
        ++entries;
    }
    uint32_t length = 2 + entries;
    // The head comes last because its length includes the padding byte.
    WriteStaffMemoBlockHead(out, length);
    return static_cast<int>(length);
}

// Returns 0 when all rows could be measured, else the number of the failing row counted from 1. A
// negative measurement carries the line: -4 in the second row returns 2 with *line = 4.
int MeasureStaffRows(const StaffList* list, int lengths[kMaxStaff], int* line) {
    for (int i = 0; i < list->count; ++i) {
        int n = MeasureDetailText(StaffRowAt(list, i)->info, &Model.personItems);
        if (n < 0) {
            *line = -n;
            return i + 1;
        }
        lengths[i] = n;
    }
    return 0;
}

namespace {

// The staff type of a row: found by name, or made with the lowest free code and written.
// Its code, or -1 (a failed write or no memory, reported where it happened).
int CommitStaffType(StaffList* list, const char* name) {
    // Searches the model rather than the dialog's list, so a type made for an earlier row of the
    // same commit is found and not made twice.
    for (Handle h = Model.staffTypes.head; h != kNull; h = At<DefinitionNode>(h)->next) {
        if (!std::strcmp(At<DefinitionNode>(h)->name, name)) {
            int code = At<DefinitionNode>(h)->code;
            // The mask keeps the index between 0 and 63.
            Model.usage[code & 0x3F] |= kUsageStaffUsed;
            return code;
        }
    }
    int code = -1;
    // Takes the first gap: with codes 0, 1 and 3 defined, the new type gets 2.
    for (int c = 0; c < kStaffTypeCodes; ++c) {
        if (!(Model.usage[c] & kUsageStaffDefined)) {
            code = c;
            break;
        }
    }
    if (code < 0) {
        ShowMessage(200, 7);
        return -1;
    }
    int result;
    Handle node = InsertDefinition(&Model.staffTypes, name, static_cast<uint16_t>(0xFF00 | code), &result);
    if (node == kNull || result != 0) return -1;
    Model.usage[code] |= kUsageStaffDefined | kUsageStaffUsed;
    if (WriteDefinition(&Catalogue, node, kBitsStaffOrItem) == kWriteFailed) {
        // a staff type without a record must not be named by the movie
        Handle prev = kNull;
        // The links run forward only, so the predecessor is found by walking; none means the node
        // is the head.
        for (Handle h = Model.staffTypes.head; h != kNull && h != node; h = At<DefinitionNode>(h)->next) prev = h;
        if (prev == kNull) {
            Model.staffTypes.head = At<DefinitionNode>(node)->next;
        } else {
            At<DefinitionNode>(prev)->next = At<DefinitionNode>(node)->next;
        }
        ArenaFree(node, sizeof(DefinitionNode));
        Model.usage[code] = static_cast<uint8_t>(Model.usage[code] & ~(kUsageStaffDefined | kUsageStaffUsed));
        return -1;
    }
    int index = FindStaffType(list, name);
    // Replaces the -1 that ApplyStaffFields stored for a new type.
    if (index >= 0) list->types[index].code = code;
    return code;
}

// Every reference to `old` the dialog holds names `now` instead.
void ReplacePersonInDialog(MovieDialog* d, Handle old, Handle now) {
    // Called after the old person was deleted, so handles are only compared here and the old one
    // is not followed. A handle left behind would name a node that is gone.
    StaffList* list = &d->staff;
    for (int i = 0; i < list->count; ++i) {
        StaffRow* r = StaffRowAt(list, i);
        if (r->person == old) r->person = now;
    }
    if (list->loadedPerson == old) list->loadedPerson = now;
    if (d->completion.chosen == old) d->completion.chosen = now;
    for (int i = 0; i < d->completion.count; ++i) {
        if (d->completion.persons[i] == old) d->completion.persons[i] = now;
    }
}

// Re-points every reference to `old` at `now`, which may already have links of its own (the
// movies an attempt that failed part way re-pointed): they are kept aside while re-pointing,
// which expects a person without appearances, and joined again afterwards.
int TakeOverPerson(Handle old, Handle now) {
    // Example: now has link A and old has B and C. A is set aside, re-pointing gives now the links
    // B and C, and A is hung behind C.
    Handle kept = At<PersonNode>(now)->appearances;
    At<PersonNode>(now)->appearances = kNull;
    int result = RepointPerson(old, now);
    Handle last = At<PersonNode>(now)->appearances;
    if (last == kNull) {
        At<PersonNode>(now)->appearances = kept;
    } else {
        while (At<AppearanceLink>(last)->next != kNull) last = At<AppearanceLink>(last)->next;
        At<AppearanceLink>(last)->next = kept;
    }
    // Returned only after the joining, so links set aside are not lost when re-pointing fails.
    return result;
}

// Tells whether this commit has already dealt with the person's information. It relies on
// CommitStaffRows storing the final person in each finished row.
bool NamedInEarlierRow(const StaffList* list, int row, Handle person) {
    for (int i = 0; i < row; ++i) {
        if (StaffRowAt(list, i)->person == person) return true;
    }
    return false;
}

}  // namespace

int CommitStaffRows(MovieDialog* d, uint8_t* entries) {
    StaffList* list = &d->staff;
    char encoded[kMaxRecordLength + 1];
    char stored[kMaxRecordLength + 1];
    for (int i = 0; i < list->count; ++i) {
        StaffRow* r = StaffRowAt(list, i);
        int code = CommitStaffType(list, r->type);
        if (code < 0) return 1;
        int length = d->build.rowInfoLengths[i];
        if (length > kMaxPersonNames || EncodeDetailText(r->info, &Model.personItems, encoded, length)) return 1;

        char names[kStaffReadingRoom + kStaffNameRoom + 2];
        MakeNames(names, sizeof names, r->key, r->name);
        // a row of the placeholder "?" (a person a load could not find) names a new person: the
        // placeholder gets no record and takes over no one
        Handle own = r->person == Model.placeholderPerson ? kNull : r->person;
        Handle person = kNull;
        // of persons with the same reading and name, the row's own is the one meant
        if (own != kNull && !(r->rowByte & kRowNameFix) && CompareNames(At<PersonNode>(own)->names, names) == 0) {
            person = own;
        } else {
            person = FindPersonByNames(names, kNull);
        }
        Handle* slotList = &Model.personLists[SlotOfNames(names)];
        bool created = false;
        if (person == kNull) {
            person = NewPersonNode(names);
            if (person == kNull) return 1;
            created = true;
        }
        bool fresh = At<PersonNode>(person)->fileOffset == 0;
        if (fresh) {
            if (WritePersonRecord(person, encoded, static_cast<uint32_t>(length)) == kWriteFailed) {
                // a person without a record stays out of the model
                if (created) UnlinkNode(slotList, person, PersonNodeSize(At<PersonNode>(person)));
                return 1;
            }
            r->created = person;
        }
        // a person made for the row, now or by an attempt that failed after it, takes over from
        // the row's own person when the row fixes that person's name
        if (person == r->created) {
            if (own != kNull && own != person) {
                // the row's person registered under a fixed name: the new person takes over
                // every reference, and the old one goes once nothing names it
                uint32_t intent = BeginRepointing(At<PersonNode>(own)->fileOffset, PersonRecordLength(At<PersonNode>(own)),
                                                  At<PersonNode>(person)->fileOffset,
                                                  PersonRecordLength(At<PersonNode>(person)));
                if (intent == kWriteFailed) return 1;
                if (TakeOverPerson(own, person) != 0) return 1;
                if (PersonEditNotify.personReplaced) PersonEditNotify.personReplaced(own, person);
                if (DeletePerson(own)) return 1;
                if (ClearIntent(intent)) return 1;
                ReplacePersonInDialog(d, own, person);
            }
        } else if (!NamedInEarlierRow(list, i, person)) {
            const PersonNode* p = At<PersonNode>(person);
            if (p->infoLength > kMaxRecordLength) return 1;
            int n = ReadPersonInfo(person, stored);
            if (n < 0) return 1;
            if (n != length || std::memcmp(stored, encoded, static_cast<size_t>(length))) {
                // new personal information: a new record, every reference moved to it, and
                // only then is the old record freed
                uint32_t oldOffset = p->fileOffset, oldLength = PersonRecordLength(p);
                uint32_t newOffset = WritePersonRecord(person, encoded, static_cast<uint32_t>(length));
                if (newOffset == kWriteFailed) return 1;
                uint32_t intent = BeginRepointing(oldOffset, oldLength, newOffset, PersonRecordLength(At<PersonNode>(person)));
                if (intent == kWriteFailed) return 1;
                if (RepointPerson(person, person) != 0) return 1;
                if (FreeRecordAt(oldOffset, oldLength, kBitsPerson)) return 1;
                if (ClearIntent(intent)) return 1;
            }
        }
        r->person = person;
        r->rowByte = static_cast<uint8_t>(r->rowByte & ~kRowNameFix);
        EncodeStaffEntry(entries + kStaffEntrySize * i, static_cast<uint8_t>(code), person);
    }
    return 0;
}

}  // namespace kv
