#include "engine/media/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace {

unsigned long nextUploadKey = 1;

std::map<std::string, RefPtr<Texture>>& cache() {
    static std::map<std::string, RefPtr<Texture>> textures;
    return textures;
}

// Never destroyed: textures held by statics may die after every other static is gone.
std::vector<std::pair<int, Texture::DestroyListener>>& destroyListeners() {
    static auto* listeners = new std::vector<std::pair<int, Texture::DestroyListener>>();
    return *listeners;
}

// The box of the pixels with a non-zero alpha, and whether all of them are opaque.
void scanAlpha(const SDL_Surface* surface, Rect& visible, bool& opaque) {
    int x0 = surface->w, y0 = surface->h, x1 = 0, y1 = 0;
    opaque = surface->w > 0 && surface->h > 0;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
        int first = 0;
        while (first < surface->w && (row[first] >> 24) == 0) ++first;
        if (first == surface->w) {
            opaque = false;
            continue;
        }
        int last = surface->w - 1;
        while ((row[last] >> 24) == 0) --last;
        if (first > 0 || last < surface->w - 1) opaque = false;
        for (int x = first; opaque && x <= last; ++x)
            if ((row[x] >> 24) != 0xFF) opaque = false;
        x0 = std::min(x0, first);
        x1 = std::max(x1, last + 1);
        y0 = std::min(y0, y);
        y1 = y + 1;
    }
    visible = x1 > x0 ? Rect(float(x0), float(y0), float(x1 - x0), float(y1 - y0)) : Rect();
}

// Warned once per file: screens ask for the same picture again and again.
void warnUnreadable(const std::string& path, const char* why) {
    static std::set<std::string> unreadable;
    if (unreadable.insert(path).second)
        Log::warning("unreadable picture \"%s\": %s", path.c_str(), why);
}

// The size a PNG file's header gives (its signature and first chunk, IHDR); false when the file
// does not start as a PNG picture does.
bool readPngSize(const std::string& path, int& width, int& height) {
    static constexpr unsigned char kStart[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                                 0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    unsigned char header[24];
    std::ifstream file(path, std::ios::binary);
    if (!file.read(reinterpret_cast<char*>(header), sizeof header) ||
        !std::equal(std::begin(kStart), std::end(kStart), header))
        return false;
    auto bigEndian = [&](int at) {
        return uint32_t(header[at]) << 24 | uint32_t(header[at + 1]) << 16 |
               uint32_t(header[at + 2]) << 8 | uint32_t(header[at + 3]);
    };
    uint32_t w = bigEndian(16), h = bigEndian(20);
    // The largest side a PNG may have.
    constexpr uint32_t kMaxSide = 0x7FFFFFFF;
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return false;
    width = int(w);
    height = int(h);
    return true;
}

}  // namespace

int Texture::addDestroyListener(DestroyListener listener) {
    static int nextId = 1;
    if (!listener) return 0;
    destroyListeners().emplace_back(nextId, std::move(listener));
    return nextId++;
}

void Texture::removeDestroyListener(int id) {
    auto& listeners = destroyListeners();
    std::erase_if(listeners, [id](const auto& entry) { return entry.first == id; });
}

Texture::Texture() : uploadKey_(nextUploadKey++) {}

bool Texture::adopt(SDL_Surface* surface) const {
    if (!surface) return false;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        if (!converted) return false;
        surface = converted;
    }
    surface_ = surface;
    scanAlpha(surface, visibleRect_, opaque_);
    return true;
}

Texture* Texture::createWithSurface(SDL_Surface* surface, const std::string& name) {
    if (!surface) return nullptr;
    auto* texture = new Texture();
    if (!texture->adopt(surface)) {
        texture->release();
        return nullptr;
    }
    texture->name_ = name;
    texture->width_ = texture->surface_->w;
    texture->height_ = texture->surface_->h;
    texture->autorelease();
    return texture;
}

Texture* Texture::createWithFile(const std::string& path, const std::string& name) {
    int width = 0, height = 0;
    if (!readPngSize(path, width, height)) {
        // Not a PNG: whatever else SDL_image reads is read now.
        SDL_Surface* surface = IMG_Load(path.c_str());
        if (!surface) warnUnreadable(path, IMG_GetError());
        return createWithSurface(surface, name);
    }
    auto* texture = new Texture();
    texture->name_ = name;
    texture->path_ = path;
    texture->width_ = width;
    texture->height_ = height;
    texture->autorelease();
    return texture;
}

void Texture::readFile() const {
    std::string path = std::move(path_);
    path_.clear();
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface) {
        warnUnreadable(path, IMG_GetError());
    } else if (surface->w != width_ || surface->h != height_) {
        SDL_FreeSurface(surface);
        warnUnreadable(path, "not the size its header gave");
    } else if (!adopt(surface)) {
        warnUnreadable(path, SDL_GetError());
    }
}

SDL_Surface* Texture::getSurface() const {
    if (!path_.empty()) readFile();
    return surface_;
}

const Rect& Texture::getVisibleRect() const {
    if (!path_.empty()) readFile();
    return visibleRect_;
}

bool Texture::isOpaque() const {
    if (!path_.empty()) readFile();
    return opaque_;
}

size_t Texture::pixelBytes() const {
    return surface_ ? static_cast<size_t>(surface_->pitch) * static_cast<size_t>(surface_->h) : 0;
}

Texture::~Texture() {
    for (const auto& entry : destroyListeners()) entry.second(uploadKey_);
    SDL_FreeSurface(surface_);
}

TextureCache& TextureCache::shared() {
    static TextureCache instance;
    return instance;
}

Texture* TextureCache::addImage(const std::string& file) {
    if (file.empty()) return nullptr;
    auto found = cache().find(file);
    if (found != cache().end()) return found->second.get();
    std::string path = FileUtils::shared().locate(file, "picture");
    if (path.empty()) return nullptr;
    Texture* texture = Texture::createWithFile(path, file);
    if (texture) cache()[file] = texture;
    return texture;
}

Texture* TextureCache::getTextureForKey(const std::string& file) const {
    auto found = cache().find(file);
    return found == cache().end() ? nullptr : found->second.get();
}

void TextureCache::removeAllTextures() { cache().clear(); }

size_t TextureCache::size() const { return cache().size(); }

size_t TextureCache::bytes() const {
    size_t total = 0;
    for (const auto& entry : cache()) total += entry.second->pixelBytes();
    return total;
}

}  // namespace engine
