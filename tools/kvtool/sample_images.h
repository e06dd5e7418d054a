// The sample catalogue's attached images: posters and stills drawn here from gradients and
// simple shapes, encoded as baseline JPEG files of every layout the program reads, and the
// movies that name them (single files, a file in a folder of its own, a sub-folder of stills).
#pragma once

#include <string>

#include "jpeg_writer.h"

namespace kvtool {

struct SampleImageFile {
    const char* path;  // inside the image folder, "/" between folders
    int width;
    int height;
    JpegLayout layout;
    void (*paint)(Picture* picture);
};

extern const SampleImageFile kSampleImageFiles[];
extern const int kSampleImageFileCount;

// A movie of the sample (by its title) and the image name it stores: relative to the image
// folder, "\" between folders; a sub-folder's name for a set of stills.
struct SampleImageName {
    const char* title;
    const char* name;
};

extern const SampleImageName kSampleImageNames[];
extern const int kSampleImageNameCount;

// The picture of one file, as it is encoded.
Picture PaintSampleImage(const SampleImageFile& file);

// Writes every file into the folder (made, with its sub-folders, when missing). False with a
// reason when a folder or file cannot be written.
bool WriteSampleImages(const std::string& folder, std::string* why);

}  // namespace kvtool
