// A small catalogue file made from a plain description: definitions, persons (readings made
// keys), alias groups and movies with their staff, each record built by the format's own record
// builders after a new header. For tests that open a catalogue the way a user does (the GUI
// tests open it in the main window), so that the model is what loading such a file gives.
#pragma once

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "index/reading.h"
#include "store/format.h"

namespace kvtest {

struct FileStaff {
    uint8_t type;
    int person;            // index into the persons
    const char* memo = nullptr;  // the staff annotation
};
struct FileMovie {
    const char* reading;   // kana, made a reading key
    const char* title;
    const char* yearCountry = nullptr;
    const char* supplement = nullptr;  // TextItemList of movie item codes
    const char* memo = nullptr;
    uint32_t date = 0;     // PackedDate
    uint8_t genre = 0;
    std::vector<FileStaff> staff;
    const char* image = nullptr;
};
struct FilePerson {
    const char* reading;
    const char* name;
    const char* info = "";
};
struct FileDefinition {
    uint16_t kindBits;     // kBitsGenre or kBitsStaffOrItem
    uint8_t code;
    const char* name;
};
struct FileCatalogue {
    std::vector<FileDefinition> definitions;
    std::vector<FilePerson> persons;
    std::vector<FileMovie> movies;
    std::vector<std::vector<int>> aliases;  // person indexes, the representative first
    const char* staffNameDelimiter = "･";
    uint16_t flags = 0;                     // CatalogueFlags besides those of a new header
};

inline std::string ReadingKeyOf(const char* reading, unsigned options) {
    char key[256];
    return kv::NormalizeReading(key, reading, sizeof key, options) > 0 ? std::string(key) : std::string();
}

// The file's bytes; empty when a record does not fit the format.
inline std::string CatalogueBytes(const FileCatalogue& c) {
    std::string file;
    kv::FileHeader h;
    kv::MakeNewHeader(&h, 96);
    std::memset(h.staffNameDelimiter, 0, sizeof h.staffNameDelimiter);
    std::strncpy(h.staffNameDelimiter, c.staffNameDelimiter, sizeof h.staffNameDelimiter - 1);
    h.flags = static_cast<uint16_t>(h.flags | c.flags);
    file.append(reinterpret_cast<const char*>(&h), sizeof h);
    uint8_t buf[kv::kMaxRecordLength + 16];
    bool ok = true;
    auto add = [&](uint32_t n) {
        if (n == 0) ok = false;
        file.append(reinterpret_cast<const char*>(buf), n);
    };
    // the order byte is the position within the definition's own table
    auto table = [](const FileDefinition& d) {
        if (d.kindBits == kv::kBitsGenre) return d.code >= 16 ? 0 : 1;
        if (!(d.code & kv::kDetailItemBit)) return 2;
        return (d.code & kv::kPersonItemBit) ? 4 : 3;
    };
    int order[5] = {};
    for (const FileDefinition& d : c.definitions)
        add(kv::BuildDefinitionRecord(buf, d.kindBits, d.code, static_cast<uint8_t>(order[table(d)]++), d.name));
    std::vector<uint32_t> offsets;
    for (const FilePerson& p : c.persons) {
        offsets.push_back(static_cast<uint32_t>(file.size()));
        std::string key = ReadingKeyOf(p.reading, kv::kKeepLatinNames);
        add(kv::BuildPersonRecord(buf, key.c_str(), p.name, p.info, static_cast<uint32_t>(std::strlen(p.info))));
    }
    for (const std::vector<int>& group : c.aliases) {
        std::vector<uint32_t> members;
        for (int i : group) members.push_back(offsets[static_cast<size_t>(i)]);
        add(kv::BuildAliasRecordBytes(buf, members.data(), static_cast<int>(members.size())));
    }
    for (const FileMovie& m : c.movies) {
        std::vector<kv::MovieStaffSpec> staff;
        for (const FileStaff& s : m.staff) staff.push_back({s.type, offsets[static_cast<size_t>(s.person)], s.memo});
        std::string key = ReadingKeyOf(m.reading, 0);
        kv::MovieSpec parts;
        parts.reading = key.c_str();
        parts.title = m.title;
        parts.yearCountry = m.yearCountry;
        parts.supplement = m.supplement;
        parts.imageName = m.image;
        parts.memo = m.memo;
        parts.date = m.date;
        parts.genreCode = m.genre;
        parts.staff = staff.data();
        parts.staffCount = static_cast<int>(staff.size());
        add(kv::BuildMovieRecord(buf, sizeof buf, parts));
    }
    return ok ? file : std::string();
}

// Writes the catalogue to the path; false when it could not be built or written.
inline bool WriteCatalogueFile(const FileCatalogue& c, const std::string& path) {
    std::string bytes = CatalogueBytes(c);
    if (bytes.empty()) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return out.good();
}

inline std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace kvtest
