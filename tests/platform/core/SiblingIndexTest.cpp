/*
 * Moves one of three siblings to a given index and compares the joined names, first among the
 * children of P and then among the world's top-level objects. One table of cases serves both
 * lists.
 */
#include <gtest/gtest.h>

#include "support/Harness.h"

using namespace dustup;

namespace {

std::string order(const std::vector<std::shared_ptr<Object>>& siblings) {
    std::string names;
    for (const auto& s : siblings) names += s->name;
    return names;
}

}  // namespace

// Children of an object and the world's top-level objects are reordered alike.
TEST(SiblingIndex, MovesAmongSiblingsAndPastTheEndToTheLastPlace) {
    struct Case {
        char moved;
        std::size_t index;
        const char* after;
    };
    // The index counts places after the moved sibling is taken out: without A, "BC" takes it at 1
    // and becomes "BAC". An index of 99 means the end.
    const Case cases[] = {{'C', 0, "CAB"}, {'A', 1, "BAC"}, {'A', 99, "BCA"}, {'B', 1, "ABC"}};
    for (const Case& c : cases) {
        test::Harness h;
        Object& parent = h.object("P");
        for (const char* n : {"A", "B", "C"}) {
            h.object(n, &parent);
            h.object(n);
        }
        std::string name(1, c.moved);
        parent.find(name)->setSiblingIndex(c.index);
        EXPECT_EQ(order(parent.children()), c.after) << name << " to " << c.index;
        Object* top = nullptr;
        for (const auto& root : h.world().roots())
            if (root->name == name) top = root.get();
        top->setSiblingIndex(c.index + 1);  // P stays first
        EXPECT_EQ(order(h.world().roots()), std::string("P") + c.after) << name << " to " << c.index + 1;
    }
}
