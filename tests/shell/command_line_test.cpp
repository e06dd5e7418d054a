// The command line's catalogue path and the window title.
#include "shell/command_line.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

TEST(CommandLinePath, AQuotedPathIsTakenBetweenTheQuotes) {
    struct {
        const char* line;
        const char* path;
    } cases[] = {
        {"\"C:\\My Movies\\a.dat\" ignored", "C:\\My Movies\\a.dat"},
        {"C:\\My Movies\\a.dat", "C:\\My Movies\\a.dat"},  // unquoted: the whole line
        {"\"C:\\表\\a.dat\"", "C:\\表\\a.dat"},
        {"\"unterminated", "unterminated"},
        {"", ""},
    };
    for (auto& c : cases) {
        char out[260];
        CommandLinePath(c.line, out, sizeof out);
        EXPECT_STREQ(out, c.path) << c.line;
    }
    char small[4];
    CommandLinePath("\"表表\"", small, sizeof small);
    EXPECT_STREQ(small, "表");  // cut by whole characters
}

TEST(WindowTitle, ProductNameWithOrWithoutThePath) {
    char out[300];
    WindowTitle(out, sizeof out, 0, "C:\\a.dat");
    EXPECT_STREQ(out, "Kinovar");
    WindowTitle(out, sizeof out, ' ', "C:\\a.dat");
    EXPECT_STREQ(out, "Kinovar : C:\\a.dat");
}

}  // namespace
}  // namespace kv
