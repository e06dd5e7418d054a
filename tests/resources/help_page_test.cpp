// The help page that ships beside Kinovar.exe (src/resources/help/Kinovar.html): it must be a
// well-formed, self-contained UTF-8 page, and it must describe every command of the main menu
// with its shortcut and every accelerator, as kinovar.rc defines them, so that the page cannot
// silently fall behind the menu. Each check is also shown to fail on a spoilt copy of the page.
#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace kvtest {
namespace {

using Problems = std::vector<std::string>;

// Binary mode keeps the bytes as they lie on disk, so the offsets in problem messages match the
// file. A file that cannot be opened gives an empty string, which SetUp turns into a failure.
std::string ReadWhole(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Strips ASCII blanks only. A string of nothing but blanks gives an empty one, because without the
// early return the end position would be npos as well.
std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Changes ASCII letters only and keeps the length. UTF-8 sequences pass through untouched, and a
// position found in the lowered string is also valid in the original, which ReadPage relies on
// when it looks for the end of a style or script.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// ---- The page, read by a strict reader: the page's own style closes every element. ----

struct Node {
    std::string tag;  // empty for a text node
    std::map<std::string, std::string> attrs;
    std::string text;  // text nodes: the decoded text
    // CheckEncoding compares it with the 1024-byte limit, and ReadPage names it when an element is
    // never closed.
    size_t offset = 0;  // where the element's start tag begins in the file
    // An index into Page::nodes, with -1 for the document alone. Indices stay valid when the
    // vector grows, where pointers would not.
    int parent = -1;
    // Indices in document order. TextOf and Elements depend on that order.
    std::vector<int> kids;
};

// The whole tree in one vector, linked by index. Reading does not throw on bad markup: faults are
// gathered in problems, and the nodes read so far stay usable by the checks.
struct Page {
    std::vector<Node> nodes;  // nodes[0] is the document
    bool doctype = false;
    Problems problems;
};

// Elements without an end tag. ReadPage does not put them on its stack of open elements, so a <br>
// is complete at once and a </br> is reported as closing nothing.
bool IsVoid(const std::string& tag) {
    static const std::set<std::string> voids = {"area", "base", "br",    "col",   "embed",
                                                "hr",   "img",  "input", "link",  "meta",
                                                "param", "source", "track", "wbr"};
    return voids.count(tag) != 0;
}

// Replaces character references; an unknown or unterminated one is a problem.
std::string Decode(const std::string& raw, Problems* problems) {
    // Only these names are accepted; another named reference counts as a problem even if HTML
    // defines it. The lookup is case-sensitive, so &AMP; is refused too.
    static const std::map<std::string, std::string> named = {
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", " "}};
    std::string out;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '&') {
            out += raw[i];
            continue;
        }
        // Without a semicolon the name is empty and falls through to the problem branch. With one
        // further on, as in "a & b; c", the name becomes " b", which is not in the table either,
        // so a bare ampersand is caught both ways.
        size_t semi = raw.find(';', i);
        std::string name = semi == std::string::npos ? "" : raw.substr(i + 1, semi - i - 1);
        if (named.count(name)) {
            out += named.at(name);
        } else if (name.size() > 1 && name[0] == '#') {
            out += '?';  // a numeric reference; its value does not matter to the checks
        } else {
            // The ampersand is dropped and i stays put, so the characters after it are still
            // copied as ordinary text.
            problems->push_back("bad character reference near: " + raw.substr(i, 20));
            continue;
        }
        // Stands on the semicolon; the loop's own increment then steps past it.
        i = semi;
    }
    return out;
}

// One pass over the bytes: each round takes the text up to the next '<' and then the construct
// that begins there. No end tags are implied and no elements are inserted as a browser would do,
// so a <p> left open is a problem and a <tbody> exists only if it is written.
Page ReadPage(const std::string& s) {
    Page page;
    Node document;
    document.tag = "#document";
    page.nodes.push_back(document);
    // The path from the document to the innermost open element. Entry 0 is never popped, so
    // open.back() is always valid.
    std::vector<int> open = {0};
    // Appends a node under the innermost open element and returns its index. It does not open the
    // element; the caller pushes the index if the element can have content.
    auto add = [&](Node n) {
        n.parent = open.back();
        page.nodes.push_back(n);
        int id = int(page.nodes.size()) - 1;
        page.nodes[n.parent].kids.push_back(id);
        return id;
    };
    auto problem = [&](size_t at, const std::string& what) {
        page.problems.push_back("at byte " + std::to_string(at) + ": " + what);
    };
    size_t i = 0;
    while (i < s.size()) {
        size_t lt = s.find('<', i);
        std::string text = s.substr(i, lt == std::string::npos ? std::string::npos : lt - i);
        if (!text.empty()) {
            // The strict reader wants &gt; in text. The reported position is the start of the text
            // run, not of the character.
            if (text.find('>') != std::string::npos) problem(i, "stray '>' in text");
            Node t;
            // Blank runs between tags become text nodes too, so code that wants only child
            // elements must skip nodes with an empty tag.
            t.text = Decode(text, &page.problems);
            add(t);
        }
        if (lt == std::string::npos) break;
        i = lt;
        if (s.compare(i, 4, "<!--") == 0) {
            size_t end = s.find("-->", i + 4);
            if (end == std::string::npos) {
                problem(i, "unterminated comment");
                break;
            }
            i = end + 3;
        } else if (s.compare(i, 2, "<!") == 0) {
            size_t end = s.find('>', i);
            // A node count above 1 means that text or an element came first. Even a line break
            // before the doctype is enough, while a comment is not, since comments leave no node.
            if (Lower(s.substr(i, end - i + 1)) != "<!doctype html>" || page.nodes.size() > 1)
                problem(i, "the page must begin with <!DOCTYPE html>");
            // Set even when the declaration is wrong, so that CheckStructure does not add "no
            // doctype" to the problem just reported.
            page.doctype = true;
            i = end == std::string::npos ? s.size() : end + 1;
        } else if (s.compare(i, 2, "</") == 0) {
            size_t end = s.find('>', i);
            std::string tag = Lower(Trim(s.substr(i + 2, end - i - 2)));
            // The size test keeps the document from being closed. On a mismatch nothing is popped:
            // for <strong><em>x</strong> the message names <em> as open, and both elements are
            // then reported again as never closed unless later end tags match them.
            if (open.size() < 2 || page.nodes[open.back()].tag != tag) {
                problem(i, "</" + tag + "> does not close the open <" +
                               page.nodes[open.back()].tag + ">");
            } else {
                open.pop_back();
            }
            // An end tag without '>' uses up the rest of the input, which ends the loop.
            i = end == std::string::npos ? s.size() : end + 1;
        } else if (i + 1 < s.size() && std::isalpha((unsigned char)s[i + 1])) {
            Node e;
            e.offset = i;
            size_t j = i + 1;
            while (j < s.size() && std::isalnum((unsigned char)s[j])) ++j;
            e.tag = Lower(s.substr(i + 1, j - i - 1));
            bool closed = false;
            // Reads attributes until '>'. Only that exit sets closed; the breaks below leave it
            // false, so a malformed tag is also reported as unterminated.
            while (j < s.size()) {
                while (j < s.size() && std::isspace((unsigned char)s[j])) ++j;
                if (j < s.size() && s[j] == '>') {
                    closed = true;
                    ++j;
                    break;
                }
                size_t k = j;
                while (k < s.size() && (std::isalnum((unsigned char)s[k]) || s[k] == '-')) ++k;
                // Anything that cannot start an attribute name lands here, including the slash of
                // <br/> and the end of the input. This page style therefore writes <br>, without a
                // slash.
                if (k == j) {
                    problem(j, "bad attribute syntax in <" + e.tag + ">");
                    break;
                }
                std::string name = Lower(s.substr(j, k - j));
                std::string value;
                // An attribute without '=' is accepted and keeps an empty value. A blank before
                // the '=' is not: the name is stored first, and the '=' then fails as bad syntax
                // in the next round.
                if (k < s.size() && s[k] == '=') {
                    if (k + 1 >= s.size() || s[k + 1] != '"') {
                        problem(k, "attribute " + name + " is not in double quotes");
                        break;
                    }
                    size_t q = s.find('"', k + 2);
                    // No closing quote: closed stays false, and the check after the loop reports
                    // the tag.
                    if (q == std::string::npos) break;
                    value = Decode(s.substr(k + 2, q - k - 2), &page.problems);
                    k = q + 1;
                }
                if (e.attrs.count(name)) problem(j, "attribute " + name + " given twice");
                // With a repeated attribute the later value wins, and the problem above is
                // recorded.
                e.attrs[name] = value;
                j = k;
            }
            // Leaves the main loop, not just this tag: there is no reliable place to resume.
            // Elements still open are reported after the loop, so one broken tag can bring several
            // messages.
            if (!closed) {
                problem(i, "unterminated <" + e.tag + ">");
                break;
            }
            // Must come before the element is pushed on the stack, so that its parent is the
            // element around it.
            int id = add(e);
            i = j;
            if (e.tag == "style" || e.tag == "script") {
                // raw text up to the end tag
                size_t end = Lower(s).find("</" + e.tag, i);
                // Built by hand because add would link the text to the outer element: the style or
                // script is not on the stack yet. The text is not decoded, as references have no
                // meaning there, and a '<' or '>' inside it is not a problem.
                Node t;
                t.text = s.substr(i, end == std::string::npos ? std::string::npos : end - i);
                t.parent = id;
                page.nodes.push_back(t);
                page.nodes[id].kids.push_back(int(page.nodes.size()) - 1);
                // Stops at the end tag rather than after it, so the next round reads </style> in
                // the usual way and pops the element. If the end tag is missing, the element stays
                // open and is reported below.
                i = end == std::string::npos ? s.size() : end;
                open.push_back(id);
            } else if (!IsVoid(e.tag)) {
                open.push_back(id);
            }
        } else {
            problem(i, "stray '<' in text");
            // Skips the '<' alone; what follows it is read as text in the next round.
            ++i;
        }
    }
    // Starts at 1 because the document itself has no end tag.
    for (size_t k = 1; k < open.size(); ++k)
        problem(page.nodes[open[k]].offset, "<" + page.nodes[open[k]].tag + "> is never closed");
    return page;
}

// The text of a node and its descendants, blanks collapsed.
std::string TextOf(const Page& page, int id) {
    std::string raw;
    std::vector<int> stack = {id};  // depth first, in document order
    while (!stack.empty()) {
        int n = stack.back();
        stack.pop_back();
        const Node& node = page.nodes[n];
        if (node.tag.empty()) raw += node.text;
        // Pushed in reverse, so the first child is popped first and the text comes out in reading
        // order.
        for (auto k = node.kids.rbegin(); k != node.kids.rend(); ++k) stack.push_back(*k);
    }
    std::string out;
    // A blank is only remembered here and written when the next visible character arrives. Leading
    // and trailing blanks thus vanish and inner runs shrink to one: "  a \n b " gives "a b".
    bool blank = false;
    for (char c : raw) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            blank = true;
            continue;
        }
        if (blank && !out.empty()) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

// Finds descendants at any depth, in document order, leaving out the starting node itself. Passing
// 0 searches the whole page.
std::vector<int> Elements(const Page& page, int under, const std::string& tag) {
    std::vector<int> found;
    std::vector<int> stack = {under};
    while (!stack.empty()) {
        int n = stack.back();
        stack.pop_back();
        if (n != under && page.nodes[n].tag == tag) found.push_back(n);
        const auto& kids = page.nodes[n].kids;
        for (auto k = kids.rbegin(); k != kids.rend(); ++k) stack.push_back(*k);
    }
    return found;
}

// Compares whole words of the class attribute: class="menu wide" has the class menu, class="menus"
// does not.
bool HasClass(const Node& n, const std::string& cls) {
    auto it = n.attrs.find("class");
    if (it == n.attrs.end()) return false;
    std::istringstream words(it->second);
    std::string w;
    while (words >> w)
        if (w == cls) return true;
    return false;
}

// The body rows of a table, each as the texts of its cells.
std::vector<std::vector<std::string>> BodyRows(const Page& page, int table) {
    // Only <td> cells of rows inside a written <tbody> count, so a heading row in <thead> is left
    // out. A table without a <tbody> gives no rows, and the checks then treat its commands as
    // missing.
    std::vector<std::vector<std::string>> rows;
    for (int body : Elements(page, table, "tbody"))
        for (int tr : Elements(page, body, "tr")) {
            std::vector<std::string> cells;
            for (int td : Elements(page, tr, "td")) cells.push_back(TextOf(page, td));
            rows.push_back(cells);
        }
    return rows;
}

// ---- The menu and accelerators, read from the resource script. ----

struct MenuItem {
    std::string popup;     // the text of the item's popup, without its access key
    std::string label;     // the item's text without access key and shortcut
    std::string shortcut;  // the text after the tab, or empty
    std::string id;        // the identifier's name
};

struct Accelerator {
    std::string key;  // as the page writes it: "Ctrl+A"
    // Matched with MenuItem::id to find the command's label.
    std::string id;
};

// What the script says, against which the page is measured. Lines that could not be read go into
// problems, which CheckMenu passes on, so that a gap in the reading does not pass unnoticed.
struct Resources {
    std::vector<MenuItem> items;
    std::vector<std::string> popups;
    std::vector<Accelerator> accelerators;
    Problems problems;
};

// "映画の登録(&A)\tCtrl+A" gives "映画の登録" and "Ctrl+A"; "統計情報( &I )" gives "統計情報";
// the "..." of an item that opens a dialog is not part of its name.
void SplitMenuText(const std::string& text, std::string* label, std::string* shortcut) {
    std::string t = text;
    // In the script the tab is written as two characters, a backslash and a t, hence the search
    // for both and the step of 2.
    size_t tab = t.find("\\t");
    *shortcut = tab == std::string::npos ? "" : Trim(t.substr(tab + 2));
    if (tab != std::string::npos) t = t.substr(0, tab);
    size_t amp = t.find('&');
    if (amp != std::string::npos) {
        // The nearest '(' before the ampersand. The brackets go only if nothing but blanks lies
        // between the two: "( &I )" is removed whole, "&File" merely loses its ampersand, and in
        // "(x) &Open (y)" the brackets belong to the name and stay.
        size_t open = t.rfind('(', amp);
        size_t close = t.find(')', amp);
        if (open != std::string::npos && close != std::string::npos &&
            Trim(t.substr(open + 1, amp - open - 1)).empty())
            t.erase(open, close - open + 1);
        else
            t.erase(amp, 1);
    }
    // Trimmed before the dots are looked for, since they must be at the very end: "開く(&O)..." has
    // become "開く..." by now and ends as "開く". A text of only three dots is kept.
    t = Trim(t);
    if (t.size() > 3 && t.compare(t.size() - 3, 3, "...") == 0) t.erase(t.size() - 3);
    *label = Trim(t);
}

// Gives the first quoted text of the line. Without a pair of quotes it returns an empty string and
// leaves *after alone, so callers set that to a sensible value first.
std::string Quoted(const std::string& line, size_t* after) {
    size_t a = line.find('"');
    size_t b = a == std::string::npos ? a : line.find('"', a + 1);
    if (b == std::string::npos) return "";
    *after = b + 1;
    return line.substr(a + 1, b - a - 1);
}

Resources ReadResources(const std::string& rc) {
    Resources res;
    std::istringstream in(rc);
    std::string line;
    // Lines count only inside the menu or the accelerator table; other resources in the script are
    // passed over while the state is Outside.
    enum { Outside, Menu, Accel } where = Outside;
    int depth = 0;
    // The popups now open, innermost last. A name is pushed at the POPUP line, before the BEGIN
    // that belongs to it.
    std::vector<std::string> popups;
    while (std::getline(in, line)) {
        std::string t = Trim(line);
        if (t.empty() || t.compare(0, 2, "//") == 0) continue;
        if (where == Outside) {
            if (t.compare(0, 10, "MOVIE_MENU") == 0) where = Menu, depth = 0;
            if (t.compare(0, 8, "MOVIEACC") == 0) where = Accel, depth = 0;
            continue;
        }
        if (t == "BEGIN") {
            ++depth;
            continue;
        }
        if (t == "END") {
            // Depth 1 is the menu's own block, so only an END met deeper closes a popup. For one
            // popup the depth runs 1, 2, 1, 0: its END pops the name, and the next one returns to
            // Outside.
            if (where == Menu && depth > 1) popups.pop_back();
            if (--depth == 0) where = Outside;
            continue;
        }
        size_t after = 0;
        if (where == Menu) {
            if (t.compare(0, 5, "POPUP") == 0) {
                std::string label, shortcut;
                SplitMenuText(Quoted(t, &after), &label, &shortcut);
                popups.push_back(label);
                // Recorded apart from the items, so that CheckMenu knows a popup even if no item
                // names it.
                res.popups.push_back(label);
            } else if (t == "MENUITEM SEPARATOR") {
            } else if (t.compare(0, 8, "MENUITEM") == 0 && !popups.empty()) {
                MenuItem item;
                std::string text = Quoted(t, &after);
                SplitMenuText(text, &item.label, &item.shortcut);
                item.popup = popups.back();
                // The search for the comma starts after the closing quote, so a comma within the
                // label does no harm. The next line cuts off any options: "IDM_X, GRAYED" leaves
                // "IDM_X".
                item.id = Trim(t.substr(t.find(',', after) + 1));
                item.id = item.id.substr(0, item.id.find_first_of(" ,"));
                res.items.push_back(item);
            } else {
                res.problems.push_back("menu line not understood: " + t);
            }
        } else {
            // "A", IDM_REGISTER_MOVIE, VIRTKEY, CONTROL  or  VK_F1, IDM_..., VIRTKEY
            std::vector<std::string> fields;
            std::istringstream all(t);
            std::string f;
            while (std::getline(all, f, ',')) fields.push_back(Trim(f));
            std::string key = fields[0];
            // Two forms are understood: a single quoted character, and VK_F keys, where VK_F1
            // becomes F1. Other keys are cleared and reported below, so a new kind of key must be
            // added here first.
            if (key.size() == 3 && key[0] == '"' && key[2] == '"')
                key = key.substr(1, 1);
            else if (key.compare(0, 4, "VK_F") == 0)
                key = key.substr(3);
            else
                key.clear();
            if (key.empty() || fields.size() < 2) {
                res.problems.push_back("accelerator line not understood: " + t);
                continue;
            }
            // Valid only because lines with fewer than two fields were turned away above; with
            // exactly two the set is empty.
            std::set<std::string> flags(fields.begin() + 2, fields.end());
            // The modifiers are joined in this fixed order whatever order the script uses: SHIFT,
            // CONTROL on "A" still gives "Ctrl+Shift+A". The page must write its keys the same
            // way.
            std::string name;
            if (flags.count("CONTROL")) name += "Ctrl+";
            if (flags.count("SHIFT")) name += "Shift+";
            if (flags.count("ALT")) name += "Alt+";
            res.accelerators.push_back({name + key, fields[1]});
        }
    }
    return res;
}

// ---- The checks, each a list of what is wrong. ----

bool ValidUtf8(const std::string& s, size_t* bad) {
    // Walks from one lead byte to the next. On failure *bad is the start of the faulty sequence,
    // not the byte inside it that gave it away.
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        // The number of continuation bytes, from the high bits of the lead byte; -1 if it cannot
        // lead. For example 0x89 matches none of the patterns, so text that starts with it fails
        // at once.
        int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // Refuses a sequence cut off by the end of the string: a three-byte lead at index 9 of 10
        // bytes gives 9 + 2 >= 10. For a single byte the added 1 makes the test never true.
        if (n < 0 || i + n >= s.size() + (n == 0)) {
            *bad = i;
            return false;
        }
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F and 0x07 for one, two and
        // three continuation bytes.
        unsigned cp = n == 0 ? c : c & (0x3F >> n);
        for (int k = 1; k <= n; ++k) {
            unsigned char d = s[i + k];
            if ((d & 0xC0) != 0x80) {
                *bad = i;
                return false;
            }
            cp = (cp << 6) | (d & 0x3F);
        }
        // The smallest code point that needs each length. A smaller one is an overlong form: C0 AF
        // decodes to 0x2F, below 0x80, and is refused. Surrogates and values past 0x10FFFF are
        // refused with it.
        static const unsigned least[] = {0, 0x80, 0x800, 0x10000};
        if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            *bad = i;
            return false;
        }
        i += n + 1;
    }
    return true;
}

