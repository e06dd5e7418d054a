// HTML export: the open catalogue as a folder of static UTF-8 pages that open from the file
// system without a server or script. index.html (counts and the 45 slots), one page per
// non-empty slot with its movies in title index order, the person index, a page per person
// slot with a section for each person with two or more movies, and a statistics page with SVG charts whose numbers are also given
// as tables. Every file name is made by the export itself (numbers, never catalogue texts), so
// nothing is written outside the chosen folder, and every link is relative.
#pragma once

#include <cstdint>
#include <string>

#include "store/arena.h"

namespace kv {

// The persons of the statistics ranking for one staff type, largest count first, as the
// statistics window lists them; the number written (at most `room`). The caller supplies it
// (the ranking belongs to the browsing tools).
using HtmlRankingSource = int (*)(uint8_t staffType, uint32_t* counts, Handle* persons, int room);

struct HtmlOptions {
    bool memos = true;
    bool images = true;
    HtmlRankingSource ranking = nullptr;  // null: no ranking charts
    int thisYear = 0;                     // the statistics' current year; 0: the local date's
};

struct HtmlSummary {
    uint32_t slotPages = 0;
    uint32_t personPages = 0;     // persons with a section (two or more movies)
    uint32_t personFiles = 0;     // person pages: one per slot with such persons
    uint32_t movies = 0;
    uint32_t thumbnails = 0;      // pictures decoded and written as thumbnails
    uint32_t imagesCopied = 0;    // full pictures copied beside the pages
    uint32_t imagesSkipped = 0;   // image names that name no readable single file
};

// Fixed names of the pages and folders (relative to the output folder).
constexpr const char* kHtmlIndex = "index.html";
constexpr const char* kHtmlStyle = "style.css";
constexpr const char* kHtmlStats = "stats.html";
constexpr const char* kHtmlPersons = "persons.html";
constexpr const char* kHtmlImageFolder = "images";

// The file names of slot s's title page ("slot-01.html" .. "slot-45.html") and of its person
// page ("persons-01.html" ..), where each person with two or more movies has a section
// (anchor "p<n>", n counting such persons in person index order from 1).
std::string HtmlSlotPage(int slot);
std::string HtmlPersonsPage(int slot);

// Appends CP932 text as HTML text: & < > " ' as references, control bytes other than TAB and
// LF dropped, a lone lead byte or a byte no character starts with as '?'.
void AppendHtmlEscaped(std::string* out, const char* text, size_t length);

// Writes the export of the open catalogue into `folder` (created when missing). Progress goes
// through the user side's progress (100 steps). 0 on success; 1 after a message when the folder
// or a file could not be made or written.
int ExportHtml(const char* folder, const HtmlOptions& options, HtmlSummary* summary = nullptr);

}  // namespace kv
