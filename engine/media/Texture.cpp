#include "engine/media/Texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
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

// The pictures queued to be read ahead, first queued first.
std::deque<RefPtr<Texture>>& prefetchQueue() {
    static std::deque<RefPtr<Texture>> queue;
    return queue;
}

// Never destroyed: textures held by statics may die after every other static is gone.
std::vector<std::pair<int, Texture::DestroyListener>>& destroyListeners() {
    static auto* listeners = new std::vector<std::pair<int, Texture::DestroyListener>>();
    return *listeners;
}

// The box of the pixels with a non-zero alpha, and whether all of them are opaque, learnt a row
// at a time.
class AlphaBox {
public:
    AlphaBox(int width, int height)
        : width_(width), x0_(width), y0_(height), opaque_(width > 0 && height > 0) {}
    void addRow(const uint32_t* row, int y) {
        int first = 0;
        while (first < width_ && (row[first] >> 24) == 0) ++first;
        if (first == width_) {
            opaque_ = false;
            return;
        }
        int last = width_ - 1;
        while ((row[last] >> 24) == 0) --last;
        if (first > 0 || last < width_ - 1) opaque_ = false;
        for (int x = first; opaque_ && x <= last; ++x)
            if ((row[x] >> 24) != 0xFF) opaque_ = false;
        x0_ = std::min(x0_, first);
        x1_ = std::max(x1_, last + 1);
        y0_ = std::min(y0_, y);
        y1_ = std::max(y1_, y + 1);
    }
    Rect visible() const {
        return x1_ > x0_ ? Rect(float(x0_), float(y0_), float(x1_ - x0_), float(y1_ - y0_))
                         : Rect();
    }
    bool opaque() const { return opaque_; }

private:
    int width_, x0_, y0_, x1_ = 0, y1_ = 0;
    bool opaque_;
};

const uint32_t* rowOf(const SDL_Surface* surface, int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                             ptrdiff_t(y) * surface->pitch);
}

void scanAlpha(const SDL_Surface* surface, Rect& visible, bool& opaque) {
    AlphaBox box(surface->w, surface->h);
    for (int y = 0; y < surface->h; ++y) box.addRow(rowOf(surface, y), y);
    visible = box.visible();
    opaque = box.opaque();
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

// A PNG file as SDL_image reads it, but reading zeros past the file's end. SDL_image does not
// check how much it read; from a plain file, libpng then gets the bytes it had before once more,
// and a file cut in an ancillary chunk sends it round that chunk for ever. Zeros make no chunk.
SDL_Surface* loadPngWithSdlImage(const std::string& path) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) return nullptr;
    SDL_RWops* padded = SDL_AllocRW();
    if (!padded) {
        SDL_RWclose(file);
        return nullptr;
    }
    padded->type = SDL_RWOPS_UNKNOWN;
    padded->hidden.unknown.data1 = file;
    padded->size = [](SDL_RWops* rw) {
        return SDL_RWsize(static_cast<SDL_RWops*>(rw->hidden.unknown.data1));
    };
    padded->seek = [](SDL_RWops* rw, Sint64 offset, int whence) {
        return SDL_RWseek(static_cast<SDL_RWops*>(rw->hidden.unknown.data1), offset, whence);
    };
    padded->read = [](SDL_RWops* rw, void* to, size_t size, size_t count) {
        const size_t bytes = size * count;
        const size_t got =
            SDL_RWread(static_cast<SDL_RWops*>(rw->hidden.unknown.data1), to, 1, bytes);
        std::memset(static_cast<char*>(to) + got, 0, bytes - got);
        return count;
    };
    padded->write = [](SDL_RWops*, const void*, size_t, size_t) { return size_t(0); };
    padded->close = [](SDL_RWops* rw) {
        const int closed = SDL_RWclose(static_cast<SDL_RWops*>(rw->hidden.unknown.data1));
        SDL_FreeRW(rw);
        return closed;
    };
    SDL_Surface* surface = IMG_LoadPNG_RW(padded);
    SDL_RWclose(padded);
    return surface;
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
    return createWithPng(path, name, width, height);
}

Texture* Texture::createWithPng(const std::string& path, const std::string& name, int width,
                                int height) {
    auto* texture = new Texture();
    texture->name_ = name;
    texture->path_ = path;
    texture->width_ = width;
    texture->height_ = height;
    texture->autorelease();
    return texture;
}

