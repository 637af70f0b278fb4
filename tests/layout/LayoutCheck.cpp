/*
 * Compares the opaque picture pixels of a dumped screen at the window's pixel centres and returns
 * a line for each fault. Checker reads the scene, then gathers touchable nodes with their
 * descendants into things, which the overlap and window checks share; the effect check goes back
 * to the scene nodes and the rules for the screen. Grid turns design boxes into pixel ranges to
 * limit the counting, and Part maps a pixel centre back through its node to a picture pixel. Parts
 * hold pointers into the scene and the picture library, so both must outlive them.
 */
#include "tests/layout/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "assets/generator/Palette.h"
#include "host/common/HostSession.h"
#include "tests/layout/DumpedScene.h"
#include "tests/layout/LayoutRules.h"

namespace layout {

namespace {

// A '*' tries each run length from empty to the whole rest, and '?' takes exactly one character:
// "*_Button.png" matches "Next_Button.png" once four characters are skipped. An empty pattern
// matches only an empty name.
bool matches(std::string_view pattern, std::string_view name) {
    if (pattern.empty()) return name.empty();
    if (pattern[0] == '*') {
        for (size_t skip = 0; skip <= name.size(); ++skip)
            if (matches(pattern.substr(1), name.substr(skip))) return true;
        return false;
    }
    return !name.empty() && (pattern[0] == '?' || pattern[0] == name[0]) &&
           matches(pattern.substr(1), name.substr(1));
}

bool matchesAny(std::span<const std::string_view> patterns, const std::string& name) {
    return std::any_of(patterns.begin(), patterns.end(),
                       [&](std::string_view p) { return matches(p, name); });
}

// A picture drawn by one node.
struct Part {
    const DumpedNode* node;
    const Picture* picture;

