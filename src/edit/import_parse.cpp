// Reading an import file: its encoding, its format, RFC 4180 CSV, and the three formats as
// plain movie records.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "base/text.h"
#include "edit/import.h"
#include "platform/platform.h"

namespace kv {

namespace {

// Turns the raw bytes of an import file into movie records held in an ImportFile. ParseImport
// drives the work: DecodeImportText brings the bytes to CP932, DetectImportFormat looks at the
// first line when the caller names no format, and then one of three parsers fills the file. The
// two table formats share ParseCsv and match headings through ColumnKey, while the export parser
// walks the text with its own Cursor. Decoding has to come first, because the helpers step over
// the text by CP932 character lengths. Parsers return 0, or 1 with file->error set; movies read
// before a failure stay in the file.
const char kExportHeader[] = "HEADER (Kinovar) : Option=";

// Whether the text is valid UTF-8; *nonAscii: it has multi-byte characters, *wide: of three or
// four bytes (Japanese in UTF-8 is; half-width katakana in CP932 can look like two-byte UTF-8).
bool ValidUtf8(const std::string& s, bool* nonAscii, bool* wide) {
    *nonAscii = *wide = false;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data());
    size_t n = s.size();
    for (size_t i = 0; i < n;) {
        unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        *nonAscii = true;
        // Number of continuation bytes the lead byte calls for, or -1 when it cannot start a
        // character. C0 and C1 are left out because they could only begin overlong forms. For
        // example E3 gives 2, so the character takes three bytes.
        int more = c >= 0xC2 && c <= 0xDF ? 1 : c >= 0xE0 && c <= 0xEF ? 2 : c >= 0xF0 && c <= 0xF4 ? 3 : -1;
        // i + more is the index of the character's last byte, so it has to lie below n. This also
        // keeps the loop below from reading past the end when a character is cut off.
        if (more < 0 || i + static_cast<size_t>(more) >= n) return false;
        *wide = *wide || more >= 2;
        for (int k = 1; k <= more; ++k)
            if ((p[i + static_cast<size_t>(k)] & 0xC0) != 0x80) return false;
        i += static_cast<size_t>(more) + 1;
    }
    return true;
}

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    std::string t = s.substr(b, e - b);
    // full-width blanks at either end too
    while (t.size() >= 2 && t.compare(0, 2, "\x81\x40") == 0) t.erase(0, 2);
    // The bytes 81 40 at the end need not be a full-width blank: "メ@" is 83 81 40, where 81 is the
    // second half of メ. WholeCharPrefix confirms that a character starts at the 81 before the two
    // bytes are cut.
    while (t.size() >= 2 && t.compare(t.size() - 2, 2, "\x81\x40") == 0 &&
           WholeCharPrefix(t.c_str(), t.size() - 2) == t.size() - 2)
        t.erase(t.size() - 2);
    return t;
}

// A column name as compared: trimmed, ASCII letters in lower case.
std::string ColumnKey(const std::string& s) {
    std::string t = Trim(s);
    // Steps by whole characters because the second byte of a CP932 character can fall in the range
    // of A to Z. "ア" is 83 41, and lowering that 41 would turn it into another character.
    for (size_t i = 0; i < t.size(); i += static_cast<size_t>(CharLength(t.c_str() + i)))
        if (t[i] >= 'A' && t[i] <= 'Z') t[i] = static_cast<char>(t[i] - 'A' + 'a');
    return t;
}

// Splits by one byte, whole characters only.
std::vector<std::string> SplitChars(const std::string& s, char c) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t i = 0; i < s.size();) {
        if (s[i] == c) {
            parts.push_back(s.substr(start, i - start));
            start = i + 1;
            ++i;
            continue;
        }
        i += static_cast<size_t>(CharLength(s.c_str() + i));
    }
    parts.push_back(s.substr(start));
    return parts;
}

// A date of the export ("%04d%02d%02d") as the date field shows it.
std::string ExportDate(const std::string& f) {
    if (f.size() != 8 || f == "00000000") return "";
    int y = std::atoi(f.substr(0, 4).c_str()), m = std::atoi(f.substr(4, 2).c_str()), d = std::atoi(f.substr(6, 2).c_str());
    char out[32];
    if (m == 0) std::snprintf(out, sizeof out, "%d", y);
    else if (d == 0) std::snprintf(out, sizeof out, "%d.%d", y, m);
    else std::snprintf(out, sizeof out, "%d.%d.%d", y, m, d);
    return out;
}

