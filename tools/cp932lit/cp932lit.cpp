// cp932lit: copies a tree of UTF-8 C++ sources and rewrites every non-ASCII character inside a
// string or character literal as the octal escapes of its CP932 bytes. The fuzzing build uses it
// because clang has no -fexec-charset other than UTF-8; the output compiles to the same bytes
// that g++ -fexec-charset=CP932 gives. Comments are copied unchanged.
//   cp932lit SOURCE-DIR OUTPUT-DIR
#include <iconv.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The high bits of the first byte give the length: 0xE4 masked with 0xF0 is 0xE0, so the character
// has three bytes. 0 means the byte cannot start a character, as with the continuation bytes 0x80
// to 0xBF.
int Utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

bool ToCp932(iconv_t cd, const std::string& utf8, std::string* out) {
    // Convert passes one character at a time, and CP932 needs at most two bytes for it, so 16
    // leave ample room.
    char buf[16];
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* o = buf;
    size_t outLeft = sizeof buf;
    // A call with null buffers puts the shared converter back in its initial state, so a failed
    // character cannot affect the next one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &in, &inLeft, &o, &outLeft) == static_cast<size_t>(-1)) return false;
    out->assign(buf, o);
    return true;
}

// Goes through the source byte by byte with a small state machine and appends to dst. A branch
// that has already written its output uses continue; those that break fall through to the plain
// copy at the loop's end. On false, why holds the reason and dst is incomplete.
bool Convert(iconv_t cd, const std::string& src, std::string* dst, std::string* why) {
    enum { Code, LineComment, BlockComment, Literal } state = Code;
    char quote = 0;
    size_t line = 1;
    for (size_t i = 0; i < src.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(src[i]);
        if (c == '\n') ++line;
        switch (state) {
        case Code:
            if (c == '/' && i + 1 < src.size() && src[i + 1] == '/') {
                state = LineComment;
            } else if (c == '/' && i + 1 < src.size() && src[i + 1] == '*') {
                state = BlockComment;
                *dst += "/*";
                ++i;
                continue;
            } else if (c == '"' || c == '\'') {
                // Escapes have no meaning in a raw string, so octal codes written there would
                // change its text; the file is refused instead.
                if (c == '"' && i > 0 && src[i - 1] == 'R') {
                    *why = "raw string literal at line " + std::to_string(line);
                    return false;
                }
                // a quote inside a number such as 1'000 is a digit separator, not a literal
                if (c == '\'' && i > 0 && std::isxdigit(static_cast<unsigned char>(src[i - 1])) &&
                    i + 1 < src.size() && std::isxdigit(static_cast<unsigned char>(src[i + 1]))) {
                    // Goes back to the start of the word before the quote. In 1'000 it starts with
                    // a digit, so the quote is copied as part of the number. In u8'a' it starts
                    // with u, so a literal begins.
                    size_t j = i;
                    while (j > 0 && std::isalnum(static_cast<unsigned char>(src[j - 1]))) --j;
                    if (std::isdigit(static_cast<unsigned char>(src[j]))) break;
                }
                state = Literal;
                quote = static_cast<char>(c);
            } else if (c >= 0x80) {
                *why = "non-ASCII character outside a literal at line " + std::to_string(line);
                return false;
            }
            break;
        case LineComment:
            if (c == '\n') state = Code;
            break;
        case BlockComment:
            if (c == '*' && i + 1 < src.size() && src[i + 1] == '/') {
                state = Code;
                *dst += "*/";
                ++i;
                continue;
            }
            break;
        case Literal:
            // A backslash and the character after it are copied as a pair, so an escaped quote
            // does not end the literal.
            if (c == '\\' && i + 1 < src.size()) {
                *dst += src[i];
                *dst += src[++i];
                continue;
            }
            if (c == static_cast<unsigned char>(quote)) {
                state = Code;
            } else if (c >= 0x80) {
                int n = Utf8Length(c);
                std::string bytes;
                // i + n is checked so that a character cut off by the end of the file is reported,
                // not passed on half read.
                if (n == 0 || i + n > src.size() || !ToCp932(cd, src.substr(i, n), &bytes)) {
                    *why = "character without a CP932 form at line " + std::to_string(line);
                    return false;
                }
                for (unsigned char b : bytes) {
                    char esc[8];
                    // 七 is 8E B5 in CP932 and becomes \216\265. An octal escape ends after three
                    // digits, so a digit that follows in the text is not drawn in. A second byte
                    // of 0x5C comes out as \134 and cannot act as a backslash.
                    std::snprintf(esc, sizeof esc, "\\%03o", b);
                    *dst += esc;
                }
                // Together with the loop's own ++i this steps over all n bytes of the character.
                i += n - 1;
                continue;
            }
            break;
        }
        *dst += src[i];
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: cp932lit SOURCE-DIR OUTPUT-DIR\n");
        return 2;
    }
    // iconv_open takes the target encoding first and the source second.
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        std::fprintf(stderr, "cp932lit: no CP932 converter\n");
        return 1;
    }
    fs::path from(argv[1]), to(argv[2]);
    int failures = 0;
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        if (!entry.is_regular_file()) continue;
        // The path below the source folder is kept, so the output tree has the same shape and
        // relative includes still work.
        fs::path rel = fs::relative(entry.path(), from);
        fs::path out = to / rel;
        fs::create_directories(out.parent_path());
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string text = ss.str(), converted, why;
        std::string ext = entry.path().extension().string();
        // Only these extensions are converted; other files are copied byte for byte, whatever
        // their encoding.
        if (ext == ".h" || ext == ".cpp" || ext == ".inc") {
            if (!Convert(cd, text, &converted, &why)) {
                std::fprintf(stderr, "cp932lit: %s: %s\n", entry.path().c_str(), why.c_str());
                // A refused file is not written, so an earlier output of it stays in place. The
                // rest of the tree is still done, and the count makes the exit code 1.
                ++failures;
                continue;
            }
        } else {
            converted = text;
        }
        // Stays empty when there is no output yet. An empty source would then seem unchanged, so
        // the condition below also asks whether the output exists.
        std::string old;
        if (fs::exists(out)) {
            std::ifstream prev(out, std::ios::binary);
            std::stringstream ps;
            ps << prev.rdbuf();
            old = ps.str();
        }
        // unchanged outputs keep their time stamps, so the build recompiles only what changed
        if (old != converted || !fs::exists(out)) {
            std::ofstream o(out, std::ios::binary | std::ios::trunc);
            o << converted;
        }
    }
    iconv_close(cd);
    return failures ? 1 : 0;
}
