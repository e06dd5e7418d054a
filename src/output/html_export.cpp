// The HTML export. Pages are assembled in CP932 (the catalogue's texts and the program's own
// literals alike) and converted to UTF-8 whole, one conversion per file.
#include "output/html_export.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/messages.h"
#include "base/text.h"
#include "image/jpeg.h"
#include "index/dates.h"
#include "index/reading.h"
#include "output/export.h"
#include "output/png.h"
#include "platform/platform.h"
#include "store/commands.h"
#include "store/file.h"
#include "store/model.h"
#include "store/writer.h"

namespace kv {

// Slots count from 0 and file names from 1, so slot 0 gives slot-01.html and slot 9 gives
// slot-10.html. Links and the written file both take the name from here, which keeps them in step.
std::string HtmlSlotPage(int slot) {
    char name[32];
    std::snprintf(name, sizeof name, "slot-%02d.html", slot + 1);
    return name;
}

// Numbered like the slot pages. AppendPersonLink spells the same pattern out in its own format
// string, so a change here has to be made there too.
std::string HtmlPersonsPage(int slot) {
    char name[32];
    std::snprintf(name, sizeof name, "persons-%02d.html", slot + 1);
    return name;
}

// Input and output are both CP932. The text is bounded by `length` and needs no NUL, which lets
// callers pass pieces out of the middle of a record.
void AppendHtmlEscaped(std::string* out, const char* text, size_t length) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    for (size_t i = 0; i < length; ++i) {
        unsigned char c = p[i];
        // Lead bytes of double-byte characters. The gap between the two ranges, 0xA1 to 0xDF, is
        // half-width katakana: one byte each, passed through by the default case below.
        if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
            // a double-byte character: its trail byte is never taken for a one-byte one
            if (i + 1 < length && p[i + 1] >= 0x40 && p[i + 1] != 0x7F && p[i + 1] <= 0xFC) {
                out->append(text + i, 2);
                ++i;
            } else {
                // Only the lead byte is replaced and i stays put, so the next byte is examined on
                // its own. The bytes 0x81 '<' come out as a question mark followed by the escaped
                // '<', and no markup character slips past as a supposed trail byte.
                out->push_back('?');
            }
            continue;
        }
        switch (c) {
        case '&': out->append("&amp;"); break;
        case '<': out->append("&lt;"); break;
        case '>': out->append("&gt;"); break;
        case '"': out->append("&quot;"); break;
        case '\'': out->append("&#39;"); break;
        case '\t':
        case '\n': out->push_back(static_cast<char>(c)); break;
        default:
            // CR is dropped here while LF was kept above, so a CR LF pair reaches the page as a
            // single LF.
            if (c < 0x20 || c == 0x7F) break;  // no control characters in HTML text
            // These single bytes have no character assigned in CP932 text, so they are replaced
            // before the page is converted as a whole.
            if (c == 0x80 || c == 0xA0 || c >= 0xFD) {
                out->push_back('?');
            } else {
                out->push_back(static_cast<char>(c));
            }
        }
    }
}

