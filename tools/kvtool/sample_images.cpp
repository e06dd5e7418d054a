// The sample catalogue's attached images, drawn from gradients and simple shapes.
#include "sample_images.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace kvtool {

namespace {

// Paints pictures in memory from a few shape routines and writes them as JPEG files.
// WriteSampleImages walks kSampleImageFiles; for each row PaintSampleImage makes a picture of the
// row's size and calls its painter, and the result is encoded in the row's layout. The shapes all
// end in Set and overwrite what is there, so a painter has to draw from back to front. A second
// table links film titles to image names, and its names must agree with the paths of the first.
struct Rgb {
    uint8_t r, g, b;
};

void Set(Picture* p, int x, int y, Rgb c) {
    // At computes an address without any check, so this test has to come first. It also lets
    // painters place shapes partly outside the picture.
    if (x < 0 || y < 0 || x >= p->width || y >= p->height) return;
    uint8_t* px = p->At(x, y);
    px[0] = c.r;
    px[1] = c.g;
    px[2] = c.b;
}

Rgb Mix(Rgb a, Rgb b, int t, int range) {
    // The bytes are widened to int, so a falling colour works too: from 200 to 90 at step 100 of
    // 223 gives 200 - 49 = 151. A range of 0, from a gradient one row high, is taken as 1 to avoid
    // dividing by zero.
    auto m = [&](uint8_t x, uint8_t y) { return static_cast<uint8_t>(x + (y - x) * t / (range > 0 ? range : 1)); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

// Rows y0 to y1 - 1 from one colour to the other.
void Gradient(Picture* p, int y0, int y1, Rgb top, Rgb bottom) {
    for (int y = std::max(y0, 0); y < std::min(y1, p->height); ++y) {
        // The step counts from the unclipped y0, so cutting off rows does not shift the colours.
        // The range is one less than the height, which gives the last row exactly the second
        // colour.
        Rgb c = Mix(top, bottom, y - y0, y1 - y0 - 1);
        for (int x = 0; x < p->width; ++x) Set(p, x, y, c);
    }
}

// The right and bottom edges are exclusive: x0 = 3, x1 = 6 fills three columns, and an empty or
// reversed range draws nothing.
void Box(Picture* p, int x0, int y0, int x1, int y1, Rgb c) {
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) Set(p, x, y, c);
    }
}

void Ellipse(Picture* p, int cx, int cy, int rx, int ry, Rgb c) {
    for (int y = cy - ry; y <= cy + ry; ++y) {
        for (int x = cx - rx; x <= cx + rx; ++x) {
            // The ellipse equation is multiplied out to avoid division, which makes the terms
            // large. For StarWars' planet, with radii 241 and 168, the left side reaches about
            // 3.28 thousand million at the corners, more than a 32-bit int holds.
            int64_t dx = x - cx, dy = y - cy;
            if (dx * dx * ry * ry + dy * dy * rx * rx <= int64_t(rx) * rx * ry * ry) Set(p, x, y, c);
        }
    }
}

// A triangle standing on its base from (x0, base) to (x1, base), its top at (tx, top).
void Peak(Picture* p, int x0, int x1, int base, int tx, int top, Rgb c) {
    for (int y = top; y < base; ++y) {
        // The height cannot be 0 here, as the loop runs only while top is above base. The sides
        // move outwards in proportion: Rashomon's roof, from 25 to 175 with its top at 100, is one
        // pixel wide in its first row and spans 28 to 172 in its last.
        int t = y - top, h = base - top;
        int left = tx + (x0 - tx) * t / h, right = tx + (x1 - tx) * t / h;
        for (int x = left; x <= right; ++x) Set(p, x, y, c);
    }
}

void Line(Picture* p, int x0, int y0, int x1, int y1, Rgb c) {
    // Bresenham's line: dy is kept negative and e carries the error of both axes, so one loop
    // serves every direction. Both end points are drawn.
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0), sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, e = dx + dy;
    for (;;) {
        Set(p, x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        // Taken once before the two tests, so that a step in x does not alter the decision about
        // y; both steps together make a diagonal move.
        int e2 = 2 * e;
        if (e2 >= dy) {
            e += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            e += dx;
            y0 += sy;
        }
    }
}

// A fixed sequence of numbers, so that every run draws the same stars and rain.
struct Random {
    uint32_t state;
    int Next(int range) {
        // Unsigned arithmetic wraps by definition. The low eight bits are dropped because they
        // repeat after short periods in a generator of this kind. The range must be above 0.
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 8) % static_cast<uint32_t>(range));
    }
};

