// A fixture for the movie dialog's core: the editing fixture's open catalogue, a fixed today,
// the dialog's state, and helpers that work the form as the dialog procedure does (a control
// gets the focus, its text changes, the change is reported), apply staff rows, press OK and
// store the result through the commands.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "edit/edit_fixture.h"
#include "edit/movie_commands.h"
#include "edit/movie_form.h"
#include "edit/resource_ids.h"
#include "edit/staff_list.h"
#include "index/dates.h"
#include "support/reading_key.h"

namespace kv {

class MovieDialogTest : public EditTest {
public:
    void SetUp() override {
        EditTest::SetUp();
        sys.SetToday({2026, 6, 15});
        d.reset(new MovieDialog());
    }

    // The form's text of a control.
    char* Field(int control) {
        MovieForm& f = d->form;
        switch (control) {
        case IDC_ADDITEM_TITLE: return f.title;
        case IDC_ADDITEM_READING: return f.reading;
        case IDC_ADDITEM_VIEWING_DATE: return f.viewingDate;
        case IDC_ADDITEM_SUPPLEMENT: return f.supplement;
        case IDC_ADDITEM_GENRE1: return f.genre1;
        case IDC_ADDITEM_GENRE2: return f.genre2;
        case IDC_ADDITEM_YEAR: return f.year;
        case IDC_ADDITEM_COUNTRY: return f.country;
        case IDC_ADDITEM_STAFF_TYPE: return f.staff.type;
        case IDC_ADDITEM_STAFF_READING: return f.staff.reading;
        case IDC_ADDITEM_STAFF_NAME: return f.staff.name;
        case IDC_ADDITEM_PERSONAL_INFO: return f.staff.info;
        case IDC_ADDITEM_STAFF_MEMO: return f.staff.memo;
        case IDC_ADDITEM_IMAGE: return f.imageName;
        }
        ADD_FAILURE() << "no field " << control;
        return f.heading;
    }
    size_t Room(int control) {
        switch (control) {
        case IDC_ADDITEM_TITLE: return sizeof d->form.title;
        case IDC_ADDITEM_READING: return sizeof d->form.reading;
        case IDC_ADDITEM_VIEWING_DATE: return sizeof d->form.viewingDate;
        case IDC_ADDITEM_SUPPLEMENT: return sizeof d->form.supplement;
        case IDC_ADDITEM_GENRE1: return sizeof d->form.genre1;
        case IDC_ADDITEM_GENRE2: return sizeof d->form.genre2;
        case IDC_ADDITEM_YEAR: return sizeof d->form.year;
        case IDC_ADDITEM_COUNTRY: return sizeof d->form.country;
        case IDC_ADDITEM_STAFF_TYPE: return sizeof d->form.staff.type;
        case IDC_ADDITEM_STAFF_READING: return sizeof d->form.staff.reading;
        case IDC_ADDITEM_STAFF_NAME: return sizeof d->form.staff.name;
        case IDC_ADDITEM_PERSONAL_INFO: return sizeof d->form.staff.info;
        case IDC_ADDITEM_STAFF_MEMO: return sizeof d->form.staff.memo;
        case IDC_ADDITEM_IMAGE: return sizeof d->form.imageName;
        }
        return 0;
    }

    // Opens the dialog for registering (kNull) or on a movie, which is displayed first.
    void Open(Handle movie = kNull) {
        if (movie != kNull) Display(movie);
        ASSERT_EQ(OpenMovieDialog(d.get(), movie), 0);
    }
    // The user types a text into a control: it gets the focus, its text changes, the change is
    // reported (the staff reading's first to the completion).
    void Type(int control, const std::string& text) {
        d->lastFocused = control;
        char* field = Field(control);
        size_t room = Room(control);
        ASSERT_LT(text.size(), room) << "the form cannot hold it";
        std::memcpy(field, text.c_str(), text.size() + 1);
        if (control == IDC_ADDITEM_STAFF_READING) CompletionTextChanged(&d->completion, field);
        MovieControlEdited(d.get(), control);
    }
    // A staff row typed into the fields and applied.
    StaffOutcome AddStaff(const std::string& type, const std::string& reading, const std::string& name,
                          const std::string& info = "", const std::string& memo = "") {
        Type(IDC_ADDITEM_STAFF_TYPE, type);
        Type(IDC_ADDITEM_STAFF_READING, reading);
        Type(IDC_ADDITEM_STAFF_NAME, name);
        if (!info.empty()) Type(IDC_ADDITEM_PERSONAL_INFO, info);
        if (!memo.empty()) Type(IDC_ADDITEM_STAFF_MEMO, memo);
        return ApplyStaffFields(d.get());
    }
    // OK pressed on the button.
    MovieOkResult Ok() { return MovieDialogOk(d.get(), true); }
    // OK, then the command stores the record: the node, kNull when nothing was stored.
    Handle OkAndStore() {
        Handle old = d->movie;
        MovieOkResult r = Ok();
        EXPECT_EQ(r.outcome, kOkStored) << r.verdict.message << " at " << r.verdict.control;
        if (r.outcome != kOkStored) return kNull;
        uint8_t widths[5] = {140, 65, 55, 70, 60};
        CloseMovieDialog(d.get(), widths);
        StoredMovie s = old == kNull ? StoreRegisteredMovie(r.length) : StoreChangedMovie(old, r.length);
        return s.movie;
    }
    // Registers a movie with a title, a reading and staff rows (type, reading, name).
    Handle Register(const std::string& title, const std::string& reading,
                    const std::vector<std::vector<std::string>>& staff = {}) {
        Open();
        Type(IDC_ADDITEM_TITLE, title);
        Type(IDC_ADDITEM_READING, reading);
        for (const auto& s : staff) {
            StaffOutcome o = AddStaff(s[0], s[1], s[2], s.size() > 3 ? s[3] : "", s.size() > 4 ? s[4] : "");
            EXPECT_EQ(o.verdict.message, 0) << s[2];
        }
        return OkAndStore();
    }
    // The record of a movie as the file holds it.
    std::string Record(Handle movie) {
        return FileBytes().substr(At<MovieNode>(movie)->fileOffset, At<MovieNode>(movie)->recordLength);
    }
    static Handle FindPerson(const char* name) {
        for (int s = 0; s < kSlotCount; ++s)
            for (Handle h = Model.personLists[s]; h != kNull; h = At<PersonNode>(h)->next)
                if (!std::strcmp(PersonName(At<PersonNode>(h)), name)) return h;
        return kNull;
    }
    static std::vector<Handle> PersonsNamed(const char* name) {
        std::vector<Handle> found;
        for (int s = 0; s < kSlotCount; ++s)
            for (Handle h = Model.personLists[s]; h != kNull; h = At<PersonNode>(h)->next)
                if (!std::strcmp(PersonName(At<PersonNode>(h)), name)) found.push_back(h);
        return found;
    }
    // The personal information of a person as its record holds it.
    static std::string InfoOf(Handle person) {
        char buf[kMaxRecordLength + 1];
        EXPECT_GE(ReadPersonInfo(person, buf), 0);
        return buf;
    }
    // The rows' texts, one "name|reading|type|info|memo" per row.
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        for (int i = 0; i < d->staff.count; ++i) {
            const StaffRow* r = StaffRowAt(&d->staff, i);
            rows.push_back(std::string(r->name) + "|" + r->reading + "|" + r->type + "|" + r->info + "|" + r->memo);
        }
        return rows;
    }
    std::string Text(int control) { return Field(control); }

    std::unique_ptr<MovieDialog> d;
};

}  // namespace kv
