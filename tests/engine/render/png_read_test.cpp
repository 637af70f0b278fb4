// PNG files are read by libpng straight into ARGB8888 pixels; every picture must come out exactly
// as SDL_image and a conversion to ARGB8888 made it: every kind of PNG (written here with libpng),
// every picture of the content pack, and damaged files (refused by both, or read the same).
#include <SDL_image.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "RenderTestSupport.h"

namespace engine::rendertest {
namespace {

// What a PNG fixture is made of.
struct Kind {
    int colour;  // PNG_COLOR_TYPE_*
    int depth;
    // Colour is for grey and RGB, where one colour value is made clear. The last three give alphas
    // to palette entries and need a palette: OneIndex takes a remainder by the number of entries,
    // which must not be zero.
    enum Transparency { None, Colour, OneIndex, Translucent, FewEntries } transparency = None;
    bool shortPalette = false;  // fewer entries than the indices reach
    bool interlaced = false;

    std::string describe() const {
        // In the order of the enum, whose value is the index; a new kind of transparency needs its
        // text at the same place.
        static const char* kTransparency[] = {"", " tRNS colour", " tRNS one index",
                                              " tRNS translucent", " tRNS few entries"};
        return "colour type " + std::to_string(colour) + ", " + std::to_string(depth) + " bits" +
               kTransparency[transparency] + (shortPalette ? " short palette" : "") +
               (interlaced ? " interlaced" : "");
    }
};

int channelsOf(int colour) {
    switch (colour) {
        case PNG_COLOR_TYPE_RGB:
            return 3;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            return 2;
        case PNG_COLOR_TYPE_RGBA:
            return 4;
        // Grey and palette pictures hold one sample per pixel: the grey itself or an index.
        default:
            return 1;
    }
}

// The samples, scattered but the same on every run; some pixels take the transparent colour.
uint32_t sample(int x, int y, int c, uint32_t limit) {
    // A hash of the position and channel, so no random generator has to be kept in step. The c + 1
    // keeps channel 0 from dropping out of the mix.
    uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u ^ uint32_t(c + 1) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    // The limit itself can come up: a limit of 3 gives 0 to 3.
    return (h ^ (h >> 15)) % (limit + 1);
}

// Kept apart from writeKind because libpng reports errors by longjmp, which must not skip the
// destructors of C++ objects. This function holds plain pointers and numbers, so keep vectors and
// strings out of it.
bool writeWith(png_structp png, png_infop info, std::FILE* file, const Kind& kind, int w, int h,
               png_colorp palette, int colours, png_bytep alpha, int entries, png_color_16p key,
               png_bytepp rows) {
    // setjmp gives 0 when first called; an error in one of the libpng calls below comes back here
    // with another value and makes the result false. writeKind then does the cleaning up.
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_set_check_for_invalid_index(png, 0);  // a short palette's indices reach past it
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), kind.depth, kind.colour,
                 kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (colours) png_set_PLTE(png, info, palette, colours);
    // Palette pictures pass a list of alphas, grey and RGB ones a key; with neither, no tRNS chunk
    // is written. The palette has to be set first, and both before png_write_info, which writes
    // out what has been set.
    if (entries || key) png_set_tRNS(png, info, alpha, entries, key);
    png_write_info(png, info);
    // Takes whole rows even for an interlaced picture: libpng goes over them once per Adam7 pass
    // and picks the pixels itself.
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

// Writes a w × h fixture of `kind` to `path`.
bool writeKind(const std::string& path, const Kind& kind, int w, int h) {
    const int channels = channelsOf(kind.colour);
    // The largest sample: 1 at depth 1, 255 at depth 8, 65535 at depth 16.
    const uint32_t top = (1u << kind.depth) - 1;
    // How many different indices the depth can hold, 16 at depth 4. The cap of 8 bits matters at
    // depth 16 alone, which palettes don't have.
    const int reach = 1 << std::min(kind.depth, 8);
    std::vector<png_color> palette;
    if (kind.colour == PNG_COLOR_TYPE_PALETTE) {
        // A short palette has 1, 1, 7 or 127 entries at depths 1, 2, 4 and 8. The max keeps depth
        // 1 from an empty palette, since 2 / 2 - 1 is 0.
        palette.resize(size_t(kind.shortPalette ? std::max(1, reach / 2 - 1) : reach));
        // The values wrap at 256. The multipliers are odd, so within each channel no two of up to
        // 256 entries are alike, and a wrong index shows.
        for (size_t i = 0; i < palette.size(); ++i)
            palette[i] = {png_byte(i * 37 + 5), png_byte(255 - i * 11), png_byte(i * 91)};
    }
    std::vector<png_byte> alpha;
    png_color_16 key{};
    // 85 at depth 8 and 21845 at depth 16; at depth 1 the division gives 0, so black is the clear
    // colour.
    const uint32_t keyValue = top / 3;  // the grey, or each channel of the colour, made clear
    bool keyed = false;
    switch (kind.transparency) {
        case Kind::None:
            break;
        case Kind::Colour:
            key.gray = key.red = key.green = key.blue = png_uint_16(keyValue);
            keyed = true;
            break;
        case Kind::OneIndex:
            alpha.assign(palette.size(), 255);
            // Index 1 is made clear, or index 0 where the palette has a single entry.
            alpha[1 % alpha.size()] = 0;
            break;
        case Kind::Translucent:
            alpha.resize(palette.size());
            // Alphas of 0, 53, 106, 159, 212, then 265 wrapped to 9, so clear and half-clear
            // entries are mixed.
            for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = png_byte(i * 53);
            break;
        case Kind::FewEntries:
            // The tRNS chunk may be shorter than the palette; PNG takes the entries it doesn't
            // list as opaque.
            alpha.assign(std::min<size_t>(2, palette.size()), 0);
            break;
    }
    // Rows as PNG stores them: big-endian samples, packed below 8 bits.
    const size_t rowBytes = (size_t(w) * size_t(channels) * size_t(kind.depth) + 7) / 8;
    // The byte count is rounded up: 13 samples of 4 bits are 52 bits, so 7 bytes. The zeros
    // matter, because samples below 16 bits are ORed into place.
    std::vector<std::vector<png_byte>> data(size_t(h), std::vector<png_byte>(rowBytes, 0));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c) {
                uint32_t v = kind.colour == PNG_COLOR_TYPE_PALETTE
                                 ? sample(x, y, c, uint32_t(reach - 1))
                                 : sample(x, y, c, top);
                // The test leaves out c, so all channels of a pixel take the key together; an RGB
                // pixel is clear only when all three match. These pixels form diagonals, starting
                // with the one at 0, 0.
                if (keyed && (x + y) % 5 == 0) v = keyValue;
                // Indices for a short palette stay as drawn, so they can point past its end.
                if (kind.colour == PNG_COLOR_TYPE_PALETTE && !kind.shortPalette)
                    v %= uint32_t(palette.size());
                const size_t bit = (size_t(x) * size_t(channels) + size_t(c)) * size_t(kind.depth);
                auto& row = data[size_t(y)];
                if (kind.depth == 16) {
                    row[bit / 8] = png_byte(v >> 8);
                    row[bit / 8 + 1] = png_byte(v);
                } else {
                    // The leftmost pixel goes into the high bits. At depth 2 the sample of x = 5
                    // starts at bit 10: byte 1, bit 2, so it is shifted left by 8 - 2 - 2 = 4. At
                    // depth 8 the shift is 0.
                    row[bit / 8] |= png_byte(v << (8 - kind.depth - bit % 8));
                }
            }
    // libpng wants an array of row pointers. They point into data, which must not be resized until
    // the file is written.
    std::vector<png_bytep> rows;
    for (auto& row : data) rows.push_back(row.data());

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Pictures without a palette or alphas pass sizes of 0, by which writeWith knows to leave
    // those chunks out.
    bool ok = writeWith(png, info, file, kind, w, h, palette.data(), int(palette.size()),
                        alpha.data(), int(alpha.size()), keyed ? &key : nullptr, rows.data());
    // Reached after success and after a libpng error alike, so neither the structs nor the file
    // stay open.
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return ok;
}

// The combinations PNG allows: RGB and the alpha types at 8 and 16 bits, palettes up to 8, and no
// tRNS beside an alpha channel. That makes 50 kinds, and 100 with interlacing.
std::vector<Kind> everyKind() {
    std::vector<Kind> kinds;
    for (bool interlaced : {false, true}) {
        for (int depth : {1, 2, 4, 8, 16})
            for (auto t : {Kind::None, Kind::Colour})
                kinds.push_back({PNG_COLOR_TYPE_GRAY, depth, t, false, interlaced});
        for (int colour : {PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_GRAY_ALPHA, PNG_COLOR_TYPE_RGBA})
            for (int depth : {8, 16})
                kinds.push_back({colour, depth, Kind::None, false, interlaced});
        for (int depth : {8, 16})
            kinds.push_back({PNG_COLOR_TYPE_RGB, depth, Kind::Colour, false, interlaced});
        for (int depth : {1, 2, 4, 8})
            for (bool shortPalette : {false, true})
                for (auto t : {Kind::None, Kind::OneIndex, Kind::Translucent, Kind::FewEntries})
                    kinds.push_back({PNG_COLOR_TYPE_PALETTE, depth, t, shortPalette, interlaced});
    }
    return kinds;
}

class PngReadTest : public RenderTest {
protected:
    void TearDown() override {
        TextureCache::shared().removeAllTextures();
        RenderTest::TearDown();
    }