void Rain(Picture* p, int count, uint32_t seed, Rgb c) {
    Random r{seed};
    for (int i = 0; i < count; ++i) {
        // Declarators are evaluated from left to right, so the draws stay in this order; swapping
        // them would change the picture. A length runs from 6 to 15, and one of 12 leans 4 pixels
        // to the left.
        int x = r.Next(p->width), y = r.Next(p->height), length = 6 + r.Next(10);
        Line(p, x, y, x - length / 3, y + length, c);
    }
}

void Stars(Picture* p, int count, uint32_t seed) {
    Random r{seed};
    for (int i = 0; i < count; ++i) {
        // The brightness lies between 150 and 255, so it fits a byte.
        int x = r.Next(p->width), y = r.Next(p->height), light = 150 + r.Next(106);
        Rgb c{static_cast<uint8_t>(light), static_cast<uint8_t>(light), static_cast<uint8_t>(light)};
        Set(p, x, y, c);
        if (r.Next(6) == 0) {  // a brighter one, as a small cross
            Box(p, x - 1, y, x + 2, y + 1, c);
            Box(p, x, y - 1, x + 1, y + 2, c);
        }
    }
}

// A frame around a poster.
void Frame(Picture* p, int width, Rgb c) {
    Box(p, 0, 0, p->width, width, c);
    Box(p, 0, p->height - width, p->width, p->height, c);
    Box(p, 0, 0, width, p->height, c);
    Box(p, p->width - width, 0, p->width, p->height, c);
}

void SevenSamurai(Picture* p) {
    int w = p->width, h = p->height;
    Gradient(p, 0, h * 2 / 3, {200, 200, 200}, {90, 90, 90});
    Gradient(p, h * 2 / 3, h, {70, 70, 70}, {20, 20, 20});
    for (int i = 0; i < 7; ++i) {
        // At a width of 240 the figures stand at x = 30, 60 and so on up to 210, every second one
        // 12 rows lower.
        int x = w / 8 + i * w / 8, top = h / 2 + (i % 2) * 12;
        Box(p, x - 7, top, x + 8, h * 2 / 3 + 30, {30, 30, 30});
        Ellipse(p, x, top - 9, 8, 9, {30, 30, 30});
        Line(p, x + 9, top - 20, x + 9, top + 40, {230, 230, 230});  // the sword
    }
    Rain(p, 260, 7, {235, 235, 235});
    // Drawn last, so that it covers the rain at the edges.
    Frame(p, 6, {10, 10, 10});
}

