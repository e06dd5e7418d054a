// Checking imported movies against the catalogue and writing them through the movie dialog's
// OK path.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>

#include "base/messages.h"
#include "base/text.h"
#include "edit/aliases.h"
#include "edit/detail_items.h"
#include "edit/import.h"
#include "edit/movie_form.h"
#include "edit/person_records.h"
#include "edit/resource_ids.h"
#include "edit/staff_list.h"
#include "index/production_year.h"
#include "index/reading.h"
#include "platform/platform.h"
#include "store/backup.h"
#include "store/commands.h"
#include "store/file.h"
#include "store/model.h"
#include "store/status.h"
#include "store/writer.h"

namespace kv {

namespace {

// The user's side while an import runs: the questions the dialog would ask a person are
// answered as an import means them (a new detail item is text, a second movie of the same
// title is registered); everything else goes to the side in use.
class ImportUser : public UserPlatform {
public:
    explicit ImportUser(UserPlatform* inner) : inner_(inner) { SetUser(this); }
    ~ImportUser() override { SetUser(inner_); }
    int ShowBox(const char* text, const char* caption, uint32_t style) override {
        if (!std::strncmp(text, "025 ", 4)) return kIdYes;
        return inner_->ShowBox(text, caption, style);
    }
    int ShowPlainBox(const char* text, const char* caption, uint32_t style) override {
        return inner_->ShowPlainBox(text, caption, style);
    }
    void Beep() override { inner_->Beep(); }
    void RestoreFocus() override { inner_->RestoreFocus(); }
    void RequestClose() override { inner_->RequestClose(); }
    uint8_t AskItemAttribute(const char*) override { return kItemAttributeText; }
    void ReleaseForExit() override { inner_->ReleaseForExit(); }

private:
    UserPlatform* inner_;
};

std::string MessageWords(int code, int argument) {
    char text[128];
    FormatMessageText(code, nullptr, argument, text);
    return text;
}

// What the import knows of persons by written name: the display reading of the first person
// of that name (the catalogue's, then the ones this import makes).
using ReadingsByName = std::unordered_map<std::string, std::string>;

ReadingsByName CatalogueReadings() {
    ReadingsByName m;
    for (int s = 0; s < kSlotCount; ++s) {
        for (Handle h = Model.personLists[s]; h != kNull; h = At<PersonNode>(h)->next) {
            const PersonNode* p = At<PersonNode>(h);
            if (p->fileOffset == 0) continue;  // the placeholder
            char shown[kStaffReadingRoom];
            DisplayKey(shown, PersonReading(p), sizeof shown);
            m.emplace(PersonName(p), shown);
        }
    }
    return m;
}

std::string DuplicateKey(const std::string& title, const char* yearCountry) {
    return title + '\t' + std::to_string(ParseProductionYear(yearCountry, false));
}

// Fills the movie dialog's state from one movie, as if typed: the fields, and the staff rows
// with the checks the staff area's "追加変更" makes. The verdict of the first staff check that
// fails.
// The persons of the export's list that share a name and a reading: made by the import itself
// (the dialog would take them for one), each once.
struct Twins {
    bool writing = false;                 // the write pass: the rows' persons are made
    std::map<int, Handle> made;           // list index -> person
    std::vector<std::pair<int, int>> fresh;  // (row, list index) to make before the commit
};

CheckResult FillDialog(MovieDialog* d, ImportMovie& m, const ImportOptions& o, ReadingsByName* readings,
                       Twins* twins) {
    twins->fresh.clear();
    MovieForm& f = d->form;
    d->movie = kNull;
    f.title[0] = f.reading[0] = f.year[0] = f.country[0] = f.genre1[0] = f.genre2[0] = 0;
    f.supplement[0] = f.viewingDate[0] = f.imageName[0] = 0;
    f.supplementCut = false;
    d->staff.count = 0;
    d->staff.selected = -1;
    d->staff.loadedPerson = kNull;
    FillStaffTypes(&d->staff);

    if (m.title.empty() || m.title.size() >= sizeof f.title) return Refuse(3, IDC_ADDITEM_TITLE);
    if (m.reading.empty() && o.readingOf) {
        std::string r;
        if (o.readingOf(m.title, false, r) == 0) m.reading = r;
    }
    if (m.reading.size() >= sizeof f.reading) return Refuse(5, IDC_ADDITEM_READING);
    if (m.yearCountry.size() >= sizeof f.year) return Refuse(22, IDC_ADDITEM_YEAR);
    if (m.viewingDate.size() >= sizeof f.viewingDate) return Refuse(22, IDC_ADDITEM_VIEWING_DATE);
    if (m.genre1.size() >= sizeof f.genre1) return Refuse(8, IDC_ADDITEM_GENRE1);
    if (m.genre2.size() >= sizeof f.genre2) return Refuse(8, IDC_ADDITEM_GENRE2);
    std::memcpy(f.title, m.title.c_str(), m.title.size() + 1);
    std::memcpy(f.reading, m.reading.c_str(), m.reading.size() + 1);
    std::memcpy(f.year, m.yearCountry.c_str(), m.yearCountry.size() + 1);
    std::memcpy(f.viewingDate, m.viewingDate.c_str(), m.viewingDate.size() + 1);
    std::memcpy(f.genre1, m.genre1.c_str(), m.genre1.size() + 1);
    std::memcpy(f.genre2, m.genre2.c_str(), m.genre2.size() + 1);
    if (m.image.size() >= sizeof f.imageName) return Refuse(71, IDC_ADDITEM_IMAGE);
    std::memcpy(f.imageName, m.image.c_str(), m.image.size() + 1);

    std::string supplement = m.supplement;
    StaffList* list = &d->staff;
    std::vector<ImportStaff> staff;
    for (const ImportStaff& s : m.staff) {
        if (!s.column) {
            staff.push_back(s);
        } else if (FindStaffType(list, s.type.c_str()) < 0) {
            // not a staff type of the catalogue: a detail item of the column's name
            supplement += s.type + "\x81\x46" + s.name + "\r\n";
        } else {
            for (const std::string& n : SplitStaffNames(s.name)) staff.push_back(ImportStaff{s.type, n, "", "", "", false});
        }
    }
    for (ImportStaff& s : staff) {
        if (s.name.empty() || s.type.empty()) return Refuse(11, IDC_ADDITEM_STAFF_LIST);
        if (s.name.size() >= kStaffNameRoom || s.name.size() > static_cast<size_t>(kStaffFieldLimit) ||
            s.memo.size() > kMaxStaffMemoText || s.info.size() >= kDetailBoxRoom)
            return Refuse(15, IDC_ADDITEM_STAFF_LIST);
        if (s.type.size() > static_cast<size_t>(kMaxDefinitionName)) return Refuse(8, IDC_ADDITEM_STAFF_TYPE);
        std::string reading = s.reading;
        if (reading.empty()) {
            auto known = readings->find(s.name);
            if (known != readings->end()) {
                reading = known->second;
            } else {
                std::string r;
                reading = o.readingOf && o.readingOf(s.name, true, r) == 0 ? r : s.name;
            }
        }
        if (list->count >= kMaxStaff) return Refuse(13, IDC_ADDITEM_STAFF_LIST);
        StaffRow* r = &list->rows[list->count];
        if (reading.size() >= sizeof r->reading) return Refuse(5, IDC_ADDITEM_STAFF_LIST);
        int keyLength = NormalizeReading(r->key, reading.c_str(), 259 < kStaffReadingRoom ? 259 : kStaffReadingRoom,
                                         kKeepLatinNames);
        if (keyLength <= 0) return Refuse(4, IDC_ADDITEM_STAFF_LIST);
        if (keyLength > 254) return Refuse(5, IDC_ADDITEM_STAFF_LIST);
        DisplayKey(r->reading, r->key, sizeof r->reading);
        std::memcpy(r->name, s.name.c_str(), s.name.size() + 1);
        std::memcpy(r->type, s.type.c_str(), s.type.size() + 1);
        std::memcpy(r->memo, s.memo.c_str(), s.memo.size() + 1);
        char names[kStaffReadingRoom + kStaffNameRoom + 2];
        std::memcpy(names, r->key, static_cast<size_t>(keyLength) + 1);
        std::memcpy(names + keyLength + 1, r->name, s.name.size() + 1);
        Handle target = FindPersonByNames(names, kNull);
        if (s.person >= 0) {
            auto made = twins->made.find(s.person);
            target = made != twins->made.end() ? made->second : kNull;
            if (target == kNull) twins->fresh.push_back({list->count, s.person});
        }
        if (target != kNull) {
            // a person the catalogue has keeps what it has
            char stored[kMaxRecordLength + 1];
            if (At<PersonNode>(target)->infoLength > kMaxRecordLength || ReadPersonInfo(target, stored) < 0)
                return Refuse(62, IDC_ADDITEM_STAFF_LIST);
            FillDetailBox(DetailFill::kStored, stored, &Model.personItems, r->info, sizeof r->info);
        } else {
            std::memcpy(r->info, s.info.c_str(), s.info.size() + 1);
        }
        DetailCheck c = CheckDetailText(r->info, &Model.personItems, IDC_ADDITEM_PERSONAL_INFO);
        if (c.status != kDetailAccepted) return c.status == kDetailNoMemory ? Refuse(21, 0) : c.verdict;
        if (keyLength + 1 + static_cast<int>(s.name.size()) + 1 + c.length > kMaxPersonNames)
            return Refuse(15, IDC_ADDITEM_STAFF_LIST);
        int typeIndex = FindStaffType(list, r->type);
        if (typeIndex < 0) {
            if (list->typeCount >= kMaxStaffTypeChoices) return Refuse(12, IDC_ADDITEM_STAFF_TYPE);
            typeIndex = list->typeCount++;
            std::memcpy(list->types[typeIndex].name, r->type, std::strlen(r->type) + 1);
            list->types[typeIndex].code = -1;
        }
        r->person = target;
        r->created = kNull;
        r->rowByte = static_cast<uint8_t>(typeIndex);
        list->order[list->count] = static_cast<uint8_t>(list->count);
        ++list->count;
        readings->emplace(s.name, r->reading);
    }
    if (supplement.size() >= sizeof f.supplement) {
        f.supplementCut = true;
    } else {
        std::memcpy(f.supplement, supplement.c_str(), supplement.size() + 1);
    }
    return Accept();
}

// The dialog's checks of OK over the filled state, and the memo's room in the record.
CheckResult CheckFilled(MovieDialog* d, const ImportMovie& m) {
    MovieCheck c = CheckMovieForm(d);
    if (c.status == kMovieNoMemory) return Refuse(21, 0);
    if (c.status == kMovieRefused) return c.verdict.message ? c.verdict : Refuse(3, IDC_ADDITEM_TITLE);
    const MovieBuild& b = d->build;
    uint32_t body = kStaffEntrySize * static_cast<uint32_t>(d->staff.count) + b.namesLength + b.infoLength +
                    b.memoBlockLength + static_cast<uint32_t>(m.memo.size());
    if (body > kMaxRecordLength - kMovieHeadSize) return Refuse(24, IDC_ADDITEM_TITLE);
    return Accept();
}

void Refused(ImportMovie* m, const CheckResult& r) {
    m->status = ImportStatus::kRefused;
    m->message = r.message;
    m->reason = MessageWords(r.message, r.argument);
}

struct DialogHolder {
    std::unique_ptr<MovieDialog> d{new MovieDialog()};
    DialogHolder() { OpenMovieDialog(d.get(), kNull); }
};

}  // namespace

void CheckImport(ImportFile* file, const ImportOptions& options) {
    ImportUser user(&User());
    DialogHolder holder;
    MovieDialog* d = holder.d.get();
    ReadingsByName readings = CatalogueReadings();
    Twins twins;
    std::map<std::string, int> seen;  // duplicate key -> line, 0 for the catalogue's
    for (int s = 0; s < kSlotCount; ++s) {
        for (Handle h = Model.movieLists[s]; h != kNull; h = At<MovieNode>(h)->next) {
            const MovieNode* mv = At<MovieNode>(h);
            seen.emplace(std::string(MovieTitle(mv)) + '\t' + std::to_string(mv->productionYear), 0);
        }
    }
    // The names the movies before would make count, as they will when they are written: a
    // table they fill refuses the movie here, not half way through the writes.
    std::set<std::string> newGenres[2], newTypes;
    int staffTypes = 0;
    for (Handle h = Model.staffTypes.head; h != kNull; h = At<DefinitionNode>(h)->next) ++staffTypes;
    for (ImportMovie& m : file->movies) {
        m.status = ImportStatus::kNew;
        m.message = 0;
        m.reason.clear();
        std::string key = DuplicateKey(m.title, m.yearCountry.c_str());
        auto it = seen.find(key);
        if (it != seen.end() && (it->second == 0 || file->format == ImportFormat::kCsv)) {
            m.status = ImportStatus::kDuplicate;
            m.reason = it->second == 0 ? "カタログにあります" : std::to_string(it->second) + " 行目と同じです";
            continue;
        }
        CheckResult r = FillDialog(d, m, options, &readings, &twins);
        if (r.Accepted()) r = CheckFilled(d, m);
        std::set<std::string> genres[2] = {newGenres[0], newGenres[1]}, types = newTypes;
        for (int level = 0; level < 2 && r.Accepted(); ++level) {
            const char* name = d->build.genreName[level];
            if (!name[0] || FindGenreByName(Model.genres[level].byNumber, name) <= kMaxGenres) continue;
            genres[level].insert(name);
            if (Model.genres[level].count + static_cast<int>(genres[level].size()) > kMaxGenres)
                r = Refuse(7, level ? IDC_ADDITEM_GENRE2 : IDC_ADDITEM_GENRE1);
        }
        for (int i = 0; i < d->staff.count && r.Accepted(); ++i) {
            if (d->staff.types[d->staff.rows[i].rowByte & kRowTypeMask].code >= 0) continue;
            types.insert(d->staff.rows[i].type);
            if (staffTypes + static_cast<int>(types.size()) > kStaffTypeCodes) r = Refuse(12, IDC_ADDITEM_STAFF_TYPE);
        }
        if (!r.Accepted()) {
            Refused(&m, r);
            continue;
        }
        newGenres[0] = genres[0];
        newGenres[1] = genres[1];
        newTypes = types;
        seen.emplace(key, m.line);
    }
    // the detail-item names the checks entered were kept so that a full table showed; none is
    // written
    RemoveUnwrittenNames();
}

ImportCounts CountImport(const ImportFile& file) {
    ImportCounts c;
    for (const ImportMovie& m : file.movies) {
        if (m.status == ImportStatus::kNew) ++c.imported;
        else if (m.status == ImportStatus::kDuplicate) ++c.duplicates;
        else ++c.refused;
    }
    return c;
}

std::string ImportRowText(const ImportMovie& m) {
    std::string s = "line " + std::to_string(m.line) + ": " + m.title + ": ";
    if (m.status == ImportStatus::kDuplicate) return s + "duplicate, " + m.reason;
    return s + "refused, " + m.reason;
}

int WriteImport(ImportFile* file, const ImportOptions& options, ImportCounts* counts, ImportProgress progress,
                void* context) {
    ImportUser user(&User());
    DialogHolder holder;
    MovieDialog* d = holder.d.get();
    ReadingsByName readings = CatalogueReadings();
    Twins twins;
    twins.writing = true;
    *counts = ImportCounts{};
    int total = 0, done = 0;
    for (const ImportMovie& m : file->movies) total += m.status == ImportStatus::kNew;
    int result = 0;
    // a catalogue read by force takes no writes (they would be dropped, and counted as stored)
    if (InRecovery()) return 1;
    for (ImportMovie& m : file->movies) {
        if (m.status != ImportStatus::kNew) continue;
        if (StatusWord & kStatusFatalIo) {
            result = 1;
            break;
        }
        CheckResult r = FillDialog(d, m, options, &readings, &twins);
        if (r.Accepted()) r = CheckFilled(d, m);
        if (!r.Accepted()) {
            RemoveUnwrittenNames();
            Refused(&m, r);
            continue;
        }
        // a person the dialog would take for another of the same names is made for its row
        // first; the commit writes its record as it does for any person not yet written
        for (const auto& f : twins.fresh) {
            StaffRow* row = &d->staff.rows[f.first];
            char names[kStaffReadingRoom + kStaffNameRoom + 2];
            size_t k = std::strlen(row->key), n = std::strlen(row->name);
            std::memcpy(names, row->key, k + 1);
            std::memcpy(names + k + 1, row->name, n + 1);
            Handle p = NewNamedNode(names, kPersonKind, 0, 0);
            if (p == kNull) {
                result = 1;
                break;
            }
            LinkNamed(&Model.personLists[SlotOfNames(names)], p, kPersonKind);
            row->person = p;
            twins.made[f.second] = p;
            for (auto& g : twins.fresh)
                if (g.second == f.second) d->staff.rows[g.first].person = p;
        }
        if (result) break;
        uint32_t length = BuildMovieRecord(d);
        RemoveUnwrittenNames();
        if (length == 0) {
            result = 1;
            break;
        }
        // the memo is the rest of the record, as the memo editor stores it
        std::memcpy(MovieRecordBuffer + length, m.memo.data(), m.memo.size());
        length += static_cast<uint32_t>(m.memo.size());
        WriteU16(MovieRecordBuffer, static_cast<uint16_t>(kBitsMovie + length));
        Handle stored = CommitMovie(0, 0);
        if (stored == kNull) {
            result = 1;
            break;
        }
        counts->lastMovie = stored;
        ++counts->imported;
        if (progress) progress(++done, total, context);
    }
    // the export's alias groups, once their persons stand
    if (result == 0 && !file->aliases.empty()) {
        std::unordered_map<std::string, Handle> byName;
        for (int s = 0; s < kSlotCount; ++s)
            for (Handle h = Model.personLists[s]; h != kNull; h = At<PersonNode>(h)->next)
                if (At<PersonNode>(h)->appearances != kNull) byName.emplace(PersonName(At<PersonNode>(h)), h);
        for (const std::vector<std::string>& group : file->aliases) {
            if (group.size() < 2 || !byName.count(group[0])) continue;
            Handle first = byName[group[0]];
            for (size_t i = 1; i < group.size(); ++i) {
                auto other = byName.find(group[i]);
                if (other == byName.end() || (At<PersonNode>(other->second)->aliasFlags & kAliasMember)) continue;
                if (!IsAliasCandidate(first, kRepresentativeSide)) break;
                AddAliasName(first, other->second);
                if (StatusWord & kStatusFatalIo) return 1;
            }
        }
    }
    for (const ImportMovie& m : file->movies) {
        if (m.status == ImportStatus::kDuplicate) ++counts->duplicates;
        else if (m.status == ImportStatus::kRefused) ++counts->refused;
    }
    return result;
}

const char* const kImportColumnHeadings[kImportColumns] = {"題名", "フリガナ", "製作年/国", "鑑賞日", "状態"};

std::string ImportColumnText(const ImportMovie& m, int column) {
    switch (column) {
    case 0: return m.title;
    case 1: return m.reading;
    case 2: return m.yearCountry;
    case 3: return m.viewingDate;
    default: break;
    }
    if (m.status == ImportStatus::kNew) return "新規";
    if (m.status == ImportStatus::kDuplicate) return "重複 (" + m.reason + ")";
    return "不可: " + m.reason;
}

void SetImportReading(ImportFile* file, int index, const std::string& reading, const ImportOptions& options) {
    if (index < 0 || index >= static_cast<int>(file->movies.size())) return;
    file->movies[static_cast<size_t>(index)].reading = reading;
    CheckImport(file, options);
}

std::string ImportCountsText(const ImportCounts& c, bool done) {
    char text[160];
    std::snprintf(text, sizeof text, done ? "%d 件を取り込みました (重複 %d 件、取り込めない映画 %d 件)"
                                          : "新規 %d 件、重複 %d 件、取り込めない映画 %d 件",
                  c.imported, c.duplicates, c.refused);
    return text;
}

int NewCatalogueForImport(const char* path) {
    if (NewCatalogueAt(path)) return 1;
    if (CloseFile(&Catalogue)) return 1;
    return OpenFile(&Catalogue, CurrentPath, kOpenExisting, kAttrNormal);
}

int BackupBeforeImport(const char* path, char* out) {
    // a dated copy in the catalogue's backup folder; where the program's automatic backups are
    // off (kvtool, tests) the import makes it all the same, as a backup asked for
    std::string made;
    BackupReason why = AutomaticBackups ? BackupReason::kBackupImport : BackupReason::kBackupManual;
    if (BackupCatalogue(path, why, &made) == kBackupFailed) return 1;
    std::snprintf(out, 260, "%s", made.c_str());
    return 0;
}

}  // namespace kv
