// The catalogue's lists of production year texts and countries.
#include "store/productions.h"

#include <algorithm>
#include <new>
#include <numeric>
#include <unordered_map>
#include <utility>

#include "index/production_year.h"
#include "store/arena.h"

namespace kv {

namespace {

ProductionLists g_lists;
// Position of every country text in g_lists.countries, for the load's one look-up per movie.
std::unordered_map<std::string, size_t> g_countryIndex;

void RecordYearText(int year, std::string text) {
    std::vector<YearText>& years = g_lists.years;
    // the entries of this year follow all higher years; a new text goes after them
    auto first = std::partition_point(years.begin(), years.end(),
                                      [&](const YearText& y) { return y.year > year; });
    auto end = std::partition_point(first, years.end(),
                                    [&](const YearText& y) { return y.year == year; });
    for (auto it = first; it != end; ++it) {
        if (it->text == text) return;
    }
    years.insert(end, YearText{year, std::move(text)});
}

void RecordCountry(std::string text) {
    auto found = g_countryIndex.find(text);
    if (found != g_countryIndex.end()) {
        uint32_t& uses = g_lists.countries[found->second].uses;
        // 0 marks a group leader of the arranged list, which keeps its place
        if (uses != 0 && uses != UINT32_MAX) ++uses;
        return;
    }
    // the list first: an index entry must never name a position that is not there
    g_lists.countries.push_back(CountryText{1, text});
    try {
        g_countryIndex.emplace(std::move(text), g_lists.countries.size() - 1);
    } catch (const std::bad_alloc&) {
        g_lists.countries.pop_back();
        throw;
    }
}

// May throw std::bad_alloc before it touches the list; the public routine catches it.
void ArrangeOrThrow(std::vector<CountryText>& countries) {
    const size_t n = countries.size();
    auto textOf = [&](size_t e) -> const std::string& { return countries[e].text; };

    // (a) by use count, then by length; of equal entries the later one first
    std::vector<size_t> ranked(n);
    std::iota(ranked.rbegin(), ranked.rend(), size_t{0});
    std::stable_sort(ranked.begin(), ranked.end(), [&](size_t a, size_t b) {
        if (countries[a].uses != countries[b].uses) return countries[a].uses > countries[b].uses;
        return textOf(a).size() < textOf(b).size();
    });
    std::vector<size_t> rankOf(n);
    for (size_t r = 0; r < n; ++r) rankOf[ranked[r]] = r;

    // (b) in text order, the texts that begin with a leader's text follow it in one run; the
    // entries still unplaced are found through a chain of next-unplaced links
    std::vector<size_t> byText(n);
    std::iota(byText.begin(), byText.end(), size_t{0});
    std::sort(byText.begin(), byText.end(), [&](size_t a, size_t b) {
        return textOf(a) < textOf(b) || (textOf(a) == textOf(b) && a < b);
    });
    std::vector<size_t> textPos(n), nextFree(n + 1);
    for (size_t i = 0; i < n; ++i) textPos[byText[i]] = i;
    std::iota(nextFree.begin(), nextFree.end(), size_t{0});
    auto findFree = [&](size_t i) {
        size_t root = i;
        while (nextFree[root] != root) root = nextFree[root];
        while (nextFree[i] != root) i = std::exchange(nextFree[i], root);
        return root;
    };
    auto place = [&](size_t i) { nextFree[i] = i + 1; };
    std::vector<bool> placed(n, false);

    std::vector<size_t> grouped;
    grouped.reserve(n);
    std::vector<size_t> members;
    for (size_t leader : ranked) {
        if (placed[leader]) continue;
        placed[leader] = true;
        place(textPos[leader]);
        countries[leader].uses = 0;
        grouped.push_back(leader);

        const std::string& prefix = textOf(leader);
        size_t from = static_cast<size_t>(
            std::lower_bound(byText.begin(), byText.end(), prefix,
                             [&](size_t e, const std::string& s) { return textOf(e) < s; }) -
            byText.begin());
        members.clear();
        for (size_t i = findFree(from); i < n; i = findFree(i)) {
            size_t e = byText[i];
            if (textOf(e).compare(0, prefix.size(), prefix) != 0) break;
            members.push_back(e);
            placed[e] = true;
            place(i);
        }
        std::sort(members.begin(), members.end(),
                  [&](size_t a, size_t b) { return rankOf[a] < rankOf[b]; });
        grouped.insert(grouped.end(), members.begin(), members.end());
    }

    // (c) the leaders (use count 0) first
    std::stable_partition(grouped.begin(), grouped.end(),
                          [&](size_t e) { return countries[e].uses == 0; });
    std::vector<CountryText> arranged;
    arranged.reserve(n);
    for (size_t e : grouped) arranged.push_back(std::move(countries[e]));
    countries = std::move(arranged);
}

}  // namespace

const ProductionLists& KnownProductions() { return g_lists; }

void ClearKnownProductions() {
    g_lists.years.clear();
    g_lists.countries.clear();
    g_countryIndex.clear();
}

int FileProductionYear(const char* text) {
    ProductionYear found = FindProductionYear(text);
    if (found.year == 0) return 0;
    try {
        RecordYearText(found.year, std::string(text, found.textLength));
        if (found.countryLength) RecordCountry(std::string(text + found.textLength, found.countryLength));
    } catch (const std::bad_alloc&) {
        ReportNoMemory();
        return -1;
    }
    return found.year;
}

bool ArrangeCountries(std::vector<CountryText>& countries) {
    try {
        ArrangeOrThrow(countries);
        return true;
    } catch (const std::bad_alloc&) {
        ReportNoMemory();
        return false;
    }
}

bool ArrangeKnownCountries() {
    if (!ArrangeCountries(g_lists.countries)) return false;
    try {
        std::unordered_map<std::string, size_t> index;
        for (size_t i = 0; i < g_lists.countries.size(); ++i) index.emplace(g_lists.countries[i].text, i);
        g_countryIndex.swap(index);
        return true;
    } catch (const std::bad_alloc&) {
        // the old index names the places before the arrangement
        ClearKnownProductions();
        ReportNoMemory();
        return false;
    }
}

}  // namespace kv