// "\titem\tvalue" pairs from field `from` on as box lines.
std::string ItemLines(const std::vector<std::string>& f, size_t from) {
    std::string lines;
    for (size_t i = from; i + 1 < f.size(); i += 2) {
        if (!f[i].empty()) lines += f[i] + "\x81\x46";  // "："
        lines += f[i + 1] + "\r\n";
    }
    return lines;
}

// The text cursor of the export parser: lines ended by LF (a CR before it dropped).
struct Cursor {
    const std::string& text;
    size_t at = 0;
    // Number of the line that the next call of Line will read, counted from 1. Code that skips
    // text without calling Line has to move both this and `at`, as the memo part of ParseExport
    // does.
    int line = 1;
    bool Line(std::string* out) {
        // False means the end of the text; an empty line still returns true with an empty string.
        if (at >= text.size()) return false;
        size_t lf = text.find('\n', at);
        size_t end = lf == std::string::npos ? text.size() : lf;
        size_t cut = end > at && text[end - 1] == '\r' ? end - 1 : end;
        *out = text.substr(at, cut - at);
        at = lf == std::string::npos ? text.size() : lf + 1;
        ++line;
        return true;
    }
};

// Expects text that begins with kExportHeader, which ParseImport checks first. The layout is the
// header line, the person list if flagged, then for each movie a main line, its staff lines and,
// if flagged, a memo.
int ParseExport(const std::string& text, ImportFile* file) {
    Cursor c{text};
    std::string line;
    c.Line(&line);
    size_t h = std::strlen(kExportHeader);
    // Two flag characters follow the header text, the first for memos and the second for the
    // person list. Both must be there before they are read below.
    if (line.size() < h + 2) {
        file->error = "the header line is cut short";
        return 1;
    }
    bool memos = line[h] == '1', persons = line[h + 1] == '1';
    // name -> persons of the list with it
    std::multimap<std::string, size_t> byName;
    std::vector<bool> used;
    if (persons) {
        for (;;) {
            if (!c.Line(&line)) {
                file->error = "the person list has no end";
                return 1;
            }
            if (line == "\tEnd of names") {
                // One mark per person, kept across the movies so that people of the same name and
                // reading are handed out in turn over the whole file. Without a person list it
                // stays empty, and so does byName, so no lookup reaches it.
                used.assign(file->persons.size(), false);
                break;
            }
            std::vector<std::string> f = SplitChars(line, '\t');
            // Two leading TABs mark a group of aliases. The split yields two empty parts for them,
            // so the names start at index 2.
            if (line.compare(0, 2, "\t\t") == 0) {
                std::vector<std::string> group(f.begin() + 2, f.end());
                file->aliases.push_back(group);
                continue;
            }
            ImportPerson p;
            p.name = f[0];
            p.reading = f.size() > 1 ? f[1] : "";
            p.info = ItemLines(f, 2);
            byName.insert({p.name, file->persons.size()});
            file->persons.push_back(p);
        }
    }
    while (c.at < text.size()) {
        ImportMovie m;
        // Taken before the line is read, so that it is the number of the movie's own line; the
        // error messages below use it.
        m.line = c.line;
        c.Line(&line);
        std::vector<std::string> f = SplitChars(line, '\t');
        while (f.size() < 6) f.push_back("");
        m.title = f[0];
        m.reading = f[1];
        m.yearCountry = f[2];
        m.viewingDate = ExportDate(f[3]);
        m.genre1 = f[4];
        m.genre2 = f[5];
        m.supplement = ItemLines(f, 6);
        // staff lines: (type, name) pairs; the last line has an even number of fields
        std::string type;
        for (;;) {
            if (!c.Line(&line)) {
                file->error = "line " + std::to_string(m.line) + ": the staff lines have no end";
                return 1;
            }
            std::vector<std::string> s = SplitChars(line, '\t');
            // The count of fields tells whether more staff lines follow. Five fields are two pairs
            // and one left over, so another line comes; six are two pairs and two left over, so
            // this is the last. A line holding one TAB splits into two fields, which gives no
            // pairs and ends the list.
            bool last = s.size() % 2 == 0;
            size_t pairs = (s.size() - (last ? 2 : 1)) / 2;
            for (size_t i = 0; i < pairs; ++i) {
                if (!s[2 * i].empty()) type = s[2 * i];
                std::string who = s[2 * i + 1];
                ImportStaff st;
                st.type = type;
                // A memo on the staff entry follows the name in brackets. For "X[abc]" the bracket
                // is at 1, so the memo is 3 bytes from index 2 and the name becomes "X". It has to
                // come off before the name is looked up in byName.
                if (!who.empty() && who.back() == ']') {
                    const char* open = FindLastChar(who.c_str(), '[');
                    if (open) {
                        size_t at = static_cast<size_t>(open - who.c_str());
                        st.memo = who.substr(at + 1, who.size() - at - 2);
                        who.erase(at);
                    }
                }
                // a same-name person is written "name(reading)"
                const ImportPerson* person = nullptr;
                // A name that stands exactly once in the list is taken whole, before parentheses
                // are considered, so a person whose own name ends in ")" is not split.
                if (byName.count(who) == 1) {
                    person = &file->persons[byName.find(who)->second];
                } else if (!who.empty() && who.back() == ')' && FindLastChar(who.c_str(), '(')) {
                    size_t at = static_cast<size_t>(FindLastChar(who.c_str(), '(') - who.c_str());
                    std::string base = who.substr(0, at), reading = who.substr(at + 1, who.size() - at - 2);
                    auto range = byName.equal_range(base);
                    // the reading may have been cut to fit: an exact one first
                    for (auto it = range.first; it != range.second && !person; ++it)
                        if (file->persons[it->second].reading == reading) person = &file->persons[it->second];
                    // Second try: a listed reading that merely begins with the one in parentheses.
                    // It runs after the exact search so that a short full reading is not given to
                    // a person whose longer reading starts the same way.
                    for (auto it = range.first; it != range.second && !person; ++it)
                        if (file->persons[it->second].reading.compare(0, reading.size(), reading) == 0)
                            person = &file->persons[it->second];
                    // With a person list, parentheses that match nobody are kept as part of the
                    // name. Without one there is nothing to check against, so they are taken to be
                    // a reading.
                    if (person || !persons) {
                        who = base;
                        st.reading = reading;
                    }
                }
                // Covers a name shared by several persons but written without a usable reading;
                // one of them is taken.
                if (!person && byName.count(who)) person = &file->persons[byName.find(who)->second];
                st.name = who;
                if (person) {
                    // persons of the same name and reading: each is given to a staff entry
                    // before any is given twice, so that every one of them stands again
                    std::vector<size_t> twins;
                    auto range = byName.equal_range(person->name);
                    for (auto it = range.first; it != range.second; ++it)
                        if (file->persons[it->second].reading == person->reading) twins.push_back(it->second);
                    if (twins.size() > 1) {
                        // The default applies when each twin has been used already. With twins at
                        // 3 and 7, the first entry gets 3, the second 7, and later ones 7 again.
                        size_t pick = twins.back();
                        for (size_t t : twins)
                            if (!used[t]) {
                                pick = t;
                                break;
                            }
                        used[pick] = true;
                        person = &file->persons[pick];
                        // Set just for twins, since name and reading alone cannot tell them apart.
                        st.person = static_cast<int>(pick);
                    }
                    st.reading = person->reading;
                    st.info = person->info;
                }
                m.staff.push_back(st);
            }
            if (last) break;
        }
        if (memos) {
            // The memo runs over as many lines as it likes and ends at a TAB that is followed by a
            // line end or by the end of the text. A TAB followed by something else belongs to the
            // memo, so the search moves one byte on. An empty memo still needs its closing TAB.
            size_t end = c.at;
            for (;;) {
                end = text.find('\t', end);
                if (end == std::string::npos) {
                    file->error = "line " + std::to_string(m.line) + ": the memo has no end";
                    return 1;
                }
                if (end + 1 == text.size()) break;
                if (text[end + 1] == '\n' || (text[end + 1] == '\r' && end + 2 < text.size() && text[end + 2] == '\n'))
                    break;
                ++end;
            }
            size_t next;
            if (end + 1 >= text.size()) {
                // The text stops at the TAB, which is kept as part of the memo: the length end + 1
                // - c.at includes it.
                next = text.size();
                m.memo = text.substr(c.at, end + 1 - c.at);
            } else if (text[end + 1] == '\n') {
                // a memo that ended in a bare TAB: it keeps the LF the export added
                next = end + 2;
                m.memo = text.substr(c.at, next - c.at);
            } else {
                // TAB, CR and LF are the terminator here, so three bytes are skipped and none of
                // them enters the memo.
                next = end + 3;
                m.memo = text.substr(c.at, end - c.at);
            }
            // The memo was taken without Cursor::Line, so its line ends are counted here.
            // Otherwise the line numbers of later movies would be too low.
            for (size_t i = c.at; i < next; ++i)
                if (text[i] == '\n') ++c.line;
            c.at = next;
        }
        file->movies.push_back(m);
    }
    return 0;
}