// UTF-8 throughout, declared as such early enough for the browser's first look.
Problems CheckEncoding(const std::string& html, const Page& page) {
    Problems p;
    size_t bad = 0;
    if (!ValidUtf8(html, &bad)) p.push_back("not UTF-8 at byte " + std::to_string(bad));
    bool declared = false;
    for (int meta : Elements(page, 0, "meta")) {
        auto it = page.nodes[meta].attrs.find("charset");
        // Other meta elements, such as one with a name and content, are no concern of this check.
        if (it == page.nodes[meta].attrs.end()) continue;
        // A wrong or late declaration leaves declared false, so it is reported both for its own
        // fault and as a missing one.
        if (Lower(it->second) != "utf-8") p.push_back("declared charset " + it->second);
        else if (page.nodes[meta].offset >= 1024)
            p.push_back("the charset declaration lies beyond the first 1024 bytes");
        else declared = true;
    }
    if (!declared) p.push_back("no <meta charset=\"utf-8\">");
    return p;
}

// The document's skeleton: doctype, html lang="ja", head with a title, then body.
Problems CheckStructure(const Page& page) {
    // The reader's own problems enter the result here and in no other check.
    Problems p = page.problems;
    if (!page.doctype) p.push_back("no doctype");
    std::vector<int> top;
    for (int k : page.nodes[0].kids)
        if (!page.nodes[k].tag.empty()) top.push_back(k);
    // The size is tested first, so top[0] is read only when it exists. Without a single root the
    // remaining checks have nothing to work on, hence the early return.
    if (top.size() != 1 || page.nodes[top[0]].tag != "html") {
        p.push_back("the document is not one <html> element");
        return p;
    }
    const Node& html = page.nodes[top[0]];
    if (html.attrs.count("lang") == 0 || html.attrs.at("lang") != "ja")
        p.push_back("<html> does not say lang=\"ja\"");
    std::vector<std::string> parts;
    for (int k : html.kids)
        if (!page.nodes[k].tag.empty()) parts.push_back(page.nodes[k].tag);
    if (parts != std::vector<std::string>{"head", "body"}) p.push_back("<html> is not head, body");
    // Searched in the whole document, not just the head, so a second title anywhere is noticed.
    std::vector<int> titles = Elements(page, top[0], "title");
    if (titles.size() != 1 || TextOf(page, titles[0]).find("Kinovar") == std::string::npos)
        p.push_back("no single <title> naming Kinovar");
    return p;
}

