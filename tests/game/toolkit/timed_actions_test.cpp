/*
 * Runs image-change and sound-cue actions on a sprite and pins the frame at which each takes
 * effect. Time moves in steps of 1/60 s, so a duration becomes an exact frame count: 0.8 s is
 * frame 48. Picture swaps are found by stepping frame by frame and reading the sprite's file name,
 * while sounds are read back afterwards from the audio call log. Stopping matters as much as
 * running out: a started image change outlives its stopped sequence, whereas a sound cue ends its
 * sound with it.
 */
#include <string>

#include "engine/action/Actions.h"
#include "engine/scene/Sprite.h"
#include "tests/game/toolkit/ToolkitTest.h"
#include "toolkit/ImageChangeAction.h"
#include "toolkit/SoundCueAction.h"

using namespace engine;
using namespace plumora;

namespace {

constexpr const char* kBefore = "MS_soundon.png";
constexpr const char* kAfter = "MS_soundoff.png";
constexpr const char* kVoice = "PLUMORA.mp3";

class TimedActionsTest : public ToolkitTest {
protected:
    // Adds a new sprite at each call, so every case in a loop starts from kBefore with no actions
    // left over from the previous one.
    Sprite* sprite() {
        Sprite* s = Sprite::create(kBefore);
        s->setPosition(300, 300);
        layer->addChild(s);
        return s;
    }
    // The frame at which the picture first showed `file`, or -1 within `limit` frames.
    static int framesUntilPicture(Sprite* s, const std::string& file, int limit) {
        for (int i = 1; i <= limit; ++i) {
            // Stepping before checking makes the result count from the call: a swap in the very
            // next frame gives 1, and so does a picture that already shows `file`.
            Director::shared().step(1.0 / 60);
            if (s->getFileName() == file) return i;
        }
        return -1;
    }
};

}  // namespace

TEST_F(TimedActionsTest, ImageChangeInASequenceSwapsAsTheNextStepBegins) {
    Sprite* s = sprite();
    s->runAction(
        Sequence::create({MoveBy::create(0.5f, {100, 0}), ImageChangeAction::create(kAfter, 0.3f),
                          ScaleTo::create(0.2f, 2)}));
    // The 0.5 s move takes 30 frames and the 0.3 s image change 18 more, so the swap falls in
    // frame 48.
    EXPECT_EQ(framesUntilPicture(s, kAfter, 120), 48);  // 0.8 s
    EXPECT_NEAR(s->getScale(), 1, 1e-4) << "the scale step begins in this frame";
    // One frame of the 0.2 s scale from 1 to 2 is 1/12 of the way, about 1.083, which clears the
    // 1.05 bound.
    frames(1);
    EXPECT_GT(s->getScale(), 1.05f);
    frames(60);
    EXPECT_EQ(s->getFileName(), kAfter) << "the old picture is not put back";
}