// A PNG file read by libpng straight into an ARGB8888 surface, whole rows at a time, learning
// what the rows show as they are finished. Each step that can meet a libpng error holds its own
// setjmp and nothing but trivial locals (libpng leaves by longjmp); everything it needs to free
// lives here.
struct Texture::PngRead {
    explicit PngRead(int width, int height) : box(width, height) {}
    ~PngRead() {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        if (file) std::fclose(file);
        SDL_FreeSurface(surface);
    }
    PngRead(const PngRead&) = delete;
    PngRead& operator=(const PngRead&) = delete;

    // The header up to the pixel data; false when the file cannot be read so far.
    bool begin(const char* path) {
        file = std::fopen(path, "rb");
        if (!file) {
            std::snprintf(message, sizeof message, "%s", std::strerror(errno));
            return false;
        }
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, onError, onWarning);
        if (png) info = png_create_info_struct(png);
        if (!png || !info) {
            std::snprintf(message, sizeof message, "out of memory");
            return false;
        }
        if (setjmp(png_jmpbuf(png))) return false;
        png_init_io(png, file);
        png_read_info(png, info);
        return true;
    }

    // Whether libpng gives, through the transformations of `setUp`, exactly the pixels SDL_image
    // and a conversion to ARGB8888 give (the reference every picture's pixels are held to). Not for
    // a palette shorter than its indices reach (SDL colours the rest its own way), nor for a grey
    // picture with a transparent grey (SDL_image makes other pixels of it than libpng's own
    // expansion to alpha).
    bool exact() const {
        const int colour = png_get_color_type(png, info), depth = png_get_bit_depth(png, info);
        png_colorp palette = nullptr;
        int colours = 0;
        if (colour == PNG_COLOR_TYPE_PALETTE)
            return png_get_PLTE(png, info, &palette, &colours) && colours >= (1 << depth);
        return colour != PNG_COLOR_TYPE_GRAY || !png_get_valid(png, info, PNG_INFO_tRNS);
    }

    // Sets the transformations to 8-bit ARGB and allocates the surface; false on an error.
    bool setUp(int width, int height) {
        if (setjmp(png_jmpbuf(png))) return false;
        const int colour = png_get_color_type(png, info), depth = png_get_bit_depth(png, info);
        if (depth == 16) png_set_strip_16(png);
        if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
        if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
        if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
        if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb(png);
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
        png_set_bgr(png);  // ARGB8888 is B, G, R, A in memory
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
#else
        png_set_swap_alpha(png);  // A, R, G, B
        png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
#endif
        passes = png_set_interlace_handling(png);
        png_read_update_info(png, info);
        if (png_get_rowbytes(png, info) != png_size_t(width) * 4)
            png_error(png, "unexpected row size");
        surface = createUncleared(width, height);
        if (!surface) png_error(png, SDL_GetError());
        return true;
    }

    // Up to `count` more rows (of the current pass, for an interlaced file); false on an error.
    bool rows(int count) {
        rowsLeft = count;  // a member: nothing set after setjmp is kept in a local
        if (setjmp(png_jmpbuf(png))) return false;
        for (; rowsLeft > 0 && pass < passes; --rowsLeft) {
            auto* pixels = static_cast<uint8_t*>(surface->pixels) + ptrdiff_t(row) * surface->pitch;
            png_read_row(png, pixels, nullptr);
            // Interlaced rows are whole only after the last pass.
            if (passes == 1) box.addRow(reinterpret_cast<const uint32_t*>(pixels), row);
            if (++row == surface->h) {
                row = 0;
                ++pass;
            }
        }
        if (pass < passes) return true;
        if (passes > 1)
            for (int y = 0; y < surface->h; ++y) box.addRow(rowOf(surface, y), y);
        // What follows the pixel data is not read: SDL_image did not read it either, so a file
        // cut short after its pixels still shows them.
        return true;
    }
    bool done() const { return pass == passes; }
    long long rowsToGo() const { return static_cast<long long>(passes - pass) * surface->h - row; }

    // An ARGB8888 surface whose pixels are not cleared first: every one is written as the rows
    // come. SDL would clear them, touching all the memory of a big picture in the frame its
    // reading starts (a millisecond for a 768 × 1024 one); unwritten, the pages come as the
    // rows do. The surface owns its pixels (SDL_FreeSurface frees them).
    static SDL_Surface* createUncleared(int width, int height) {
        const size_t pitch = size_t(width) * 4;
        if (size_t(height) > SIZE_MAX / pitch) {
            SDL_SetError("too large to hold");
            return nullptr;
        }
        void* pixels = SDL_malloc(pitch * size_t(height));
        if (!pixels) {
            SDL_OutOfMemory();
            return nullptr;
        }
        SDL_Surface* made = SDL_CreateRGBSurfaceWithFormatFrom(
            pixels, width, height, 32, int(pitch), SDL_PIXELFORMAT_ARGB8888);
        if (!made) {
            SDL_free(pixels);
            return nullptr;
        }
        made->flags &= ~Uint32(SDL_PREALLOC);
        return made;
    }

    static void onError(png_structp png, png_const_charp text) {
        auto* read = static_cast<PngRead*>(png_get_error_ptr(png));
        std::snprintf(read->message, sizeof read->message, "%s", text);
        png_longjmp(png, 1);
    }
    static void onWarning(png_structp, png_const_charp) {}

    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    SDL_Surface* surface = nullptr;
    int passes = 1, pass = 0, row = 0, rowsLeft = 0;
    AlphaBox box;
    char message[256] = "";
};

