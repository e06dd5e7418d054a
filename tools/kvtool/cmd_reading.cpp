// kvtool reading TEXT... [--name] [--utf8]: the reading the engine derives for each text, one
// line "TEXT<TAB>READING" each, in CP932 or with --utf8 in UTF-8. Exit status 1 when a text has
// nothing to read (its reading is empty) or the reading table is missing.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "charset.h"
#include "index/reading_engine.h"
#include "kvtool.h"

namespace kvtool {

int CmdReading(int argc, char** argv) {
    bool name = false, utf8 = false;
    std::vector<std::string> texts;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--name")) {
            name = true;
        } else if (!std::strcmp(argv[i], "--utf8")) {
            utf8 = true;
        } else if (!std::strcmp(argv[i], "--table") && i + 1 < argc) {
            kv::SetReadingTablePath(argv[++i]);
        } else if (argv[i][0] == '-' && argv[i][1] == '-') {
            return UsageError(argv[0]);
        } else {
            texts.push_back(ArgumentText(argv[i]));
        }
    }
    if (texts.empty()) return UsageError(argv[0]);
    if (!kv::LoadReadingTable()) return Fail("%s", kv::ReadingTableError().c_str());
    int status = 0;
    for (const std::string& text : texts) {
        std::string reading;
        if (kv::ReadingOf(text, name ? kv::ReadingKind::Name : kv::ReadingKind::Title, reading) !=
            kv::kReadingOk)
            status = 1;
        std::string line = text + "\t" + reading + "\n";
        if (utf8) line = Cp932ToUtf8(line);
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
    return status;
}

}  // namespace kvtool