    // The alpha this part shows at a design point (its opacity included), and its colour.
    int alphaAt(double x, double y, uint32_t* argb = nullptr) const {
        if (!node->invertible) return 0;
        double lx, ly;
        node->fromWorld.apply(x, y, lx, ly);
        // The half-open bounds also turn away a node of zero width or height, so the divisions
        // below never divide by zero.
        if (lx < 0 || ly < 0 || lx >= node->width || ly >= node->height) return 0;
        int u = std::min(picture->width - 1, static_cast<int>(lx * picture->width / node->width));
        // The picture's rows run down while ly runs up. The min is needed at the bottom edge: ly =
        // 0 in a node 80 high with a 160-row picture gives row 160, which becomes 159.
        int v = std::min(picture->height - 1,
                         static_cast<int>((node->height - ly) * picture->height / node->height));
        uint32_t pixel = picture->at(u, v);
        // The colour is handed out as stored, without the node's opacity, and stays untouched on
        // the early returns above.
        if (argb) *argb = pixel;
        // A full pixel at opacity 128 gives 128 and just counts as opaque; at 127 it does not.
        return static_cast<int>(pixel >> 24) * node->opacity / 255;
    }
};

// A touchable thing: a node with its shown descendants.
struct Thing {
    std::string name;
    std::vector<Part> parts;
    Box box;
    // One part has to be opaque by itself; the alphas of stacked parts are not added up.
    bool opaqueAt(double x, double y) const {
        return std::any_of(parts.begin(), parts.end(),
                           [&](const Part& p) { return p.alphaAt(x, y) >= kOpaqueAlpha; });
    }
};

// Window pixels, y down, and their centres in the design space.
struct Grid {
    int width, height;
    struct Range {
        long i0, j0, i1, j1;  // [i0, i1) × [j0, j1)
        bool empty() const { return i1 <= i0 || j1 <= j0; }
        Range meet(const Range& o) const {
            return {std::max(i0, o.i0), std::max(j0, o.j0), std::min(i1, o.i1), std::min(j1, o.j1)};
        }
    };
    Range window() const { return {0, 0, width, height}; }
    // The window and a window's width and height round it: how far a thing is followed out.
    Range nearWindow() const { return {-width, -height, 2L * width, 2L * height}; }
    // Rounds outward so that a pixel the box only touches is still tested. The y axis flips, so
    // the top row comes from y1: with design and window both 1024 high, y from 60 to 140 becomes
    // rows 884 to 964.
    Range cover(const Box& b) const {
        // Bounds the value before the cast, since converting a double that does not fit into a
        // long is undefined.
        auto clampCoord = [](double v) { return std::clamp(v, -1e7, 1e7); };
        return {static_cast<long>(std::floor(clampCoord(b.x0 * width / host::kDesignWidth))),
                static_cast<long>(std::floor(
                    clampCoord((host::kDesignHeight - b.y1) * height / host::kDesignHeight))),
                static_cast<long>(std::ceil(clampCoord(b.x1 * width / host::kDesignWidth))),
                static_cast<long>(std::ceil(
                    clampCoord((host::kDesignHeight - b.y0) * height / host::kDesignHeight)))};
    }
    double x(long i) const { return (i + 0.5) * host::kDesignWidth / width; }
    double y(long j) const {
        return host::kDesignHeight - (j + 0.5) * host::kDesignHeight / height;
    }
    template <typename F>
    long count(const Range& r, F&& hit) const {
        long n = 0;
        for (long j = r.j0; j < r.j1; ++j)
            for (long i = r.i0; i < r.i1; ++i)
                if (hit(x(i), y(j))) ++n;
        return n;
    }
};

Box unite(const Box& a, const Box& b) {
    // An empty box is passed over, or a thing's initial box at (0, 0) would stretch the union to
    // the origin.
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

std::string screenOf(const nlohmann::json& dump) {
    if (dump["screen"].is_object()) return dump["screen"].value("class", "");
    return "";
}

bool sameBox(const Box& a, const Box& b) {
    return std::fabs(a.x0 - b.x0) < 0.5 && std::fabs(a.y0 - b.y0) < 0.5 &&
           std::fabs(a.x1 - b.x1) < 0.5 && std::fabs(a.y1 - b.y1) < 0.5;
}

// Skin, its shade, or the blend of the two along their shared edges.
bool isSkin(uint32_t argb) {
    const int channel[3] = {static_cast<int>((argb >> 16) & 0xff),
                            static_cast<int>((argb >> 8) & 0xff), static_cast<int>(argb & 0xff)};
    const assetgen::Rgb light = assetgen::pal::skin, shade = assetgen::pal::skinShade;
    const double from[3] = {light.r, light.g, light.b}, to[3] = {shade.r, shade.g, shade.b};
    for (int i = 0; i < 3; ++i) {
        // Each channel may lie anywhere between the two colours, give or take 6 of 255: palette
        // values 0.8 and 0.9 allow 198 to 235.5.
        double lo = std::min(from[i], to[i]) * 255 - 6, hi = std::max(from[i], to[i]) * 255 + 6;
        if (channel[i] < lo || channel[i] > hi) return false;
    }
    return true;
}

// Holds the state of one check. run() moves the findings out, so a Checker serves for a single
// run.
class Checker {
public:
    Checker(const nlohmann::json& dump, int width, int height, PictureLibrary& pictures)
        : scene_(DumpedScene::read(dump["scene"])),
          grid_{width, height},
          screen_(screenOf(dump)),
          pictures_(pictures) {}

    std::vector<std::string> run() {
        for (const std::string& node : scene_.misplaced)
            report("the dump's box of " + node + " does not follow from its place");
        // Must come before the overlap and window checks, which go through things_.
        collectThings();
        checkOverlaps();
        checkWindow();
        checkEffects();
        return std::move(findings_);
    }

private:
    bool drawsPicture(const DumpedNode& node) const {
        return node.shown && node.opacity > 0 && !node.file.empty() &&
               node.className != "ParticleSystem" && node.className != "Label";
    }
    // Empty for a node that draws nothing or whose picture the library cannot give, so callers
    // skip both alike.
    std::optional<Part> partOf(const DumpedNode& node) {
        if (!drawsPicture(node)) return std::nullopt;
        const Picture* picture = pictures_.get(node.file);
        if (!picture) return std::nullopt;
        return Part{&node, picture};
    }

    void collectThings() {
        std::vector<int> roots;
        for (int i = 0; i < static_cast<int>(scene_.nodes.size()); ++i) {
            const DumpedNode& node = scene_.nodes[i];
            if (!node.shown || node.opacity == 0) continue;
            bool touchable =
                node.className == "MenuItemImage" ||
                (node.className == "Sprite" && matchesAny(kTouchableSprites, node.file));
            // Parents come before their children in the list, so a touchable ancestor is already
            // among the roots when its descendant is reached. The nested one then becomes part of
            // that thing and is not tested against it.
            bool inside = std::any_of(roots.begin(), roots.end(),
                                      [&](int r) { return scene_.isDescendant(i, r); });
            if (touchable && !inside) roots.push_back(i);
        }
        for (int root : roots) {
            Thing thing{scene_.nodes[root].file, {}, {}};
            // Descendants have higher indices than the root, so the scan can start there.
            for (int i = root; i < static_cast<int>(scene_.nodes.size()); ++i) {
                if (i != root && !scene_.isDescendant(i, root)) continue;
                if (auto part = partOf(scene_.nodes[i])) {
                    thing.parts.push_back(*part);
                    thing.box = unite(thing.box, scene_.nodes[i].box);
                }
            }
            if (thing.parts.empty() || grid_.cover(thing.box).meet(grid_.window()).empty())
                continue;  // parked far off screen, or shows nothing
            things_.push_back(std::move(thing));
        }
    }

    bool meant(const Thing& a, const Thing& b) const {
        return std::any_of(
            std::begin(kMeantOverlaps), std::end(kMeantOverlaps), [&](const auto& m) {
                // The pair may come in either order, as things are compared in scene order.
                bool names = (matches(m.first, a.name) && matches(m.second, b.name)) ||
                             (matches(m.first, b.name) && matches(m.second, a.name));
                // A 1080 × 1920 window counts as tall, as 1.7 · 1080 = 1836; a 768 × 1024 one does
                // not, as it would need a height of 1305.6.
                bool now = m.when == When::Always ||
                           (m.when == When::Stacked && sameBox(a.box, b.box)) ||
                           (m.when == When::OnTallPhones && grid_.height >= 1.7 * grid_.width);
                return matches(m.screen, screen_) && names && now;
            });
    }

    void checkOverlaps() {
        for (size_t a = 0; a < things_.size(); ++a)
            for (size_t b = a + 1; b < things_.size(); ++b) {
                const Thing &first = things_[a], &second = things_[b];
                Grid::Range both =
                    grid_.cover(first.box).meet(grid_.cover(second.box)).meet(grid_.window());
                if (both.empty() || meant(first, second)) continue;
                long pixels = grid_.count(both, [&](double x, double y) {
                    return first.opaqueAt(x, y) && second.opaqueAt(x, y);
                });
                if (pixels > 0)
                    report(first.name + " and " + second.name + " overlap by " +
                           std::to_string(pixels) + " px");
            }
    }

    void checkWindow() {
        for (const Thing& thing : things_) {
            // Following the thing only one window beyond each edge bounds the work: however large
            // it is, at most nine windows' worth of pixels is tested.
            Grid::Range all = grid_.cover(thing.box).meet(grid_.nearWindow());
            long total = grid_.count(all, [&](double x, double y) { return thing.opaqueAt(x, y); });
            long inside = grid_.count(all.meet(grid_.window()),
                                      [&](double x, double y) { return thing.opaqueAt(x, y); });
            // A thing with no opaque pixel in the window counts as being elsewhere, not as cut
            // off.
            if (inside > 0 && total > inside)
                report(thing.name + " leaves the window by " + std::to_string(total - inside) +
                       " px");
        }
    }

    bool fixedOffSurface(const DumpedNode& node) const {
        return std::any_of(std::begin(kEffectsFixedOffHair), std::end(kEffectsFixedOffHair),
                           [&](const FixedEffect& f) {
                               // Compares the position in the parent, not in design space, with
                               // less than 1 of slack on each axis.
                               return f.screen == screen_ && f.file == node.file &&
                                      std::fabs(f.x - node.x) < 1 && std::fabs(f.y - node.y) < 1;
                           });
    }

    void checkEffects() {
        for (const EffectRule& rule : kEffectRules) {
            if (rule.screen != screen_) continue;
            std::vector<Part> surface, covers;
            for (const DumpedNode& node : scene_.nodes) {
                if (matchesAny(rule.surface, node.file))
                    if (auto part = partOf(node)) surface.push_back(*part);
                if (matchesAny(rule.covers, node.file))
                    if (auto part = partOf(node)) covers.push_back(*part);
            }
            auto onSurface = [&](double x, double y) {
                for (const Part& s : surface) {
                    uint32_t argb = 0;
                    // Skin needs full alpha, because a see-through pixel's stored colour would not
                    // be the colour that shows.
                    if (s.alphaAt(x, y, &argb) < (rule.skin ? 255 : kOpaqueAlpha)) continue;
                    if (rule.skin && !isSkin(argb)) continue;
                    // A cover hides only what was drawn before it. One uncovered surface part is
                    // enough, so several hair pictures can carry an effect together.
                    bool covered = std::any_of(covers.begin(), covers.end(), [&](const Part& c) {
                        return c.node->drawn > s.node->drawn && c.alphaAt(x, y) >= kOpaqueAlpha;
                    });
                    if (!covered) return true;
                }
                return false;
            };
            for (const DumpedNode& node : scene_.nodes) {
                if (!matchesAny(rule.effects, node.file) || fixedOffSurface(node)) continue;
                auto effect = partOf(node);
                if (!effect) continue;
                Grid::Range range = grid_.cover(node.box).meet(grid_.window());
                long pixels = grid_.count(range, [&](double x, double y) {
                    return effect->alphaAt(x, y) >= kOpaqueAlpha && !onSurface(x, y);
                });
                if (pixels > 0)
                    report(node.file + " at (" +
                           std::to_string(std::lround((node.box.x0 + node.box.x1) / 2)) + ", " +
                           std::to_string(std::lround((node.box.y0 + node.box.y1) / 2)) +
                           ") lies off her " + (rule.skin ? "skin" : "hair") + " by " +
                           std::to_string(pixels) + " px");
            }
        }
    }

    void report(const std::string& what) { findings_.push_back(screen_ + ": " + what); }

    // Parts point into its nodes, so the list must not change once things are gathered.
    DumpedScene scene_;
    Grid grid_;
    std::string screen_;
    PictureLibrary& pictures_;
    std::vector<Thing> things_;
    std::vector<std::string> findings_;
};

}  // namespace

std::vector<std::string> checkLayout(const nlohmann::json& dump, int width, int height,
                                     PictureLibrary& pictures) {
    return Checker(dump, width, height, pictures).run();
}

}  // namespace layout
