/*
 * Loads pictures on first request and caches them by file name.
 */
#include "tests/layout/PictureLibrary.h"

namespace layout {

const Picture* PictureLibrary::get(const std::string& file) {
    auto found = pictures_.find(file);
    if (found == pictures_.end()) {
        auto picture = std::make_unique<Picture>(Picture::load(folder_ + "/" + file));
        // The null is stored too, so a failed load is not repeated.
        if (picture->pixels.empty()) picture.reset();
        found = pictures_.emplace(file, std::move(picture)).first;
    }
    return found->second.get();
}

}  // namespace layout
