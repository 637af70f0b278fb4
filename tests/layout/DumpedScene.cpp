/*
 * Turns a dumped JSON scene tree into a flat list of nodes with their transforms, boxes and
 * drawing order. read() starts a recursive walk at the root; at each node place() builds two
 * candidate transforms, keeps the one nearer to the dumped box and hands it down to the children.
 * A node joins the list before its subtree but takes its drawing number only after its children of
 * negative z, so list order and drawing order can differ.
 */
#include "tests/layout/DumpedScene.h"

#include <algorithm>
#include <cmath>

namespace layout {

// The result applies first and then this transform, so parentToWorld.after(local) leads from the
// node through its parent to the world.
Affine Affine::after(const Affine& first) const {
    return {a * first.a + c * first.b,        b * first.a + d * first.b,
            a * first.c + c * first.d,        b * first.c + d * first.d,
            a * first.tx + c * first.ty + tx, b * first.tx + d * first.ty + ty};
}

Affine Affine::inverse() const {
    double inv = 1 / determinant();
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

namespace {

Box boxOf(const Affine& t, double w, double h) {
    // The box starts inside out so that the first corner sets all four edges; taking all four
    // corners keeps the bounds right under rotation and mirroring.
    Box box{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (double u : {0.0, w})
        for (double v : {0.0, h}) {
            double x, y;
            t.apply(u, v, x, y);
            box.x0 = std::min(box.x0, x), box.x1 = std::max(box.x1, x);
            box.y0 = std::min(box.y0, y), box.y1 = std::max(box.y1, y);
        }
    return box;
}

// How far a box is from the dumped [x, y, w, h] (which is rounded to 4 decimals, in floats).
double distance(const Box& box, const nlohmann::json& dumped) {
    double want[4] = {dumped[0], dumped[1], dumped[0].get<double>() + dumped[2].get<double>(),
                      dumped[1].get<double>() + dumped[3].get<double>()};
    double have[4] = {box.x0, box.y0, box.x1, box.y1};
    double worst = 0;
    // The error is relative for values beyond 1, so float rounding far from the origin is not
    // taken for a misfit: 0.05 off at 1000000 counts as 5e-8, but at 0.5 as 0.05.
    for (int i = 0; i < 4; ++i)
        worst = std::max(worst, std::fabs(want[i] - have[i]) / std::max(1.0, std::fabs(want[i])));
    return worst;
}

// The node's transform into its parent, its anchor moving it or not.
Affine local(const nlohmann::json& node, bool anchorMoves) {
    double w = node["size"][0], h = node["size"][1];
    double ax = node["anchor"][0].get<double>() * w, ay = node["anchor"][1].get<double>() * h;
    double sx = node["scale"][0], sy = node["scale"][1];
    double radians = -node["rotation"].get<double>() * M_PI / 180;
    double cs = std::cos(radians), sn = std::sin(radians);
    Affine t{cs * sx, sn * sx, -sn * sy, cs * sy, node["position"][0], node["position"][1]};
    // With size 80, anchor 0.5, scale 1, no rotation and position 100, tx ends at 100 - 40 = 60
    // when the anchor moves the node and at 100 + 40 - 40 = 100 when it does not.
    if (!anchorMoves) t.tx += ax, t.ty += ay;
    t.tx -= t.a * ax + t.c * ay;
    t.ty -= t.b * ax + t.d * ay;
    return t;
}

void place(const nlohmann::json& node, int parent, const Affine& parentToWorld, bool parentShown,
           DumpedScene& scene) {
    DumpedNode placed;
    placed.className = node.value("class", "");
    if (node["file"].is_string()) placed.file = node["file"];
    placed.tag = node.value("tag", -1);
    placed.parent = parent;
    placed.width = node["size"][0], placed.height = node["size"][1];
    placed.x = node["position"][0], placed.y = node["position"][1];
    placed.opacity = node.value("opacity", 255);
    placed.shown = parentShown && node.value("visible", true);
    Affine moved = parentToWorld.after(local(node, true));
    Affine cornered = parentToWorld.after(local(node, false));
    double movedOff = distance(boxOf(moved, placed.width, placed.height), node["box"]);
    double corneredOff = distance(boxOf(cornered, placed.width, placed.height), node["box"]);
    placed.toWorld = movedOff <= corneredOff ? moved : cornered;
    if (std::min(movedOff, corneredOff) > 1e-3)
        scene.misplaced.push_back(placed.className + " " + placed.file);
    placed.invertible = std::fabs(placed.toWorld.determinant()) > 1e-9;
    if (placed.invertible) placed.fromWorld = placed.toWorld.inverse();
    placed.box = boxOf(placed.toWorld, placed.width, placed.height);

    int self = static_cast<int>(scene.nodes.size());
    // Copies, because placed is moved from next and the recursion can reallocate scene.nodes; the
    // index self stays valid.
    Affine toWorld = placed.toWorld;
    bool shown = placed.shown;
    scene.nodes.push_back(std::move(placed));
    // Children come in drawing order: those of negative z are drawn before their parent.
    const nlohmann::json& children = node["children"];
    auto child = children.begin();
    // Relies on the children being sorted by z, as it stops at the first that is not negative.
    for (; child != children.end() && child->value("z", 0) < 0; ++child)
        place(*child, self, toWorld, shown, scene);
    scene.nodes[self].drawn = scene.drawCount++;
    for (; child != children.end(); ++child) place(*child, self, toWorld, shown, scene);
}

}  // namespace

DumpedScene DumpedScene::read(const nlohmann::json& scene) {
    DumpedScene out;
    if (scene.is_object()) place(scene, -1, Affine{}, true, out);
    return out;
}

bool DumpedScene::isDescendant(int node, int ancestor) const {
    for (int n = nodes[node].parent; n >= 0; n = nodes[n].parent)
        if (n == ancestor) return true;
    return false;
}

}  // namespace layout
