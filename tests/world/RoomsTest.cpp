#include <gtest/gtest.h>

#include "world/CameraFollow.h"
#include "world/DoorTrigger.h"
#include "world/LevelExit.h"
#include "world/Rooms.h"
#include "world/WorldRig.h"

using namespace dustup;
using namespace dustup::test;

namespace {

// A room 6 x 6 centred at (x, 0) with two doors and a door set just inside its west wall,
// holding `enemies` plain enemy objects. The camera glides at 5 units per second.
struct RoomRig : WorldRig {
    explicit RoomRig(float x = 10, int enemyCount = 2, bool closeDoor = true) {
        follow = &cam->object().addComponent<CameraFollow>();
        follow->moveSpeed = 5;

        Object& roomObject = area("Room", x, 0, 6, 6);
        room = &roomObject.addComponent<Rooms>();
        Object& doorSet = area("DoorSet", x - 2, 0, 1, 6, false, &roomObject);
        doorTrigger = &doorSet.addComponent<DoorTrigger>();
        doorTrigger->closeDoor = closeDoor;
        for (int i = 0; i < 2; ++i) {
            Object& door = area("Door" + std::to_string(i), x - 3.5f + 7 * static_cast<float>(i), 0, 1, 6, true);
            door.setActive(false);
            h.create(door);
            doors.push_back(&door);
            doorTrigger->doors.push_back(door.ref());
        }
        for (int i = 0; i < enemyCount; ++i) {
            Object& enemy = h.object("Enemy" + std::to_string(i), "Enemy", nullptr);
            enemy.transform.setPosition({x + 1, static_cast<float>(i), 0});
            h.create(enemy);
            enemies.push_back(&enemy);
            room->enemies.push_back(enemy.ref());
        }
        h.create(roomObject);
        h.frames(1);
    }

    bool doorsShut() const { return doors[0]->activeSelf() && doors[1]->activeSelf(); }
    bool doorsOpen() const { return !doors[0]->activeSelf() && !doors[1]->activeSelf(); }
    int doorCues() const { return audio->doorCloseAudio->playCount(); }

    CameraFollow* follow = nullptr;
    Rooms* room = nullptr;
    DoorTrigger* doorTrigger = nullptr;
    std::vector<Object*> doors;
    std::vector<Object*> enemies;
};

}  // namespace

TEST(Rooms, EnteringShutsTheDoorsAndPointsTheCameraAtTheRoom) {
    RoomRig r;
    EXPECT_TRUE(r.doorsOpen());

    r.place(9, 0);
    r.h.frames(1);
    EXPECT_TRUE(r.room->roomActive);
    EXPECT_TRUE(r.doorsShut());
    EXPECT_FALSE(r.doorTrigger->closeDoor);
    EXPECT_EQ(r.doorCues(), 1);
    EXPECT_TRUE(CameraFollow::instance->targetRoom == &r.room->object());

    r.place(0, 0);
    r.h.frames(1);
    EXPECT_FALSE(r.room->roomActive);
    EXPECT_TRUE(r.doorsShut());
}

TEST(Rooms, DoorsOpenInTheFrameTheLastEnemyIsFoundGoneAndOnlyOnce) {
    RoomRig r;
    r.place(9, 0);
    r.h.frames(1);

    r.h.world().destroy(*r.enemies[0]);
    r.h.frames(2);
    EXPECT_EQ(r.room->enemies.size(), 1u);
    EXPECT_TRUE(r.doorsShut());

    // Enemies go some time after their lethal hit.
    r.h.world().destroy(*r.enemies[1], 10 * WorldRig::kStep);
    for (int i = 0; i < 10; ++i) {
        r.h.frames(1);
        ASSERT_TRUE(r.doorsShut()) << "frame " << i;
    }
    // The enemy left the scene at the end of the last frame; the next frame's sweep finds it.
    EXPECT_TRUE(r.enemies[1]->isDestroyed());
    r.h.frames(1);
    EXPECT_TRUE(r.room->enemies.empty());
    EXPECT_TRUE(r.doorsOpen());
    EXPECT_EQ(r.doorCues(), 2);

    r.h.frames(30);
    EXPECT_EQ(r.doorCues(), 2);
}

