#pragma once

// The parts of the cartoon girl, shared by the girl's layers (Girl.cpp) and her wardrobe
// (Wardrobe.cpp). Every part is drawn in the girl's own units: head radius 100, head centre at
// the origin, y down. The landmarks below are the one place where the parts meet, so that a
// dress fits the body and an earring hangs from the ear whatever the picture.

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

#include "Palette.h"

namespace assetgen::girl {

// Landmarks, in girl units.
constexpr double kEyeX = 46, kEyeY = 8, kEyeRx = 22,
                 kEyeRy = 26;  // eye openings at (±kEyeX, kEyeY)
constexpr double kBrowY = -30;
constexpr double kMouthY = 62;
constexpr double kCheekX = 64, kCheekY = 42;
constexpr double kEarX = 97, kEarY = 14;
constexpr double kShoulderY = 112, kWaistY = 196, kHipY = 240;
constexpr double kHandX = 100, kHandY = 250;  // centres of the hands
constexpr double kWristY = 232;
constexpr double kKneeY = 340, kAnkleY = 405, kSoleY = 442;
constexpr double kLegX = 30;
// The head towel's lower edge: its brim at kTowelBrimY over the middle of the forehead, curving
// down to kTowelSideY at x ±kTowelSideX.
constexpr double kTowelBrimY = -44, kTowelSideY = 6, kTowelSideX = 112;
constexpr double towelEdgeY(double x) {
    double t = x / kTowelSideX;
    return kTowelBrimY + (kTowelSideY - kTowelBrimY) * t * t;
}

// style=: long, pigtails, bob, ponytail, bun, wavy, two buns, braid
constexpr int kHairStyles = 8;
constexpr int kFaceVariants = 10;  // variant= of the make-up layers

// What one picture of the girl shows: the layer and its choices.
struct Style {
    std::string layer;
    int style = 1;    // hair style
    int variant = 1;  // make-up and wardrobe item number
    bool hasColor = false;
    Rgb color{};                  // overrides the variant's own colour
    std::string outfit = "none";  // cape | robe | dress | none, drawn over the body
    Rgb outfitColor = pal::pink;
    bool bow = false;  // hair bow (the menu girls)
    Rgb bowColor = pal::sky;
    bool wet = false, cut = false;
    bool eyesClosed = false, towel = false;  // the whole girl (layer=all): closed eyes, towel
    double wind = 0;                         // -1 … 1: how far the blower pushes the hair
    int side = -1;                           // -1 left, +1 right (as the viewer sees her)
    bool oneSide = false;                    // earrings: only the one on `side` (for thumbnails)
    int index = 1;
    double lw = 3;  // outline width
};

using PathFn = std::function<void()>;

// Outlines every shape first and fills them afterwards, so touching shapes read as one
// silhouette with a single outline.
void silhouette(cairo_t* cr, const std::vector<PathFn>& shapes, Rgb fill, double lw);
void silhouetteGradient(cairo_t* cr, const std::vector<PathFn>& shapes, Rgb top, Rgb bottom,
                        double y0, double y1, double lw);
void limb(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Rgb c, double lw);
// A repeating pattern clipped to the current path (which is kept): dots, stripes, hearts, stars.
void pattern(cairo_t* cr, const std::string& kind, Rgb c, double alpha, double x0, double y0,
             double x1, double y1, double step);
void blob(cairo_t* cr, double cx, double cy, double r, double wobble, int seed);
// A group clipped to a box, so that painting it back keeps bounded extents.
void beginGroupIn(cairo_t* cr, double x, double y, double w, double h);
void endGroup(cairo_t* cr, double alpha);
void bowAt(cairo_t* cr, double x, double y, double angleDeg, double s, Rgb c, double lw);

// The layers, each drawn in girl units at the current transform.
using LayerFn = void (*)(cairo_t*, const Style&);
void hairBack(cairo_t* cr, const Style& st);
void hairFront(cairo_t* cr, const Style& st);
void hairBoth(cairo_t* cr, const Style& st);  // front and back, the back only beside the body
void clipping(cairo_t* cr, const Style& st);
void towel(cairo_t* cr, const Style& st);
void eyeWhite(cairo_t* cr, const Style& st);
void lens(cairo_t* cr, const Style& st);
void eyeUpper(cairo_t* cr, const Style& st);
void liner(cairo_t* cr, const Style& st);
void lash(cairo_t* cr, const Style& st);
void closedEye(cairo_t* cr, const Style& st);
void brows(cairo_t* cr, const Style& st);
void browHair(cairo_t* cr, const Style& st);
void lipsBack(cairo_t* cr, const Style& st);
void lips(cairo_t* cr, const Style& st);
void blush(cairo_t* cr, const Style& st);
void shadow(cairo_t* cr, const Style& st);
void maskMud(cairo_t* cr, const Style& st);
void maskClay(cairo_t* cr, const Style& st);
void faceMask(cairo_t* cr, const Style& st);
void dirt(cairo_t* cr, const Style& st);
void dots(cairo_t* cr, const Style& st);
void makeupOverlay(cairo_t* cr, const Style& st);

// The wardrobe layers: dress top bottom shoes socks bag necklace bracelet earrings. False when
// `st.layer` is not one of them.
bool drawWardrobe(cairo_t* cr, const Style& st, std::string& error);
int wardrobeVariants(const std::string& layer);  // 0 when not a wardrobe layer

}  // namespace assetgen::girl
