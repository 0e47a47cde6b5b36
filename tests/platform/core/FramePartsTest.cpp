// The parts of the runtime above core (button presses, physics, the ads answers, animation,
// visibility) run at their numbered places of one frame, between the world's own passes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Kind.h"
#include "platform/media/Animator.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/AdsService.h"
#include "platform/ui/Widget.h"
#include "support/Harness.h"

using namespace dustup;
using test::Harness;
using test::noteEveryFrame;
using test::Probe;
using test::unitSprite;
using Trace = std::vector<std::string>;

namespace {

void note(const std::string& what) { Probe::trace().push_back(what); }

// The operation an animator event calls.
struct FramePartsMarker : Component {
    void Mark() { note("animation event"); }
};

// An ads service with nothing to say, that notes when its answers are asked for.
class NotingAds : public AdsService {
public:
    void initialize(const std::string&, bool, ListenerRef<AdsInitializationListener>) override {}
    void load(const std::string&, ListenerRef<AdsLoadListener>) override {}
    void show(const std::string&, ListenerRef<AdsShowListener>) override {}
    void deliver(float) override { note("ads answers"); }
};

}  // namespace

DUSTUP_KIND(FramePartsMarker) { kind.operation("Mark", &FramePartsMarker::Mark); }

TEST(FrameParts, PressesPhysicsAdsAnimationAndVisibilityRunAtTheirPlacesInTheFrame) {
    Harness h;
    installAdsService(h.world(), std::make_shared<NotingAds>());
    h.camera();
    h.world().drawHook = [] { note("draw"); };

    // Seen in the first frame; moved out of view by its frame pass in the second.
    Probe& p = h.probed("P");
    p.object().addComponent<SpriteRenderer>().sprite = unitSprite();
    p.hook = [](Probe& self, std::string_view moment) {
        if (moment == "start") self.startRoutine(noteEveryFrame(&self));
        if (moment == "frame" && self.world().time().frameCount() == 2) self.transform().setPosition({100, 0, 0});
    };
    h.create(p.object());

    Object& b = h.object("Button");
    b.transform.setPosition({100, 100, 0});
    b.addComponent<Button>().addListener([] { note("press"); });
    h.create(b);

    h.down(0, 100, 100);
    h.frames(1);
    h.up(0);

    // Joining before the second frame: a trigger and a body overlapping it, and an animator
    // whose first frame fires an event.
    Object& zone = h.object("Zone");
    zone.addComponent<BoxCollider>().isTrigger = true;
    Object& mover = h.object("Mover");
    mover.addComponent<Rigidbody>().gravityScale = 0;
    mover.addComponent<BoxCollider>();
    h.create(zone);
    h.create(mover);
    auto controller = std::make_shared<AnimatorController>();
    AnimatorState state;
    state.name = "Idle";
    state.frames = {unitSprite()};
    state.frameRate = 1;
    state.events = {{0, "Mark"}};
    controller->states.push_back(state);
    Object& animated = h.object("Animated");
    animated.addComponent<SpriteRenderer>();
    animated.addComponent<FramePartsMarker>();
    animated.addComponent<Animator>().controller = controller;
    h.create(animated);
    Probe& watcher = zone.addComponent<Probe>();
    watcher.label = "Zone";

    Probe::trace().clear();
    h.frames(1);
    EXPECT_EQ(Probe::trace(), (Trace{"Zone.start", "press",                             // 2
                                     "P.step", "Zone.step", "Zone.triggerBegin Mover",  // 3
                                     "P.frame", "Zone.frame",                           // 4
                                     "P.routine", "ads answers",                        // 5
                                     "animation event",                                 // 6
                                     "P.invisible", "draw"}));                          // 7
}
