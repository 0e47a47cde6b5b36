// Widgets: slider limits, image fill and native size, button press actions; audio sources.
#include <gtest/gtest.h>

#include "platform/core/Kind.h"
#include "platform/media/AudioSource.h"
#include "platform/media/ParticleSystem.h"
#include "support/Harness.h"

using namespace dustup;
using test::Harness;

namespace {

// A component with one operation that button actions from level data can name.
struct Counter : Component {
    int count = 0;
    void Add() { ++count; }
};

}  // namespace

// Makes the counter reachable by name: a button action finds its operation through the string
// "Add" registered here, not through the C++ method. Rename one and the action in the Button test
// below must follow.
DUSTUP_KIND(Counter) { kind.field("count", &Counter::count).operation("Add", &Counter::Add); }

// A value is held to the maximum in force when it is set, so 7 ends as 1 under the default and has
// to be set again once the maximum is 10. The lower limit is 0, which is where -3 ends.
TEST(Slider, TheMaximumIsSetBeforeTheValue) {
    Slider s;
    s.setValue(7);
    EXPECT_FLOAT_EQ(s.value, 1);  // the default maximum holds it
    s.setMaxValue(10);
    s.setValue(7);
    EXPECT_FLOAT_EQ(s.value, 7);
    s.setMaxValue(5);  // a lower maximum pulls the value down
    EXPECT_FLOAT_EQ(s.value, 5);
    s.setValue(-3);
    EXPECT_FLOAT_EQ(s.value, 0);
}

TEST(Image, FillAmountIsClampedAndNativeSizeIsTheSpritesPixels) {
    Image img;
    struct Case {
        float in, out;
    };
    for (Case c : {Case{-0.5f, 0}, Case{0, 0}, Case{0.3f, 0.3f}, Case{1, 1}, Case{2.5f, 1}}) {
        img.setFillAmount(c.in);
        EXPECT_FLOAT_EQ(img.fillAmount, c.out) << c.in;
    }
    img.size = {5, 5, 0};
    img.setNativeSize();  // no sprite: unchanged
    EXPECT_FLOAT_EQ(img.size.x, 5);
    auto sprite = std::make_shared<Sprite>();
    sprite->width = 40;
    sprite->height = 20;
    img.sprite = sprite;
    img.setNativeSize();
    EXPECT_FLOAT_EQ(img.size.x, 40);
    EXPECT_FLOAT_EQ(img.size.y, 20);

    // In a world, each sprite pixel is as many interface pixels wide as its settings say.
    WorldSettings settings = Harness::defaultSettings();
    // With 6 interface pixels per sprite pixel, the 40 x 20 sprite becomes 40 * 6 = 240 by 20 * 6
    // = 120. The image above belongs to no object, and there the size is the sprite's own.
    settings.uiPixelScale = 6;
    Harness h(settings);
    Object& o = h.object("GunImage");
    Image& hud = o.addComponent<Image>();
    hud.sprite = sprite;
    h.create(o);
    h.frames(1);
    hud.setNativeSize();
    EXPECT_FLOAT_EQ(hud.size.x, 240);
    EXPECT_FLOAT_EQ(hud.size.y, 120);
}

TEST(Button, PressRunsLevelDataAndCodeActionsInOrderAndListenersCanBeRemoved) {
    Harness h;
    Object& o = h.object("Panel");
    Counter& counter = o.addComponent<Counter>();
    Button& b = o.addComponent<Button>();
    h.create(o);
    std::vector<std::string> order;
    Button::PressAction fromLevel;
    fromLevel.target = counter.self<Counter>();
    fromLevel.operation = "Add";
    b.onClick.push_back(fromLevel);
    // Reads the counter while it runs, so "first 1" shows that the level-data action had already
    // been carried out.
    int first = b.addListener([&] { order.push_back("first " + std::to_string(counter.count)); });
    b.addListener([&] { order.push_back("second"); });
    b.press();
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"first 1", "second"}));

    b.removeListener(first);
    b.press();
    EXPECT_EQ(order.back(), "second");
    // Two entries from the first press and one from the second, as the removed listener no longer
    // adds its own.
    EXPECT_EQ(order.size(), 3u);
    b.removeAllListeners();  // code listeners go, level-data actions stay
    b.press();
    // The level-data action ran on each of the three presses, including the one after the code
    // listeners were cleared.
    EXPECT_EQ(counter.count, 3);
    EXPECT_EQ(order.size(), 3u);
}

namespace {

// Stands in for real sound and logs calls in order, with the object's name, so a test can compare
// the whole sequence.
struct RecordingOutput : AudioOutput {
    std::vector<std::string> calls;
    void play(const AudioSource& s) override { calls.push_back("play " + s.object().name); }
    void stop(const AudioSource& s) override { calls.push_back("stop " + s.object().name); }
};

}  // namespace

TEST(AudioSource, PlayRestartsTheClipAndIsCounted) {
    Harness h;
    RecordingOutput out;
    h.world().setAudioOutput(&out);
    AudioSource& shot = h.sound("Shot");
    auto clip = std::make_shared<AudioClip>();
    clip->length = 1;
    shot.clip = clip;
    EXPECT_FALSE(shot.isPlaying());
    shot.play();
    // The clip lasts 1 s. Restarted at 0.6 s, it is only 0.6 s in when 1.2 s have gone by, and so
    // still playing; at 1.8 s it is 1.2 s past the restart and over.
    h.seconds(0.6f);
    shot.play();  // from the beginning again
    h.seconds(0.6f);
    EXPECT_TRUE(shot.isPlaying());
    h.seconds(0.6f);
    EXPECT_FALSE(shot.isPlaying());
    EXPECT_EQ(shot.playCount(), 2);
    shot.play();
    shot.stop();
    EXPECT_FALSE(shot.isPlaying());
    // One stop for three plays: the clip that ran out by itself at its end is not reported as a
    // stop.
    EXPECT_EQ(out.calls, (std::vector<std::string>{"play Shot", "play Shot", "play Shot", "stop Shot"}));
    // The output was declared after the harness and is destroyed before it, so the world has to
    // let go of the pointer first.
    h.world().setAudioOutput(nullptr);
}

TEST(ParticleEffect, OneShotEffectRemovesItselfAfterItsLastParticle) {
    test::Harness h;
    Object& o = h.object("Impact");
    auto& ps = o.addComponent<ParticleSystem>();
    ps.looping = false;
    ps.duration = 0.1f;
    ps.startLifetime = 0.2f;
    ps.destroyWhenDone = true;
    Object& kept = h.object("Smoke");
    auto& smoke = kept.addComponent<ParticleSystem>();
    smoke.duration = 0.1f;
    smoke.startLifetime = 0.2f;  // looping: stays
    h.create(o);
    h.create(kept);
    // References are taken while both objects live, because the plain reference to the impact must
    // not be used once it has removed itself.
    Ref<Object> impact = o.ref(), stays = kept.ref();
    h.frames(14);  // 0.28 s: particles of the last emission still alive
    EXPECT_TRUE(impact.alive());
    // Emission ends at 0.1 s and the last particle lives 0.2 s more, so the effect is over at
    // about 0.3 s. Sixteen frames of 0.02 s reach 0.32 s, just past it.
    h.frames(2);
    EXPECT_FALSE(impact.alive());
    EXPECT_TRUE(stays.alive());
}
