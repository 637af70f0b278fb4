#pragma once

#include <functional>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

struct SDL_Surface;

namespace engine {

// A picture in memory: ARGB8888 pixels on an SDL surface. Its size is known without any
// renderer; renderers upload it on first use and keep their copy keyed by `uploadKey()`.
// The pixels are not changed after creation, so what is learnt of them then stays true: the
// rectangle of its non-transparent pixels (renderers draw only that part) and whether every
// pixel is opaque.
class Texture : public Ref {
public:
    // Takes ownership of `surface` (converted to ARGB8888); null when it is null.
    static Texture* createWithSurface(SDL_Surface* surface, const std::string& name);

    const std::string& getName() const { return name_; }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return {float(width_), float(height_)}; }
    SDL_Surface* getSurface() const { return surface_; }
    // The smallest rectangle holding every pixel with a non-zero alpha, in texture pixels with
    // y down; empty (0, 0, 0, 0) for a wholly transparent picture.
    const Rect& getVisibleRect() const { return visibleRect_; }
    bool isOpaque() const { return opaque_; }  // every pixel has alpha 255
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
    Texture() = default;
    SDL_Surface* surface_ = nullptr;
    std::string name_;
    int width_ = 0, height_ = 0;
    Rect visibleRect_;
    bool opaque_ = false;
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
    // The pixel bytes of the cached textures.
    size_t bytes() const;

private:
    TextureCache() = default;
};

}  // namespace engine
