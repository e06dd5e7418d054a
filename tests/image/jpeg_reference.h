// A plain reference for the JPEG decoder, for tests, the fuzz target and the benchmark: the
// same subset, statuses and arithmetic, written to be read rather than to be fast (Huffman
// codes decoded bit by bit, the transform and the colour conversion as their formulas, every
// byte access checked). The decoder's output must equal it byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kvref {

struct ReferenceImage {
    int status = 0;
    std::vector<uint8_t> block;  // the whole DecodedImage block; empty when there is no image
};

ReferenceImage ReferenceDecode(const uint8_t* data, size_t size);

}  // namespace kvref