void Godzilla(Picture* p) {
    int w = p->width, h = p->height;
    Gradient(p, 0, h, {10, 20, 70}, {0, 0, 0});
    Ellipse(p, w * 3 / 4, h / 3, 60, 60, {230, 90, 20});  // the fire behind
    Ellipse(p, w * 3 / 4, h / 3, 40, 40, {255, 190, 60});
    Ellipse(p, w / 2, h / 2 + 10, 55, 85, {20, 60, 30});  // the body, head and spikes
    Ellipse(p, w / 2 + 25, h / 4, 28, 22, {20, 60, 30});
    // Each spike sits 8 pixels further right and 22 lower than the one before, while all the tips
    // stay at the same x to the left.
    for (int i = 0; i < 5; ++i) Peak(p, w / 2 - 45 + i * 8, w / 2 - 35 + i * 8, h / 3 + i * 22, w / 2 - 60, h / 3 + i * 22 - 20, {40, 90, 50});
    Random r{3};
    for (int x = 0; x < w; x += 22) {  // the city, its windows lit
        // Towers are 40 to 129 pixels high. They are 18 wide at a step of 22, which leaves gaps of
        // 4.
        int top = h - 40 - r.Next(90);
        Box(p, x, top, x + 18, h, {35, 35, 45});
        for (int y = top + 5; y < h - 5; y += 9) {
            for (int wx = x + 3; wx < x + 15; wx += 6) {
                // Zero comes up about one time in three and leaves that window dark.
                if (r.Next(3)) Box(p, wx, y, wx + 3, y + 4, {250, 220, 90});
            }
        }
    }
    Frame(p, 5, {120, 20, 10});
}

void Totoro(Picture* p) {
    int w = p->width, h = p->height;
    Gradient(p, 0, h, {110, 180, 240}, {220, 240, 255});
    // The hills are ellipses centred below the bottom edge, so only their tops show.
    Ellipse(p, w / 4, h + 20, w / 2, h / 2, {70, 150, 60});
    Ellipse(p, w * 3 / 4, h + 40, w / 2, h / 2, {50, 120, 45});
    Ellipse(p, w / 2, h * 3 / 5, 70, 80, {110, 110, 120});   // the body
    Ellipse(p, w / 2, h * 2 / 3 + 5, 48, 50, {230, 225, 200});  // the belly
    Peak(p, w / 2 - 50, w / 2 - 30, h * 3 / 5 - 60, w / 2 - 45, h * 3 / 5 - 110, {110, 110, 120});  // ears
    Peak(p, w / 2 + 30, w / 2 + 50, h * 3 / 5 - 60, w / 2 + 45, h * 3 / 5 - 110, {110, 110, 120});
    for (int side : {-1, 1}) {
        Ellipse(p, w / 2 + side * 28, h * 3 / 5 - 40, 11, 11, {255, 255, 255});
        Ellipse(p, w / 2 + side * 28, h * 3 / 5 - 40, 5, 5, {10, 10, 10});
    }
    Box(p, w / 2 + 80, h / 3, w / 2 + 84, h * 3 / 4, {60, 40, 30});  // an umbrella's handle
    Ellipse(p, w / 2 + 82, h / 3, 30, 14, {200, 40, 40});
}

void StarWars(Picture* p) {
    int w = p->width, h = p->height;
    Box(p, 0, 0, w, h, {0, 0, 0});
    Stars(p, 500, 11);
    // At a height of 337 the centre lies at row 449 and the upper edge at row 281, leaving a low
    // arc in view.
    Ellipse(p, w / 2, h + h / 3, w, h / 2, {150, 110, 60});  // a desert planet's rim
    for (int i = 0; i < 9; ++i) {  // the text receding
        // From the first line to the ninth the width falls from 160 to 16 pixels and the height
        // from 4 rows to 2.
        int y = h / 3 + i * 16, half = w / 3 - i * 9;
        Box(p, w / 2 - half, y, w / 2 + half, y + 4 - i / 4, {250, 210, 40});
    }
}

