// Which fonts the font lists offer (the options sheet's and the print dialog's): the panes lay
// their texts out by character counts, so only fixed-pitch faces will do; vertical faces (their
// names begin with "@"), decorative faces and names that do not fit the 32-byte face fields are
// left out. The window enumerates the fonts of the Shift-JIS character set and asks this for
// each one, passing the face name and the LOGFONT's lfPitchAndFamily byte.
#pragma once

#include <cstdint>
#include <cstring>

namespace kv {

// lfPitchAndFamily: the pitch in bits 0-1, the family in bits 4-7 (the Win32 values).
enum : uint8_t {
    kPitchMask = 0x03,
    kFixedPitch = 0x01,
    kFamilyMask = 0xF0,
    kFamilyDecorative = 0x50,
};

inline bool OfferFont(const char* face, uint8_t pitchAndFamily) {
    return (pitchAndFamily & kPitchMask) == kFixedPitch && face[0] != '@' &&
           (pitchAndFamily & kFamilyMask) != kFamilyDecorative && std::strlen(face) < 32;
}

}  // namespace kv
