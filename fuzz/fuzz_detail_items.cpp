// The detail-item checker and encoder on any box text, with any table of predefined items and
// any answers to the attribute question. The input is: one byte choosing the table (bit 7:
// person items) and the number of predefined items (bits 0-2), one attribute byte per
// predefined item, eight answer bytes, then the box text.
//
// A refusal names message 9, 10 or 17 and a line of the box. An accepted text compacts to a
// text no longer than the box, checks again to itself without a question, and encodes (in a
// buffer of its own and in place alike) to exactly the length the check gave: code bytes of
// the table's slots, each with a defined item, and values without control bytes. Filled back
// into a box and checked and encoded again it gives the same bytes. The catalogue stays a
// gap-free run of valid records, and the names never written are the ones removed at the end.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "edit/detail_items.h"
#include "memory_platform.h"
#include "store/file.h"
#include "store/format.h"
#include "store/model.h"
#include "store/status.h"
#include "store/writer.h"

namespace {

class ScriptedUser : public kv::UserPlatform {
public:
    std::deque<uint8_t> answers;
    int questions = 0;
    uint8_t AskItemAttribute(const char*) override {
        ++questions;
        if (answers.empty()) return kv::kItemAttributeDeclined;
        uint8_t a = answers.front();
        answers.pop_front();
        return a;
    }
};

kvfuzz::MemoryPlatform g_platform;
ScriptedUser g_user;

// A broken property is a finding; the line tells which.
#define Require(condition)                                               \
    do {                                                                 \
        if (!(condition)) {                                              \
            std::fprintf(stderr, "property broken at line %d\n", __LINE__); \
            __builtin_trap();                                            \
        }                                                                \
    } while (0)

bool WalksWhole(const std::vector<uint8_t>& f) {
    uint32_t size = static_cast<uint32_t>(f.size());
    for (uint32_t at = kv::kHeaderSize; at < size;) {
        if (at + 2 > size) return false;
        uint16_t word = kv::ReadU16(f.data() + at);
        if (!kv::RecordWordValid(word, at, size)) return false;
        at += kv::RecordLengthOf(word);
    }
    return true;
}

int Lines(const char* text) {
    int n = 0;
    kv::DetailLine l;
    for (const char* p = text; kv::SplitDetailLine(p, &l); p = l.next) ++n;
    return n;
}

// The encoded bytes: each entry a code byte of the table with a defined item, then its value.
void CheckEncoded(const char* encoded, int length, const kv::DefinitionTable* table) {
    Require(std::strlen(encoded) == static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(encoded[i]);
        if (c >= 0x20) continue;
        Require(i + 1 < length && static_cast<unsigned char>(encoded[i + 1]) >= 0x20);  // never empty
        if (c == kv::kItemUnnamed) continue;
        int slot = c & 0x0F;
        Require((c & 0xF0) == kv::kItemCodeBase && (slot & 7) != 0 && (slot & 8) == table->familyBit);
        Require(kv::DefinitionName(table, slot + 256) != nullptr);
    }
    Require(length == 0 || static_cast<unsigned char>(encoded[0]) < 0x20);
}

std::string Encode(const std::string& compacted, kv::DefinitionTable* table, int length) {
    std::vector<char> out(static_cast<size_t>(length) + 1, '\x7F');
    Require(kv::EncodeDetailText(compacted.c_str(), table, out.data(), length) == 0);
    Require(out[static_cast<size_t>(length)] == 0);
    return std::string(out.data(), static_cast<size_t>(length));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 9 || size > 8192) return 0;
    kv::SetPlatform(&g_platform);
    kv::SetUser(&g_user);
    kv::StatusWord = 0;
    kv::ResetModel();
    kv::FileHeader header;
    kv::MakeNewHeader(&header, 96);
    g_platform.file.assign(reinterpret_cast<uint8_t*>(&header), reinterpret_cast<uint8_t*>(&header) + sizeof header);
    Require(kv::OpenFile(&kv::Catalogue, "fuzz.dat", kv::kOpenExisting, 0) == 0);
    kv::CatalogueSize = kv::kHeaderSize;
    kv::CurrentHeader = kv::HeaderAtOpen = header;