// Nothing outside the page itself: no scripts, no linked files, links only inside the page.
Problems CheckSelfContained(const Page& page) {
    Problems p;
    static const std::set<std::string> banned = {"script", "link",  "iframe", "object", "embed",
                                                 "img",    "audio", "video",  "source", "base",
                                                 "form",   "frame"};
    // Gathered in a pass of its own, because a table of contents links forward to sections that
    // come later.
    std::set<std::string> ids;
    for (const Node& n : page.nodes) {
        if (n.tag.empty()) continue;
        auto id = n.attrs.find("id");
        if (id != n.attrs.end() && !ids.insert(id->second).second)
            p.push_back("id given twice: " + id->second);
    }
    for (const Node& n : page.nodes) {
        if (n.tag.empty()) {
            if (n.parent >= 0 && page.nodes[n.parent].tag == "style" &&
                (n.text.find("url(") != std::string::npos ||
                 n.text.find("@import") != std::string::npos))
                p.push_back("the style sheet fetches another file");
            continue;
        }
        if (banned.count(n.tag)) p.push_back("<" + n.tag + "> in the page");
        for (const auto& [name, value] : n.attrs) {
            // The prefix "on" covers the event handlers, such as onclick.
            if (name == "src" || name.compare(0, 2, "on") == 0)
                p.push_back("attribute " + name + " on <" + n.tag + ">");
            // "#overview" is looked up as "overview". A lone "#" or an empty link is too short and
            // is refused before value[0] is looked at.
            if (name == "href" && (value.size() < 2 || value[0] != '#' || !ids.count(value.substr(1))))
                p.push_back("link to " + value + " leads nowhere in the page");
        }
    }
    return p;
}

