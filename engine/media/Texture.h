#pragma once

#include <functional>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

struct SDL_Surface;

namespace engine {

// A picture: ARGB8888 pixels on an SDL surface. Its size is known without any renderer;
// renderers upload it on first use and keep their copy keyed by `uploadKey()`. A picture read
// from a PNG file knows its size from the file's header and reads its pixels only when they are
// first asked for (`getSurface`, `getVisibleRect`, `isOpaque`: what drawing asks), so pictures
// that are never drawn (frames not drawn, hidden layers) cost no decoding and hold no pixels.
// The pixels are not changed after they are made, so what is learnt of them then stays true: the
// rectangle of its non-transparent pixels (renderers draw only that part) and whether every
// pixel is opaque.
class Texture : public Ref {
public:
    // Takes ownership of `surface` (converted to ARGB8888); null when it is null.
    static Texture* createWithSurface(SDL_Surface* surface, const std::string& name);
    // The picture in the file at `path`: null (one warning) when it is not a picture. A PNG file
    // is read when its pixels are first asked for; one that turns out damaged then (or no longer
    // the size its header gave) is warned about once and shows nothing.
    static Texture* createWithFile(const std::string& path, const std::string& name);

    const std::string& getName() const { return name_; }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return {float(width_), float(height_)}; }
    // Null when the file could not be read.
    SDL_Surface* getSurface() const;
    // The smallest rectangle holding every pixel with a non-zero alpha, in texture pixels with
    // y down; empty (0, 0, 0, 0) for a wholly transparent picture.
    const Rect& getVisibleRect() const;
    bool isOpaque() const;  // every pixel has alpha 255
    // The bytes its pixels take in memory now (0 while a file's pixels are not read).
    size_t pixelBytes() const;
    // Unique for the life of the process; a renderer's upload of this texture is stored under it.
    unsigned long uploadKey() const { return uploadKey_; }

    // Called with a texture's upload key when the texture is destroyed, so renderers can free
    // their copy. Listeners run on the engine thread, inside the texture's destructor: record
    // the key, do not touch other textures. Returns an id for removeDestroyListener.
    using DestroyListener = std::function<void(unsigned long uploadKey)>;
    static int addDestroyListener(DestroyListener listener);
    static void removeDestroyListener(int id);

protected:
    ~Texture() override;

private:
    Texture();
    // Takes `surface` (converted to ARGB8888) as the pixels and learns what they show; false,
    // and no pixels, when it is null or cannot be converted.
    bool adopt(SDL_Surface* surface) const;
    // Reads the pixels of a file not read yet.
    void readFile() const;

    mutable SDL_Surface* surface_ = nullptr;
    std::string name_;
    mutable std::string path_;  // a PNG file whose pixels are not read yet; empty once they are
    int width_ = 0, height_ = 0;
    mutable Rect visibleRect_;
    mutable bool opaque_ = false;
    unsigned long uploadKey_ = 0;
};

// Pictures by file name. Purging drops the cache's references; sprites keep the textures they
// show.
class TextureCache {
public:
    static TextureCache& shared();

    // The texture of `file` (loaded on first use), or null with one warning when the file is
    // missing or not a picture.
    Texture* addImage(const std::string& file);
    Texture* getTextureForKey(const std::string& file) const;
    void removeAllTextures();
    size_t size() const;
    // The pixel bytes the cached textures hold (pictures not read yet hold none).
    size_t bytes() const;

private:
    TextureCache() = default;
};

}  // namespace engine