namespace {

void Esc(std::string* out, const char* text) { AppendHtmlEscaped(out, text, std::strlen(text)); }

void Num(std::string* out, uint32_t v) {
    char d[16];
    std::snprintf(d, sizeof d, "%u", static_cast<unsigned>(v));
    out->append(d);
}

// Pure ASCII, so ExportHtml writes it with WriteBytes directly and no conversion. The class names
// must match those the page functions emit. The pre-wrap on .memo is what makes the line breaks
// and tabs kept by AppendHtmlEscaped visible.
const char kCss[] =
    "*{box-sizing:border-box}\n"
    "body{margin:0 auto;max-width:62em;padding:0.6em 0.8em 2em;font-family:\"IPAGothic\",\"Meiryo\",\"Yu Gothic\",sans-serif;"
    "line-height:1.55;color:#1f2328;background:#fbfbf8}\n"
    "a{color:#0b5cad}\n"
    "h1{font-size:1.45em;margin:0.3em 0 0.4em}\n"
    "h2{font-size:1.15em;margin:0 0 0.1em}\n"
    "nav{margin:0.4em 0 0.8em;font-size:0.95em}\n"
    "nav a{margin-right:0.8em}\n"
    ".counts{display:flex;flex-wrap:wrap;gap:0.4em 1.6em;padding:0;list-style:none}\n"
    ".slots{display:grid;grid-template-columns:repeat(auto-fill,minmax(4.6em,1fr));gap:0.35em;padding:0;list-style:none}\n"
    ".slots li{border:1px solid #d0d7de;border-radius:4px;text-align:center;background:#fff;padding:0.25em 0}\n"
    ".slots li.empty{color:#8c959f;background:#f3f3f0}\n"
    ".slots a{display:block;text-decoration:none;font-size:1.15em}\n"
    ".slots small{display:block;color:#57606a}\n"
    ".movie{background:#fff;border:1px solid #d0d7de;border-radius:6px;padding:0.6em 0.8em;margin:0 0 0.8em;overflow-wrap:anywhere}\n"
    ".reading{color:#57606a;font-size:0.9em;margin:0 0 0.3em}\n"
    "dl{display:grid;grid-template-columns:max-content 1fr;gap:0.1em 0.8em;margin:0.3em 0}\n"
    "dt{color:#57606a}\n"
    "dd{margin:0}\n"
    ".memo{white-space:pre-wrap;border-top:1px dashed #d0d7de;margin-top:0.4em;padding-top:0.4em}\n"
    ".thumb{float:right;margin:0 0 0.4em 0.8em}\n"
    ".thumb img{max-width:40vw;height:auto;border:1px solid #d0d7de}\n"
    ".movie::after{content:\"\";display:block;clear:both}\n"
    ".smemo{color:#57606a}\n"
    "table{border-collapse:collapse;margin:0.3em 0}\n"
    "td,th{border-bottom:1px solid #e4e7eb;padding:0.15em 0.6em;text-align:left}\n"
    "td.n{text-align:right;font-variant-numeric:tabular-nums}\n"
    "figure{margin:0 0 1.4em}\n"
    "figcaption{font-weight:bold;margin-bottom:0.3em}\n"
    "svg{width:100%;height:auto;max-width:540px;display:block}\n"
    "svg text{font-size:13px;fill:#1f2328}\n"
    "svg rect{fill:#4a8bd4}\n"
    ".months{display:grid;grid-template-columns:repeat(auto-fit,minmax(17em,1fr));gap:0 1.2em}\n"
    "details{font-size:0.92em}\n"
    ".people{columns:14em;padding-left:1.2em}\n"
    "@media (max-width:30em){body{padding:0.4em 0.5em 1.5em}.thumb img{max-width:34vw}}\n";

// Node handle -> (number, slot): open addressing in a power-of-two table. Every page looks up
// its movies and persons here, a million times for a large catalogue.
class NodeTable {
public:
    // An entry whose node is kNull is free, so kNull itself can never be stored as a key.
    struct Entry {
        Handle node;
        uint32_t number;
        int slot;
    };
    // Makes the table at least twice `count`, and never below 64: for 100 nodes the size goes 64,
    // 128, 256. Being at most half full, it always has a free entry, and that is what ends the
    // probing in Put and Find. Storing more nodes than reserved would break this. Earlier entries
    // are discarded.
    void Reserve(size_t count) {
        size_t size = 64;
        while (size < 2 * count) size *= 2;
        entries_.assign(size, Entry{kNull, 0, 0});
        mask_ = size - 1;
    }
    // Probes from the hash position to the first free entry or the node's own one, so putting a
    // node twice overwrites its number and slot. Reserve must have been called before.
    void Put(Handle node, uint32_t number, int slot) {
        size_t at = Hash(node);
        while (entries_[at].node != kNull && entries_[at].node != node) at = (at + 1) & mask_;
        entries_[at] = Entry{node, number, slot};
    }
    const Entry* Find(Handle node) const {
        // Before Reserve there is no entry to probe, and indexing the empty vector would be out of
        // range.
        if (entries_.empty()) return nullptr;
        for (size_t at = Hash(node);; at = (at + 1) & mask_) {
            if (entries_[at].node == node) return &entries_[at];
            if (entries_[at].node == kNull) return nullptr;
        }
    }
    // 0 stands for a node that is not in the table. The export hands out numbers from 1, so the
    // two cannot be confused.
    uint32_t Number(Handle node) const {
        const Entry* e = Find(node);
        return e ? e->number : 0;
    }

private:
    // The product wraps at 32 bits. Its lowest bits depend only on the lowest bits of the handle,
    // so seven of them are shifted away before the mask picks the position.
    size_t Hash(Handle h) const { return (static_cast<uint32_t>(h) * 2654435761u >> 7) & mask_; }
    std::vector<Entry> entries_;
    size_t mask_ = 0;
};

// The export's working state.
struct Export {
    // Kept without trailing separators, since Join puts its own '/' in between.
    std::string folder;
    HtmlOptions options;
    HtmlSummary summary;
    // Set once and never cleared. WriteBytes refuses to work from then on and the page loops stop,
    // so the export runs down to its closing steps without further output.
    bool failed = false;
    std::string utf8;  // conversion buffer, reused
    // pages and anchors
    NodeTable movies;   // movie -> its number (anchor m<n>) and slot
    NodeTable persons;  // person with a section -> its number (anchor p<n>) and slot
    // ExportHtml fills this slot by slot, so the persons of one slot form one unbroken run whose
    // length is personsInSlot[slot].
    std::vector<Handle> personsWithPages;              // in person index order
    uint32_t personsInSlot[kSlotCount] = {};
    // progress
    uint32_t units = 0, done = 0, steps = 0;
    // Empty when pictures are not wanted or the catalogue names no folder; AppendImage then adds
    // nothing.
    std::string imageFolder;
    char imageSeparator = '\\';
};

// Counts one finished unit and reports each whole percent newly reached. With 250 units the third
// one gives 300 / 250 = 1 and the first step; with 40 units the first one gives 100 / 40 = 2 and
// two steps at once. No more than 100 steps are sent, and the 64-bit product cannot overflow.
void Step(Export& e) {
    ++e.done;
    while (e.units && e.steps < 100 && static_cast<uint64_t>(e.done) * 100 / e.units > e.steps) {
        ++e.steps;
        User().ProgressStep();
    }
}

std::string Join(const Export& e, const std::string& name) { return e.folder + "/" + name; }

// Appends the link to a person's section; false (nothing appended) for a person without one.
bool AppendPersonLink(const Export& e, std::string* p, Handle person) {
    const NodeTable::Entry* n = e.persons.Find(person);
    if (!n) return false;
    char link[48];
    // The returned length is used unchecked in the append, so the text must fit the buffer: with a
    // two-digit page and a ten-digit number it is 27 characters.
    int length = std::snprintf(link, sizeof link, "persons-%02d.html#p%u", n->slot + 1, static_cast<unsigned>(n->number));
    p->append(link, static_cast<size_t>(length));
    return true;
}

// Gives an empty string for a person without a section, which Chart takes as a label without a
// link.
std::string PersonLink(const Export& e, Handle person) {
    std::string link;
    AppendPersonLink(e, &link, person);
    return link;
}

// Every file of the export goes through here. The first failure shows its message and sets
// e.failed; later calls return at once, so the user is not shown a message per file.
bool WriteBytes(Export& e, const std::string& path, const char* bytes, size_t length) {
    if (e.failed) return false;
    OsFile f = kNoFile;
    if (!Sys().OpenFile(path.c_str(), kAccessReadWrite, kCreateAlways, kAttrNormal, &f)) {
        ShowMessage(61, path.c_str());
        e.failed = true;
        return false;
    }
    uint32_t written = 0;
    // A short write counts as a failure even when the call itself succeeds. The file is closed in
    // either case, and a failing close spoils the result as well.
    bool ok = Sys().WriteFile(f, bytes, static_cast<uint32_t>(length), &written) && written == length;
    if (!Sys().CloseFile(f)) ok = false;
    if (!ok) {
        ShowMessage(62, path.c_str());
        e.failed = true;
    }
    return ok;
}

// Writes a page assembled in CP932 as UTF-8.
bool WritePage(Export& e, const std::string& name, const std::string& page) {
    // Three bytes of UTF-8 per CP932 byte is the worst case, reached by half-width katakana: one
    // byte in, three out. A double-byte character also takes at most three. The extra 16 keep the
    // buffer non-empty for an empty page.
    e.utf8.resize(page.size() * 3 + 16);
    int32_t n = Sys().TextToUtf8(page.data(), static_cast<uint32_t>(page.size()), &e.utf8[0],
                                 static_cast<uint32_t>(e.utf8.size()));
    if (n < 0) {
        ShowMessage(85);
        e.failed = true;
        return false;
    }
    // The buffer is larger than the text, so only the n converted bytes are written.
    return WriteBytes(e, Join(e, name), e.utf8.data(), static_cast<size_t>(n));
}

// Leaves the body open; the caller appends its content and closes with Foot. The links are
// literals and have to name the same files as kHtmlIndex, kHtmlStats, kHtmlPersons and kHtmlStyle.
// Title and heading are escaped here, so callers pass plain text.
void Head(std::string* p, const char* title, const char* heading) {
    p->append("<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n"
              "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>");
    Esc(p, title);
    p->append("</title>\n<link rel=\"stylesheet\" href=\"style.css\">\n</head>\n<body>\n");
    p->append("<nav><a href=\"index.html\">目次</a><a href=\"stats.html\">統計</a><a href=\"persons.html\">人名</a></nav>\n<h1>");
    Esc(p, heading);
    p->append("</h1>\n");
}

void Foot(std::string* p) { p->append("</body>\n</html>\n"); }

// The catalogue's name as its title: the file name without folder and extension.
std::string CatalogueTitle() {
    const char* path = CurrentPath[0] ? CurrentPath : Catalogue.path;
    const char* name = path;
    for (const char* c = path; *c; ++c) {
        unsigned char b = static_cast<unsigned char>(*c);
        // The trail byte of a double-byte character can be 0x5C, the backslash: 表 is 0x95 0x5C.
        // Without the skip the title would start in the middle of such a name. The test of c[1]
        // keeps a lone lead byte at the end from stepping over the NUL.
        if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) {
            if (c[1]) ++c;
            continue;
        }
        if (*c == '\\' || *c == '/' || *c == ':') name = c + 1;
    }
    std::string t(name);
    size_t dot = t.rfind('.');
    // Only the last extension goes, so films.old.dat becomes films.old. A name whose only dot
    // comes first is left whole instead of being cut to nothing.
    if (dot != std::string::npos && dot > 0) t.resize(dot);
    return t.empty() ? std::string("Kinovar") : t;
}