// Every command of the main menu has a row in the table of its popup (class "menu",
// data-menu the popup's text): its name, its shortcut, what it does; and no row names a
// command that the menu no longer has.
Problems CheckMenu(const Page& page, const Resources& res) {
    Problems p = res.problems;
    if (res.items.empty()) p.push_back("no menu items read from the resource script");
    std::map<std::string, std::vector<std::vector<std::string>>> tables;  // by popup
    for (int t : Elements(page, 0, "table")) {
        if (!HasClass(page.nodes[t], "menu")) continue;
        auto m = page.nodes[t].attrs.find("data-menu");
        std::string popup = m == page.nodes[t].attrs.end() ? "" : m->second;
        // After this message the later table replaces the earlier one, so further problems refer
        // to the later.
        if (tables.count(popup)) p.push_back("two menu tables for " + popup);
        tables[popup] = BodyRows(page, t);
    }
    // First direction, from page to menu: finds stale tables and rows. A renamed row shows up here
    // as an unknown command and again in the loop over the items as one not described.
    for (const auto& [popup, rows] : tables) {
        bool known = false;
        for (const std::string& q : res.popups) known = known || q == popup;
        if (!known) p.push_back("menu table for a popup the menu does not have: " + popup);
        for (const auto& row : rows) {
            bool found = false;
            for (const MenuItem& item : res.items)
                found = found || (row.size() == 3 && item.popup == popup && item.label == row[0]);
            if (!found)
                p.push_back("row for a command not in that popup: " + popup + " / " +
                            (row.empty() ? std::string("(empty row)") : row[0]));
        }
    }
    // Second direction, from menu to page: finds what the page leaves out. Only rows of exactly
    // three cells count, which makes the accesses to cells 1 and 2 valid.
    for (const MenuItem& item : res.items) {
        const auto it = tables.find(item.popup);
        if (it == tables.end()) {
            p.push_back("no menu table for the popup " + item.popup);
            continue;
        }
        // Points into tables, which no longer changes from here on.
        const std::vector<std::string>* row = nullptr;
        for (const auto& r : it->second)
            if (r.size() == 3 && r[0] == item.label) row = &r;
        if (!row) {
            p.push_back("command not described: " + item.popup + " / " + item.label);
            continue;
        }
        // The cell need only contain the shortcut, so it may list other keys as well.
        if (!item.shortcut.empty() && (*row)[1].find(item.shortcut) == std::string::npos)
            p.push_back("shortcut " + item.shortcut + " not given for " + item.label);
        if ((*row)[2].empty()) p.push_back("no description for " + item.label);
    }
    return p;
}

