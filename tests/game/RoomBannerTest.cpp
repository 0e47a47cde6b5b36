// The room banner names the room the character walks into, then fades; the end panels' line
// sums up the run while a panel shows it.
#include <gtest/gtest.h>

#include "game/CurrencyManager.h"
#include "game/RoomBanner.h"
#include "interface/RunSummary.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "support/Harness.h"
#include "world/RoomTitle.h"

using namespace dustup;

namespace {

TEST(RoomBanner, WalkingIntoARoomShowsItsNameForAMomentThenFadesIt) {
    test::Harness h;
    h.camera();
    Object& banner = h.object("Banner");
    auto& text = banner.addComponent<Text>();
    text.color = {1, 1, 1, 1};
    auto& b = banner.addComponent<RoomBanner>();
    b.titleText = text.self<Text>();
    b.showSeconds = 1;
    b.fadeSeconds = 0.5f;
    h.create(banner);

    Object& room = h.object("Corral");
    room.addComponent<BoxCollider>().isTrigger = true;
    room.getComponent<BoxCollider>()->size = {4, 4, 0};
    room.addComponent<RoomTitle>().title = "The Corral";
    h.create(room);
    // Built like the player except for name and tag, so the tag is what the banner must go by.
    Object& stranger = h.object("Stranger", "Untagged", nullptr);
    // Both visitors wait at x = 10, outside the 4 by 4 room, so that moving them to the origin
    // counts as an entry.
    stranger.transform.setPosition({10, 0, 0});
    stranger.addComponent<Rigidbody>().gravityScale = 0;
    stranger.addComponent<BoxCollider>().size = {0.5f, 0.5f, 0};
    h.create(stranger);
    Object& player = h.object("Player", "Player", nullptr);
    player.transform.setPosition({10, 0, 0});
    player.addComponent<Rigidbody>().gravityScale = 0;
    player.addComponent<BoxCollider>().size = {0.5f, 0.5f, 0};
    h.create(player);
    h.frames(2);
    EXPECT_EQ(text.color.a, 0);  // nothing to show before a room is entered

    stranger.transform.setPosition({0, 0, 0});  // only the character counts
    h.frames(3);
    EXPECT_EQ(text.text, "");
    player.transform.setPosition({0, 0, 0});
    h.frames(3);
    EXPECT_EQ(text.text, "The Corral");
    EXPECT_EQ(text.color.a, 1);
    // The name shows for 1 s and fades over 0.5 s. After about 1.2 s the fade is under way, with
    // alpha between 0 and 1; a further 0.5 s passes the end at 1.5 s.
    h.seconds(1.2f);
    EXPECT_GT(text.color.a, 0);
    EXPECT_LT(text.color.a, 1);
    h.seconds(0.5f);
    EXPECT_EQ(text.color.a, 0);
}

// The summary object stays active throughout, while the text sits on a child of the panel.
// Switching the panel off therefore hides the line without stopping the summary.
TEST(RunSummary, ThePanelLineShowsTimeKillsAndCoinsOnlyWhileAPanelShowsIt) {
    test::Harness h;
    h.camera();
    Object& manager = h.object("GameManager");
    auto& money = manager.addComponent<CurrencyManager>();
    h.create(manager);
    Object& panel = h.object("ExitPanel");
    Object& stats = h.object("Stats", &panel);
    auto& line = stats.addComponent<Text>();
    panel.setActive(false);
    h.create(panel);
    Object& summary = h.object("RunSummary");
    summary.addComponent<RunSummary>().statsTexts.push_back(line.self<Text>());
    h.create(summary);
    h.frames(1);

    money.enemiesKilled = 7;
    money.currentCoins = 42;
    // 75 s gives 1:15. The time passes while the panel is hidden, so the clock must not depend on
    // the panel being shown.
    h.seconds(75);
    EXPECT_EQ(line.text, "");  // hidden: not written
    panel.setActive(true);
    h.frames(1);
    EXPECT_EQ(line.text, "Time 1:15   Kills 7   Coins 42");
    // The line is refreshed while the panel shows, not written once when it opens, so a spent coin
    // appears a frame later.
    money.currentCoins = 40;
    h.frames(1);
    EXPECT_EQ(line.text, "Time 1:15   Kills 7   Coins 40");
}

}  // namespace
