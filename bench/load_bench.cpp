// Loading speed of catalogue files already written (by bench_store), built natively and as an
// i686 Windows program, so that scripts/bench can time both builds on the same files. Each file
// is copied once (a normal load may tidy the file it loads), then loaded the way the program
// opens a catalogue, several times: the first load of the process (the arena's blocks come
// fresh from the system) and the best of the others (blocks reused). A plain read of the same
// file in 1 MiB pieces through the platform seam is the reference.
//   bench_load [--runs N] FILE.dat ...
// One line per file: name, MB, movies, first load s, best load s, best plain read s.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "store/file.h"
#include "store/loader.h"
#include "store/model.h"
#include "store/status.h"

using namespace kv;
using Clock = std::chrono::steady_clock;

namespace {

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Boxes go to stderr and are declined, so that an unexpected message never waits for a click.
class QuietUser : public UserPlatform {
public:
    int ShowBox(const char* text, const char* caption, uint32_t style) override {
        std::fprintf(stderr, "box: %s\n", text);
        return DecliningButton(style);
    }
};

bool CopyWhole(const std::string& from, const std::string& to) {
    FILE* in = std::fopen(from.c_str(), "rb");
    if (!in) return false;
    FILE* out = std::fopen(to.c_str(), "wb");
    if (!out) {
        std::fclose(in);
        return false;
    }
    std::vector<char> buf(1 << 20);
    size_t n;
    bool ok = true;
    while ((n = std::fread(buf.data(), 1, buf.size(), in)) > 0) ok &= std::fwrite(buf.data(), 1, n, out) == n;
    std::fclose(in);
    return std::fclose(out) == 0 && ok;
}

// The whole file through the platform's reads; negative when it cannot be read.
double PlainRead(const std::string& path) {
    static std::vector<uint8_t> buf(1 << 20);
    auto t = Clock::now();
    Platform& sys = Sys();
    OsFile f;
    if (!sys.OpenFile(path.c_str(), kAccessRead, kOpenExisting, kAttrNormal, &f)) return -1;
    uint32_t done = 0;
    uint64_t sum = 0;
    while (sys.ReadFile(f, buf.data(), static_cast<uint32_t>(buf.size()), &done) && done > 0) sum += buf[0];
    sys.CloseFile(f);
    double s = Seconds(t);
    if (sum == 1) std::puts("");
    return s;
}

double Load(const std::string& path, bool* ok) {
    StatusWord = 0;
    CloseFile(&Catalogue);
    ResetModel();
    auto t = Clock::now();
    *ok = OpenFile(&Catalogue, path.c_str(), kOpenExisting, kFlagWriteThrough) == 0 && LoadCatalogue() == 0;
    double s = Seconds(t);
    StatusWord = 0;
    CloseFile(&Catalogue);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    static QuietUser quiet;
    SetUser(&quiet);
    int runs = 5;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::max(2, std::atoi(argv[++i]));
        } else {
            files.push_back(argv[i]);
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "usage: bench_load [--runs N] FILE.dat ...\n");
        return 2;
    }
#if defined(_WIN32)
    const char* build = "i686";
#else
    const char* build = "native";
#endif
    std::printf("%-16s %7s %8s %9s %9s %9s\n", "file", "MB", "movies", "first s", "best s", "read s");
    int failures = 0;
    for (const std::string& path : files) {
        std::string name = path.substr(path.find_last_of("/\\") + 1);
        std::string copy = path + "." + build + ".load";
        if (!CopyWhole(path, copy)) {
            std::printf("%-16s cannot be copied\n", name.c_str());
            ++failures;
            continue;
        }
        bool ok = true, all = true;
        double first = Load(copy, &ok);
        all &= ok;
        uint32_t movies = Model.movieCount;
        double best = 1e9, plain = 1e9;
        for (int r = 1; r < runs; ++r) {
            plain = std::min(plain, PlainRead(copy));
            best = std::min(best, Load(copy, &ok));
            all &= ok && Model.movieCount == movies;
        }
        double mb = 0;
        if (FILE* f = std::fopen(copy.c_str(), "rb")) {
            std::fseek(f, 0, SEEK_END);
            mb = static_cast<double>(std::ftell(f)) / 1e6;
            std::fclose(f);
        }
        std::remove(copy.c_str());
        if (!all || plain < 0) {
            std::printf("%-16s LOAD FAILED\n", name.c_str());
            ++failures;
            continue;
        }
        std::printf("%-16s %7.1f %8u %9.4f %9.4f %9.4f\n", name.c_str(), mb, movies, first, best, plain);
    }
    ResetModel();
    return failures ? 1 : 0;
}