// Every accelerator of the main window has a row in a key table (class "keys") whose first
// cell is the key and whose second names the command.
Problems CheckAccelerators(const Page& page, const Resources& res) {
    Problems p;
    // Without this, an accelerator table that was not found would pass, since the loop below would
    // have nothing to check.
    if (res.accelerators.empty()) p.push_back("no accelerators read from the resource script");
    std::vector<std::vector<std::string>> rows;
    for (int t : Elements(page, 0, "table"))
        if (HasClass(page.nodes[t], "keys"))
            for (const auto& r : BodyRows(page, t)) rows.push_back(r);
    for (const Accelerator& acc : res.accelerators) {
        // Stays empty when no menu item has the accelerator's identifier, which is then reported
        // instead of being searched for.
        std::string label;
        for (const MenuItem& item : res.items)
            if (item.id == acc.id) label = item.label;
        if (label.empty()) {
            p.push_back("accelerator " + acc.key + " for " + acc.id + ", which is not in the menu");
            continue;
        }
        bool found = false;
        // The key must match exactly, while the second cell only has to contain the label, so it
        // may add further words.
        for (const auto& r : rows)
            found = found || (r.size() >= 2 && r[0] == acc.key && r[1].find(label) != std::string::npos);
        if (!found) p.push_back("no key row " + acc.key + " naming " + label);
    }
    return p;
}

