// A fixture for the persons' windows on the sample catalogue: persons found by name, the
// person index switched on and a person picked there as a click does, commands sent as the
// accelerators send them.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "browse/title_index.h"
#include "gui/harness.h"
#include "gui/main_window_fixture.h"
#include "resources/resource.h"
#include "shell/win/index_window.h"
#include "shell/win/pane_procs.h"
#include "store/model.h"
#include "store/status.h"

namespace kvtest {

// The first person of the slot lists with the name; kNull when there is none.
inline kv::Handle PersonNamed(const char* name) {
    for (int s = 0; s < kv::kSlotCount; ++s) {
        for (kv::Handle h = kv::Model.personLists[s]; h != kv::kNull; h = kv::At<kv::PersonNode>(h)->next) {
            if (std::strcmp(kv::PersonName(kv::At<kv::PersonNode>(h)), name) == 0) return h;
        }
    }
    return kv::kNull;
}

inline std::string Title(kv::Handle movie) { return kv::MovieTitle(kv::At<kv::MovieNode>(movie)); }

class PersonsWindowTest : public CatalogueWindowTest {
protected:
    void Command(int id) { SendMessageA(main, WM_COMMAND, MAKEWPARAM(id, 1), 0); }  // as the accelerator
    bool PersonIndexShown() { return (kv::StatusWord & kv::kStatusPersonIndex) != 0; }
    // Switches to the person index and selects the person there as a click on its row does.
    void PickPerson(kv::Handle person) {
        if (!PersonIndexShown()) Command(IDM_PERSON_INDEX);
        ASSERT_TRUE(PersonIndexShown());
        kv::SelectPersonSlotInList(kv::SlotOfNames(kv::At<kv::PersonNode>(person)->names), kv::kHintFirst);
        std::vector<std::string> rows = ItemTexts(main, IDC_TITLE_LIST);
        const char* name = kv::PersonName(kv::At<kv::PersonNode>(person));
        auto at = std::find_if(rows.begin(), rows.end(), [&](const std::string& r) { return r.find(name) != std::string::npos; });
        ASSERT_NE(at, rows.end()) << name;
        ASSERT_TRUE(PickItem(main, IDC_TITLE_LIST, static_cast<int>(at - rows.begin())));
        ASSERT_EQ(kv::PersonRecord.selected, person);
    }
    // A point of the staff pane over the person's name, found by the pane's own hit test.
    bool StaffNamePoint(kv::Handle person, POINT* at) {
        RECT client;
        GetClientRect(kv::Pane(kv::kStaffPane).window, &client);
        for (int y = 1; y < client.bottom; y += 2) {
            for (int x = 1; x < client.right; x += 3) {
                if (kv::StaffPersonAtPoint(x, y) == person) {
                    *at = POINT{x, y};
                    return true;
                }
            }
        }
        return false;
    }
};

}  // namespace kvtest