TEST_F(TimedActionsTest, StoppingTheImageChangeLeavesTheSwapButStoppingTheSpriteCancelsIt) {
    struct Case {
        const char* name;
        bool stopAllOfSprite;
        int expected;  // frame of the swap after the start, -1: never
    };
    const Case cases[] = {{"stop the sequence", false, 48}, {"stop all actions", true, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* s = sprite();
        Action* sequence = s->runAction(
            Sequence::create({MoveBy::create(0.5f, {100, 0}),
                              ImageChangeAction::create(kAfter, 0.3f), ScaleTo::create(0.2f, 2)}));
        frames(36);  // 0.1 s into the image change
        if (c.stopAllOfSprite)
            s->stopAllActions();
        else
            s->stopAction(sequence);
        int swap = framesUntilPicture(s, kAfter, 120);
        // The helper counts from the stop, so the 36 frames already run are added back: a swap 12
        // frames later gives 48. The -1 is kept apart, as adding 36 would turn it into 35.
        EXPECT_EQ(swap < 0 ? -1 : swap + 36, c.expected);
    }
}

TEST_F(TimedActionsTest, ImageChangeWithoutDurationSwapsOneFrameAfterItStarts) {
    Sprite* direct = sprite();
    ImageChangeAction* change = ImageChangeAction::create(kAfter);
    EXPECT_EQ(change->getDuration(), 0);
    EXPECT_EQ(change->getFileName(), kAfter);
    direct->runAction(change);
    EXPECT_EQ(framesUntilPicture(direct, kAfter, 10), 1);

    Sprite* inSequence = sprite();
    // The delay fills frames 1 to 30, and the zero-length change still costs a frame of its own,
    // so the picture shows at 31.
    inSequence->runAction(
        Sequence::create({DelayTime::create(0.5f), ImageChangeAction::create(kAfter)}));
    EXPECT_EQ(framesUntilPicture(inSequence, kAfter, 60), 31);  // started at frame 30
}

TEST_F(TimedActionsTest, ImageChangeToAMissingPictureShowsNothing) {
    Sprite* s = sprite();
    s->runAction(ImageChangeAction::create("no such picture.png", 0.1f));
    // 0.1 s is 6 frames, so the seventh is past the swap. A picture that cannot be loaded clears
    // the old texture and size instead of leaving kBefore on show.
    frames(7);
    EXPECT_EQ(s->getTexture(), nullptr);
    EXPECT_EQ(s->getContentSize(), Size(0, 0));
}

TEST_F(TimedActionsTest, ImageChangeCloneKeepsFileAndDuration) {
    RefPtr<ImageChangeAction> original = ImageChangeAction::create(kAfter, 0.3f);
    RefPtr<ImageChangeAction> copy = original->clone();
    EXPECT_NE(copy.get(), original.get());
    EXPECT_EQ(copy->getFileName(), kAfter);
    EXPECT_EQ(copy->getDuration(), 0.3f);
}

TEST_F(TimedActionsTest, SoundCueStopsItsSoundWhenItStops) {
    struct Case {
        const char* name;
        float delay;    // before the cue inside a sequence; < 0: the cue is run directly
        int stopAfter;  // frames after which the test stops the cue's action; 0: never
        int playFrame, stopFrame;
    };
    // Frames count from the start of each case. Run directly, the cue plays within runAction, at
    // frame 0, and stops 1.0 s later at 60; behind a 0.5 s delay both shift by 30. A delay of 0
    // still builds a sequence, whose cue begins in the first step, hence frame 1.
    const Case cases[] = {
        {"run directly, runs out", -1, 0, 0, 60},
        {"after a delay in a sequence", 0.5f, 0, 30, 90},
        {"sequence stopped early", 0, 12, 1, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log and the clock run on between cases: uncleared, the second case would find two
        // plays, and without a new start frame its times would not count from its own start.
        Audio::shared().clearLog();
        startFrame = FrameClock::frame();
        Sprite* s = sprite();
        FiniteTimeAction* cue = SoundCueAction::create(kVoice, 1.0f);
        Action* running =
            s->runAction(c.delay < 0 ? cue : Sequence::create({DelayTime::create(c.delay), cue}));
        if (c.stopAfter) {
            frames(c.stopAfter);
            s->stopAction(running);
        }
        // Long enough for the latest stop, at frame 90, and after an early stop it shows that the
        // cue does not stop its sound a second time.
        frames(120);
        auto plays = audioCalls("playEffect");
        auto stops = audioCalls("stopEffect");
        ASSERT_EQ(plays.size(), 1u);
        ASSERT_EQ(stops.size(), 1u);
        EXPECT_EQ(plays[0].file, kVoice);
        EXPECT_FALSE(plays[0].loop);
        EXPECT_EQ(frameOf(plays[0].time), c.playFrame);
        EXPECT_EQ(stops[0].id, plays[0].id);
        EXPECT_EQ(frameOf(stops[0].time), c.stopFrame);
    }
}

TEST_F(TimedActionsTest, SoundCueRepeatedPlaysAndStopsEachTime) {
    Sprite* s = sprite();
    s->runAction(Repeat::create(SoundCueAction::create(kVoice, 0.5f), 2));
    frames(90);
    auto plays = audioCalls("playEffect");
    auto stops = audioCalls("stopEffect");
    ASSERT_EQ(plays.size(), 2u);
    ASSERT_EQ(stops.size(), 2u);
    // Each run gets a new sound id and must stop that one; a cue that kept the first id would
    // leave the second sound playing.
    EXPECT_NE(plays[0].id, plays[1].id);
    EXPECT_EQ(stops[0].id, plays[0].id);
    EXPECT_EQ(stops[1].id, plays[1].id);
}

TEST_F(TimedActionsTest, SoundCueCloneAndReverseAreFreshCues) {
    Sprite* s = sprite();
    SoundCueAction* cue = SoundCueAction::create(kVoice, 2.24f);
    EXPECT_EQ(cue->getID(), 0u);
    s->runAction(cue);
    // No frame has been stepped yet, so the id shows that the sound starts inside runAction.
    EXPECT_NE(cue->getID(), 0u);
    // Both copies are taken while `cue` is playing. Their id of 0 shows that they do not take over
    // the running sound.
    for (SoundCueAction* fresh : {cue->clone(), cue->reverse()}) {
        ASSERT_NE(fresh, nullptr);
        EXPECT_NE(fresh, cue);
        EXPECT_EQ(fresh->getID(), 0u);
        EXPECT_EQ(fresh->getFileName(), kVoice);
        EXPECT_EQ(fresh->getDuration(), 2.24f);
    }
}

TEST_F(TimedActionsTest, SoundCueOfAMissingFilePlaysNothingAndStopsQuietly) {
    Sprite* s = sprite();
    s->runAction(SoundCueAction::create("no such sound.mp3", 0.2f));
    // 0.2 s is 12 frames, so 20 go past the stop. The play of a missing file is still logged with
    // an id, and the stop names the same one.
    frames(20);
    ASSERT_EQ(audioCalls("stopEffect").size(), 1u);
    EXPECT_EQ(audioCalls("stopEffect")[0].id, audioCalls("playEffect")[0].id);
}
