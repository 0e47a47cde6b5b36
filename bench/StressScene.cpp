#include "StressScene.h"

#include <cmath>

#include "enemies/EnemyMove.h"
#include "game/AudioManager.h"
#include "game/CurrencyManager.h"
#include "platform/media/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Camera.h"
#include "player/BulletMove.h"
#include "player/GunShooting.h"
#include "player/PlayerHealth.h"
#include "player/PlayerMove.h"

namespace dustup::bench {

namespace {

constexpr float kEnemySize = 0.8f;
constexpr float kShotRadius = 0.1f;
constexpr float kViewHalfHeight = 80;  // the whole scene fits on screen

SpriteRef sprite(int pixels) {
    auto s = std::make_shared<Sprite>();
    s->width = s->height = pixels;
    s->pixelsPerUnit = 16;
    return s;
}

template <class T>
Ref<T> add(Object& o) {
    return o.addComponent<T>().template self<T>();
}

void buildCharacter(World& world) {
    Object& hud = world.newObject("Hud");
    Object& player = world.newObject("Player");
    player.tag = "Player";
    auto body = add<Rigidbody>(player);
    body->gravityScale = 0;
    body->freezeRotation = true;
    add<BoxCollider>(player)->size = {kEnemySize, kEnemySize, 0};
    add<Animator>(player);
    auto look = add<SpriteRenderer>(player);
    look->sprite = sprite(16);
    auto move = add<PlayerMove>(player);
    add<PlayerHealth>(player)->maxHealth = 100;
    move->playerBodySR = look;
    Object& hand = world.newObject("GunHand", &player);
    move->gunHand = hand.ref();
    Object& gun = world.newObject("Pistol", &hand);
    add<GunShooting>(gun)->bulletPos = gun.ref();
    move->availableGuns.push_back(gun.ref());
    move->joystick = add<Joystick>(hud);
    move->gunActiveImage = add<Image>(hud);
    move->walkingAudio = add<AudioSource>(hud);
    move->playerDashAudio = add<AudioSource>(world.newObject("DashSound", &hud));
    move->dustPS = add<ParticleSystem>(hud);
    world.create(hud);
    world.create(player);
}

void buildRegistries(World& world) {
    Object& registries = world.newObject("Registries");
    auto audio = add<AudioManager>(registries);
    add<CurrencyManager>(registries);
    for (const FieldInfo& f : audio->kind()->fields)
        f.setComponent(f.address(*audio), add<AudioSource>(world.newObject(f.name, &registries)).shared());
    world.create(registries);
}

}  // namespace

std::vector<b2Vec2> enemyPositions(const StressLayout& layout) {
    // Rings around the character, 1.6 units apart, from 3 units out.
    std::vector<b2Vec2> at;
    for (float radius = 3; static_cast<int>(at.size()) < layout.enemies; radius += 1.6f) {
        int around = static_cast<int>(2 * 3.14159265f * radius / 1.6f);
        for (int i = 0; i < around && static_cast<int>(at.size()) < layout.enemies; ++i) {
            float a = 2 * 3.14159265f * static_cast<float>(i) / static_cast<float>(around);
            at.emplace_back(radius * std::cos(a), radius * std::sin(a));
        }
    }
    return at;
}

std::vector<b2Vec2> shotPositions(const StressLayout& layout) {
    // A block of lanes above the crowd, flying right side by side: they never touch.
    std::vector<b2Vec2> at;
    for (int i = 0; i < layout.shots; ++i) at.emplace_back(-130.0f + static_cast<float>(i / 20), 62.0f + 0.8f * static_cast<float>(i % 20));
    return at;
}

std::unique_ptr<World> buildStressWorld(const StressLayout& layout) {
    WorldSettings settings;
    settings.screen = {1280, 720};
    auto world = std::make_unique<World>(settings);

    Object& cam = world->newObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform.setPosition({0, 0, -10});
    add<Camera>(cam)->orthographicSize = kViewHalfHeight;
    world->create(cam);
    buildRegistries(*world);
    buildCharacter(*world);

    auto enemy = std::make_shared<Template>();
    enemy->name = "Enemy";
    enemy->root = std::make_shared<Object>(nullptr, "Enemy");
    {
        Object& o = *enemy->root;
        o.tag = "Enemy";
        auto body = add<Rigidbody>(o);
        body->gravityScale = 0;
        body->freezeRotation = true;
        add<BoxCollider>(o)->size = {kEnemySize, kEnemySize, 0};
        auto look = add<SpriteRenderer>(o);
        look->sprite = sprite(16);
        auto e = add<EnemyMove>(o);
        e->moveSpeed = layout.enemySpeed;
        e->enemyHealth = 3;
        e->shouldChasePlayer = true;
        e->rangeToChasePlayer = 1000;
        e->rendererBody = look;
        e->anim = add<Animator>(o);
        e->healthBar = add<Image>(o);
        e->firePoint = o.newChild("FirePoint").ref();
    }
    for (b2Vec2 p : enemyPositions(layout)) world->spawn(*enemy, {p.x, p.y, 0}, Quat::identity());

    auto shot = std::make_shared<Template>();
    shot->name = "PlayerShot";
    shot->root = std::make_shared<Object>(nullptr, "PlayerShot");
    {
        Object& o = *shot->root;
        o.tag = "PlayerBullet";
        add<Rigidbody>(o)->gravityScale = 0;
        auto trigger = add<CircleCollider>(o);
        trigger->isTrigger = true;
        trigger->radius = kShotRadius;
        add<SpriteRenderer>(o)->sprite = sprite(4);
        auto b = add<BulletMove>(o);
        b->bulletSpeed = layout.shotSpeed;
        b->damage = 1;
    }
    for (b2Vec2 p : shotPositions(layout)) world->spawn(*shot, {p.x, p.y, 0}, Quat::identity());
    return world;
}

namespace {
// The runtime gives every dynamic body a mass of 1 and keeps its inertia in proportion.
void unitMass(b2Body* body) {
    b2MassData md;
    body->GetMassData(&md);
    md.I = md.mass > 0 ? md.I / md.mass : 0;
    md.mass = 1;
    md.center.SetZero();
    body->SetMassData(&md);
}

b2Body* box(b2World& world, b2Vec2 at) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = at;
    def.gravityScale = 0;
    def.fixedRotation = true;
    def.angularDamping = 0.05f;
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape shape;
    shape.SetAsBox(kEnemySize / 2, kEnemySize / 2);
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.density = 1;
    fd.friction = 0.4f;
    body->CreateFixture(&fd);
    unitMass(body);
    return body;
}
}  // namespace

