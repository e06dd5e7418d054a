// Writes the seed files of the JPEG fuzz target into the folder given: small images of every
// layout made by cjpeg (jpeg_seeds.inc), and each of them cut off in the middle of its scan.
#include <cstdio>
#include <string>

namespace {
#include "jpeg_seeds.inc"

bool Write(const std::string& path, const unsigned char* data, unsigned size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: seed_jpeg FOLDER\n");
        return 2;
    }
    const std::string dir = argv[1];
    for (const SeedFile& s : kSeedFiles) {
        if (!Write(dir + "/" + s.name, s.data, s.size) ||
            !Write(dir + "/cut-" + s.name, s.data, s.size * 3 / 4)) {
            std::fprintf(stderr, "seed_jpeg: cannot write into %s\n", argv[1]);
            return 1;
        }
    }
    return 0;
}
