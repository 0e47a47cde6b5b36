/*
 * Checks that a button and the component its click list calls are both freed once their object is
 * destroyed, although each holds a handle to the other.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Kind.h"
#include "platform/ui/Widget.h"
#include "support/Harness.h"

using namespace dustup;

namespace {
struct ButtonOwner : Component {
    Ref<Button> button;
    void Pressed() {}
};
}  // namespace

DUSTUP_KIND(ButtonOwner) { kind.field("button", &ButtonOwner::button).operation("Pressed", &ButtonOwner::Pressed); }

TEST(Button, DestroyedButtonAndTheComponentItCallsAreFreed) {
    std::weak_ptr<Component> owner, button;
    {
        test::Harness h;
        Object& o = h.object("Menu");
        auto& b = o.addComponent<Button>();
        auto& c = o.addComponent<ButtonOwner>();
        c.button = b.self<Button>();
        b.onClick.push_back({c.self<Component>(), "Pressed", nullptr, 0});
        h.create(o);
        owner = c.weak_from_this();
        button = b.weak_from_this();
        h.world().destroy(o);
        // Expiry is checked while the harness is still alive, so its own teardown cannot be what
        // frees them.
        h.frames(2);
        EXPECT_TRUE(owner.expired());
        EXPECT_TRUE(button.expired());
    }
}