enum Column {
    kColNone, kColTitle, kColReading, kColYear, kColCountry, kColDate, kColGenre1, kColGenre2, kColMemo, kColImage,
    kColStaff,
};

// Maps a heading to a column. ASCII names are in lower case because they are compared with the
// result of ColumnKey. staffType is filled in for kColStaff entries and null for the others.
struct ColumnName {
    const char* name;
    Column column;
    const char* staffType;
};
const ColumnName kColumns[] = {
    {"題名", kColTitle, nullptr}, {"タイトル", kColTitle, nullptr}, {"title", kColTitle, nullptr},
    {"name", kColTitle, nullptr}, {"フリガナ", kColReading, nullptr}, {"読み", kColReading, nullptr},
    {"reading", kColReading, nullptr}, {"製作年", kColYear, nullptr}, {"公開年", kColYear, nullptr},
    {"year", kColYear, nullptr}, {"製作国", kColCountry, nullptr}, {"country", kColCountry, nullptr},
    {"鑑賞日", kColDate, nullptr}, {"watched date", kColDate, nullptr}, {"watched", kColDate, nullptr},
    {"date", kColDate, nullptr}, {"ジャンル", kColGenre1, nullptr}, {"ジャンル1", kColGenre1, nullptr},
    {"genre", kColGenre1, nullptr}, {"ジャンル2", kColGenre2, nullptr}, {"subgenre", kColGenre2, nullptr},
    {"メモ", kColMemo, nullptr}, {"memo", kColMemo, nullptr}, {"review", kColMemo, nullptr},
    {"notes", kColMemo, nullptr}, {"画像", kColImage, nullptr}, {"image", kColImage, nullptr},
    {"監督", kColStaff, "監督"}, {"脚本", kColStaff, "脚本"}, {"原作", kColStaff, "原作"},
    {"撮影", kColStaff, "撮影"}, {"音楽", kColStaff, "音楽"}, {"出演", kColStaff, "出演"},
    {"製作", kColStaff, "製作"}, {"director", kColStaff, "監督"}, {"writer", kColStaff, "脚本"},
    {"novel", kColStaff, "原作"}, {"cinematography", kColStaff, "撮影"}, {"music", kColStaff, "音楽"},
    {"cast", kColStaff, "出演"}, {"producer", kColStaff, "製作"},
};