// Walks all person lists and counts those with at least one appearance. ExportHtml also sizes the
// person table with it: a person in two movies has an appearance, so the count is never too small.
uint32_t PersonsWithMovies() {
    uint32_t n = 0;
    for (int s = 0; s < kSlotCount; ++s)
        for (Handle h = Model.personLists[s]; h != kNull; h = At<PersonNode>(h)->next)
            if (At<PersonNode>(h)->appearances != kNull) ++n;
    return n;
}

// Walks the slot's whole list on each call, so the cost grows with the number of movies in it.
uint32_t SlotMovieCount(int s) {
    uint32_t n = 0;
    for (Handle h = Model.movieLists[s]; h != kNull; h = At<MovieNode>(h)->next) ++n;
    return n;
}

// ---------------------------------------------------------------------------------------------
// index.html and persons.html
// ---------------------------------------------------------------------------------------------

void WriteIndex(Export& e) {
    std::string title = CatalogueTitle();
    std::string p;
    Head(&p, title.c_str(), title.c_str());
    p.append("<ul class=\"counts\"><li>登録映画本数：");
    Num(&p, Model.movieCount);
    p.append("本</li><li>登録人名数：");
    Num(&p, PersonsWithMovies());
    p.append("人</li><li>２作品以上の人名：");
    Num(&p, static_cast<uint32_t>(e.personsWithPages.size()));
    p.append("人</li></ul>\n<h2>題名索引</h2>\n<ul class=\"slots\">\n");
    for (int s = 0; s < kSlotCount; ++s) {
        uint32_t n = SlotMovieCount(s);
        // Only slots with movies get a page from ExportHtml, so an empty slot is shown without a
        // link.
        if (n) {
            p.append("<li><a href=\"");
            p.append(HtmlSlotPage(s));
            p.append("\">");
            p.append(SlotLabels[s]);
            p.append("</a><small>");
            Num(&p, n);
            p.append("</small></li>\n");
        } else {
            p.append("<li class=\"empty\">");
            p.append(SlotLabels[s]);
            p.append("<small>0</small></li>\n");
        }
    }
    p.append("</ul>\n<p><a href=\"stats.html\">統計情報</a> ・ <a href=\"persons.html\">人名索引</a></p>\n");
    Foot(&p);
    WritePage(e, kHtmlIndex, p);
}

void WritePersonsPage(Export& e) {
    std::string p;
    Head(&p, "人名索引", "人名索引（２作品以上）");
    p.append("<ul class=\"slots\">\n");
    for (int s = 0; s < kSlotCount; ++s) {
        // Person pages are written only for slots with at least one person in personsWithPages,
        // which is what this count reflects; a link for any other slot would lead nowhere.
        if (e.personsInSlot[s]) {
            p.append("<li><a href=\"");
            p.append(HtmlPersonsPage(s));
            p.append("\">");
            p.append(SlotLabels[s]);
            p.append("</a><small>");
            Num(&p, e.personsInSlot[s]);
            p.append("</small></li>\n");
        } else {
            p.append("<li class=\"empty\">");
            p.append(SlotLabels[s]);
            p.append("<small>0</small></li>\n");
        }
    }
    p.append("</ul>\n");
    if (e.personsWithPages.empty()) p.append("<p>２作品以上の人名はありません。</p>\n");
    Foot(&p);
    WritePage(e, kHtmlPersons, p);
}

// ---------------------------------------------------------------------------------------------
// Slot pages
// ---------------------------------------------------------------------------------------------

void AppendDate(std::string* p, uint32_t date) {
    char d[32];
    int y = DateYear(date), m = DateMonth(date), day = DateDay(date);
    if (m && day) {
        std::snprintf(d, sizeof d, "%04d.%02d.%02d", y, m, day);
    } else if (m) {
        std::snprintf(d, sizeof d, "%04d.%02d", y, m);
    } else {
        std::snprintf(d, sizeof d, "%04d", y);
    }
    p->append(d);
}

// The detail items of a text item list as rows of a definition list.
void AppendItems(std::string* p, const char* items, const DefinitionTable* table) {
    const unsigned char* c = reinterpret_cast<const unsigned char*>(items);
    while (*c) {
        int code = *c < 0x20 ? *c : -1;
        const unsigned char* text = code >= 0 ? c + 1 : c;
        const unsigned char* end = text;
        while (*end >= 0x20) ++end;
        // Codes with the low three bits clear, such as 8 and 16, are not looked up. Their text
        // appears under the general label 補足, and an entry with neither name nor text gives no
        // row.
        const char* name = code >= 0 && (code & 7) ? DefinitionName(table, code) : "";
        if (end > text || *name) {
            p->append("<dt>");
            if (*name) {
                Esc(p, name);
            } else {
                p->append("補足");
            }
            p->append("</dt><dd>");
            AppendHtmlEscaped(p, reinterpret_cast<const char*>(text), static_cast<size_t>(end - text));
            p->append("</dd>\n");
        }
        // The loop always moves on: either a code byte was passed, or the entry began with at
        // least one text byte.
        c = end;
    }
}

