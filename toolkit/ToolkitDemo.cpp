/*
 * Builds the whole show in init and then leaves it to named timers and repeating actions, which
 * reach the sprites through the members filled there. A touch is judged twice: going down it may
 * press a button, and coming up it may burst, unless it moved too far or belongs to a button or
 * the list. Taps on rows arrive separately, from the list through rowPicked. The list, hint and
 * particle layers are stacked above the sprites by their z-orders.
 */
#include "toolkit/ToolkitDemo.h"

#include <cstdio>

#include "app/Layout.h"
#include "engine/action/Actions.h"
#include "engine/core/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "toolkit/EntryActions.h"
#include "toolkit/ImageChangeAction.h"
#include "toolkit/JellyEffects.h"
#include "toolkit/SoundCueAction.h"

namespace plumora {

using namespace engine;

namespace {

// The order matters: the timers in init pick their buttons by index, and each picture is paired
// with the arrival at the same index below.
constexpr const char* kButtonPictures[] = {"MS_soundon.png", "MS_micon.png", "Setting_next.png",
                                           "Setting_home.png"};
constexpr ActionEffects kArrivals[] = {EnterFromTop, EnterFromLeft, EnterFromRight,
                                       EnterFromBottom};
constexpr int kRows = 30;

Label* caption(Node* parent, const char* text, Vec2 at) {
    Label* label = Label::create(text, "Arial", 22);
    label->setColor({70, 40, 90});
    label->setPosition(DesignPoint(at.x, at.y));
    parent->addChild(label, 5);
    return label;
}

}  // namespace

bool ToolkitDemo::init() {
    if (!Layer::init()) return false;
    beginScreen(true);
    tapSoundFile = "tap button.mp3";
    const float m = MeanScale();

    addChild(LayerColor::create({250, 232, 244, 255}), -10);
    caption(this, "Plumora toolkit", {384, 995});

    // Entries from all four sides, staggered; then each button shows one more motion.
    for (int i = 0; i < 4; ++i) {
        Sprite* button = Sprite::create(kButtonPictures[i]);
        // The resting place is set before the entry starts, because an entry brings the node back
        // to where it stood. The design x values are 120, 296, 472 and 648, and the delays 0, 0.2,
        // 0.4 and 0.6.
        button->setPosition(DesignPoint(120 + 176 * i, 880));
        button->setScale(m);
        addChild(button, 2);
        EntryActions::play(button, 1.0f, 0.2f * i, kArrivals[i]);
        buttons.push_back(button);
    }
    caption(this, "entries, press, wobble, pulse, shake", {384, 790});
    // These start at 2, 2.2 and 2.5 seconds, later than the last entry's delay and length together
    // (0.6 + 1.0). Each timer needs its own key, since the key identifies it on this node.
    scheduleOnce(
        "pulse", [this](float) { JellyEffects::breathe(buttons[2], 0.2f, 0); }, 2.0f);
    scheduleOnce(
        "wobble", [this](float) { EntryActions::play(buttons[1], 0.2f, JellyWobble); }, 2.2f);
    schedule(
        "shake", [this](float) { EntryActions::play(buttons[3], 0, 0, Shake); }, 3.0f,
        Node::kRepeatForever, 2.5f);

    // Image changes in a sequence, each with its sound cue.
    swapper = Sprite::create("MS_soundon.png");
    swapper->setPosition(DesignPoint(600, 660));
    swapper->setScale(m);
    addChild(swapper, 2);
    // One round takes 0.7 + 0.3 + 0.3 + 0.7 + 0.3 = 2.3 seconds by the lengths given. The last
    // step restores the first picture, so the repeat joins without a jump.
    swapper->runAction(RepeatForever::create(Sequence::create(
        {DelayTime::create(0.7f), ImageChangeAction::create("MS_soundoff.png", 0.3f),
         SoundCueAction::create("tap button.mp3", 0.3f), DelayTime::create(0.7f),
         ImageChangeAction::create("MS_soundon.png", 0.3f)})));
    caption(this, "image change", {600, 570});

    // Leaves one screen down and comes back, every 2 s.
    traveller = Sprite::create("MS_comb.png");
    traveller->setPosition(DesignPoint(600, 480));
    traveller->setScale(m);
    addChild(traveller, 2);
    // The interval exceeds the 0.8 given to each motion in travel, so one leg is over before the
    // next begins.
    schedule(
        "travel", [this](float dt) { travel(dt); }, 2.0f, Node::kRepeatForever, 1.0f);
    caption(this, "exit and entry", {600, 420});

    // A flag list, tapped rows burst.
    list = ScrollView::create();
    list->scrollType = ScrollView::kVertical;
    // Size and type come before the rows because every addCell lays out from them.
    list->setViewSize({260 * POSX(), 520 * POSY()});
    list->setPosition(DesignPoint(170, 480));
    list->setTapHandler(this, &ToolkitDemo::rowPicked);
    for (int i = 0; i < kRows; ++i) {
        char file[32];
        std::snprintf(file, sizeof file, "FlagNo_%d.png", i + 1);
        Sprite* row = Sprite::create(file);
        // The tag carries the row's index for rowPicked: 10000 is FlagNo_1.png and 10029 is
        // FlagNo_30.png.
        row->setTag(10000 + i);
        list->addCell(row);
    }
    addChild(list, 20);
    caption(this, "scroll view", {170, 195});

    hintLayer = HintAnimation::create();
    addChild(hintLayer, 101);
    hintLayer->showTravellingHand(0.5f, 430 * POSX(), 300 * POSY(), 700 * POSX(), 330 * POSY(), -1,
                                  1);
    hintLayer->pulseRing(DesignPoint(560, 160), 0.5f);
    caption(this, "hints", {560, 60});

    particleLayer = ParticleSetup::create();
    addChild(particleLayer, 100);
    // This burst is due before the first celebration at 3 seconds; the two requests share one kind
    // and position in the particle layer, so overlapping them would change what this one shows.
    particleLayer->queueBurst(false, DesignPoint(600, 660), 1.2f);
    schedule(
        "celebrate", [this](float) { particleLayer->queueBurst(true, DesignPoint(384, 760), 0); },
        5.0f, Node::kRepeatForever, 3.0f);

    finishScreen({});
    return true;
}

void ToolkitDemo::travel(float) {
    // An entry displaces the node from where it stands and brings it back there: home first.
    if (travellerAway_) traveller->setPosition(DesignPoint(600, 480));
    EntryActions::play(traveller, 0.8f, 0, travellerAway_ ? EnterFromBottom : ExitToBottom);
    // The flag records where the last call sent the sprite, so calls alternate between exit and
    // entry.
    travellerAway_ = !travellerAway_;
}

void ToolkitDemo::onTouchesBegan(const std::vector<Touch*>& touches) {
    // The point is kept even when no button is hit, because onTouchesEnded measures the finger's
    // travel from it.
    downAt_ = readTouch(touches);
    // Buttons answer the finger at once, as the screens' buttons do.
    for (Sprite* button : buttons) {
        if (button->boundingBoxContains(downAt_)) {
            EntryActions::play(button, 0.1f, PressShrink);
            playTapSound();
            return;
        }
    }
}

void ToolkitDemo::onTouchesEnded(const std::vector<Touch*>& touches) {
    Vec2 at = readTouch(touches);
    // The same limit as the list's keeps both in agreement: a release 9 points away is a tap, one
    // 10 points away is a drag.
    if (at.distance(downAt_) >= ScrollView::kTapSlop) return;  // a drag, not a tap
    if (list->boundingBoxContains(at)) return;                 // the list handles its own taps
    // A button already answered when the finger went down, so releasing on one adds no burst.
    for (Sprite* button : buttons)
        if (button->boundingBoxContains(at)) return;
    particleLayer->queueBurst(false, at, 0);
}

void ToolkitDemo::rowPicked(Node* row) {
    ++picks;
    Log::debug("toolkit demo: row %d picked", row->getTag() - 10000);
    Size size = row->getContentSize();
    // The row's middle is given in its own space and converted, so the burst lands on the row
    // wherever the list has scrolled: a 60 x 40 row passes (30, 20).
    particleLayer->queueSilentBurst(false,
                                    row->convertToWorldSpace({size.width / 2, size.height / 2}), 0);
}

}  // namespace plumora
