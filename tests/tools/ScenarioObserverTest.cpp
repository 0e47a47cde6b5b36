#include <gtest/gtest.h>

#include "platform/ui/Widget.h"
#include "support/Harness.h"
#include "tools/ScenarioObserver.h"

using namespace dustup;
using namespace dustup::test;

namespace {

// A kind derived from another registered kind.
class LoudProbe : public Probe {};
DUSTUP_KIND(LoudProbe) {}

std::vector<std::string> names(const std::vector<Object*>& objects) {
    std::vector<std::string> out;
    for (const Object* o : objects) out.push_back(o->name);
    return out;
}

}  // namespace

// Asked for one kind and then another over the same components, each name keeps its own
// answers, a kind finds those derived from it, and an object switched off or added later is
// seen as it is now.
TEST(ScenarioObserver, LiveWithFindsEachKindItsOwnObjectsAskedOverAndOver) {
    Harness h;
    Object& root = h.object("Root");
    h.object("Caption", &root).addComponent<Text>();
    h.object("Press", &root).addComponent<Button>();
    h.object("Plain", &root).addComponent<Probe>();
    h.object("Loud", &root).addComponent<LoudProbe>();
    h.create(root);
    ScenarioObserver observer(h.world());

    struct Case {
        const char* kind;
        std::vector<std::string> found;
    };
    const Case cases[] = {
        {"Text", {"Caption"}},
        {"Probe", {"Plain", "Loud"}},
        {"Button", {"Press"}},
        {"LoudProbe", {"Loud"}},
        {"Widget", {}},  // no kind of that name
        {"Probe", {"Plain", "Loud"}},
    };
    for (const Case& c : cases) EXPECT_EQ(names(observer.liveWith(c.kind)), c.found) << c.kind;

    root.find("Loud")->setActive(false);
    EXPECT_EQ(names(observer.liveWith("Probe")), std::vector<std::string>{"Plain"});
    Object& late = h.object("Late", &root);
    late.addComponent<Button>();
    h.create(late);
    EXPECT_EQ(names(observer.liveWith("Button")), (std::vector<std::string>{"Press", "Late"}));
}