    // The file read as a texture is, pixel for pixel, what SDL_image and a conversion give, and
    // what the texture learnt of its pixels is true, whether it is read at once or ahead a row at
    // a time; returns whether both read it. `padded`: SDL_image reads zeros past the end of the
    // file (from the file itself, a file cut short can send it round a chunk for ever).
    static bool expectReadAsBefore(const std::string& path, bool padded = false) {
        // A null here means that SDL_image refuses the file. That isn't a failure in itself; our
        // reader is then expected to refuse it as well.
        SDL_Surface* loaded = padded ? loadPadded(path) : IMG_Load(path.c_str());
        SDL_Surface* before =
            loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        SDL_FreeSurface(loaded);
        std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> hold(before, SDL_FreeSurface);

        TextureCache& cache = TextureCache::shared();
        // The cache goes by path, and the damaged files reuse their names from one kind to the
        // next. Without this a texture of the earlier file could be found in place of the new one.
        cache.removeAllTextures();
        cache.prefetch({path});
        // The bound turns a prefetch that doesn't finish into a failure of the next check instead
        // of a hang.
        for (int i = 0; i < 10000 && cache.advancePrefetch(1); ++i) continue;
        EXPECT_EQ(cache.prefetchQueued(), 0u);
        RefPtr<Texture> atOnce = Texture::createWithFile(path, "picture");
        for (Texture* texture : {atOnce.get(), cache.getTextureForKey(path)}) {
            SCOPED_TRACE(texture == atOnce.get() ? "read at once" : "read ahead");
            SDL_Surface* now = texture ? texture->getSurface() : nullptr;
            EXPECT_EQ(now != nullptr, before != nullptr) << IMG_GetError();
            // When both refused there is nothing to compare; when one did, the check above has
            // already failed.
            if (!now || !before) continue;
            EXPECT_EQ(now->w, before->w);
            EXPECT_EQ(now->h, before->h);
            EXPECT_EQ(SDL_HasColorKey(now), SDL_HasColorKey(before));
            // The box of visible pixels starts inside out, so the first one found sets all four
            // sides. x1 and y1 lie one past the last pixel: a single visible pixel at 2, 1 gives
            // the rectangle 2, 1, 1, 1. If none is found, x1 stays below x0 and an empty Rect is
            // expected.
            int differing = 0, x0 = before->w, y0 = before->h, x1 = 0, y1 = 0;
            bool opaque = true;
            for (int y = 0; y < before->h; ++y)
                for (int x = 0; x < before->w; ++x) {
                    const uint32_t p = pixelAt(before, x, y);
                    // Differences are all counted but only the first is described, or a wrong
                    // channel would report the whole picture.
                    if (pixelAt(now, x, y) != p && differing++ == 0)
                        ADD_FAILURE() << "first difference at " << x << ", " << y << ": "
                                      << std::hex << pixelAt(now, x, y) << " for " << p;
                    opaque = opaque && p >> 24 == 0xFF;
                    if (p >> 24 == 0) continue;
                    x0 = std::min(x0, x), y0 = std::min(y0, y);
                    x1 = std::max(x1, x + 1), y1 = std::max(y1, y + 1);
                }
            EXPECT_EQ(differing, 0);
            EXPECT_EQ(
                texture->getVisibleRect(),
                x1 > x0 ? Rect(float(x0), float(y0), float(x1 - x0), float(y1 - y0)) : Rect());
            EXPECT_EQ(texture->isOpaque(), opaque);
        }
        return before != nullptr;
    }

