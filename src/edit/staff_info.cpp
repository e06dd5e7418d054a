// Staff information: the form of `EDITSINFO`, its checks and its commit.
#include "edit/staff_info.h"

#include <cstdio>
#include <cstring>

#include "base/messages.h"
#include "edit/detail_items.h"
#include "edit/person_merge.h"
#include "edit/person_records.h"
#include "index/reading.h"
#include "store/writer.h"

namespace kv {

namespace {

// Loads one person's record into editable text, checks the edited text and writes it back.
// CheckStaffInfo has to accept the form before CommitStaffInfo runs, because the commit relies on
// the names, infoLength and mergeInto that the check leaves there. The commit then merges into
// another person, gives the same node a new record, or replaces the node. Where it writes a record
// itself, the old one is given up only after an intent is recorded and the references are
// re-pointed.
constexpr int kKeyRoom = 259;
constexpr int kMaxReadingKey = 254;
constexpr uint32_t kMaxPersonData = 510;  // reading, name and information stay below this

// Cuts every trailing byte up to 0x20, so tabs and line ends go too: "abc \r\n" becomes "abc", and
// a text of blanks becomes empty. The unsigned cast keeps bytes from 0x80 up, as in Japanese text,
// from counting as negative and being cut.
void CutTrailingBlanks(char* s) {
    size_t n = std::strlen(s);
    while (n > 0 && static_cast<unsigned char>(s[n - 1]) <= 0x20) s[--n] = 0;
}

}  // namespace

int OpenStaffInfo(StaffInfoForm* form, Handle person) {
    *form = StaffInfoForm();
    // the placeholder stands for every person a load could not find: it is no one to edit
    if (person == kNull || person == Model.placeholderPerson) return 1;
    form->person = person;
    const PersonNode* p = At<PersonNode>(person);
    DisplayKey(form->reading, PersonReading(p), sizeof form->reading);
    std::snprintf(form->name, sizeof form->name, "%s", PersonName(p));
    char stored[kMaxRecordLength + 1];
    int n = ReadPersonInfo(person, stored);
    if (n < 0) return 1;
    // With n at 0 there is no stored information, so the box is built from the template alone.
    FillDetailBox(n > 0 ? DetailFill::kStoredWithTemplate : DetailFill::kTemplate, stored, &Model.personItems,
                  form->info, sizeof form->info);
    form->changed = false;
    return 0;
}

bool ConfirmCancelStaffInfo(const StaffInfoForm& form) {
    return !form.changed || ShowMessage(26) == ReplyAccept;
}

StaffInfoCheck CheckStaffInfo(StaffInfoForm* form) {
    // Results of an earlier check are dropped first, so a refusal below cannot leave an old merge
    // target for the commit.
    form->mergeInto = kNull;
    form->infoLength = 0;
    if (!form->changed) return {kStaffInfoUnchanged, Accept()};
    form->reading[sizeof form->reading - 1] = 0;
    form->name[sizeof form->name - 1] = 0;
    form->info[sizeof form->info - 1] = 0;
    CutTrailingBlanks(form->reading);
    char key[kKeyRoom];
    int keyLength = NormalizeReading(key, form->reading, sizeof key, kKeepLatinNames);
    if (keyLength <= 0) return {kStaffInfoRefused, Refuse(4, IDC_EDITSINFO_READING)};
    if (keyLength > kMaxReadingKey) return {kStaffInfoRefused, Refuse(5, IDC_EDITSINFO_READING)};
    if (form->name[0] == 0 || !NameRoundTrips(form->name, false)) return {kStaffInfoRefused, Refuse(11, IDC_EDITSINFO_NAME)};
    DetailCheck info = CheckDetailText(form->info, &Model.personItems, IDC_EDITSINFO_INFO);
    switch (info.status) {
    case kDetailRefused: return {kStaffInfoRefused, info.verdict};
    case kDetailDeclined: return {kStaffInfoRefused, Refuse(0, IDC_EDITSINFO_INFO)};
    case kDetailNoMemory: return {kStaffInfoNoMemory, Accept()};
    case kDetailAccepted: break;
    }
    uint32_t nameLength = static_cast<uint32_t>(std::strlen(form->name));
    // The sum counts both NULs and may reach 509. A key of 254 bytes and a name of 100 take 356,
    // which leaves 153 for the encoded information; 154 is refused.
    if (static_cast<uint32_t>(keyLength) + 1 + nameLength + 1 + static_cast<uint32_t>(info.length) >= kMaxPersonData)
        return {kStaffInfoRefused, Refuse(15, IDC_EDITSINFO_READING)};
    std::memcpy(form->names, key, static_cast<size_t>(keyLength) + 1);
    std::memcpy(form->names + keyLength + 1, form->name, nameLength + 1);
    form->infoLength = info.length;
    // a person's own names need no question, even when a homonym shares them
    bool own = CompareNames(form->names, At<PersonNode>(form->person)->names) == 0;
    Handle other = own ? kNull : FindPersonByNames(form->names, form->person);
    if (other != kNull) {
        if (ShowMessage(37, form->name) != ReplyAccept) return {kStaffInfoRefused, Refuse(0, IDC_EDITSINFO_NAME)};
        form->mergeInto = other;
    }
    return {kStaffInfoAccepted, Accept()};
}

StaffInfoOutcome CommitStaffInfo(StaffInfoForm* form) {
    char encoded[kStaffInfoInfoRoom];
    // Encoding works on a copy, so the form keeps its readable text.
    std::memcpy(encoded, form->info, sizeof encoded);
    int failed = EncodeDetailText(encoded, &Model.personItems, encoded, form->infoLength);
    // Runs before the result is tested, so unwritten names are dropped after a failed encoding as
    // well.
    RemoveUnwrittenNames();
    if (failed) return kStaffInfoFailed;
    uint32_t infoLength = static_cast<uint32_t>(form->infoLength);
    Handle person = form->person;

    if (form->mergeInto != kNull) {
        if (MergePersons(person, form->mergeInto)) return kStaffInfoFailed;
        form->person = form->mergeInto;
        return kStaffInfoStored;
    }
    if (CompareNames(form->names, At<PersonNode>(person)->names) == 0) {
        // the same names: a new record only for new information
        char stored[kMaxRecordLength + 1];
        int n = ReadPersonInfo(person, stored);
        if (n < 0) return kStaffInfoFailed;
        if (static_cast<uint32_t>(n) == infoLength && std::memcmp(stored, encoded, infoLength) == 0)
            return kStaffInfoNothingWritten;
        // Both values must be taken before the write, since the node describes the new record
        // afterwards.
        uint32_t oldOffset = At<PersonNode>(person)->fileOffset;
        uint32_t oldLength = PersonRecordLength(At<PersonNode>(person));
        uint32_t newOffset = WritePersonRecord(person, encoded, infoLength);
        if (newOffset == kWriteFailed) return kStaffInfoFailed;
        // a stop part way leaves the next load to finish the re-pointing
        uint32_t intent = BeginRepointing(oldOffset, oldLength, newOffset, PersonRecordLength(At<PersonNode>(person)));
        if (intent == kWriteFailed) return kStaffInfoFailed;
        // The same handle stands on both sides because the node stays and only its record has
        // moved.
        if (RepointPerson(person, person) != 0) return kStaffInfoFailed;
        // the old record goes once nothing refers to it
        if (oldOffset != 0 && FreeRecordAt(oldOffset, oldLength, kBitsPerson)) return kStaffInfoFailed;
        if (ClearIntent(intent)) return kStaffInfoFailed;
        return kStaffInfoStored;
    }
    // new names: a new person in its slot takes over everything of the old one
    Handle* list = &Model.personLists[SlotOfNames(form->names)];
    Handle now = NewPersonNode(form->names);
    if (now == kNull) return kStaffInfoFailed;
    if (WritePersonRecord(now, encoded, infoLength) == kWriteFailed) {
        // A node whose record could not be written must not stay in the list, where a later search
        // by names could find it.
        UnlinkNode(list, now, PersonNodeSize(At<PersonNode>(now)));
        return kStaffInfoFailed;
    }
    uint32_t intent = BeginRepointing(At<PersonNode>(person)->fileOffset, PersonRecordLength(At<PersonNode>(person)),
                                      At<PersonNode>(now)->fileOffset, PersonRecordLength(At<PersonNode>(now)));
    if (intent == kWriteFailed) return kStaffInfoFailed;
    if (RepointPerson(person, now) != 0) return kStaffInfoFailed;
    // The listener is told while the old node still exists; it is optional, hence the test.
    if (PersonEditNotify.personReplaced) PersonEditNotify.personReplaced(person, now);
    // Switched before the deletion, so the form does not hold the old handle even if a later step
    // fails.
    form->person = now;
    if (DeletePerson(person)) return kStaffInfoFailed;
    if (ClearIntent(intent)) return kStaffInfoFailed;
    return kStaffInfoStored;
}

}  // namespace kv