TEST(Rooms, EnemiesGoneWhileOutsideAreSweptWhenTheCharacterComesBack) {
    RoomRig r;
    r.place(9, 0);
    r.h.frames(1);
    r.place(0, 0);
    r.h.frames(1);

    for (Object* e : r.enemies) r.h.world().destroy(*e);
    r.h.frames(20);
    EXPECT_TRUE(r.doorsShut());
    EXPECT_EQ(r.room->enemies.size(), 2u);

    // Back inside: the door set is crossed again, but a shut set does not shut twice.
    r.place(9, 0);
    r.h.frames(1);
    EXPECT_TRUE(r.doorsOpen());
    EXPECT_EQ(r.doorCues(), 2);

    // A cleared room stays open through later visits.
    r.place(0, 0);
    r.h.frames(1);
    r.place(9, 0);
    r.h.frames(1);
    EXPECT_TRUE(r.doorsOpen());
    EXPECT_EQ(r.doorCues(), 2);
}

TEST(Rooms, ARoomEmptyFromTheStartNeverUnlocks) {
    RoomRig r(10, 0);
    r.place(9, 0);
    r.h.frames(60);
    EXPECT_TRUE(r.doorsShut());
    EXPECT_EQ(r.doorCues(), 1);
}

TEST(Rooms, TheDoorSetIsFoundOnTheFirstActiveDescendant) {
    WorldRig r;
    r.cam->object().addComponent<CameraFollow>();
    Object& roomObject = r.area("Room", 10, 0, 6, 6);
    Rooms& room = roomObject.addComponent<Rooms>();
    Object& dormant = r.h.object("Dormant", &roomObject);
    DoorTrigger& skipped = dormant.addComponent<DoorTrigger>();
    skipped.closeDoor = true;
    dormant.setActive(false);
    Object& live = r.h.object("Live", &roomObject);
    DoorTrigger& used = live.addComponent<DoorTrigger>();
    used.closeDoor = true;
    Object& enemy = r.h.object("Enemy", "Enemy", nullptr);
    r.h.create(enemy);
    room.enemies.push_back(enemy.ref());
    r.h.create(roomObject);

    r.place(10, 0);
    r.h.frames(1);
    r.h.world().destroy(enemy);
    r.h.frames(2);
    EXPECT_FALSE(used.closeDoor);
    EXPECT_TRUE(skipped.closeDoor);
    EXPECT_EQ(r.audio->doorCloseAudio->playCount(), 1);
}

TEST(DoorTrigger, AnUnarmedSetNeverShutsButUnlockingStillSoundsAndOpens) {
    RoomRig r(10, 1, false);
    r.place(9, 0);
    r.h.frames(1);
    EXPECT_TRUE(r.doorsOpen());
    EXPECT_EQ(r.doorCues(), 0);

    r.doors[0]->setActive(true);
    r.doorTrigger->UnLockDoor();
    EXPECT_TRUE(r.doorsOpen());
    EXPECT_EQ(r.doorCues(), 1);
}

