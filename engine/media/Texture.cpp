#include "engine/media/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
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

Texture* Texture::createWithSurface(SDL_Surface* surface, const std::string& name) {
    if (!surface) return nullptr;
    SDL_Surface* converted = surface;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        if (!converted) return nullptr;
    }
    auto* texture = new Texture();
    texture->surface_ = converted;
    texture->name_ = name;
    texture->width_ = converted->w;
    texture->height_ = converted->h;
    scanAlpha(converted, texture->visibleRect_, texture->opaque_);
    texture->uploadKey_ = nextUploadKey++;
    texture->autorelease();
    return texture;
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
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface) {
        // Warn once per file: screens ask for the same picture again and again.
        static std::set<std::string> unreadable;
        if (unreadable.insert(file).second)
            Log::warning("unreadable picture \"%s\": %s", path.c_str(), IMG_GetError());
        return nullptr;
    }
    Texture* texture = Texture::createWithSurface(surface, file);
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
    for (const auto& entry : cache()) {
        const SDL_Surface* surface = entry.second->getSurface();
        if (surface) total += static_cast<size_t>(surface->pitch) * static_cast<size_t>(surface->h);
    }
    return total;
}

}  // namespace engine