void BladeRunner(Picture* p) {
    int w = p->width, h = p->height;
    Gradient(p, 0, h / 2, {40, 10, 60}, {230, 110, 40});
    Gradient(p, h / 2, h, {60, 30, 50}, {5, 5, 15});
    Peak(p, w / 2 - 300, w / 2 + 300, h, w / 2, h / 4, {80, 50, 35});  // the pyramid behind the towers
    Random r{5};
    // The step is taken at the end of the body, by the tower's width plus 10. The width is at
    // least 60, so the loop ends.
    for (int x = 0; x < w;) {
        int width = 60 + r.Next(140), top = h / 5 + r.Next(h / 2);
        Rgb c{static_cast<uint8_t>(15 + r.Next(20)), static_cast<uint8_t>(15 + r.Next(15)), static_cast<uint8_t>(25 + r.Next(25))};
        Box(p, x, top, x + width, h, c);
        for (int i = 0; i < 4; ++i) {  // neon signs
            // A sign starts inside its tower but may run past the right edge; the next tower,
            // drawn later, can cover that part. The tower's top is at most row 839 of 1200, so the
            // range for ny stays positive.
            int nx = x + r.Next(width), ny = top + r.Next(h - top);
            Rgb neon = i % 2 ? Rgb{40, 230, 240} : Rgb{240, 40, 200};
            Box(p, nx, ny, nx + 12 + r.Next(40), ny + 6 + r.Next(12), neon);
        }
        x += width + 10;
    }
    Rain(p, 3000, 13, {150, 160, 190});
}

void Sonatine(Picture* p) {
    Gradient(p, 0, p->height, {40, 120, 200}, {240, 240, 250});
    Ellipse(p, p->width / 2, p->height / 2, 4, 4, {250, 60, 40});
}

void TokyoStory1(Picture* p) {  // the harbour at Onomichi, in sepia
    int w = p->width, h = p->height;
    Gradient(p, 0, h / 2, {235, 215, 180}, {200, 170, 130});
    Gradient(p, h / 2, h, {120, 100, 80}, {70, 55, 40});
    Peak(p, -40, w / 2, h / 2, w / 5, h / 4, {150, 125, 95});
    Box(p, w / 2, h / 2 + 30, w / 2 + 70, h / 2 + 42, {50, 40, 30});  // a boat
    Box(p, w / 2 + 30, h / 2 + 5, w / 2 + 34, h / 2 + 30, {50, 40, 30});
}

void TokyoStory2(Picture* p) {  // a room with paper doors
    int w = p->width, h = p->height;
    Box(p, 0, 0, w, h, {180, 150, 110});
    Box(p, 20, 20, w - 20, h * 3 / 4, {240, 232, 210});
    // The end is inclusive: at a width of 320 the last bar starts at x = 300, on the right edge of
    // the paper.
    for (int x = 20; x <= w - 20; x += 35) Box(p, x, 20, x + 3, h * 3 / 4, {90, 60, 40});
    for (int y = 20; y <= h * 3 / 4; y += 30) Box(p, 20, y, w - 20, y + 3, {90, 60, 40});
    Box(p, 0, h * 3 / 4, w, h, {150, 130, 70});  // tatami
    Ellipse(p, w / 3, h * 3 / 4 - 10, 22, 30, {40, 40, 50});  // two seated figures
    Ellipse(p, w / 3, h * 3 / 4 - 50, 12, 12, {40, 40, 50});
    Ellipse(p, w * 2 / 3, h * 3 / 4 - 10, 22, 30, {60, 50, 50});
    Ellipse(p, w * 2 / 3, h * 3 / 4 - 50, 12, 12, {60, 50, 50});
}

void TokyoStory3(Picture* p) {  // the sea wall at Atami
    int w = p->width, h = p->height;
    Gradient(p, 0, h / 2, {230, 230, 230}, {170, 170, 170});
    Gradient(p, h / 2, h * 3 / 4, {110, 110, 110}, {80, 80, 80});
    Box(p, 0, h * 3 / 4, w, h, {60, 60, 60});
    for (int side : {0, 1}) {
        int x = w / 2 - 20 + side * 40;
        Box(p, x - 8, h * 3 / 4 - 40, x + 8, h * 3 / 4, {25, 25, 25});
        Ellipse(p, x, h * 3 / 4 - 48, 7, 8, {25, 25, 25});
    }
}

