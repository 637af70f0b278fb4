#include "engine/render/PictureFile.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>

#include "engine/render/PngWriter.h"

namespace engine {
namespace {

bool endsWithIgnoringCase(const std::string& text, const std::string& suffix) {
    if (text.size() < suffix.size()) return false;
    return std::equal(suffix.rbegin(), suffix.rend(), text.rbegin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

// An SDL stream that only appends what is written to the vector behind it.
size_t appendToVector(SDL_RWops* stream, const void* data, size_t size, size_t count) {
    auto* out = static_cast<std::vector<uint8_t>*>(stream->hidden.unknown.data1);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size * count);
    return count;
}

bool encodeJpeg(SDL_Surface* pixels, std::vector<uint8_t>& out) {
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) return false;
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->size = [](SDL_RWops*) -> Sint64 { return -1; };
    stream->seek = [](SDL_RWops*, Sint64, int) -> Sint64 {
        return SDL_SetError("a picture being encoded cannot seek");
    };
    stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    stream->write = appendToVector;
    stream->close = [](SDL_RWops*) { return 0; };
    stream->hidden.unknown.data1 = &out;
    out.clear();
    bool ok = IMG_SaveJPG_RW(pixels, stream, 0, 90) == 0;
    SDL_FreeRW(stream);
    return ok;
}

}  // namespace

bool encodePictureFile(SDL_Surface* pixels, const std::string& name, std::vector<uint8_t>& out) {
    if (endsWithIgnoringCase(name, ".jpg") || endsWithIgnoringCase(name, ".jpeg"))
        return pixels ? encodeJpeg(pixels, out) : SDL_SetError("no pixels to write") == 0;
    return encodePng(pixels, out);
}

}  // namespace engine
