/*
 * Keeps an offscreen picture on a software renderer and offers it as a node, a texture or a saved
 * file. Drawing runs between begin() and end(), and end() marks the cached texture stale;
 * getTexture() copies the surface again only when something next asks for it. Saving reads the
 * target surface directly, so it doesn't depend on that cache. Names pass through
 * writableFileFor() first, while saveToPath() takes its path as given. The methods use target_
 * unchecked, so init() must have succeeded before any of them is called.
 */
#include "engine/scene/RenderTexture.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/AtomicWrite.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/PictureFile.h"
#include "engine/render/PngWriter.h"
#include "engine/render/SdlRenderer.h"
#include "engine/core/BackgroundWork.h"
#include "engine/runtime/Director.h"

namespace engine {
namespace {

// Falls back to one world unit per pixel while the director has no window size. With a 768 × 1024
// window and a 384 × 512 target, each pixel covers two units on both axes.
Size worldSize(int width, int height) {
    Size win = Director::shared().getWinSize();
    if (win.width > 0 && win.height > 0) return win;
    return {float(width), float(height)};
}

// Where `name` is in the writable directory; empty, with one warning, when it would leave it.
std::string writableFileFor(const std::string& name) {
    std::filesystem::path relative(name);
    bool escapes = name.empty() || relative.is_absolute();
    // Compares whole path components, so "a..b.png" passes, while "a/../b.png" is refused even
    // though it would end up inside the directory.
    for (const auto& part : relative)
        if (part == "..") escapes = true;
    if (escapes) {
        Log::warning("cannot write picture \"%s\": not a file name inside the writable directory",
                     name.c_str());
        return {};
    }
    return FileUtils::shared().writableFilePath(name);
}

void warnUnwritten(const std::string& path, const std::string& why) {
    Log::warning("cannot write picture \"%s\": %s", path.c_str(), why.c_str());
}

}  // namespace

RenderTexture* RenderTexture::create(int width, int height) {
    return makeAutoreleased<RenderTexture>(width, height);
}

RenderTexture::~RenderTexture() = default;

bool RenderTexture::init(int width, int height) {
    target_ = SdlRenderer::createSoftware(width, height);
    if (!target_) return false;
    setAnchorPoint({0.5f, 0.5f});
    // Reads the sides back from the target instead of using the arguments, because the requested
    // sides may have been clamped.
    setContentSize(worldSize(target_->pixelWidth(), target_->pixelHeight()));
    return true;
}

int RenderTexture::getPixelsWide() const { return target_->pixelWidth(); }
int RenderTexture::getPixelsHigh() const { return target_->pixelHeight(); }
SDL_Surface* RenderTexture::getSurface() const { return target_->surface(); }

void RenderTexture::clear(Color4B color) {
    target_->clear(color);
    // Ends without a begin() before it: the fill needs no world mapping, but the cached texture
    // must still be marked stale.
    end();
}

void RenderTexture::begin() {
    target_->beginFrame(worldSize(target_->pixelWidth(), target_->pixelHeight()));
}

void RenderTexture::end() {
    target_->endFrame();
    textureStale_ = true;
}

Texture* RenderTexture::getTexture() const {
    if (textureStale_) {
        SDL_Surface* copy = SDL_DuplicateSurface(target_->surface());
        texture_ = copy ? Texture::createWithSurface(copy, "render texture") : nullptr;
        // Cleared even when the copy failed, so a null texture is kept until the next change and
        // the copy isn't retried on every draw.
        textureStale_ = false;
    }
    return texture_.get();
}

void RenderTexture::render(Node* node) {
    if (!node) return;
    begin();
    Node* parent = node->getParent();
    // The node gets its parent's transform and its own is applied on top: under an unscaled,
    // unrotated parent with its origin at (100, 50), a node at (10, 0) lands at (110, 50). The
    // opacity of 1 keeps a faded ancestor from dimming the picture.
    node->visit(*target_, parent ? parent->nodeToWorldTransform() : AffineTransform::identity(), 1);
    end();
}

void RenderTexture::renderScene() {
    begin();
    Director::shared().drawScene(*target_);
    end();
}

bool RenderTexture::saveToFile(const std::string& name) {
    std::string path = writableFileFor(name);
    return !path.empty() && saveToPath(path);
}

bool RenderTexture::saveToPath(const std::string& path) {
    SDL_Surface* pixels = getSurface();
    std::string why;
    bool saved = writeFileAtomically(
        path,
        [&](std::FILE* file, std::string* error) {
            if (writePictureFile(pixels, path, file)) return true;
            *error = SDL_GetError();
            return false;
        },
        &why);
    if (!saved) warnUnwritten(path, why);
    return saved;
}

bool RenderTexture::savePngInBackground(const std::string& name,
                                        std::function<void(bool saved)> done) {
    std::string path = writableFileFor(name);
    if (path.empty()) return false;
    // The worker gets pixels of its own: this picture may be drawn into, or be gone, before it
    // is done, and SDL's surfaces are not to be touched off the director's thread.
    auto pixels = std::make_shared<BgraPixels>(BgraPixels::copyOf(getSurface()));
    // A width of 0 marks a failed copy. Nothing has been posted yet, so returning here means
    // `done` is never called.
    if (pixels->width == 0) {
        warnUnwritten(path, SDL_GetError());
        return false;
    }
    struct Outcome {
        bool saved = false;
        std::string why;
    };
    // Shared by the two callbacks: the worker fills it in and the completion reads it afterwards.
    // Both capture by value and neither captures `this`, so this node may be destroyed while the
    // write is under way.
    auto outcome = std::make_shared<Outcome>();
    BackgroundWork::shared().post(
        [pixels, path, outcome] {
            outcome->saved = writeFileAtomically(
                path,
                [&](std::FILE* file, std::string* why) { return writePng(*pixels, file, *why); },
                &outcome->why);
        },
        [path, outcome, done = std::move(done)] {
            if (!outcome->saved) warnUnwritten(path, outcome->why);
            if (done) done(outcome->saved);
        });
    return true;
}

bool RenderTexture::saveSceneToFile(const std::string& name, int width, int height) {
    Size frame = Director::shared().getFrameSize();
    // Each side falls back on its own: 300 × 0 with a 750 × 1334 frame gives 300 × 1334. A frame
    // side of 0 becomes 1.
    if (width <= 0) width = frame.width > 0 ? static_cast<int>(frame.width) : 1;
    if (height <= 0) height = frame.height > 0 ? static_cast<int>(frame.height) : 1;
    RefPtr<RenderTexture> picture(create(width, height));
    if (!picture) return false;
    picture->renderScene();
    return picture->saveToFile(name);
}

void RenderTexture::draw(Renderer& renderer, const AffineTransform& nodeToWorld,
                         float displayedOpacity) {
    // A picture changed since the last draw is copied here. The whole texture is then stretched
    // over the content size, so a 384 × 512 picture still covers a 768 × 1024 world.
    Texture* texture = getTexture();
    if (!texture || displayedOpacity <= 0) return;
    TexturedQuad quad;
    quad.texture = texture;
    quad.source = {0, 0, texture->getContentSize().width, texture->getContentSize().height};
    quad.size = getContentSize();
    quad.toWorld = nodeToWorld;
    quad.color = getColor();
    quad.opacity = displayedOpacity;
    renderer.drawQuad(quad);
}

}  // namespace engine