bool Texture::fail(const char* why) const {
    // A reason is kept, never an empty one: it marks the file as done with.
    failure_ = why && *why ? why : "cannot be read";
    read_.reset();
    return false;
}

int Texture::rowsFor(size_t& pixels) const {
    if (!read_) {
        read_ = std::make_unique<PngRead>(width_, height_);
        PngRead& read = *read_;
        if (!read.begin(path_.c_str())) return fail(read.message);
        if (png_get_image_width(read.png, read.info) != png_uint_32(width_) ||
            png_get_image_height(read.png, read.info) != png_uint_32(height_))
            return fail("not the size its header gave");
        if (!read.exact()) {
            // Read whole through SDL_image, whose pixels libpng's own could not match.
            read_.reset();
            pixels -= std::min(pixels, size_t(width_) * size_t(height_));
            SDL_Surface* surface = loadPngWithSdlImage(path_);
            if (!surface) return fail(IMG_GetError());
            if (surface->w != width_ || surface->h != height_) {
                SDL_FreeSurface(surface);
                return fail("not the size its header gave");
            }
            if (!adopt(surface)) return fail(SDL_GetError());
            path_.clear();
            return 0;
        }
        if (!read.setUp(width_, height_)) return fail(read.message);
    }
    // Whole rows, at least one (libpng takes no picture with a million rows or more).
    size_t rows = pixels / size_t(width_) + (pixels % size_t(width_) != 0);
    rows = std::clamp<size_t>(rows, 1, size_t(height_) * size_t(read_->passes));
    pixels -= std::min(pixels, rows * size_t(width_));
    return int(std::min<size_t>(rows, INT_MAX));
}

bool Texture::finishRows(bool read) const {
    if (!read) return fail(read_->message);
    if (!read_->done()) return true;
    surface_ = std::exchange(read_->surface, nullptr);
    visibleRect_ = read_->box.visible();
    opaque_ = read_->box.opaque();
    read_.reset();
    path_.clear();
    return true;
}

bool Texture::readRows(size_t& pixels) const {
    takeRowsReadOffTheFrame();
    int rows = rowsFor(pixels);
    if (rows == 0) return failure_.empty();
    return finishRows(read_->rows(rows));
}

void Texture::takeRowsReadOffTheFrame() const {
    if (!rowsOffTheFrame_) return;
    rowsOffTheFrame_ = false;
    readingOffTheFrame_.wait();
    readingOffTheFrame_ = {};
    finishRows(readOffTheFrame_);
}