    bool persons = (data[0] & 0x80) != 0;
    kv::DefinitionTable* table = persons ? &kv::Model.personItems : &kv::Model.movieItems;
    int presets = data[0] & 7;
    size_t at = 1;
    static const char* const kNames[7] = {"time", "from", "date", "A B", "x y ", "\x8f\xe3", "long name of 27 bytes here"};
    static const uint8_t kAttributes[4] = {kv::kAttributeText, kv::kAttributeNumber, kv::kAttributeDate, 0x20};
    for (int i = 0; i < presets && at < size; ++i, ++at) {
        int r;
        uint8_t code = static_cast<uint8_t>(kv::kDetailItemBit | kAttributes[data[at] & 3] | (table->familyBit + 1 + i));
        kv::Handle d = kv::InsertDefinition(table, kNames[i], static_cast<uint16_t>(0xFF00 | code), &r);
        Require(r == 0);
        kv::Model.usage[code & 0x0F] |= table->definedBit | table->usedBit;
        Require(kv::WriteDefinition(&kv::Catalogue, d, kv::kBitsStaffOrItem) != kv::kWriteFailed);
    }
    g_user.answers.clear();
    for (int i = 0; i < 8 && at < size; ++i, ++at) {
        static const uint8_t kAnswers[4] = {kv::kItemAttributeText, kv::kItemAttributeNumber, kv::kItemAttributeDate, 0};
        g_user.answers.push_back(data[at] < 0xF0 ? kAnswers[data[at] & 3] : data[at]);
    }
    std::string box(reinterpret_cast<const char*>(data + at), size - at);
    box = box.c_str();  // the box text ends at a NUL
    const int control = 1003;

    std::string text = box;
    kv::DetailCheck r = kv::CheckDetailText(&text[0], table, control);
    text = text.c_str();
    switch (r.status) {
    case kv::kDetailRefused:
        Require(r.verdict.message == 9 || r.verdict.message == 10 || r.verdict.message == 17);
        Require(r.verdict.argument >= 1 && r.verdict.argument <= Lines(box.c_str()));
        Require(r.verdict.control == control);
        break;
    case kv::kDetailDeclined:
        Require(r.verdict.message == 0 && r.verdict.control == control);
        break;
    case kv::kDetailNoMemory:
        Require(false);  // this platform never refuses memory
        break;
    case kv::kDetailAccepted: {
        Require(r.length >= 0 && text.size() <= box.size() && static_cast<size_t>(r.length) <= text.size());
        // checked again, the compacted text is itself and asks nothing
        int questions = g_user.questions;
        std::string again = text;
        kv::DetailCheck r2 = kv::CheckDetailText(&again[0], table, control);
        Require(r2.status == kv::kDetailAccepted && r2.length == r.length && again.c_str() == text);
        Require(g_user.questions == questions);

        std::string encoded = Encode(text, table, r.length);
        CheckEncoded(encoded.c_str(), r.length, table);
        std::string inPlace = text;
        Require(kv::EncodeDetailText(inPlace.c_str(), table, &inPlace[0], r.length) == 0);
        Require(std::string(inPlace.c_str()) == encoded);

        // the box the dialog shows for the stored text gives the same bytes
        std::vector<char> shown(encoded.size() * 32 + kv::kDetailBoxRoom);
        kv::FillDetailBox(kv::DetailFill::kStoredWithTemplate, encoded.c_str(), table, shown.data(),
                          static_cast<int>(shown.size()));
        std::string reshown = shown.data();
        kv::DetailCheck r3 = kv::CheckDetailText(&reshown[0], table, control);
        Require(r3.status == kv::kDetailAccepted && r3.length == r.length && g_user.questions == questions);
        Require(Encode(reshown.c_str(), table, r3.length) == encoded);
        break;
    }
    }
    Require(WalksWhole(g_platform.file));
    // every name with a record holds a slot of the table; the others go at the close
    for (kv::Handle h = table->head; h != kv::kNull; h = kv::At<kv::DefinitionNode>(h)->next) {
        const kv::DefinitionNode* d = kv::At<kv::DefinitionNode>(h);
        int slot = d->code & 0x0F;
        if (d->fileOffset) {
            Require((slot & 7) != 0 && (slot & 8) == table->familyBit && (d->code & kv::kDetailItemBit));
            Require(kv::Model.usage[slot] & table->definedBit);
        } else {
            Require((slot & 7) == 0);
        }
    }
    kv::RemoveUnwrittenNames();
    for (kv::Handle h = table->head; h != kv::kNull; h = kv::At<kv::DefinitionNode>(h)->next)
        Require(kv::At<kv::DefinitionNode>(h)->fileOffset != 0);
    kv::HeaderAtOpen = kv::CurrentHeader;
    kv::CloseFile(&kv::Catalogue);
    return 0;
}