TEST(CameraFollow, GlidesToTheEnteredRoomInAStraightLineAndStopsOnIt) {
    // Room at (6, 8): 10 units from the camera, 2 s at 5 units per second.
    RoomRig r(6);
    r.room->object().transform.setPosition({6, 8, 0});
    r.place(6, 8);
    // The contact is reported in this frame's step, so the camera already takes its first
    // glide of 5/64 units along (0.6, 0.8) in the same frame.
    r.h.frames(1);
    EXPECT_TRUE(r.follow->targetRoom == &r.room->object());
    EXPECT_NEAR(r.cam->transform().position().x, 0.6f * 5 / 64, 1e-6);
    EXPECT_NEAR(r.cam->transform().position().y, 0.8f * 5 / 64, 1e-6);

    r.h.frames(63);
    Vec3 half = r.cam->transform().position();
    EXPECT_NEAR(half.x, 3, 1e-4);
    EXPECT_NEAR(half.y, 4, 1e-4);
    EXPECT_FLOAT_EQ(half.z, -10);

    r.h.frames(63);
    EXPECT_LT(r.cam->transform().position().x, 6);
    r.h.frames(1);
    EXPECT_EQ(r.cam->transform().position(), Vec3(6, 8, -10));
    r.h.frames(10);
    EXPECT_EQ(r.cam->transform().position(), Vec3(6, 8, -10));

    // Any object can be made the target.
    Object& spot = r.h.object("Spot");
    spot.transform.setPosition({6, 7, 0});
    r.h.create(spot);
    r.follow->ChangeTarget(spot.ref());
    r.h.frames(13);
    EXPECT_EQ(r.cam->transform().position(), Vec3(6, 7, -10));
}

TEST(CameraFollow, InABossRoomTrailsTheCharacterWithoutOvershooting) {
    WorldRig r;
    Object& camObject = r.cam->object();
    camObject.transform.setPosition({0, 0, -3});
    CameraFollow& follow = camObject.addComponent<CameraFollow>();
    follow.moveSpeed = 2;
    follow.isBossRoom = true;
    r.h.frames(1);
    EXPECT_TRUE(follow.targetRoom == r.player);
    EXPECT_FLOAT_EQ(r.cam->transform().position().z, -10);

    // The character runs at 3 units per second for a second, faster than the camera.
    for (int i = 0; i < 64; ++i) {
        Vec3 before = r.cam->transform().position();
        r.place(3.0f * static_cast<float>(i + 1) / 64.0f, 0);
        r.h.frames(1);
        Vec3 now = r.cam->transform().position();
        ASSERT_LE(now.x, r.player->transform.position().x);
        ASSERT_NEAR(distance(before, now), 2.0f / 64.0f, 1e-4) << "frame " << i;
    }
    for (int i = 0; i < 200; ++i) {
        r.h.frames(1);
        ASSERT_LE(r.cam->transform().position().x, 3);
    }
    EXPECT_EQ(r.cam->transform().position(), Vec3(3, 0, -10));
}

TEST(LevelExit, StopsTheCharacterAndShowsThePanelTwoSecondsAfterEachEntry) {
    WorldRig r;
    Object& panel = r.h.object("ExitPanel");
    panel.setActive(false);
    r.h.create(panel);
    Object& exitObject = r.area("Exit", 5, 0, 2, 2);
    LevelExit& exit = exitObject.addComponent<LevelExit>();
    exit.level1ExitPanel = panel.ref();
    r.h.create(exitObject);

    r.place(5, 0);
    r.h.frames(1);
    EXPECT_EQ(r.audio->levelCompleteMusic->playCount(), 1);
    EXPECT_EQ(r.move->moveSpeed, 0);
    EXPECT_EQ(r.h.world().sceneIndex(), -1);

    // Out and back in a second later: the music restarts and a second panel wait begins.
    r.move->moveSpeed = 2;
    r.place(0, 0);
    r.h.frames(1);
    r.h.frames(62);
    r.place(5, 0);
    r.h.frames(1);
    EXPECT_EQ(r.audio->levelCompleteMusic->playCount(), 2);
    EXPECT_EQ(r.move->moveSpeed, 0);
    EXPECT_FALSE(panel.activeSelf());

    // The wait began in the entry frame's step, before that frame's time was counted.
    r.h.frames(62);
    EXPECT_FALSE(panel.activeSelf());
    r.h.frames(1);  // two seconds after the first entry
    EXPECT_TRUE(panel.activeSelf());

    panel.setActive(false);
    r.h.frames(63);
    EXPECT_FALSE(panel.activeSelf());
    r.h.frames(1);  // two seconds after the second entry
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(r.h.world().pendingSceneLoad(), -1);
}
