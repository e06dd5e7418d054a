// The statistics window's file information.
#include "browse/statistics.h"

#include <cstdio>

#include "store/file.h"
#include "store/model.h"

namespace kv {

uint32_t PersonsWithAppearances() {
    uint32_t n = 0;
    for (int s = 0; s < kSlotCount; ++s) {
        for (Handle h = Model.personLists[s]; h != kNull; h = At<PersonNode>(h)->next) n += At<PersonNode>(h)->appearances != kNull;
    }
    return n;
}

uint32_t FreeRecordBytes() {
    uint32_t n = 0;
    for (Handle h = Model.freeRecords; h != kNull; h = At<FreeNode>(h)->next) n += At<FreeNode>(h)->length;
    return n;
}

void FormatFileInfo(char* out, int size) {
    char digits[16];
    int width = std::snprintf(digits, sizeof digits, "%u", CatalogueSize);
    std::snprintf(out, static_cast<size_t>(size),
                  " 登録映画本数　：%*u\n 登録人名数　　：%*u\n ファイルサイズ：%u\n 削除領域サイズ：%*u\n", width,
                  Model.movieCount, width, PersonsWithAppearances(), CatalogueSize, width, FreeRecordBytes());
}

}  // namespace kv