// Returns a pointer into the constant table, which callers may keep, or null for a heading it does
// not list.
const ColumnName* FindColumn(const std::string& key) {
    for (const ColumnName& c : kColumns)
        if (key == c.name) return &c;
    return nullptr;
}

// Joins with one slash: "1999" and "日本" give "1999/日本", and a country that already begins with "/"
// gets no second one. A missing year still leaves the slash in front of the country.
std::string YearCountry(const std::string& year, const std::string& country) {
    if (country.empty()) return year;
    return year + (country[0] == '/' ? "" : "/") + country;
}

// Names of a staff cell: separated by "/", "、" or ";".
}  // namespace

std::vector<std::string> SplitStaffNames(const std::string& cell) {
    std::vector<std::string> names;
    std::string cur;
    for (size_t i = 0; i < cell.size();) {
        int n = CharLength(cell.c_str() + i);
        // i stands at the start of a character here, so 81 41 is a real "、" and not the halves of
        // two neighbours. Empty names between separators are dropped: "A//B;" gives "A" and "B".
        if (cell[i] == '/' || cell[i] == ';' || cell.compare(i, 2, "\x81\x41") == 0) {
            if (!Trim(cur).empty()) names.push_back(Trim(cur));
            cur.clear();
        } else {
            cur.append(cell, i, static_cast<size_t>(n));
        }
        i += static_cast<size_t>(n);
    }
    if (!Trim(cur).empty()) names.push_back(Trim(cur));
    return names;
}

