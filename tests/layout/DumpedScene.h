#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace layout {

// x' = a·x + c·y + tx, y' = b·x + d·y + ty, in doubles: parked nodes sit a million points away.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Affine after(const Affine& first) const;
    Affine inverse() const;  // the caller checks determinant() first
    double determinant() const { return a * d - b * c; }
    void apply(double x, double y, double& outX, double& outY) const {
        outX = a * x + c * y + tx;
        outY = b * x + d * y + ty;
    }
};

// A box in design coordinates (y up).
struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// One node of a dumped scene tree (docs/headless.md), placed in the design space.
struct DumpedNode {
    std::string className, file;
    int tag = -1;
    int parent = -1;  // index in DumpedScene::nodes, -1 for the root
    double width = 0, height = 0;
    double x = 0, y = 0;  // its position in its parent
    Affine toWorld;       // node space (origin bottom left, y up) to design space
    Affine fromWorld;     // its inverse; only when `invertible`
    bool invertible = false;
    bool shown = false;  // visible, and every ancestor too
    int opacity = 255;   // its own
    Box box;             // its content rectangle in design space
    int drawn = 0;       // its place in the drawing order
};

// The nodes of a dump's scene tree, parents before their children, each with its place in the
// drawing order (children of negative z are drawn before their parent). The dump gives each node's
// position, anchor, size, scale and rotation but not whether its anchor moves it (layers and scenes
// are placed by their corner): both readings are tried and the one that gives the dumped box is
// kept; `misplaced` names nodes neither gives.
struct DumpedScene {
    std::vector<DumpedNode> nodes;
    std::vector<std::string> misplaced;
    int drawCount = 0;

    static DumpedScene read(const nlohmann::json& scene);
    bool isDescendant(int node, int ancestor) const;
};

}  // namespace layout