// Returns false when the file cannot be opened or measured, is larger than 64 MB, or gives fewer
// bytes than its size. An empty file succeeds with an empty string. `out` is meaningful only after
// true.
bool ReadWhole(const std::string& path, std::string* out) {
    OsFile f = kNoFile;
    if (!Sys().OpenFile(path.c_str(), kAccessRead, kOpenExisting, kAttrNormal, &f)) return false;
    uint32_t size = Sys().FileSize(f);
    bool ok = size != 0xFFFFFFFF && size <= 64u * 1024 * 1024;
    if (ok) {
        out->resize(size);
        uint32_t got = 0;
        ok = size == 0 || (Sys().ReadFile(f, &(*out)[0], size, &got) && got == size);
    }
    Sys().CloseFile(f);
    return ok;
}

// The name of a folder's first ".jpg" file (any letter case) in name order, ASCII letters
// compared without case; "" when it has none.
std::string FirstJpegIn(const std::string& folder) {
    struct Found {
        std::string best, bestKey;
    } found;
    // The lambda captures nothing, so its state travels through the context pointer. It returns
    // true for every entry, because the first name in order may come last in the listing.
    Sys().ListDirectory(folder.c_str(), [](const DirEntry& d, void* context) {
        auto* f = static_cast<Found*>(context);
        std::string name = d.name;
        if (d.attributes & kAttrDirectory) return true;
        // The length test comes first: the comparison starts four bytes before the end and must
        // not begin ahead of the name.
        if (name.size() < 4 || !EqualsIgnoringCase(name.c_str() + name.size() - 4, ".jpg")) return true;
        // The upper-case copy serves only for comparing, and the file keeps its own spelling in
        // `best`. Of b.jpg and A.JPG the keys are B.JPG and A.JPG, so A.JPG is returned.
        std::string key = name;
        for (char& c : key)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (f->best.empty() || key < f->bestKey) {
            f->best = name;
            f->bestKey = key;
        }
        return true;
    }, &found);
    return found.best;
}

// The movie's picture: the full file copied to images/m<n>.jpg and a thumbnail images/m<n>.png
// decoded by the program's own decoder. Appends the link (nothing when there is no file).
void AppendImage(Export& e, std::string* p, const CurrentRecord& r, uint32_t number, const char* title) {
    // A name offset of 0 or one at or beyond the end of the info part means there is no name to
    // read. Such a movie is not counted as skipped.
    if (e.imageFolder.empty() || !(r.flags & kHasImageName) || r.imageNameAt == 0 || r.imageNameAt >= r.infoLength) return;
    size_t room = r.infoLength - r.imageNameAt;
    // The name need not be ended by a NUL inside the info part: the length is limited by what is
    // left of that part and by 259 bytes.
    std::string name(r.text + r.imageNameAt, strnlen(r.text + r.imageNameAt, room < 259 ? room : 259));
    // names are kept relative to the image folder; a full path is not followed
    if (name.empty() || name[0] == '\\' || name[0] == '/' || (name.size() > 1 && name[1] == ':')) {
        ++e.summary.imagesSkipped;
        return;
    }
    if (e.imageSeparator == '/') std::replace(name.begin(), name.end(), '\\', '/');
    std::string source = e.imageFolder + e.imageSeparator + name;
    uint32_t attributes = Sys().FileAttributes(source.c_str());
    // a sub-folder of pictures is shown by its first JPEG file, the one the viewer opens first
    if (attributes != kInvalidAttributes && (attributes & kAttrDirectory)) {
        std::string first = FirstJpegIn(source);
        // A folder without a JPEG file ends up with invalid attributes, so the test below counts
        // it as skipped like a missing file.
        source = first.empty() ? std::string() : source + e.imageSeparator + first;
        attributes = first.empty() ? kInvalidAttributes : Sys().FileAttributes(source.c_str());
    }
    std::string bytes;
    if (attributes == kInvalidAttributes || (attributes & kAttrDirectory) || !ReadWhole(source, &bytes)) {
        ++e.summary.imagesSkipped;
        return;
    }
    char full[48], thumb[48];
    std::snprintf(full, sizeof full, "%s/m%u.jpg", kHtmlImageFolder, static_cast<unsigned>(number));
    std::snprintf(thumb, sizeof thumb, "%s/m%u.png", kHtmlImageFolder, static_cast<unsigned>(number));
    // On failure e.failed is set and nothing has been appended yet, so the page holds no link to a
    // missing picture. The movie loop ends after this movie.
    if (!WriteBytes(e, Join(e, full), bytes.data(), bytes.size())) return;
    ++e.summary.imagesCopied;
    DecodedImage image;
    // Decoded from the bytes in memory, after the copy has been written. A picture the decoder
    // cannot handle therefore still gets its link, with the word 画像 in place of the thumbnail.
    uint16_t status = DecodeJpeg(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()), &image);
    p->append("<a class=\"thumb\" href=\"");
    p->append(full);
    p->append("\">");
    if (status == kJpegOk && image.block && DibWidth(image) > 0 && DibHeight(image) > 0) {
        uint32_t w = static_cast<uint32_t>(DibWidth(image)), h = static_cast<uint32_t>(DibHeight(image)), tw, th;
        // tw and th receive the thumbnail's size. They go to the PNG encoder and also into the
        // width and height attributes, so the browser can lay the page out before the image
        // arrives.
        std::string rgb = ScaleBitmap(DibPixels(image), w, h, DibStride(w), 160, &tw, &th);
        std::string png = EncodePng(reinterpret_cast<const uint8_t*>(rgb.data()), tw, th);
        if (WriteBytes(e, Join(e, thumb), png.data(), png.size())) {
            ++e.summary.thumbnails;
            p->append("<img src=\"");
            p->append(thumb);
            p->append("\" width=\"");
            Num(p, tw);
            p->append("\" height=\"");
            Num(p, th);
            p->append("\" alt=\"");
            Esc(p, title);
            p->append("\">");
        }
    } else {
        p->append("画像");
    }
    // No path between the decoding and this line returns, so the decoded image is released whether
    // or not a thumbnail was made.
    FreeDecodedImage(&image);
    p->append("</a>\n");
}