namespace {

int ParseCsvFile(const std::string& text, ImportFile* file) {
    std::vector<std::vector<std::string>> rows;
    std::vector<int> lines;
    if (!ParseCsv(text, &rows, &lines)) {
        file->error = "a quoted field has no end";
        return 1;
    }
    if (rows.empty()) {
        file->error = "the file is empty";
        return 1;
    }
    const std::vector<std::string>& head = rows[0];
    std::vector<const ColumnName*> cols;
    bool title = false;
    for (const std::string& h : head) {
        // Null for an unknown heading. The entry is pushed all the same, so that cols[i] stays in
        // step with head[i].
        cols.push_back(FindColumn(ColumnKey(h)));
        title = title || (cols.back() && cols.back()->column == kColTitle);
    }
    if (!title) {
        file->error = "no column names the title (題名, タイトル, title or name)";
        return 1;
    }
    for (size_t r = 1; r < rows.size(); ++r) {
        const std::vector<std::string>& row = rows[r];
        if (row.size() == 1 && Trim(row[0]).empty()) continue;  // an empty line
        ImportMovie m;
        m.line = lines[r];
        std::string year, country;
        // Short rows simply lack their last columns, and cells beyond the heading row are ignored.
        for (size_t i = 0; i < row.size() && i < head.size(); ++i) {
            // A memo keeps its blanks as typed; other cells are trimmed. Empty cells are skipped
            // next, so a blank column cannot wipe a value set by another column of the same kind.
            std::string v = cols[i] && cols[i]->column == kColMemo ? row[i] : Trim(row[i]);
            if (v.empty()) continue;
            switch (cols[i] ? cols[i]->column : kColNone) {
            // The first filled title column wins, and the viewing date works alike; for the other
            // single-value columns the last filled one wins.
            case kColTitle: if (m.title.empty()) m.title = v; break;
            case kColReading: m.reading = v; break;
            case kColYear: year = v; break;
            case kColCountry: country = v; break;
            case kColDate: if (m.viewingDate.empty()) m.viewingDate = v; break;
            case kColGenre1: m.genre1 = v; break;
            case kColGenre2: m.genre2 = v; break;
            case kColMemo: m.memo = v; break;
            case kColImage: m.image = v; break;
            case kColStaff:
                for (const std::string& n : SplitStaffNames(v)) m.staff.push_back(ImportStaff{cols[i]->staffType, n, "", "", "", false});
                break;
            case kColNone:
                // a staff type of the catalogue, or a detail item: the check decides
                m.staff.push_back(ImportStaff{Trim(head[i]), v, "", "", "", true});
                break;
            }
        }
        m.yearCountry = YearCountry(year, country);
        file->movies.push_back(m);
    }
    return 0;
}

int ParseLetterboxd(const std::string& text, ImportFile* file) {
    std::vector<std::vector<std::string>> rows;
    std::vector<int> lines;
    if (!ParseCsv(text, &rows, &lines) || rows.empty()) {
        file->error = "a quoted field has no end";
        return 1;
    }
    std::map<std::string, int> at;
    // A heading that occurs twice leads to its later column, since the assignment overwrites the
    // first.
    for (size_t i = 0; i < rows[0].size(); ++i) at[ColumnKey(rows[0][i])] = static_cast<int>(i);
    // Gives an empty string both for a heading the file lacks and for a row too short to reach it,
    // so the code below can ask for columns that may not exist.
    auto raw = [&](const std::vector<std::string>& row, const char* name) {
        auto it = at.find(name);
        return it == at.end() || it->second >= static_cast<int>(row.size()) ? std::string()
                                                                             : row[static_cast<size_t>(it->second)];
    };
    auto cell = [&](const std::vector<std::string>& row, const char* name) { return Trim(raw(row, name)); };
    struct Film {
        ImportMovie movie;
        std::vector<std::string> dates;
        std::vector<std::string> reviews;
        std::string rating, tags, uri;
    };
    std::vector<Film> films;
    std::map<std::string, size_t> byKey;
    for (size_t r = 1; r < rows.size(); ++r) {
        const std::vector<std::string>& row = rows[r];
        std::string name = cell(row, "name");
        // Skips blank lines, which ParseCsv delivers as a row of one empty field. A row with more
        // cells is kept even when its name is empty.
        if (name.empty() && row.size() <= 1) continue;
        std::string year = cell(row, "year");
        // Rows with the same name and year are merged into one movie, as when a film was watched
        // more than once. The movie keeps the line number of its first row, and the output follows
        // the order of first appearance.
        std::string key = name + '\t' + year;
        auto it = byKey.find(key);
        if (it == byKey.end()) {
            Film f;
            f.movie.line = lines[r];
            f.movie.title = name;
            f.movie.yearCountry = year;
            it = byKey.insert({key, films.size()}).first;
            films.push_back(f);
        }
        Film& f = films[it->second];
        std::string date = cell(row, "watched date");
        if (date.empty()) date = cell(row, "date");
        if (!date.empty()) f.dates.push_back(date);
        std::string review = raw(row, "review");
        if (!Trim(review).empty()) f.reviews.push_back(review);
        // Rating and tags are taken from the last row that has them, the address from the first.
        if (!cell(row, "rating").empty()) f.rating = cell(row, "rating");
        if (!cell(row, "tags").empty()) f.tags = cell(row, "tags");
        if (f.uri.empty()) f.uri = cell(row, "letterboxd uri");
    }
    for (Film& f : films) {
        ImportMovie& m = f.movie;
        // ISO dates sort as text; the latest is the viewing date, the earlier ones a memo line
        std::sort(f.dates.begin(), f.dates.end());
        f.dates.erase(std::unique(f.dates.begin(), f.dates.end()), f.dates.end());
        if (!f.dates.empty()) {
            m.viewingDate = f.dates.back();
            // Removing the latest date leaves just the earlier viewings for the memo. From
            // 2020-01-05 and 2021-03-02 the viewing date becomes "2021-03-02" and the memo line
            // "鑑賞: 2020.1.5".
            f.dates.pop_back();
        }
        if (!f.rating.empty()) m.supplement += "評価：" + f.rating + "\r\n";
        if (!f.uri.empty()) m.supplement += "URL：" + f.uri + "\r\n";
        std::string memo;
        for (const std::string& r : f.reviews) memo += (memo.empty() ? "" : "\r\n") + r;
        if (!f.tags.empty()) memo += (memo.empty() ? "" : "\r\n") + std::string("タグ: ") + f.tags;
        if (!f.dates.empty()) {
            std::string seen = "鑑賞: ";
            for (size_t i = 0; i < f.dates.size(); ++i) {
                std::vector<std::string> p = SplitChars(f.dates[i], '-');
                std::string shown;
                // Going through a number drops leading zeros, so "05" is shown as "5".
                for (size_t k = 0; k < p.size(); ++k) shown += (k ? "." : "") + std::to_string(std::atoi(p[k].c_str()));
                seen += (i ? ", " : "") + shown;
            }
            memo += (memo.empty() ? "" : "\r\n") + seen;
        }
        m.memo = memo;
        file->movies.push_back(m);
    }
    return 0;
}

}  // namespace