    // Reads the PNG through a stream of its own, made of callbacks over the file's bytes in
    // memory. The callbacks can't capture, so they reach the bytes and the position through data1.
    // That points to a local, which is enough because the picture is decoded before this returns.
    static SDL_Surface* loadPadded(const std::string& path) {
        struct Padded {
            std::string content;
            size_t at = 0;
        } file{engine::testing::readFile(path)};
        SDL_RWops* rw = SDL_AllocRW();
        rw->hidden.unknown.data1 = &file;
        rw->size = [](SDL_RWops* rw) {
            return Sint64(static_cast<Padded*>(rw->hidden.unknown.data1)->content.size());
        };
        rw->seek = [](SDL_RWops* rw, Sint64 offset, int whence) {
            auto* file = static_cast<Padded*>(rw->hidden.unknown.data1);
            const Sint64 base = whence == RW_SEEK_SET   ? 0
                                : whence == RW_SEEK_CUR ? Sint64(file->at)
                                                        : Sint64(file->content.size());
            // Held at 0 below but not at the end: a position past the content is allowed, and
            // reads from there give zeros.
            file->at = size_t(std::max<Sint64>(0, base + offset));
            return Sint64(file->at);
        };
        rw->read = [](SDL_RWops* rw, void* to, size_t size, size_t count) {
            auto* file = static_cast<Padded*>(rw->hidden.unknown.data1);
            auto* bytes = static_cast<char*>(to);
            // The position moves on past the end too, and the full count is reported, so the
            // decoder doesn't see the end of the file. With 40 bytes of content, 8 bytes read at
            // 36 are 4 real ones and 4 zeros.
            for (size_t i = 0; i < size * count; ++i, ++file->at)
                bytes[i] = file->at < file->content.size() ? file->content[file->at] : 0;
            return count;
        };
        SDL_Surface* surface = IMG_LoadPNG_RW(rw);
        // IMG_LoadPNG_RW leaves the stream open, so it is freed here; no close callback is set.
        SDL_FreeRW(rw);
        return surface;
    }

