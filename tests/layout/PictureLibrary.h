#pragma once

#include <map>
#include <memory>
#include <string>

#include "tests/game/screens/Picture.h"

namespace layout {

// The content pack's pictures, each read once, as ARGB pixels.
class PictureLibrary {
public:
    explicit PictureLibrary(std::string folder) : folder_(std::move(folder)) {}
    // Null when the file is missing or not a picture.
    const Picture* get(const std::string& file);

private:
    std::string folder_;
    std::map<std::string, std::unique_ptr<Picture>> pictures_;
};

}  // namespace layout