// Returns 0 with *text in CP932, or 1 with *text left alone when the conversion fails. A byte
// order mark settles that the input is UTF-8; without one, the bytes must be valid UTF-8 and hold
// something beyond ASCII to be converted.
int DecodeImportText(const std::string& bytes, std::string* text) {
    std::string body = bytes;
    bool bom = body.compare(0, 3, "\xEF\xBB\xBF") == 0;
    if (bom) body.erase(0, 3);
    bool nonAscii = false, wide = false;
    if (!bom && (!ValidUtf8(body, &nonAscii, &wide) || !nonAscii)) {
        *text = body;  // CP932 (or plain ASCII)
        return 0;
    }
    // CP932 needs at most two bytes for a character that takes two or more in UTF-8, so the result
    // fits in the input's size. The extra bytes also give an empty input a buffer to point at.
    std::string out(body.size() + 16, '\0');
    int n = Sys().Utf8ToCp932(body.data(), static_cast<uint32_t>(body.size()), &out[0], static_cast<uint32_t>(out.size()));
    if (n < 0 && !bom && !wide) {
        *text = body;  // half-width katakana in CP932 that happened to be valid UTF-8
        return 0;
    }
    // Reached with a byte order mark or with three- or four-byte characters, where reading the
    // bytes as CP932 instead is not considered.
    if (n < 0) return 1;
    out.resize(static_cast<size_t>(n));
    *text = out;
    return 0;
}

