// Decoding speed of the program's JPEG decoder against libjpeg-turbo (TurboJPEG, BGR,
// bottom-up, like our bitmap) and stb_image, on the same bytes in memory, in one process.
// Ours and stb_image allocate their output for every picture; so does the "turbo" figure,
// while "reused" has TurboJPEG decode into one buffer kept across calls (no page faults on a
// fresh block: the difference shows on the largest pictures).
// First checks, for every file, that the decoder's block equals the plain reference decoder's
// byte for byte. Prints megapixels per second and the ratios.
//   bench_jpeg FILE.jpg ...
//   bench_jpeg --ours FILE.jpg ...   only this decoder, one line per file (the Windows build,
//                                    which has neither library, always works this way)
#if KV_BENCH_LIBS
#include <turbojpeg.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#if KV_BENCH_LIBS
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#include <stb/stb_image.h>
#endif

#include "image/jpeg.h"
#include "jpeg_reference.h"

namespace {

using Clock = std::chrono::steady_clock;

std::vector<uint8_t> ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Seconds per call of each function: the best of several rounds, each long enough to time.
// The rounds take the decoders in turn, so that a busy moment of the machine does not fall on
// one of them only.
std::vector<double> TimePerCall(const std::vector<std::function<void()>>& fns) {
    std::vector<int> batch(fns.size(), 1);
    for (size_t i = 0; i < fns.size(); ++i) {
        fns[i]();  // warm the caches and the allocator
        for (;;) {
            auto t0 = Clock::now();
            for (int k = 0; k < batch[i]; ++k) fns[i]();
            if (std::chrono::duration<double>(Clock::now() - t0).count() > 0.04) break;
            batch[i] *= 2;
        }
    }
    std::vector<double> best(fns.size(), 1e9);
    for (int round = 0; round < 9; ++round) {
        for (size_t i = 0; i < fns.size(); ++i) {
            auto t0 = Clock::now();
            for (int k = 0; k < batch[i]; ++k) fns[i]();
            double s = std::chrono::duration<double>(Clock::now() - t0).count() / batch[i];
            best[i] = std::min(best[i], s);
        }
    }
    return best;
}

const char* Layout(const std::string& name) {
    for (const char* l : {"444", "422", "420", "440", "grey"}) {
        if (name.find(l) != std::string::npos) return l;
    }
    return "?";
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<const char*> files;
    bool oursOnly = !KV_BENCH_LIBS;
    for (int a = 1; a < argc; ++a) {
        if (std::strcmp(argv[a], "--ours") == 0) {
            oursOnly = true;
        } else {
            files.push_back(argv[a]);
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "usage: bench_jpeg [--ours] FILE.jpg ...\n");
        return 2;
    }
#if KV_BENCH_LIBS
    tjhandle tj = tjInitDecompress();
#endif
    if (oursOnly) {
        std::printf("%-20s %-5s %10s %5s  %7s\n", "image", "", "size", "bpp", "MP/s");
    } else {
        std::printf("%-20s %-5s %10s %5s  %7s %7s %7s %7s  %7s %7s %7s\n", "image", "", "size",
                    "bpp", "ours", "turbo", "reused", "stb", "/turbo", "/reused", "/stb");
        std::printf("%-20s %-5s %10s %5s  %7s %7s %7s %7s\n", "", "", "", "", "MP/s", "MP/s",
                    "MP/s", "MP/s");
    }
    int failures = 0;
    for (const char* path : files) {
        const std::vector<uint8_t> f = ReadFile(path);
        std::string name = path;
        name = name.substr(name.find_last_of("/\\") + 1);

        // the pixels first: the decoder must equal the reference
        kv::DecodedImage image;
        if (kv::DecodeJpeg(f.data(), uint32_t(f.size()), &image) != kv::kJpegOk || !image.block) {
            std::printf("%-20s: not decoded\n", name.c_str());
            ++failures;
            continue;
        }
        const int w = kv::DibWidth(image), h = kv::DibHeight(image);
        kvref::ReferenceImage ref = kvref::ReferenceDecode(f.data(), f.size());
        const bool same = ref.status == 0 && ref.block.size() == image.size &&
                          std::memcmp(ref.block.data(), image.block, image.size) == 0;
        kv::FreeDecodedImage(&image);
        if (!same) {
            std::printf("%-20s: PIXELS DIFFER FROM THE REFERENCE\n", name.c_str());
            ++failures;
            continue;
        }

        const double mp = double(w) * h / 1e6;
        char size[32];
        std::snprintf(size, sizeof size, "%dx%d", w, h);
        const double bpp = 8.0 * f.size() / (double(w) * h);
        std::vector<std::function<void()>> decoders = {[&] {
            kv::DecodedImage im;
            kv::DecodeJpeg(f.data(), uint32_t(f.size()), &im);
            kv::FreeDecodedImage(&im);
        }};
#if KV_BENCH_LIBS
        const int pitch = int(kv::DibStride(uint32_t(w)));
        std::vector<uint8_t> bgr(oursOnly ? 0 : size_t(pitch) * h);
        if (!oursOnly) {
            decoders.push_back([&] {
                unsigned char* out = static_cast<unsigned char*>(std::malloc(size_t(pitch) * h));
                tjDecompress2(tj, f.data(), f.size(), out, w, pitch, h, TJPF_BGR,
                              TJFLAG_BOTTOMUP);
                std::free(out);
            });
            decoders.push_back([&] {
                tjDecompress2(tj, f.data(), f.size(), bgr.data(), w, pitch, h, TJPF_BGR,
                              TJFLAG_BOTTOMUP);
            });
            decoders.push_back([&] {
                int x, y, n;
                stbi_uc* p = stbi_load_from_memory(f.data(), int(f.size()), &x, &y, &n, 3);
                stbi_image_free(p);
            });
        }
#endif
        const std::vector<double> t = TimePerCall(decoders);
        if (oursOnly) {
            std::printf("%-20s %-5s %10s %5.2f  %7.1f\n", name.c_str(), Layout(name), size, bpp,
                        mp / t[0]);
            continue;
        }
        const double ours = t[0], turbo = t[1], reused = t[2], stb = t[3];
        std::printf("%-20s %-5s %10s %5.2f  %7.1f %7.1f %7.1f %7.1f  %7.2f %7.2f %7.2f\n",
                    name.c_str(), Layout(name), size, bpp, mp / ours, mp / turbo, mp / reused,
                    mp / stb, turbo / ours, reused / ours, stb / ours);
    }
#if KV_BENCH_LIBS
    tjDestroy(tj);
#endif
    std::printf("pixels equal to the reference on every image: %s\n", failures ? "NO" : "yes");
    return failures ? 1 : 0;
}