// Appends one article whose id is m followed by `number`, the same number the person pages link
// to. A record that cannot be read fails the whole export and appends nothing.
void AppendMovie(Export& e, std::string* p, Handle h, uint32_t number) {
    MovieNode* m = At<MovieNode>(h);
    // Static, so one record buffer serves all movies. The next call overwrites it, and no pointer
    // into r.text may be kept beyond this one.
    static CurrentRecord r;
    if (ReadMovieInfo(&r, h, e.options.memos ? 0 : 1)) {
        e.failed = true;
        return;
    }
    char reading[256], name[256];
    p->append("<article class=\"movie\" id=\"m");
    Num(p, number);
    p->append("\">\n");
    // Placed ahead of the heading because the style floats it to the right: only what follows in
    // the page flows beside it.
    if (e.options.images) AppendImage(e, p, r, number, MovieTitle(m));
    p->append("<h2>");
    Esc(p, MovieTitle(m));
    p->append("</h2>\n<p class=\"reading\">");
    DisplayKey(reading, MovieReading(m), sizeof reading);
    Esc(p, reading);
    p->append("</p>\n<dl>\n");
    if (r.text[0]) {
        p->append("<dt>製作年/国</dt><dd>");
        Esc(p, r.text);
        p->append("</dd>\n");
    }
    uint32_t date = MovieDate(m);
    p->append("<dt>鑑賞日</dt><dd>");
    if (date) {
        AppendDate(p, date);
    } else {
        p->append("不明");
    }
    p->append("</dd>\n");
    // Two genre numbers share the byte: 0x35 is number 3 of the first genre table and number 5 of
    // the second. A half of 0 means none, and the second is shown only together with a first.
    uint8_t genre = MovieGenre(m);
    if (genre >> 4) {
        p->append("<dt>ジャンル</dt><dd>");
        Esc(p, GenreName(Model.genres[0].byNumber, genre >> 4));
        if (genre & 0x0F) {
            p->append(" / ");
            Esc(p, GenreName(Model.genres[1].byNumber, genre & 0x0F));
        }
        p->append("</dd>\n");
    }
    if (r.flags & kHasSupplement) AppendItems(p, r.text + r.supplementAt, &Model.movieItems);
    p->append("</dl>\n");

    if (m->staffCount) {
        // The staff memos are the last staffMemoLength bytes of the info part: with infoLength 300
        // and staffMemoLength 40 the block starts at 260.
        const uint8_t* block = reinterpret_cast<const uint8_t*>(r.text) + r.infoLength - r.staffMemoLength;
        p->append("<dl class=\"staff\">\n");
        for (int i = 0; i < m->staffCount; ++i) {
            uint8_t type = StaffType(m, i);
            // Neighbouring staff lines of the same type share one row, their names joined by 、.
            // Types 1, 1, 2 give two rows; 1, 2, 1 give three, since only the line before is
            // compared.
            bool first = i == 0 || StaffType(m, i - 1) != type;
            if (first) {
                // Closes the row of the previous type. The last row is closed after the loop,
                // which is why staffCount must not be 0 in here.
                if (i) p->append("</dd>\n");
                p->append("<dt>");
                Esc(p, DefinitionName(&Model.staffTypes, type));
                p->append("</dt><dd>");
            } else {
                p->append("、");
            }
            Handle person = StaffPerson(m, i);
            // The result may lie in `name`, which the next staff line reuses, so it has to be
            // appended within this pass.
            const char* shown = PersonDisplayName(person, name);
            // The opening of the link is appended on trial. When the person has no section the
            // page is cut back to this size and the bare name follows.
            size_t before = p->size();
            p->append("<a href=\"");
            if (AppendPersonLink(e, p, person)) {
                p->append("\">");
                Esc(p, shown);
                p->append("</a>");
            } else {
                p->resize(before);
                Esc(p, shown);
            }
            uint32_t k = 0;
            // Staff memos are numbered from 1, hence i + 1. k receives the memo's length, and the
            // text is taken by that length and not up to a NUL.
            const uint8_t* memo = r.staffMemoLength ? FindStaffMemo(block, r.staffMemoLength, i + 1, &k) : nullptr;
            if (memo) {
                p->append("<span class=\"smemo\">[");
                AppendHtmlEscaped(p, reinterpret_cast<const char*>(memo), k);
                p->append("]</span>");
            }
        }
        p->append("</dd>\n</dl>\n");
    }

    if (e.options.memos) {
        // The memo follows directly after the info part and runs to a NUL. Trimming it byte by
        // byte from the end is sound in CP932, because the four characters removed all lie below
        // 0x40 and cannot be trail bytes.
        const char* memo = r.text + r.infoLength;
        size_t length = std::strlen(memo);
        // the memo's own end mark (TAB and a line break) is not text
        while (length && (memo[length - 1] == '\n' || memo[length - 1] == '\r' || memo[length - 1] == '\t' || memo[length - 1] == ' '))
            --length;
        if (length) {
            p->append("<div class=\"memo\">");
            AppendHtmlEscaped(p, memo, length);
            p->append("</div>\n");
        }
    }
    p->append("</article>\n");
}

// `previous` and `next` are slots that have a page, or -1 at either end of the row, where the link
// is left out.
void WriteSlotPage(Export& e, int s, int previous, int next) {
    std::string p;
    // A page is built whole in memory before it is converted; the megabyte taken at the start
    // saves repeated growing and copying.
    p.reserve(1 << 20);
    char title[64];
    std::snprintf(title, sizeof title, "題名索引 %s", SlotLabels[s]);
    Head(&p, title, title);
    p.append("<nav>");
    if (previous >= 0) {
        p.append("<a href=\"");
        p.append(HtmlSlotPage(previous));
        p.append("\">← ");
        p.append(SlotLabels[previous]);
        p.append("</a>");
    }
    if (next >= 0) {
        p.append("<a href=\"");
        p.append(HtmlSlotPage(next));
        p.append("\">");
        p.append(SlotLabels[next]);
        p.append(" →</a>");
    }
    p.append("</nav>\n<p>");
    Num(&p, SlotMovieCount(s));
    p.append("本</p>\n");
    for (Handle h = Model.movieLists[s]; h != kNull && !e.failed; h = At<MovieNode>(h)->next) {
        // The number comes from the table filled by ExportHtml and is not counted here, so the
        // anchor agrees with every link made from the same table.
        AppendMovie(e, &p, h, e.movies.Number(h));
        ++e.summary.movies;
        Step(e);
    }
    Foot(&p);
    WritePage(e, HtmlSlotPage(s), p);
    ++e.summary.slotPages;
}

// ---------------------------------------------------------------------------------------------
// Person pages
// ---------------------------------------------------------------------------------------------

// The distinct movies of a person's appearances.
void MoviesOf(Handle person, std::vector<Handle>* movies) {
    movies->clear();
    for (Handle a = At<PersonNode>(person)->appearances; a != kNull; a = At<AppearanceLink>(a)->next) {
        Handle movie = At<AppearanceLink>(a)->movie;  // packed: read by value
        movies->push_back(movie);
    }
    std::sort(movies->begin(), movies->end());
    movies->erase(std::unique(movies->begin(), movies->end()), movies->end());
}

