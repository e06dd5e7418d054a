// The personal information pop-up's text.
#include "browse/personal_info.h"

#include <cstdio>

#include "store/format.h"
#include "store/model.h"
#include "store/writer.h"

namespace kv {

int FormatPersonalInfo(Handle person, char* out, int size) {
    if (size <= 0) return 1;
    out[0] = 0;
    // a person record never holds more than a record's bytes; a larger length is no record
    if (At<PersonNode>(person)->infoLength > kMaxRecordLength) return 1;
    char info[kMaxRecordLength + 1];
    if (ReadPersonInfo(person, info) < 0) return 1;
    FormatTextItemList(out, info, size, &Model.personItems, 1);
    if (out[0] == 0) std::snprintf(out, static_cast<size_t>(size), "%s", "個人情報はありません");
    return 0;
}

}  // namespace kv