// Reads the page once and lets the five checks share the tree. A single fault may appear in
// several of their lists, and such repeats are kept.
Problems CheckAll(const std::string& html, const Resources& res) {
    Page page = ReadPage(html);
    Problems all;
    for (const Problems& p : {CheckEncoding(html, page), CheckStructure(page),
                              CheckSelfContained(page), CheckMenu(page, res),
                              CheckAccelerators(page, res)})
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

std::string Join(const Problems& p) {
    std::string s;
    for (const std::string& x : p) s += "  " + x + "\n";
    return s;
}

// Both files are read afresh for each test, so a test may alter its copy freely.
class HelpPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        html_ = ReadWhole(KV_HELP_PAGE);
        res_ = ReadResources(ReadWhole(KV_RESOURCE_SCRIPT));
        // A fatal failure in SetUp keeps the test body from running, so an unreadable file is
        // reported by its path and not as a flood of missing commands.
        ASSERT_FALSE(html_.empty()) << KV_HELP_PAGE;
        ASSERT_FALSE(res_.items.empty()) << KV_RESOURCE_SCRIPT;
    }
    std::string html_;
    Resources res_;
};

TEST_F(HelpPageTest, ResourceScriptIsReadWhole) {
    // every MENUITEM line of the main menu became an item, every popup was seen
    std::string rc = ReadWhole(KV_RESOURCE_SCRIPT);
    // The line break in front ties the name to the start of a line, so a mention elsewhere does
    // not match. The menu is expected to come before the accelerator table, as the text between
    // the two is what gets counted.
    size_t begin = rc.find("\nMOVIE_MENU ");
    size_t end = rc.find("\nMOVIEACC ");
    ASSERT_NE(begin, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    std::string menu = rc.substr(begin, end - begin);
    // Counted by plain search, independently of ReadResources, so that a slip in its parsing shows
    // as a difference. The quote in the pattern leaves out MENUITEM SEPARATOR.
    size_t items = 0, popups = 0;
    for (size_t at = menu.find("MENUITEM \""); at != std::string::npos;
         at = menu.find("MENUITEM \"", at + 1))
        ++items;
    for (size_t at = menu.find("POPUP \""); at != std::string::npos; at = menu.find("POPUP \"", at + 1))
        ++popups;
    EXPECT_EQ(res_.items.size(), items);
    EXPECT_EQ(res_.popups.size(), popups);
    EXPECT_TRUE(res_.problems.empty()) << Join(res_.problems);
    // Counts VK_ lines of any kind, more than ReadResources understands, so a key that it cannot
    // read makes the numbers differ.
    size_t accel = 0;
    std::istringstream lines(rc.substr(end));
    std::string line;
    while (std::getline(lines, line) && Trim(line) != "END")
        if (Trim(line).compare(0, 1, "\"") == 0 || Trim(line).compare(0, 3, "VK_") == 0) ++accel;
    EXPECT_EQ(res_.accelerators.size(), accel);
}

TEST_F(HelpPageTest, PageIsSoundAndCoversTheMenuAndKeys) {
    Problems p = CheckAll(html_, res_);
    EXPECT_TRUE(p.empty()) << Join(p);
}

// A spoilt copy of the page must be refused: one change per case, each of a kind that would
// mislead a user or break the page in the browser.
TEST_F(HelpPageTest, SpoiltPagesAreRefused) {
    struct Case {
        const char* what;
        // Strings rather than pointers, since the replacement needs their length. The u8 literals
        // fit here only while their type is plain char, as it is up to C++17.
        std::string from, to;
        const char* expect;  // part of the problem that must be reported
    };
    // To cover a new check, add a case whose from text occurs in the page and whose expect is a
    // part of that check's message.
    const Case cases[] = {
        {"a command named otherwise", u8"<tr><td>新規作成</td>", u8"<tr><td>新しいファイル</td>",
         "command not described"},
        {"a shortcut lost from the menu table", u8"<td>ファイルを開く</td><td>Ctrl+O</td>",
         u8"<td>ファイルを開く</td><td></td>", "shortcut Ctrl+O"},
        {"a description left empty",
         u8"<td>バージョン</td><td></td><td>Kinovar のバージョン情報を表示します。</td>",
         u8"<td>バージョン</td><td></td><td></td>", "no description"},
        {"a stale row for a command the menu lacks", u8"<tr><td>印刷</td>",
         u8"<tr><td>保存</td><td></td><td>x</td></tr><tr><td>印刷</td>", "not in that popup"},
        {"a popup's table renamed", u8"data-menu=\"ヘルプ\"", "data-menu=\"help\"",
         "popup the menu does not have"},
        {"an accelerator missing from the key table", "<tr><td>Ctrl+W</td>", "<tr><td>Ctrl+Y</td>",
         "no key row Ctrl+W"},
        {"an accelerator naming another command", u8"<tr><td>Ctrl+U</td><td>削除の取り消し",
         u8"<tr><td>Ctrl+U</td><td>映画の削除", "no key row Ctrl+U"},
        {"an element left open", "</h1>", "", "<h1> is never closed"},
        {"elements crossed", "<strong>", "<strong><em>", "does not close the open <em>"},
        {"an unquoted attribute", "<table class=\"menu\"", "<table class=menu", "double quotes"},
        {"a bare ampersand", u8"映画鑑賞記録", u8"映画 & 鑑賞記録", "character reference"},
        {"another charset declared", "<meta charset=\"utf-8\">", "<meta charset=\"shift_jis\">",
         "declared charset shift_jis"},
        {"bytes that are not UTF-8", u8"映画鑑賞記録", "\x89\x66\x89\xe6", "not UTF-8"},
        {"a linked style sheet", "</head>", "<link rel=\"stylesheet\" href=\"x.css\"></head>",
         "<link> in the page"},
        {"a script", "</body>", "<script></script></body>", "<script> in the page"},
        {"a picture fetched by the style sheet", "body {", "body { background: url(x.png);",
         "fetches another file"},
        {"a link out of the page", "href=\"#overview\"", "href=\"index.html\"",
         "index.html leads nowhere"},
        {"a link to a missing section", "href=\"#overview\"", "href=\"#nowhere\"",
         "#nowhere leads nowhere"},
        {"no language", "<html lang=\"ja\">", "<html>", "lang"},
        {"a second title", "</title>", "</title><title>x</title>", "single <title>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the first occurrence is changed, so from must be long enough to hit the intended
        // place, as with the whole row for the description left empty.
        size_t at = html_.find(c.from);
        // Fails when the page's wording has changed, and ends the test there; the case's from text
        // then has to follow the page.
        ASSERT_NE(at, std::string::npos) << "the page no longer holds: " << c.from;
        std::string spoilt = html_;
        spoilt.replace(at, c.from.size(), c.to);
        Problems p = CheckAll(spoilt, res_);
        // One change often raises several problems, such as the crossed elements, so it is enough
        // that the expected one is among them.
        EXPECT_NE(Join(p).find(c.expect), std::string::npos) << "reported instead:\n" << Join(p);
    }
}

}  // namespace
}  // namespace kvtest