// Whether the person's appearances name two different movies.
bool InTwoMovies(Handle person) {
    Handle first = kNull;
    for (Handle a = At<PersonNode>(person)->appearances; a != kNull; a = At<AppearanceLink>(a)->next) {
        Handle m = At<AppearanceLink>(a)->movie;
        if (first == kNull) {
            first = m;
        } else if (m != first) {
            return true;
        }
    }
    return false;
}

// One person's section of its slot's person page.
void AppendPerson(Export& e, std::string& p, Handle person, std::vector<Handle>& movies) {
    char name[256], reading[256];
    p.append("<section class=\"movie\" id=\"p");
    Num(&p, e.persons.Number(person));
    p.append("\">\n<h2>");
    Esc(&p, PersonDisplayName(person, name));
    p.append("</h2>\n");
    PersonNode* pn = At<PersonNode>(person);
    DisplayKey(reading, PersonReading(pn), sizeof reading);
    p.append("<p class=\"reading\">");
    Esc(&p, reading);
    p.append("</p>\n");
    // Static and shared by all persons, so its contents last only until the next call.
    static char info[kMaxRecordLength + 2];
    if (pn->infoLength && ReadPersonInfo(person, info) > 0) {
        p.append("<dl>\n");
        AppendItems(&p, info, &Model.personItems);
        p.append("</dl>\n");
    }
    MoviesOf(person, &movies);
    // by viewing date, undated last, equal dates in the export's order
    std::stable_sort(movies.begin(), movies.end(), [&e](Handle a, Handle b) {
        uint32_t da = MovieDate(At<MovieNode>(a)), db = MovieDate(At<MovieNode>(b));
        // Exactly one of the two is undated, and the dated one goes first. Without this test the
        // date 0 would sort ahead of all others: 1999, undated, 1985 must become 1985, 1999,
        // undated.
        if ((da == 0) != (db == 0)) return db == 0;
        if (da != db) return da < db;
        // Movie numbers are unique, so two different movies never compare as equal and the order
        // is the same on every run.
        return e.movies.Number(a) < e.movies.Number(b);
    });
    p.append("<p>");
    Num(&p, static_cast<uint32_t>(movies.size()));
    p.append("作品</p>\n<table>\n<tr><th>鑑賞日</th><th>題名</th><th>スタッフ種別</th></tr>\n");
    for (Handle h : movies) {
        MovieNode* m = At<MovieNode>(h);
        p.append("<tr><td>");
        uint32_t date = MovieDate(m);
        if (date) {
            AppendDate(&p, date);
        } else {
            p.append("不明");
        }
        p.append("</td><td><a href=\"");
        // The entry is used without a test for null: it relies on every movie named by an
        // appearance also being in one of the movie lists, from which the table was filled.
        const NodeTable::Entry* n = e.movies.Find(h);
        p.append(HtmlSlotPage(n->slot));
        p.append("#m");
        Num(&p, n->number);
        p.append("\">");
        Esc(&p, MovieTitle(m));
        p.append("</a></td><td>");
        int shownTypes = 0;
        uint8_t last = 0;
        for (int i = 0; i < m->staffCount; ++i) {
            if (StaffPerson(m, i) != person) continue;
            uint8_t type = StaffType(m, i);
            // Drops a type equal to the one just shown, so lines of types 1, 1, 3 give two names.
            // The test of shownTypes is needed because `last` starts at 0, and a first line of
            // type 0 would otherwise pass for a repeat.
            if (shownTypes && type == last) continue;
            if (shownTypes++) p.append("、");
            Esc(&p, DefinitionName(&Model.staffTypes, type));
            last = type;
        }
        p.append("</td></tr>\n");
    }
    p.append("</table>\n</section>\n");
    ++e.summary.personPages;
}

// Writes the persons from `first` up to but not including `end`, all of which must belong to slot
// s, since the page name and title come from s alone.
void WritePersonSlot(Export& e, int s, size_t first, size_t end, std::vector<Handle>& movies) {
    std::string p;
    p.reserve(1 << 20);
    char title[64];
    std::snprintf(title, sizeof title, "人名索引 %s", SlotLabels[s]);
    Head(&p, title, title);
    for (size_t i = first; i < end && !e.failed; ++i) {
        AppendPerson(e, p, e.personsWithPages[i], movies);
        Step(e);
    }
    Foot(&p);
    WritePage(e, HtmlPersonsPage(s), p);
    ++e.summary.personFiles;
}

// ---------------------------------------------------------------------------------------------
// Statistics
// ---------------------------------------------------------------------------------------------

struct Bar {
    std::string label;  // CP932, not escaped
    uint32_t value;
    std::string link;   // a page for the table's label, or empty
};

// A horizontal bar chart and the same numbers as a table.
void Chart(std::string* p, const char* id, const char* caption, const std::vector<Bar>& bars, int labelWidth) {
    p->append("<figure>\n<figcaption id=\"");
    p->append(id);
    p->append("\">");
    Esc(p, caption);
    p->append("</figcaption>\n");
    if (bars.empty()) {
        p->append("<p>データがありません。</p>\n</figure>\n");
        return;
    }
    // Starting at 1 keeps the division below defined when every value is 0.
    uint32_t largest = 1;
    for (const Bar& b : bars) largest = std::max(largest, b.value);
    // drawn at about its own size on a phone; the table below holds the labels whole
    const int width = 360, row = 20, barRoom = width - labelWidth - 34;
    // The style sets chart text at 13 px, about the width of one double-byte character. A
    // labelWidth of 64 has room for 64 / 13 = 4 of them, or 8 bytes. The font size in kCss and
    // this divisor belong together.
    const int labelBytes = labelWidth / 13 * 2;
    int height = static_cast<int>(bars.size()) * row + 4;
    char buf[200];
    std::snprintf(buf, sizeof buf, "<svg viewBox=\"0 0 %d %d\" role=\"img\" aria-labelledby=\"%s\" xmlns=\"http://www.w3.org/2000/svg\">\n",
                  width, height, id);
    p->append(buf);
    for (size_t i = 0; i < bars.size(); ++i) {
        const Bar& b = bars[i];
        int y = static_cast<int>(i) * row + 2;
        // Scaled against the largest value in 64 bits: 50 out of 200 with a barRoom of 262 gives
        // 65. A small value that rounds down to 0 still gets one unit, so that it stays distinct
        // from a real 0.
        int w = static_cast<int>(static_cast<uint64_t>(b.value) * barRoom / largest);
        if (b.value && w < 1) w = 1;
        std::snprintf(buf, sizeof buf, "<text x=\"%d\" y=\"%d\" text-anchor=\"end\">", labelWidth - 6, y + 14);
        p->append(buf);
        if (static_cast<int>(b.label.size()) > labelBytes) {
            char cut[300];
            // Two bytes are held back for the ellipsis, itself a double-byte character. The table
            // below repeats the label uncut.
            CopyWholeChars(cut, b.label.c_str(), labelBytes - 2);
            Esc(p, cut);
            p->append("…");
        } else {
            Esc(p, b.label.c_str());
        }
        std::snprintf(buf, sizeof buf, "</text><rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\"/><text x=\"%d\" y=\"%d\">%u</text>\n",
                      labelWidth, y + 2, w, row - 5, labelWidth + w + 4, y + 14, static_cast<unsigned>(b.value));
        p->append(buf);
    }
    p->append("</svg>\n<details><summary>数値</summary>\n<table class=\"nums\">\n");
    for (const Bar& b : bars) {
        p->append("<tr><th>");
        if (!b.link.empty()) {
            p->append("<a href=\"");
            p->append(b.link);
            p->append("\">");
            Esc(p, b.label.c_str());
            p->append("</a>");
        } else {
            Esc(p, b.label.c_str());
        }
        p->append("</th><td class=\"n\">");
        Num(p, b.value);
        p->append("</td></tr>\n");
    }
    p->append("</table>\n</details>\n</figure>\n");
}