    TempDir dir;
};

TEST_F(PngReadTest, EveryKindOfPngReadsAsSdlImageReadIt) {
    int file = 0;
    for (const Kind& kind : everyKind()) {
        SCOPED_TRACE(kind.describe());
        // Odd sizes leave interlaced passes with short and empty parts.
        for (auto [w, h] : {std::pair{13, 11}, std::pair{1, 1}, std::pair{3, 9}}) {
            const std::string path = dir / ("kind" + std::to_string(++file) + ".png");
            ASSERT_TRUE(writeKind(path, kind, w, h));
            // The result is not checked: a kind that SDL_image refuses passes if our reader
            // refuses it too.
            expectReadAsBefore(path);
        }
    }
}

TEST_F(PngReadTest, EveryPictureOfTheContentPackReadsAsSdlImageReadIt) {
    int pictures = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(PLUMORA_ASSETS_DIR)) {
        if (entry.path().extension() != ".png") continue;
        SCOPED_TRACE(entry.path().string());
        // Unlike the fixtures, these pictures must really be read; being refused by both is a
        // failure here.
        EXPECT_TRUE(expectReadAsBefore(entry.path().string()));
        ++pictures;
    }
    // Keeps the test from passing on a directory that holds few pictures or none.
    EXPECT_GT(pictures, 500);
    EXPECT_EQ(warningCount(), 0);
}

