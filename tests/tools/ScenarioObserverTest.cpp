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

std::vector<std::string> seenOfKind(ScenarioObserver& observer) {
    std::vector<Object*> withKind, tagged;
    observer.botView({-100, -100, 0}, {100, 100, 0}, withKind, tagged);
    EXPECT_TRUE(tagged.empty());
    return names(withKind);
}

std::vector<std::string> liveWith(ScenarioObserver& observer, const char* kind) {
    observer.followForBot(kind, {});
    return seenOfKind(observer);
}

}  // namespace

// Asked for one kind and then another over the same components, each name keeps its own
// answers, a kind finds those derived from it, and an object switched off, on again or added
// later is seen as it is now.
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
    for (const Case& c : cases) EXPECT_EQ(liveWith(observer, c.kind), c.found) << c.kind;

    root.find("Loud")->setActive(false);
    EXPECT_EQ(liveWith(observer, "Probe"), std::vector<std::string>{"Plain"});
    root.find("Loud")->setActive(true);
    EXPECT_EQ(seenOfKind(observer), (std::vector<std::string>{"Plain", "Loud"})) << "switched on again";
    EXPECT_EQ(liveWith(observer, "Button"), std::vector<std::string>{"Press"});
    Object& late = h.object("Late", &root);
    late.addComponent<Button>();
    h.create(late);
    EXPECT_EQ(seenOfKind(observer), (std::vector<std::string>{"Press", "Late"})) << "seen as it came to life";
}

// The same look picks the objects of the tags whose place lies in the rectangle (edges in), in
// tree order, and none switched off.
TEST(ScenarioObserver, TheBotsWalkFindsTheTaggedInsideTheRectangle) {
    Harness h;
    Object& root = h.object("Root");
    struct Placed {
        const char* name;
        const char* tag;
        Vec3 at;
    };
    const Placed placed[] = {
        {"Inside", "Enemy", {1, 1, 0}},      {"Edge", "Spider", {4, 2, 0}},   {"Outside", "Enemy", {5, 1, 0}},
        {"Untagged", "Untagged", {0, 0, 0}}, {"Below", "Spider", {1, -3, 0}}, {"Other", "Coin", {2, 2, 0}},
    };
    for (const Placed& p : placed) {
        Object& o = h.object(p.name, &root);
        o.tag = p.tag;
        o.transform.setPosition(p.at);
    }
    Object& hidden = h.object("Hidden", &root);
    hidden.tag = "Enemy";
    h.create(root);
    hidden.setActive(false);
    ScenarioObserver observer(h.world());
    std::vector<Object*> withKind, tagged;
    observer.followForBot("Probe", {Tag("Enemy"), Tag("Spider")});
    observer.botView({-4, -2, 0}, {4, 2, 0}, withKind, tagged);
    EXPECT_EQ(names(tagged), (std::vector<std::string>{"Inside", "Edge"}));
    EXPECT_TRUE(withKind.empty());
}