std::string YearLabel(int year) {
    char b[24];
    std::snprintf(b, sizeof b, "%d年", year);
    return b;
}

void WriteStatistics(Export& e) {
    std::string p;
    Head(&p, "統計情報", "統計情報");
    // A year given in the options takes the place of today's, which fixes the span of the
    // statistics independently of the clock.
    int thisYear = e.options.thisYear ? e.options.thisYear : DateYear(TodayDate());
    int nextYear = thisYear + 1;
    // the statistics window's span: next year and the 1597 years before it; the rest is unknown
    auto known = [nextYear](int year) { return year != 0 && nextYear - year >= 0 && nextYear - year < 1598; };
    // Indexed by nextYear minus the year, so a low index is a recent year, and 1598 collects the
    // unknown. With thisYear 2024, the year 2025 is at 0, 2000 at 25 and 428 at 1597; the years
    // 427, 2026 and 0 all go to 1598.
    std::vector<uint32_t> viewing(1599, 0), production(1599, 0);
    // Three years by month 1 to 12, with column 0 for dates whose month is not known.
    uint32_t months[3][13] = {};
    uint32_t genres[16] = {};
    for (int s = 0; s < kSlotCount; ++s) {
        for (Handle h = Model.movieLists[s]; h != kNull; h = At<MovieNode>(h)->next) {
            const MovieNode* m = At<MovieNode>(h);
            int vy = DateYear(MovieDate(m));
            ++viewing[known(vy) ? nextYear - vy : 1598];
            int py = m->productionYear;
            ++production[known(py) ? nextYear - py : 1598];
            // The first genre's number is the index, so genres[0] counts the movies without a
            // genre.
            ++genres[MovieGenre(m) >> 4];
        }
    }
    // per viewing year, newest first, unknown last
    std::vector<Bar> bars;
    for (int i = 0; i < 1598; ++i)
        if (viewing[i]) bars.push_back({YearLabel(nextYear - i), viewing[i], {}});
    if (viewing[1598]) bars.push_back({"不明", viewing[1598], {}});
    Chart(&p, "viewing-years", "鑑賞年別の映画本数", bars, 64);

    // per month of the latest three viewing years that have movies
    int latest[3] = {0, 0, 0}, years = 0;
    for (int i = 0; i < 1598 && years < 3; ++i)
        if (viewing[i]) latest[years++] = nextYear - i;
    for (int s = 0; s < kSlotCount; ++s) {
        for (Handle h = Model.movieLists[s]; h != kNull; h = At<MovieNode>(h)->next) {
            uint32_t d = MovieDate(At<MovieNode>(h));
            // Stopping at `years` matters when fewer than three were found: the unused entries of
            // `latest` are 0 and could match the year of an undated movie.
            for (int k = 0; k < years; ++k)
                if (DateYear(d) == latest[k]) ++months[k][DateMonth(d)];
        }
    }
    p.append("<h2>最近３年間の月別鑑賞本数</h2>\n<div class=\"months\">\n");
    for (int k = 0; k < years; ++k) {
        bars.clear();
        for (int mo = 1; mo <= 12; ++mo) {
            char b[16];
            std::snprintf(b, sizeof b, "%d月", mo);
            bars.push_back({b, months[k][mo], {}});
        }
        if (months[k][0]) bars.push_back({"月不明", months[k][0], {}});
        char id[32];
        std::snprintf(id, sizeof id, "months-%d", latest[k]);
        Chart(&p, id, YearLabel(latest[k]).c_str(), bars, 58);
    }
    if (!years) p.append("<p>データがありません。</p>\n");
    p.append("</div>\n");

    // per production decade, oldest first, unknown last
    std::vector<std::pair<int, uint32_t>> decades;
    // From the highest index down, the years run from old to new and those of one decade are
    // neighbours, so comparing with the last pair is enough. With nextYear 2025, index 28 is 1997
    // and falls in the decade 1990.
    for (int i = 1597; i >= 0; --i) {
        if (!production[i]) continue;
        int decade = (nextYear - i) / 10 * 10;
        if (decades.empty() || decades.back().first != decade) decades.push_back({decade, 0});
        decades.back().second += production[i];
    }
    bars.clear();
    for (auto& d : decades) {
        char b[24];
        std::snprintf(b, sizeof b, "%d年代", d.first);
        bars.push_back({b, d.second, {}});
    }
    if (production[1598]) bars.push_back({"不明", production[1598], {}});
    Chart(&p, "decades", "製作年代別の映画本数", bars, 80);

    // per genre 1, in the genres' order, movies without a genre last
    std::vector<std::pair<int, int>> order;  // (order byte, genre number)
    for (int g = 1; g < 16; ++g)
        if (Model.genres[0].byNumber[g] != kNull) order.push_back({At<DefinitionNode>(Model.genres[0].byNumber[g])->order, g});
    // Pairs compare by the order byte first and by genre number when that is equal, so the
    // sequence is definite even with repeated order bytes.
    std::sort(order.begin(), order.end());
    bars.clear();
    // Every defined genre gets a bar, including one with no movies.
    for (auto& o : order) bars.push_back({GenreName(Model.genres[0].byNumber, o.second), genres[o.second], {}});
    // Movies can carry a genre number that has no definition. They get a bar of their own, so the
    // chart still accounts for every movie.
    for (int g = 1; g < 16; ++g)
        if (genres[g] && Model.genres[0].byNumber[g] == kNull) bars.push_back({"?", genres[g], {}});
    if (genres[0]) bars.push_back({"ジャンル未定義", genres[0], {}});
    Chart(&p, "genres", "ジャンル別の映画本数", bars, 120);

    // the ranking of each staff type
    if (e.options.ranking) {
        p.append("<h2>作品数ランキング (TOP30)</h2>\n");
        uint32_t counts[40];
        Handle persons[40];
        int t = 0;
        for (Handle d = Model.staffTypes.head; d != kNull; d = At<DefinitionNode>(d)->next, ++t) {
            // The arrays hold 40 entries, the limit passed as the last argument, and the number
            // returned must stay within it.
            int n = e.options.ranking(At<DefinitionNode>(d)->code, counts, persons, 40);
            bars.clear();
            int position = 0;
            for (int i = 0; i < n; ++i) {
                // Equal counts share a position and the next one skips ahead: 9, 7, 7, 5 are
                // placed 1, 2, 2, 4. Only neighbours are compared, so equal counts have to arrive
                // next to each other.
                if (i == 0 || counts[i] != counts[i - 1]) position = i + 1;
                char label[300];
                // the name as the statistics window lists it; the link tells same names apart
                std::snprintf(label, sizeof label, "%d. %s", position, PersonName(At<PersonNode>(persons[i])));
                bars.push_back({label, counts[i], PersonLink(e, persons[i])});
            }
            char id[32];
            std::snprintf(id, sizeof id, "ranking-%d", t + 1);
            Chart(&p, id, At<DefinitionNode>(d)->name, bars, 182);
        }
    }
    Foot(&p);
    WritePage(e, kHtmlStats, p);
}

}  // namespace

