// kvtool search: runs the search window's engine over a catalogue and prints every hit (no cap
// at the window's 4,096) in the window's first order for the target: the title (or name), a tab
// and the reading, then "N hits". A word the parser refuses ends with its message 30 and exit
// status 2.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/messages.h"
#include "browse/movie_order.h"
#include "browse/search_engine.h"
#include "browse/search_targets.h"
#include "browse/search_word.h"
#include "charset.h"
#include "index/reading.h"
#include "kvtool.h"
#include "store/file.h"
#include "store/model.h"
#include "store/status.h"
#include "tool.h"

namespace kvtool {

using namespace kv;

namespace {

// ASCII names of the targets, in target order.
const char* const kTargetAliases[kSearchTargetCount] = {
    "memo", "title", "supplement", "country", "year", "viewed", "staffmemo", "image", "costaff", "person", "personinfo",
};

int FindTarget(const std::string& name) {
    for (int i = 0; i < kSearchTargetCount; ++i) {
        char menu[40];
        TargetName(i, menu, sizeof menu);
        if (name == menu || name == kTargetAliases[i] || name == SearchTargets[i].menuText) return i;
    }
    return -1;
}

// A person by name or by reading, preferring one who appears in a movie.
Handle FindPerson(const std::string& text) {
    // the reading as the dialogs store it, and with its blanks kept
    char key[256], blanks[256];
    if (NormalizeReading(key, text.c_str(), sizeof key, kKeepLatinNames) <= 0) key[0] = 0;
    if (NormalizeReading(blanks, text.c_str(), sizeof blanks, kKeepLatinNames | kKeepAsciiBlanks) <= 0) blanks[0] = 0;
    Handle fallback = kNull;
    for (int s = 0; s < kSlotCount; ++s) {
        for (Handle h = Model.personLists[s]; h != kNull; h = At<PersonNode>(h)->next) {
            const PersonNode* p = At<PersonNode>(h);
            const char* reading = PersonReading(p);
            bool named = text == PersonName(p) || text == reading || (key[0] && !std::strcmp(key, reading)) ||
                         (blanks[0] && !std::strcmp(blanks, reading));
            if (!named) continue;
            if (p->appearances != kNull) return h;
            if (fallback == kNull) fallback = h;
        }
    }
    return fallback;
}

int PersonCount() {
    int n = 0;
    for (int s = 0; s < kSlotCount; ++s) {
        for (Handle h = Model.personLists[s]; h != kNull; h = At<PersonNode>(h)->next) ++n;
    }
    return n;
}

struct Arguments {
    const char* catalogue = nullptr;
    const char* target = nullptr;
    const char* word = nullptr;
    const char* sub = nullptr;
    std::vector<const char*> with;
    SearchOptions options;
    bool utf8 = false;
};

bool ParseArguments(int argc, char** argv, Arguments* a) {
    for (int i = 1; i < argc; ++i) {
        const char* s = argv[i];
        if (!std::strcmp(s, "--sub") && i + 1 < argc) {
            a->sub = argv[++i];
        } else if (!std::strcmp(s, "--with") && i + 1 < argc) {
            a->with.push_back(argv[++i]);
        } else if (!std::strcmp(s, "--reading")) {
            a->options.readings = true;
        } else if (!std::strcmp(s, "--case")) {
            a->options.caseSensitive = true;
        } else if (!std::strcmp(s, "--utf8")) {
            a->utf8 = true;
        } else if (s[0] == '-' && s[1] == '-') {
            return false;
        } else if (!a->catalogue) {
            a->catalogue = s;
        } else if (!a->target) {
            a->target = s;
        } else if (!a->word) {
            a->word = s;  // a word may begin with "-" or "!" like any other
        } else {
            return false;
        }
    }
    return a->catalogue && a->target;
}

// The search itself, on the loaded catalogue: 0, 1 on a read error, 2 on a refusal.
int Search(const Arguments& a, int target, std::string* out) {
    SubItem subItems[kMaxSubItems];
    int subCount = BuildSubItems(target, subItems, kMaxSubItems);
    uint8_t subItem = subCount ? subItems[0].code : 0;
    if (a.sub) {
        if (!subCount) {
            Fail("the target %s has no sub-items", a.target);
            return 2;
        }
        std::string name = ArgumentText(a.sub);
        int i = 0;
        while (i < subCount && name != subItems[i].name) ++i;
        if (i == subCount) {
            Fail("the target %s has no sub-item %s", a.target, a.sub);
            return 2;
        }
        subItem = subItems[i].code;
    }
    SearcherList searchers{};
    for (const char* w : a.with) {
        Handle p = FindPerson(ArgumentText(w));
        if (p == kNull) {
            Fail("no person is named %s", w);
            return 2;
        }
        AddSearcher(&searchers, p);  // a 17th or a second name of one person is left out, as in the window
    }
    SearchRequest r;
    r.targetFlags = TargetFlagsWith(target, subItem);
    std::string word = a.word ? ArgumentText(a.word) : std::string();
    r.word = word.c_str();
    r.options = a.options;
    r.subItem = subItem;
    r.searchers = &searchers;
    SearchQuery q;
    int error = ParseSearchWord(r, &q);
    if (error) {
        ShowMessage(30, error);
        return 2;
    }
    bool movies = ResultsAreMovies(q.flags);
    int capacity = movies ? static_cast<int>(Model.movieCount) : PersonCount();
    std::vector<ResultItem> items(static_cast<size_t>(capacity) + 1);
    SearchOutcome o = CollectHits(q, items.data(), capacity, 0);
    int n = o.found < capacity ? o.found : capacity;
    SortResultItems(items.data(), n, DefaultOrderFor(target), false, !movies);
    char reading[512];
    for (int i = 0; i < n; ++i) {
        const char* shown;
        if (movies) {
            const MovieNode* m = At<MovieNode>(items[static_cast<size_t>(i)].node);
            shown = MovieTitle(m);
            DisplayKey(reading, MovieReading(m), sizeof reading);
        } else {
            const PersonNode* p = At<PersonNode>(items[static_cast<size_t>(i)].node);
            shown = PersonName(p);
            DisplayKey(reading, PersonReading(p), sizeof reading);
        }
        *out += shown;
        *out += '\t';
        *out += reading;
        *out += '\n';
    }
    *out += std::to_string(n) + " hits\n";
    return o.stopped ? 1 : 0;
}

}  // namespace

int CmdSearch(int argc, char** argv) {
    Arguments a;
    if (!ParseArguments(argc, argv, &a)) return UsageError(argv[0]);
    int target = FindTarget(ArgumentText(a.target));
    if (target < 0) {
        Fail("unknown search target %s", a.target);
        return UsageError(argv[0]);
    }
    if (LoadForReading(a.catalogue)) return 1;
    std::string out;
    int r = Search(a, target, &out);
    CloseLoaded();
    if (r == 2) return 2;
    if (a.utf8) out = Cp932ToUtf8(out);
    std::fwrite(out.data(), 1, out.size(), stdout);
    return r;
}

}  // namespace kvtool
