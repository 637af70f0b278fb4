// The layout check on small dumps made by hand, with the content pack's own pictures: each fault
// it looks for is found and named, and what is sound or meant is not reported.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/common/HostSession.h"
#include "tests/layout/LayoutCheck.h"

namespace {

using nlohmann::json;

// A dumped node whose anchor is its centre, placed in a parent that maps (x, y) to
// (x, offsetY + scaleY·y); its box is where it then lies.
json Node(const std::string& cls, const std::string& file, double x, double y, double w, double h,
          double scaleY = 1, double offsetY = 0, int opacity = 255) {
    // scaleY and offsetY describe the parent and go into the box alone; the node's own scale stays
    // 1.
    return {{"class", cls},
            {"tag", -1},
            {"z", 0},
            {"position", {x, y}},
            {"anchor", {0.5, 0.5}},
            {"size", {w, h}},
            {"box", {x - w / 2, offsetY + scaleY * (y - h / 2), w, scaleY * h}},
            {"scale", {1, 1}},
            {"rotation", 0},
            {"opacity", opacity},
            {"visible", true},
            {"file", file},
            {"children", json::array()}};
}

// A screen layer over the whole window holding `children`.
json Dump(const std::string& screen, const std::vector<json>& children) {
    json layer = Node(screen, "", 0, 0, host::kDesignWidth, host::kDesignHeight);
    // Node() would centre the layer on (0, 0). This box starts there instead, so only the reading
    // in which the anchor does not move the layer fits it.
    layer["box"] = {0, 0, host::kDesignWidth, host::kDesignHeight};
    layer["file"] = nullptr;
    layer["children"] = children;
    json scene = layer;
    scene["class"] = "Scene";
    scene["children"] = {layer};
    return {{"scene", scene}, {"screen", {{"class", screen}}}};
}

// The spa's character layer: squeezed to 75 % of its height about the window's middle.
json CharacterLayer(const std::vector<json>& children) {
    json layer = Node("Layer", "", 0, 0, host::kDesignWidth, host::kDesignHeight);
    layer["scale"] = {1, 0.75};
    // For a height of 1024 squeezed about its middle at 512, the bottom edge lies at 512 - 0.75 ·
    // 512 = 128 and the height is 0.75 · 1024 = 768. Nodes on the layer need the same 0.75 and 128
    // for their boxes to fit.
    layer["box"] = {0, 128, host::kDesignWidth, 768};
    layer["file"] = nullptr;
    layer["children"] = children;
    return layer;
}
// Takes positions in the layer's own coordinates: y = 1034 lies at 128 + 0.75 · 1034 = 903.5 in
// design space, which a finding rounds to 904.
json OnCharacterLayer(const std::string& file, double x, double y, double w, double h,
                      int opacity = 255) {
    return Node("Sprite", file, x, y, w, h, 0.75, 128, opacity);
}

// Uses a fresh library for each call, so no pictures carry over between cases. At 768 × 1024 the
// window is not a tall phone's, so overlaps meant only for those are not excused.
std::vector<std::string> Check(const json& dump) {
    layout::PictureLibrary pictures(host::defaultAssetsDir());
    return layout::checkLayout(dump, 768, 1024, pictures);
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
}

// The boxes decide where pixels are compared, the pictures' alpha whether they count. Buttons 80
// wide at x = 100 and 300 span 60 to 140 and 260 to 340 and do not meet; at 100 and 140 they share
// 100 to 140. A button centred on x = 20 starts at -20 and is cut by the left edge. The mask not
// yet painted has opacity 0, so it yields no part to judge.
TEST(CheckLayout, NamesEachFaultAndLeavesSoundAndMeantLayoutsAlone) {
    // The face comes before the towel among the children, so the towel is drawn later and can
    // count as covering her skin.
    const json face = OnCharacterLayer("Spa_Character.png", 380, 584, 820, 1366);
    const json towel = OnCharacterLayer("Spa_Towel.png", 373, 740, 660, 1000);
    struct Case {
        const char* what;
        json dump;
        std::vector<std::string> found;  // a part of each finding, in order; none: sound
    } cases[] = {
        {"two buttons apart",
         Dump("Spa_View", {Node("Sprite", "Next_Button.png", 100, 100, 80, 80),
                           Node("Sprite", "Prev_Button.png", 300, 100, 80, 80)}),
         {}},
        {"two buttons on one another",
         Dump("Spa_View", {Node("Sprite", "Next_Button.png", 100, 100, 80, 80),
                           Node("Sprite", "Prev_Button.png", 140, 100, 80, 80)}),
         {"Spa_View: Next_Button.png and Prev_Button.png overlap by "}},
        {"a button cut by the window's edge",
         Dump("Spa_View", {Node("Sprite", "Next_Button.png", 20, 500, 80, 80)}),
         {"Spa_View: Next_Button.png leaves the window by "}},
        {"a button blown up far beyond the window (followed a window's size out)",
         Dump("Spa_View", {Node("Sprite", "Next_Button.png", 384, 512, 1e6, 1e6)}),
         {"Spa_View: Next_Button.png leaves the window by "}},
        {"a tool parked far outside the window",
         Dump("Spa_View", {Node("Sprite", "Spa_Towel_Panel.png", -150000, 500, 140, 100)}),
         {}},
        {"the brush in its bowl",
         Dump("Spa_View",
              {Node("Sprite", "Spa_face-dirty-mask-panel_cream.png", 200, 94, 150, 80),
               Node("Sprite", "Spa_face-dirty-mask-cream_Brush.png", 258, 104, 90, 110)}),
         {}},
        {"a menu item is touchable whatever its picture",
         Dump("Level_Screen", {Node("MenuItemImage", "Setting_prev.png", 100, 500, 110, 110),
                               Node("Sprite", "Setting_home.png", 150, 500, 96, 96)}),
         {"Level_Screen: Setting_prev.png and Setting_home.png overlap by "}},
        {"the stains on her face under the towel",
         Dump("Spa_View",
              {CharacterLayer(
                  {face, towel, OnCharacterLayer("Spa_Dirty_Mask.png", 374, 632, 540, 640)})}),
         {}},
        {"a mask where the face is not",
         Dump("Spa_View",
              {CharacterLayer({face, towel,
                               OnCharacterLayer("Spa_face_mask_cream.png", 380, 1034, 470, 620)})}),
         {"Spa_View: Spa_face_mask_cream.png at (380, 904) lies off her skin by "}},
        {"a mask not yet painted",
         Dump("Spa_View", {CharacterLayer({face, towel,
                                           OnCharacterLayer("Spa_face_mask_cream.png", 380, 1034,
                                                            470, 620, 0)})}),
         {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> findings = Check(c.dump);
        // Stops here on a wrong count, as the loop below indexes both lists by the same i.
        ASSERT_EQ(findings.size(), c.found.size()) << c.what << ":\n" << Joined(findings);
        // Only the beginning is compared; the pixel counts at the end depend on the pictures.
        for (size_t i = 0; i < findings.size(); ++i)
            EXPECT_EQ(findings[i].rfind(c.found[i], 0), 0u) << c.what << ": " << findings[i];
    }
}

TEST(CheckLayout, ADumpWhoseBoxDoesNotFollowFromThePlaceIsReported) {
    json dump = Dump("Spa_View", {Node("Sprite", "Next_Button.png", 300, 300, 80, 80)});
    // The indices lead from the scene through the layer to the button. Its place gives edges at
    // 260 and 340, while this box runs from 0 to 80, so even the nearer reading is 260 off, far
    // beyond the tolerance of 0.001.
    dump["scene"]["children"][0]["children"][0]["box"] = {0, 0, 80, 80};
    std::vector<std::string> findings = Check(dump);
    // The button is still placed and checked, but lies wholly within the window, so nothing else
    // is found.
    ASSERT_EQ(findings.size(), 1u) << Joined(findings);
    EXPECT_EQ(findings[0],
              "Spa_View: the dump's box of Sprite Next_Button.png does not follow "
              "from its place");
}

}  // namespace