// Returns 0 on success and 1 on failure, with the user already told in the cases handled here. The
// order is fixed: same-name marks, folders, numbering of movies and persons, then the pages that
// use those numbers. `summary` may be null, and it is left untouched by the early returns.
int ExportHtml(const char* folder, const HtmlOptions& options, HtmlSummary* summary) {
    // Has to come before any page, because PersonDisplayName adds the reading only for persons
    // marked here.
    if (MarkSameNames()) {
        ShowMessage(85);
        return 1;
    }
    Export e;
    // Trailing separators are then removed, as Join adds one; the length test leaves a lone "/"
    // standing.
    e.folder = folder;
    while (e.folder.size() > 1 && (e.folder.back() == '/' || e.folder.back() == '\\')) e.folder.pop_back();
    e.options = options;
    // The picture folder lies inside the export folder, so the outer one is made first. Returning
    // here is simple, since the progress window is not open and the catalogue is not yet held.
    if (!Sys().CreateFolder(e.folder.c_str()) || (options.images && !Sys().CreateFolder(Join(e, kHtmlImageFolder).c_str()))) {
        ShowMessage(70);
        return 1;
    }
    if (options.images && Model.imageFolder != kNull) {
        e.imageFolder = reinterpret_cast<const char*>(ArenaPtr(Model.imageFolder));
        // natively the folder is a POSIX path
        if (e.imageFolder.find('\\') == std::string::npos && e.imageFolder.find('/') != std::string::npos) e.imageSeparator = '/';
    }

    // numbers and pages first, so that every link is known before a page is written
    uint32_t number = 0;
    // Both tables must be sized before the first Put, which has no entries to probe otherwise.
    e.movies.Reserve(Model.movieCount);
    e.persons.Reserve(PersonsWithMovies());
    for (int s = 0; s < kSlotCount; ++s) {
        for (Handle h = Model.movieLists[s]; h != kNull; h = At<MovieNode>(h)->next) {
            // Numbers run on across the slots in list order: with three movies in slot 0 they are
            // 1 to 3, and the next slot starts at 4. An anchor is therefore unique in the whole
            // export and not just on its page.
            e.movies.Put(h, ++number, s);
        }
    }
    std::vector<Handle> movies;
    for (int s = 0; s < kSlotCount; ++s) {
        for (Handle h = Model.personLists[s]; h != kNull; h = At<PersonNode>(h)->next) {
            if (!InTwoMovies(h)) continue;
            e.personsWithPages.push_back(h);
            // Taken after the push_back, so the first person has number 1 and never the 0 that
            // NodeTable::Number returns for a missing node.
            e.persons.Put(h, static_cast<uint32_t>(e.personsWithPages.size()), s);
            ++e.personsInSlot[s];
        }
    }
    // One unit per movie, one per person section, and one for the last Step after the statistics:
    // 5000 movies and 1200 persons make 6201. A new kind of Step call has to be counted here as
    // well.
    e.units = number + static_cast<uint32_t>(e.personsWithPages.size()) + 1;

    char caption[300];
    std::snprintf(caption, sizeof caption, "Kinovar - %s", Catalogue.displayName);
    User().ProgressOpen(caption, "HTML形式で保存しています");
    // From here to ReleaseWholeCatalogue and ProgressClose nothing returns; a failure only sets
    // e.failed, so both are always undone.
    HoldWholeCatalogue();
    // The size of the array includes the closing NUL, which does not belong in the file.
    WriteBytes(e, Join(e, kHtmlStyle), kCss, sizeof kCss - 1);
    if (!e.failed) WriteIndex(e);
    for (int s = 0, previous = -1; s < kSlotCount && !e.failed; ++s) {
        // Slots without movies get no page, and the neighbours skip them: with movies in slots 0,
        // 3 and 4, the page of slot 3 links back to 0 and on to 4.
        if (Model.movieLists[s] == kNull) continue;
        int next = s + 1;
        while (next < kSlotCount && Model.movieLists[next] == kNull) ++next;
        WriteSlotPage(e, s, previous, next < kSlotCount ? next : -1);
        previous = s;
    }
    // the persons of one slot share a page: one file per person would be a quarter of a
    // million files for a large catalogue, slower to write than all the rest
    for (size_t i = 0; i < e.personsWithPages.size() && !e.failed;) {
        // The slot found from the names must be the one whose list held the person, because
        // personsInSlot was counted by list. The run length, and with it the step to the next
        // slot, depends on the two agreeing.
        int s = SlotOfNames(At<PersonNode>(e.personsWithPages[i])->names);
        size_t end = i + e.personsInSlot[s];
        WritePersonSlot(e, s, i, end, movies);
        i = end;
    }
    if (!e.failed) WritePersonsPage(e);
    if (!e.failed) WriteStatistics(e);
    Step(e);
    ReleaseWholeCatalogue();
    User().ProgressClose();
    // Filled in after a failure too, with the counts reached up to that point.
    if (summary) *summary = e.summary;
    return e.failed ? 1 : 0;
}

}  // namespace kv