ImportFormat DetectImportFormat(const std::string& text) {
    if (text.compare(0, std::strlen(kExportHeader), kExportHeader) == 0) return ImportFormat::kKinovar;
    size_t end = text.find('\n');
    std::vector<std::vector<std::string>> rows;
    std::vector<int> lines;
    // Only the first line is parsed, and the result of ParseCsv is not needed: if a quoted heading
    // runs on past that line, no row comes back and the file counts as plain CSV.
    ParseCsv(text.substr(0, end == std::string::npos ? text.size() : end), &rows, &lines);
    if (rows.empty()) return ImportFormat::kCsv;
    bool name = false, year = false, uri = false, date = false;
    for (const std::string& h : rows[0]) {
        std::string k = ColumnKey(h);
        name = name || k == "name";
        year = year || k == "year";
        uri = uri || k == "letterboxd uri";
        date = date || k == "watched date" || k == "date";
    }
    // The address column is enough by itself. Otherwise name, year and a date column must stand
    // together, so a table with just name and year stays plain CSV.
    return uri || (name && year && date) ? ImportFormat::kLetterboxd : ImportFormat::kCsv;
}

bool ParseCsv(const std::string& text, std::vector<std::vector<std::string>>* rows, std::vector<int>* rowLines) {
    rows->clear();
    rowLines->clear();
    size_t i = 0, n = text.size();
    int line = 1;
    while (i < n) {
        std::vector<std::string> row;
        // The line on which the row starts; quoted fields may carry it over several more. On
        // success rowLines and rows have equal length. After a false return, the unfinished row
        // has a number here but no entry in rows.
        rowLines->push_back(line);
        for (;;) {
            std::string field;
            if (i < n && text[i] == '"') {
                ++i;
                for (;;) {
                    if (i >= n) return false;
                    if (text[i] == '"') {
                        // A doubled quote inside quotes stands for one quote, so "a ""b""" is read
                        // as a "b".
                        if (i + 1 < n && text[i + 1] == '"') {
                            field += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    if (text[i] == '\n') ++line;
                    // whole characters: a trail byte is never taken for a quote
                    int k = CharLength(text.c_str() + i);
                    field.append(text, i, static_cast<size_t>(k));
                    i += static_cast<size_t>(k);
                }
                // anything after the closing quote up to the separator is kept as typed
                while (i < n && text[i] != ',' && text[i] != '\n' && text[i] != '\r') field += text[i++];
            } else {
                // A field that does not begin with a quote is taken literally, quotes further on
                // included.
                while (i < n && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
                    int k = CharLength(text.c_str() + i);
                    field.append(text, i, static_cast<size_t>(k));
                    i += static_cast<size_t>(k);
                }
            }
            row.push_back(field);
            if (i < n && text[i] == ',') {
                ++i;
                // Going round again after a comma makes a trailing comma yield one more, empty
                // field.
                continue;
            }
            // CRLF, LF and a lone CR each end a row. A line end that closes the text adds no
            // further row, because the outer loop stops at n.
            if (i < n && text[i] == '\r') ++i;
            if (i < n && text[i] == '\n') ++i;
            ++line;
            break;
        }
        rows->push_back(row);
    }
    return true;
}

int ParseImport(const std::string& bytes, ImportFormat format, ImportFile* file) {
    std::string text;
    if (DecodeImportText(bytes, &text)) {
        file->error = "the UTF-8 text holds a character that Shift-JIS lacks";
        return 1;
    }
    if (format == ImportFormat::kDetect) format = DetectImportFormat(text);
    // Stores the format actually used, so a caller that asked for detection can see what was
    // found.
    file->format = format;
    switch (format) {
    case ImportFormat::kKinovar:
        // A format named by the caller bypasses detection, so the header is checked here;
        // ParseExport reads its flags at a fixed offset behind it.
        if (text.compare(0, std::strlen(kExportHeader), kExportHeader) != 0) {
            file->error = "the file does not begin with the export's header line";
            return 1;
        }
        return ParseExport(text, file);
    case ImportFormat::kLetterboxd: return ParseLetterboxd(text, file);
    default: return ParseCsvFile(text, file);
    }
}

}  // namespace kv
