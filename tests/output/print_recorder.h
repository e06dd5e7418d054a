// A PageSink that records the draw calls of a print job instead of printing them. Its font is
// 10 units wide per byte and 20 high, so "漢" measures 20 x 20 and every position is exact.
// It also checks that the calls come in a printer's order (text only on an open sheet, no
// sheet started twice or ended when none is open).
#pragma once

#include <string>
#include <vector>

#include "output/print_layout.h"

namespace kv {

class PageRecorder : public PageSink {
public:
    struct Text {
        int sheet;          // from 1
        PrintBox box;
        PrintAlign align;
        std::string text;
    };

    // Every call as a line: "font FACE HEIGHT", "start", "end",
    // "text LEFT,TOP,RIGHT,BOTTOM L|C|R TEXT".
    std::vector<std::string> calls;
    std::vector<Text> texts;
    std::string face;
    int fontHeight = 0;
    int sheets = 0;            // sheets started
    int misordered = 0;        // calls a printer would not take in this order
    int failStart = 0;         // the Nth StartPage fails (0: none)
    int failEnd = 0;           // the Nth EndPage fails
    bool measurable = true;

    void UseFont(const char* f, int height) override {
        if (!calls.empty()) ++misordered;
        face = f;
        fontHeight = height;
        calls.push_back("font " + face + " " + std::to_string(height));
    }
    bool StartPage() override {
        if (open_) ++misordered;
        calls.push_back("start");
        if (++starts_ == failStart) return false;
        open_ = true;
        ++sheets;
        return true;
    }
    bool EndPage() override {
        if (!open_) ++misordered;
        open_ = false;
        calls.push_back("end");
        return ++ends_ != failEnd;
    }
    bool MeasureText(const char*, int length, int* width, int* height) override {
        if (!measurable) return false;
        *width = 10 * length;
        *height = 20;
        return true;
    }
    void PutText(const PrintBox& box, const char* text, int length, PrintAlign align) override {
        if (!open_) ++misordered;
        std::string t(text, static_cast<size_t>(length));
        texts.push_back({sheets, box, align, t});
        const char* a = align == kPrintCentre ? "C" : align == kPrintRight ? "R" : "L";
        calls.push_back("text " + std::to_string(box.left) + "," + std::to_string(box.top) + "," +
                        std::to_string(box.right) + "," + std::to_string(box.bottom) + " " + a + " " + t);
    }

    bool Open() const { return open_; }
    // The texts drawn on one sheet, as their call lines.
    std::vector<std::string> Sheet(int sheet) const {
        std::vector<std::string> out;
        for (const Text& t : texts)
            if (t.sheet == sheet) out.push_back(Line(t));
        return out;
    }
    // The first text equal to `text`, or null.
    const Text* Find(const std::string& text) const {
        for (const Text& t : texts)
            if (t.text == text) return &t;
        return nullptr;
    }
    static std::string Line(const Text& t) {
        return std::to_string(t.box.left) + "," + std::to_string(t.box.top) + "," + std::to_string(t.box.right) + "," +
               std::to_string(t.box.bottom) + " " + t.text;
    }

private:
    bool open_ = false;
    int starts_ = 0;
    int ends_ = 0;
};

}  // namespace kv
