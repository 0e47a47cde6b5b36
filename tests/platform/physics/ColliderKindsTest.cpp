// The physics tells bodies and colliders from other components by their kind; a component
// whose kind the registry does not know is told by its class.
#include <gtest/gtest.h>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "support/Harness.h"

using namespace dustup;
using test::Harness;
using test::Probe;

namespace {

// Kinds of no registry entry.
struct Pad : BoxCollider {};
struct Weight : Rigidbody {};

}  // namespace

TEST(ColliderKinds, ABodyAndAColliderOfUnregisteredKindsJoinReportAndLeave) {
    Harness h;
    Probe& zone = h.probed("Zone");
    zone.object().addComponent<BoxCollider>().isTrigger = true;
    h.create(zone.object());

    Probe& p = h.probed("Mover");
    auto& weight = p.object().addComponent<Weight>();
    weight.gravityScale = 0;
    auto& pad = p.object().addComponent<Pad>();
    ASSERT_EQ(weight.kind(), nullptr);
    ASSERT_EQ(pad.kind(), nullptr);
    h.create(p.object());
    ASSERT_NE(weight.body(), nullptr);
    ASSERT_NE(pad.fixture(), nullptr);
    EXPECT_EQ(pad.attachedRigidbody(), &weight);

    h.frames(1);
    h.world().destroy(p.object());  // at the end of the frame
    h.frames(2);
    EXPECT_EQ(Probe::traceOf("Zone.trigger"),
              (std::vector<std::string>{"Zone.triggerBegin Mover", "Zone.triggerStay Mover", "Zone.triggerEnd Mover"}));
}
