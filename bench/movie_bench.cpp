// The movie dialog on the 100,000-movie catalogue: opening it empty and on a stored movie, and
// registering a movie through it as a user does (title, reading, date, year and country, genres,
// detail items, three known persons chosen from the completion list and two new ones, one with
// a staff memo; OK; the store's commit), then changing a movie's title; the registration again
// with the file's writes not waited for. Figures in milliseconds: the best and the median of the
// runs.
//   bench_movie [DIR] [--movies N] [--persons N] [--runs N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/text.h"
#include "edit/completion.h"
#include "edit/movie_commands.h"
#include "edit/movie_form.h"
#include "edit/resource_ids.h"
#include "edit/staff_list.h"
#include "gen/catalogue_gen.h"
#include "index/reading.h"
#include "store/commands.h"
#include "store/file.h"
#include "store/loader.h"
#include "store/model.h"
#include "store/writer.h"

using namespace kv;
using Clock = std::chrono::steady_clock;

namespace {

struct Figures {
    std::vector<double> ms;
    void Add(Clock::time_point from) { ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - from).count()); }
    void Print(const char* what) {
        std::sort(ms.begin(), ms.end());
        std::printf("%-52s best %8.3f ms, median %8.3f ms\n", what, ms.front(), ms[ms.size() / 2]);
    }
};

void Set(char* field, size_t room, const std::string& text) { CopyWholeChars(field, text.c_str(), static_cast<int>(room)); }

// A field typed by the user: the control had the focus, its text changed.
void Type(MovieDialog* d, int control, char* field, size_t room, const std::string& text) {
    d->lastFocused = control;
    Set(field, room, text);
    if (control == IDC_ADDITEM_STAFF_READING) CompletionTextChanged(&d->completion, field);
    MovieControlEdited(d, control);
}

// Persons of the catalogue spread over the slots, for the completion choices.
std::vector<Handle> SomePersons(int count) {
    std::vector<Handle> all;
    for (int s = 0; s < kSlotCount; ++s)
        for (Handle h = Model.personLists[s]; h != kNull; h = At<PersonNode>(h)->next) all.push_back(h);
    std::vector<Handle> some;
    for (int i = 0; i < count && !all.empty(); ++i) some.push_back(all[(static_cast<size_t>(i) * 7919u) % all.size()]);
    return some;
}