BareWorld::BareWorld(const StressLayout& layout) : layout_(layout) {
    player_ = box(world_, {0, 0});
    for (b2Vec2 p : enemyPositions(layout)) enemies_.push_back(box(world_, p));
    for (b2Vec2 p : shotPositions(layout)) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = p;
        def.gravityScale = 0;
        def.angularDamping = 0.05f;
        b2Body* body = world_.CreateBody(&def);
        b2CircleShape shape;
        shape.m_radius = kShotRadius;
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.density = 1;
        fd.friction = 0.4f;
        fd.isSensor = true;
        body->CreateFixture(&fd);
        unitMass(body);
        shots_.push_back(body);
    }
}

void BareWorld::step(float seconds) {
    const b2Vec2 target = player_->GetPosition();
    for (b2Body* e : enemies_) {
        b2Vec2 d = target - e->GetPosition();
        float len = d.Length();
        e->SetLinearVelocity(len > 1e-5f ? (layout_.enemySpeed / len) * d : b2Vec2_zero);
    }
    for (b2Body* s : shots_) s->SetLinearVelocity({layout_.shotSpeed, 0});
    // The character's contact handler stops it whenever the crowd leans on it.
    player_->SetLinearVelocity(b2Vec2_zero);
    world_.Step(seconds, 8, 3);
}

}  // namespace dustup::bench