size_t Texture::readFilePartOffTheFrame(size_t pixels) const {
    takeRowsReadOffTheFrame();
    if (!readable()) return 0;
    size_t left = pixels;
    int rows = rowsFor(left);
    if (rows > 0) {
        // Kept until the rows are taken in: the worker writes into this texture's read.
        RefPtr<Texture> self(const_cast<Texture*>(this));
        PngRead* read = read_.get();
        rowsOffTheFrame_ = true;
        lastRowsOffTheFrame_ = rows >= read->rowsToGo();
        readingOffTheFrame_ = BackgroundWork::shared().post(
            [this, read, rows] { readOffTheFrame_ = read->rows(rows); },
            [self] { self->takeRowsReadOffTheFrame(); });
    }
    return pixels - left;
}

size_t Texture::readFilePart(size_t pixels) const {
    takeRowsReadOffTheFrame();
    if (!readable()) return 0;
    size_t left = pixels;
    readRows(left);
    return pixels - left;
}

void Texture::readFile() const {
    takeRowsReadOffTheFrame();
    size_t all = SIZE_MAX;
    while (readable() && readRows(all)) all = SIZE_MAX;
    if (path_.empty()) return;
    warnUnreadable(path_, failure_.c_str());
    path_.clear();
    failure_.clear();
}

SDL_Surface* Texture::getSurface() const {
    if (unread()) readFile();
    return surface_;
}

const Rect& Texture::getVisibleRect() const {
    if (unread()) readFile();
    return visibleRect_;
}

bool Texture::isOpaque() const {
    if (unread()) readFile();
    return opaque_;
}

size_t Texture::pixelBytes() const {
    const SDL_Surface* surface = read_ ? read_->surface : surface_;
    return surface ? static_cast<size_t>(surface->pitch) * static_cast<size_t>(surface->h) : 0;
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

void TextureCache::removeAllTextures() {
    prefetchQueue().clear();
    cache().clear();
}

size_t TextureCache::size() const { return cache().size(); }

size_t TextureCache::bytes() const {
    size_t total = 0;
    for (const auto& entry : cache()) total += entry.second->pixelBytes();
    return total;
}

void TextureCache::prefetch(const std::vector<std::string>& files) {
    std::vector<Texture*> textures;
    for (const std::string& file : files) {
        Texture* texture = getTextureForKey(file);
        if (!texture) {
            // Only what addImage takes without a word: a PNG file that is there.
            int width = 0, height = 0;
            std::string path = file.empty() ? file : FileUtils::shared().fullPathFor(file);
            if (path.empty() || !readPngSize(path, width, height)) continue;
            texture = Texture::createWithPng(path, file, width, height);
            cache()[file] = texture;
        }
        textures.push_back(texture);
    }
    prefetchPictures(textures);
}

void TextureCache::prefetchPictures(const std::vector<Texture*>& textures) {
    auto& queue = prefetchQueue();
    for (Texture* texture : textures) {
        if (!texture || !texture->readable()) continue;
        auto same = [texture](const RefPtr<Texture>& queued) { return queued.get() == texture; };
        if (std::none_of(queue.begin(), queue.end(), same)) queue.emplace_back(texture);
    }
}

bool TextureCache::advancePrefetch(size_t pixelBudget) {
    auto& queue = prefetchQueue();
    // Those read whole by now, or found damaged (reported when they are asked for), go.
    auto done = [](const RefPtr<Texture>& texture) {
        texture->takeRowsReadOffTheFrame();
        return !texture->readable();
    };
    while (!queue.empty() && done(queue.front())) queue.pop_front();
    // A part of each picture in turn, first queued first, until the budget is spent: a part
    // that does not finish its picture spends all of what is left.
    for (const RefPtr<Texture>& texture : queue) {
        if (pixelBudget == 0) break;
        if (texture->readable())
            pixelBudget -= std::min(pixelBudget, texture->readFilePartOffTheFrame(pixelBudget));
    }
    return std::any_of(queue.begin(), queue.end(), [](const RefPtr<Texture>& texture) {
        return texture->readable() && !(texture->rowsOffTheFrame_ && texture->lastRowsOffTheFrame_);
    });
}

size_t TextureCache::prefetchQueued() const {
    const auto& queue = prefetchQueue();
    for (const RefPtr<Texture>& texture : queue) texture->takeRowsReadOffTheFrame();
    return size_t(std::count_if(queue.begin(), queue.end(), [](const RefPtr<Texture>& texture) {
        return texture->readable();
    }));
}

}  // namespace engine