void Rashomon(Picture* p) {
    int w = p->width, h = p->height;
    Gradient(p, 0, h, {120, 120, 120}, {40, 40, 40});
    Box(p, w / 6, h / 4, w * 5 / 6, h / 4 + 18, {25, 25, 25});  // the gate's roof and posts
    Peak(p, w / 8, w * 7 / 8, h / 4, w / 2, h / 8, {25, 25, 25});
    Box(p, w / 4, h / 4, w / 4 + 14, h, {35, 35, 35});
    Box(p, w * 3 / 4 - 14, h / 4, w * 3 / 4, h, {35, 35, 35});
    Rain(p, 400, 17, {210, 210, 210});
}

}  // namespace

// Together the rows use all five layouts. Sizes such as 241 by 337 are no multiple of 8, so the
// encoder also meets blocks that the picture fills only in part.
const SampleImageFile kSampleImageFiles[] = {
    {"seven-samurai.jpg", 240, 336, JpegLayout::Grey, SevenSamurai},
    {"godzilla.jpg", 240, 336, JpegLayout::YCbCr420, Godzilla},
    {"totoro.jpg", 320, 226, JpegLayout::YCbCr422, Totoro},
    {"star-wars.jpg", 241, 337, JpegLayout::YCbCr444, StarWars},
    {"blade-runner.jpg", 1600, 1200, JpegLayout::YCbCr420, BladeRunner},  // larger than most screens
    {"sonatine.jpg", 24, 18, JpegLayout::YCbCr444, Sonatine},             // a tiny one
    {"tokyo-story/still-1.jpg", 320, 240, JpegLayout::YCbCr420, TokyoStory1},
    {"tokyo-story/still-2.jpg", 320, 240, JpegLayout::YCbCr440, TokyoStory2},
    {"tokyo-story/still-3.jpg", 317, 237, JpegLayout::Grey, TokyoStory3},
    {"extras/rashomon.jpg", 200, 280, JpegLayout::Grey, Rashomon},
};
const int kSampleImageFileCount = sizeof kSampleImageFiles / sizeof kSampleImageFiles[0];

// Titles are compared byte for byte with those of kSampleFilms, so both must be spelt alike.
// "tokyo-story" names the folder that holds the three stills.
const SampleImageName kSampleImageNames[] = {
    {"七人の侍", "seven-samurai.jpg"},
    {"ゴジラ", "godzilla.jpg"},
    {"となりのトトロ", "totoro.jpg"},
    {"スター・ウォーズ", "star-wars.jpg"},
    {"ブレードランナー", "blade-runner.jpg"},
    {"ソナチネ", "sonatine.jpg"},
    {"東京物語", "tokyo-story"},
    {"羅生門", "extras\\rashomon.jpg"},
};
const int kSampleImageNameCount = sizeof kSampleImageNames / sizeof kSampleImageNames[0];

Picture PaintSampleImage(const SampleImageFile& file) {
    // The pixels start as zeros, so whatever a painter leaves out is black.
    Picture p(file.width, file.height);
    file.paint(&p);
    return p;
}

bool WriteSampleImages(const std::string& folder, std::string* why) {
    namespace fs = std::filesystem;
    for (int i = 0; i < kSampleImageFileCount; ++i) {
        const SampleImageFile& f = kSampleImageFiles[i];
        fs::path path = fs::path(folder) / fs::path(f.path);
        std::error_code ec;
        // With an error code the call does not throw, and a folder that already exists is no
        // error. The parent path takes in sub-folders such as "tokyo-story".
        fs::create_directories(path.parent_path(), ec);
        if (ec) {
            *why = "cannot make the folder " + path.parent_path().string();
            return false;
        }
        std::vector<uint8_t> bytes = EncodeJpeg(PaintSampleImage(f), f.layout, 88);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closed before the test, because buffered bytes may fail only when they are flushed. A
        // failed open also leaves the stream in a failed state, so the single test covers opening,
        // writing and closing.
        out.close();
        if (!out) {
            *why = "cannot write " + path.string();
            return false;
        }
    }
    return true;
}

}  // namespace kvtool