bool RegisterOne(MovieDialog* d, int n, const std::vector<Handle>& known) {
    if (OpenMovieDialog(d, kNull)) return false;
    MovieForm& f = d->form;
    Type(d, IDC_ADDITEM_TITLE, f.title, sizeof f.title, "ベンチ映画" + std::to_string(n));
    Type(d, IDC_ADDITEM_READING, f.reading, sizeof f.reading, "ベンチエイガ" + std::to_string(n));
    Type(d, IDC_ADDITEM_VIEWING_DATE, f.viewingDate, sizeof f.viewingDate, "2004.5.1");
    Type(d, IDC_ADDITEM_YEAR, f.year, sizeof f.year, "1999");
    Type(d, IDC_ADDITEM_COUNTRY, f.country, sizeof f.country, "/日本");
    Type(d, IDC_ADDITEM_GENRE1, f.genre1, sizeof f.genre1, "ジャンル3");
    Type(d, IDC_ADDITEM_SUPPLEMENT, f.supplement, sizeof f.supplement, "上映時間：120分\r\n原題：Benchmark");
    StaffFields& s = f.staff;
    for (int i = 0; i < 3; ++i) {
        Type(d, IDC_ADDITEM_STAFF_TYPE, s.type, sizeof s.type, i == 0 ? "監督" : "出演");
        char reading[kStaffReadingRoom];
        DisplayKey(reading, PersonReading(At<PersonNode>(known[static_cast<size_t>(n * 3 + i) % known.size()])), sizeof reading);
        Type(d, IDC_ADDITEM_STAFF_READING, s.reading, sizeof s.reading, reading);
        // the person is chosen from the list the reading opened
        Handle person = known[static_cast<size_t>(n * 3 + i) % known.size()];
        if (ChooseStaffPerson(d, person).cancelDialog) return false;
        if (ApplyStaffFields(d).verdict.message) return false;
    }
    const char* newOnes[][3] = {{"脚本", "ベンチキャク", "ベンチ脚"}, {"音楽", "ベンチオン", "ベンチ音"}};
    for (int i = 0; i < 2; ++i) {
        Type(d, IDC_ADDITEM_STAFF_TYPE, s.type, sizeof s.type, newOnes[i][0]);
        Type(d, IDC_ADDITEM_STAFF_READING, s.reading, sizeof s.reading, newOnes[i][1] + std::to_string(n));
        Type(d, IDC_ADDITEM_STAFF_NAME, s.name, sizeof s.name, newOnes[i][2] + std::to_string(n));
        if (i == 1) Type(d, IDC_ADDITEM_STAFF_MEMO, s.memo, sizeof s.memo, "主題歌");
        if (ApplyStaffFields(d).verdict.message) return false;
    }
    MovieOkResult r = MovieDialogOk(d, true);
    if (r.outcome != kOkStored) return false;
    uint8_t widths[5] = {140, 65, 55, 70, 60};
    CloseMovieDialog(d, widths);
    return StoreRegisteredMovie(r.length).movie != kNull;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir = "build/bench-data";
    kvbench::GenOptions o;
    int runs = 50;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--movies" && i + 1 < argc) o.movies = std::atoi(argv[++i]);
        else if (a == "--persons" && i + 1 < argc) o.persons = std::atoi(argv[++i]);
        else if (a == "--runs" && i + 1 < argc) runs = std::atoi(argv[++i]);
        else dir = a;
    }
    std::string mk = "mkdir -p '" + dir + "'";
    if (std::system(mk.c_str()) != 0) return 1;
    std::string path = dir + "/movie.dat";
    kvbench::GenCatalogue c = kvbench::GenerateContents(o);
    if (!kvbench::WriteCatalogue(c, o, path) || OpenCatalogueAt(path.c_str())) {
        std::fprintf(stderr, "cannot make or open %s\n", path.c_str());
        return 1;
    }
    std::printf("catalogue: %u movies, %d persons\n", Model.movieCount, o.persons);
    CurrentHeader.flags = kFlagGenre1Field | kFlagGenre2Field | kFlagSupplementField | kFlagPersonalInfoField |
                          kFlagStaffMemoField;
    std::unique_ptr<MovieDialog> d(new MovieDialog());
    std::vector<Handle> known = SomePersons(3000);

    Figures open, register_, change, openOn;
    for (int i = 0; i < runs; ++i) {
        auto t = Clock::now();
        OpenMovieDialog(d.get(), kNull);
        open.Add(t);
    }
    for (int i = 0; i < runs; ++i) {
        auto t = Clock::now();
        if (!RegisterOne(d.get(), i, known)) {
            std::fprintf(stderr, "registration %d failed\n", i);
            return 1;
        }
        register_.Add(t);
    }
    // movies with many staff, shown and changed
    std::vector<Handle> movies;
    for (int s = 0; s < kSlotCount && movies.size() < static_cast<size_t>(runs); ++s)
        for (Handle h = Model.movieLists[s]; h != kNull && movies.size() < static_cast<size_t>(runs); h = At<MovieNode>(h)->next)
            if (At<MovieNode>(h)->staffCount >= 12) movies.push_back(h);
    for (Handle m : movies) {
        auto t = Clock::now();
        if (ReadMovieInfo(&CurrentRecordArea, m, 0) || OpenMovieDialog(d.get(), m)) return 1;
        openOn.Add(t);
        t = Clock::now();
        d->lastFocused = IDC_ADDITEM_TITLE;
        std::strcat(d->form.title, "改");
        MovieControlEdited(d.get(), IDC_ADDITEM_TITLE);
        MovieOkResult r = MovieDialogOk(d.get(), true);
        if (r.outcome != kOkStored || StoreChangedMovie(m, r.length).movie == kNull) {
            std::fprintf(stderr, "a change failed (%d, message %d)\n", r.outcome, r.verdict.message);
            return 1;
        }
        change.Add(t);
    }
    open.Print("dialog opened empty");
    register_.Print("a movie registered (5 staff, typed through to stored)");
    openOn.Print("dialog opened on a movie of 12 staff or more");
    change.Print("its title changed (OK and the rewrite)");

    // The catalogue is written through to the disk, as the program opens it; the same work
    // without waiting for the disk shows what the core itself takes.
    CloseFile(&Catalogue);
    ResetStore();
    if (OpenFile(&Catalogue, path.c_str(), kOpenExisting, kAttrNormal) || LoadCatalogue()) return 1;
    CurrentHeader.flags = kFlagGenre1Field | kFlagGenre2Field | kFlagSupplementField | kFlagPersonalInfoField |
                          kFlagStaffMemoField;
    known = SomePersons(3000);
    Figures cached;
    for (int i = 0; i < runs; ++i) {
        auto t = Clock::now();
        if (!RegisterOne(d.get(), runs + i, known)) return 1;
        cached.Add(t);
    }
    cached.Print("the same registration, writes not waited for");
    CloseFile(&Catalogue);
    return 0;
}
