#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/BackgroundWork.h"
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
// pixel is opaque. A PNG file's pixels can also be read ahead, a few rows at a time, on a worker
// (TextureCache::prefetch), so a picture about to be shown costs its frame nothing.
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
    // The bytes its pixels take in memory now (0 while a file's pixels are not read; all of them
    // once a read ahead has begun).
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
    friend class TextureCache;
    struct PngRead;

    Texture();
    // A PNG file whose header gave its size; its pixels not read yet.
    static Texture* createWithPng(const std::string& path, const std::string& name, int width,
                                  int height);
    // Takes `surface` (converted to ARGB8888) as the pixels and learns what they show; false,
    // and no pixels, when it is null or cannot be converted.
    bool adopt(SDL_Surface* surface) const;
    // Whether its file is not wholly read yet (or its damage not yet warned about).
    bool unread() const { return !path_.empty(); }
    // Whether rows of its file are left to read.
    bool readable() const { return !path_.empty() && failure_.empty(); }
    // Reads the rest of the file's pixels now (warning once if it is damaged).
    void readFile() const;
    // Reads about `pixels` more of the file's pixels (at least one row); the pixels it read. A
    // damaged file found here is warned about only when its pixels are asked for, as it would be
    // without reading ahead.
    size_t readFilePart(size_t pixels) const;
    // Reads a PNG file's rows into an ARGB8888 surface; false (and `failure_` set) when
    // the file is damaged. Rare kinds of PNG are read by SDL_image whole.
    bool readRows(size_t& pixels) const;
    // How many rows make about `pixels` (taken off it), the reading begun when it was not; 0
    // when no rows are left to read so (read whole by SDL_image, or failed).
    int rowsFor(size_t& pixels) const;
    // Takes in rows read (false: the file is damaged); false then.
    bool finishRows(bool read) const;
    bool fail(const char* why) const;  // false, the reading given up with `why`
    // Like readFilePart, but the rows are read on a worker (BackgroundWork) and taken in at the
    // next frame boundary, or sooner by whatever needs the picture first.
    size_t readFilePartOffTheFrame(size_t pixels) const;
    // Waits for rows being read on a worker and takes them in; nothing when there are none.
    void takeRowsReadOffTheFrame() const;

    mutable SDL_Surface* surface_ = nullptr;
    mutable std::unique_ptr<PngRead> read_;  // a file being read
    // Rows of read_ being read on a worker: not to be touched until they are taken in.
    mutable bool rowsOffTheFrame_ = false;
    mutable BackgroundWork::Handle readingOffTheFrame_;
    mutable bool readOffTheFrame_ = false;      // what the worker's read gave
    mutable bool lastRowsOffTheFrame_ = false;  // they are all the rows left to read
    mutable std::string failure_;  // why the file could not be read, until it is warned about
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
    // Also drops the pictures queued to be read ahead.
    void removeAllTextures();
    size_t size() const;
    // The pixel bytes the cached textures hold (pictures not read yet hold none; one being read
    // ahead holds all of its own).
    size_t bytes() const;

    // Queues the PNG pictures of `files` (added as addImage adds them) to be read ahead by
    // advancePrefetch, in this order, after those queued already. Quiet: a file missing or not a
    // PNG is left out, and is reported only if it is asked for later as usual.
    void prefetch(const std::vector<std::string>& files);
    // The same for pictures already made: those of `textures` whose file is not read yet.
    void prefetchPictures(const std::vector<Texture*>& textures);
    // Reads about `pixelBudget` pixels of the queued pictures (whole rows, at least one), the
    // first queued first, on a worker (BackgroundWork): the rows are taken in at the next frame
    // boundary, or when the picture is asked for before, which waits for them and reads it whole
    // then. Whether any are left once they are. The work is counted in pixels, not time, so the
    // same frames do the same work every run.
    bool advancePrefetch(size_t pixelBudget);
    // How many queued pictures are not wholly read yet.
    size_t prefetchQueued() const;

private:
    TextureCache() = default;
};

}  // namespace engine