// The CRC of the chunk at `start` with `length` bytes of data, as PNG computes it over the
// chunk's type and data.
uint32_t chunkCrc(const std::string& file, size_t start, size_t length) {
    // start is the chunk's length field, which the CRC leaves out; the type begins 4 bytes on and
    // the data 8.
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = start + 4; i < start + 8 + length; ++i) {
        crc ^= uint8_t(file[i]);
        // Low bit first. 0u - (crc & 1) is all ones when the bit shifted out is set and 0
        // otherwise, so the polynomial is applied without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

void putBigEndian(std::string& file, size_t at, uint32_t value) {
    // Highest byte first, as PNG stores numbers: 0x01020304 becomes 01 02 03 04. The four bytes
    // must already be there, as they are overwritten.
    for (int i = 0; i < 4; ++i) file[at + size_t(i)] = char(value >> (24 - 8 * i));
}

TEST_F(PngReadTest, DamagedFilesAreRefusedOrReadAsSdlImageDid) {
    // Small enough to cut at every byte; the kinds read by libpng and the ones left to SDL_image.
    for (const Kind& kind : {Kind{PNG_COLOR_TYPE_RGBA, 8}, Kind{PNG_COLOR_TYPE_PALETTE, 4},
                             Kind{PNG_COLOR_TYPE_RGB, 16, Kind::None, false, true},
                             Kind{PNG_COLOR_TYPE_GRAY, 8, Kind::Colour}}) {
        SCOPED_TRACE(kind.describe());
        ASSERT_TRUE(writeKind(dir / "whole.png", kind, 13, 11));
        const std::string whole = engine::testing::readFile(dir / "whole.png");
        std::vector<std::pair<std::string, std::string>> damaged;
        // The signature takes 8 bytes and the IHDR chunk 25, so damage starts at 33 and the size
        // and kind stay readable.
        for (size_t length = 33; length < whole.size(); ++length)
            damaged.emplace_back("cut to " + std::to_string(length), whole.substr(0, length));
        for (size_t at = 33; at < whole.size(); ++at) {
            std::string flipped = whole;
            flipped[at] = char(flipped[at] ^ 0x10);
            damaged.emplace_back("byte " + std::to_string(at) + " flipped", flipped);
        }
        // Damage the chunks' CRCs do not show: every byte of the pixel data changed in turn,
        // its CRC made right again.
        const size_t idat = whole.find("IDAT") - 4;
        // The low two bytes of the length are enough, as pictures of 13 × 11 stay far below 65536
        // bytes.
        const size_t idatLength = size_t(uint8_t(whole[idat + 2])) << 8 | uint8_t(whole[idat + 3]);
        for (size_t at = idat + 8; at < idat + 8 + idatLength; ++at) {
            std::string changed = whole;
            changed[at] = char(changed[at] ^ 0x01);
            // Computed after the change, so the chunk passes its CRC check and the damage gets as
            // far as the decompression.
            putBigEndian(changed, idat + 8 + idatLength, chunkCrc(changed, idat, idatLength));
            damaged.emplace_back("pixel data byte " + std::to_string(at) + " changed", changed);
        }
        damaged.emplace_back("data after the end", whole + "trailing bytes");
        int file = 0;
        for (const auto& [what, content] : damaged) {
            SCOPED_TRACE(what);
            const std::string path =
                dir.write("damaged" + std::to_string(++file) + ".png", content);
            expectReadAsBefore(path, true);
        }
    }
}

}  // namespace
}  // namespace engine::rendertest
