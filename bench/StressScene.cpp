/*
 * Builds the same busy arena twice, once as a runtime World of components and templates and once
 * as BareWorld, which does comparable work by hand on top of Box2D. Both take their enemy places,
 * shot paths and camera sweep from the same functions and constants, so a change to one side needs
 * its match on the other. In the runtime world Gunner keeps the crowd and the shots topped up; in
 * the bare one frame() steps the physics, moves everything and then removes what is spent.
 */
#include "StressScene.h"

#include <algorithm>

#include "enemies/EnemyMove.h"
#include "game/AudioManager.h"
#include "game/CurrencyManager.h"
#include "platform/core/Kind.h"
#include "platform/media/Animator.h"
#include "platform/media/AudioSource.h"
#include "platform/media/Effects.h"
#include "platform/media/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Camera.h"
#include "player/BulletMove.h"
#include "player/GunShooting.h"
#include "player/PlayerHealth.h"
#include "player/PlayerMove.h"

namespace dustup::bench {

// ---- the scene's own parts ----

// Swings the camera across the arena, so that the crowd and the shots leave and enter the view.
class CameraSweep : public Component {
public:
    const StressLayout* layout = nullptr;
    void onFrame() override {
        Vec3 p = transform().position();
        // BareWorld::frame calls the same cameraX with its own clock, so both views cross the
        // arena alike.
        transform().setPosition({cameraX(*layout, world().time().clock()), p.y, p.z});
    }
};
DUSTUP_KIND(CameraSweep) {}

// A routine on every enemy: it flickers now and then, as hurt or taunting enemies do.
class EnemyFlicker : public Component {
public:
    void onStart() override {
        look_ = getComponent<SpriteRenderer>();
        startRoutine(flicker());
    }

private:
    Routine flicker() {
        for (;;) {
            co_await wait(world().random().range(kFlickerMin, kFlickerMax));
            look_->setAlpha(0.6f);
            // The low alpha lasts until the next frame, just as BareWorld::animate holds it for
            // one call.
            co_await nextFrame();
            look_->setAlpha(1);
        }
    }
    Ref<SpriteRenderer> look_;
};
DUSTUP_KIND(EnemyFlicker) {}

// Destroys the shot once it has flown its time.
class ShotFuse : public Component {
public:
    // The wait reads this when the routine begins, so a shorter fuse has to be set before then, as
    // Gunner does straight after the spawn.
    float seconds = kShotFuse;
    void onStart() override { startRoutine(burn()); }

private:
    Routine burn() {
        co_await wait(seconds);
        world().destroy(object());
    }
};
DUSTUP_KIND(ShotFuse) {}

// Keeps the count of shots in flight and of enemies in the arena: fires new shots in a fan
// turning round the character, and brings in a new enemy for each one gone.
class Gunner : public Component {
public:
    const StressLayout* layout = nullptr;
    TemplateRef shot, enemy;
    std::vector<Ref<Object>> shots, enemies;
    std::vector<b2Vec2> spots;
    // Both the tally of shots and the number passed to shotStart, so it must start at 0 and go up
    // by one for the two worlds to fire the same sequence.
    long fired = 0;
    std::size_t nextSpot = 0;

    void onFrame() override {
        // A Ref tests false once its object is gone, so clearing those out first makes the list
        // sizes the live counts that the loops below fill up.
        auto gone = [](const Ref<Object>& o) { return !o; };
        shots.erase(std::remove_if(shots.begin(), shots.end(), gone), shots.end());
        enemies.erase(std::remove_if(enemies.begin(), enemies.end(), gone), enemies.end());
        while (static_cast<int>(shots.size()) < layout->shots) {
            ShotStart s = shotStart(*layout, fired++);
            Ref<Object> o = world().spawn(shot, {s.at.x, s.at.y, 0},
                                          Quat::aboutZ(std::atan2(s.heading.y, s.heading.x) * kRadToDeg));
            // A shot that starts partway along its path has only the rest of its time left: one
            // aged a quarter of kShotFuse burns for the other three quarters.
            o->getComponent<ShotFuse>()->seconds = kShotFuse - s.age;
            shots.push_back(o);
        }
        while (static_cast<int>(enemies.size()) < layout->enemies) {
            // The places are reused in turn. With no enemies in the layout the loop isn't entered,
            // so the remainder is never taken by an empty list's size.
            b2Vec2 p = spots[nextSpot++ % spots.size()];
            enemies.push_back(world().spawn(enemy, {p.x, p.y, 0}, Quat::identity()));
        }
    }
};
DUSTUP_KIND(Gunner) {}

// Counts the cues asked for; the window build would mix them.
class CountingOutput : public AudioOutput {
public:
    void play(const AudioSource&) override { ++plays; }
    void stop(const AudioSource&) override {}
    long plays = 0;
};

namespace {

// At 16 pixels per unit a 16-pixel sprite is 1 unit wide and a 4-pixel one 0.25, which is where
// the half sizes 0.5 and 0.125 in BareWorld's view test come from.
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

// Idle and walking, four frames each, switched on the enemy's isWalking.
AnimatorControllerRef enemyController() {
    auto c = std::make_shared<AnimatorController>();
    for (const char* name : {"Idle", "Walk"}) {
        AnimatorState s;
        s.name = name;
        for (int i = 0; i < kAnimationFrames; ++i) s.frames.push_back(sprite(16));
        s.frameRate = kAnimationFrameRate;
        c->states.push_back(std::move(s));
    }
    // 0 and 1 are places in the states list above, so the order of the names matters: Idle first,
    // then Walk.
    c->transitions.push_back({0, 1, AnimatorParam("isWalking"), true});
    c->transitions.push_back({1, 0, AnimatorParam("isWalking"), false});
    return c;
}

// A template named `name` whose root object has the same name.
std::shared_ptr<Template> namedTemplate(const char* name) {
    auto t = std::make_shared<Template>();
    t->name = name;
    t->root = std::make_shared<Object>(nullptr, name);
    return t;
}

// A short burst that removes itself: the impact at a shot, the hurt effect, the dropped coin.
TemplateRef effect(const char* name) {
    auto t = namedTemplate(name);
    // The same duration, lifetime and rate drive the emitters in BareWorld::moveParticles.
    auto ps = add<ParticleSystem>(*t->root);
    ps->looping = false;
    ps->destroyWhenDone = true;
    ps->duration = kEffectDuration;
    ps->startLifetime = kEffectLifetime;
    ps->emissionRate = kEffectRate;
    return t;
}

TemplateRef shotTemplate(const StressLayout& layout) {
    auto t = namedTemplate("PlayerShot");
    Object& o = *t->root;
    o.tag = "PlayerBullet";
    add<Rigidbody>(o)->gravityScale = 0;
    auto trigger = add<CircleCollider>(o);
    // A trigger reports the meeting without pushing the enemy, like the sensor fixture on the
    // twin's shots.
    trigger->isTrigger = true;
    trigger->radius = kShotRadius;
    add<SpriteRenderer>(o)->sprite = sprite(4);
    auto b = add<BulletMove>(o);
    b->bulletSpeed = layout.shotSpeed();
    // BareWorld takes 1 from an enemy's health for each hit, so the two must stay equal for
    // enemies to die after the same number of hits.
    b->damage = 1;
    b->bulletParticleSystem = effect("Impact");
    add<ShotFuse>(o);
    return t;
}

TemplateRef enemyTemplate(const StressLayout& layout) {
    auto t = namedTemplate("Enemy");
    Object& o = *t->root;
    o.tag = "Enemy";
    auto body = add<Rigidbody>(o);
    body->gravityScale = 0;
    body->freezeRotation = true;
    add<BoxCollider>(o)->size = {kEnemySize, kEnemySize, 0};
    auto look = add<SpriteRenderer>(o);
    look->sprite = sprite(16);
    auto e = add<EnemyMove>(o);
    e->moveSpeed = layout.enemySpeed();
    e->enemyHealth = kEnemyHealth;
    e->shouldChasePlayer = true;
    e->rangeToChasePlayer = kChaseRange;
    e->shouldWander = true;
    e->wanderLength = kWanderLength;
    e->pauseLength = kPauseLength;
    e->rendererBody = look;
    e->anim = add<Animator>(o);
    e->anim->controller = enemyController();
    e->enemyHurtPS = effect("Hurt");
    e->coin = effect("Coin");
    Object& bar = o.newChild("HealthBar");
    bar.transform.setLocalPosition({0, 0.7f, 0});
    auto image = add<Image>(bar);
    image->worldSpace = true;
    image->filled = true;
    image->size = {0.8f, 0.1f, 0};
    e->healthBar = image;
    e->firePoint = o.newChild("FirePoint").ref();
    add<EnemyFlicker>(o);
    return t;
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
    // Never hurt: the crowd leans on the character for the whole run.
    add<PlayerHealth>(player)->maxHealth = 1e9f;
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
    // The two trees point into each other, the player's parts using the joystick, image and sounds
    // on the hud, so both are wired up completely before either is created.
    world.create(hud);
    world.create(player);
}

void buildRegistries(World& world) {
    Object& registries = world.newObject("Registries");
    auto audio = add<AudioManager>(registries);
    add<CurrencyManager>(registries);
    // Walks the kind's field list and gives each field an AudioSource on a child object named
    // after it, so a new sound field is filled without a change here. It expects every listed
    // field to take an AudioSource.
    for (const FieldInfo& f : audio->kind()->fields)
        f.setComponent(f.address(*audio), add<AudioSource>(world.newObject(f.name, &registries)).shared());
    world.create(registries);
}

}  // namespace

std::vector<b2Vec2> enemyPositions(const StressLayout& layout) {
    std::vector<b2Vec2> at;
    // Fills rings outwards from radius 3, each 1.6 further out, with about 1.6 between neighbours
    // on a ring. The count is rounded down so that they never stand closer along the arc: radius 3
    // holds 18.85 / 1.6 = 11 and radius 4.6 holds 18. The last ring stops as soon as the crowd is
    // complete.
    for (float radius = 3; static_cast<int>(at.size()) < layout.enemies; radius += 1.6f) {
        int around = static_cast<int>(2 * 3.14159265f * radius / 1.6f);
        for (int i = 0; i < around && static_cast<int>(at.size()) < layout.enemies; ++i) {
            float a = 2 * 3.14159265f * static_cast<float>(i) / static_cast<float>(around);
            at.emplace_back(radius * std::cos(a), radius * std::sin(a));
        }
    }
    return at;
}

ShotStart shotStart(const StressLayout& layout, long n) {
    // Three numbers in [0, 1) hashed from n: the same shots in both worlds, and no pattern
    // that would send shots along the same lines.
    std::uint64_t h = static_cast<std::uint64_t>(n) * 0x9E3779B97F4A7C15ull;
    // Each call stirs `h` again and keeps its top 24 bits; dividing by 2^24 = 16777216 gives a
    // value from 0 up to but not including 1.
    auto next = [&h] {
        h ^= h >> 31;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 27;
        return static_cast<float>(h >> 40) / 16777216.0f;
    };
    // The square root spreads the crossing points evenly over the disc's area; without it they
    // would bunch in the middle. The order of the three draws is part of the sequence.
    const float r = kShotSpread * layout.arena() * std::sqrt(next()), a = 6.2831853f * next(), b = 6.2831853f * next();
    b2Vec2 crossing{r * std::cos(a), r * std::sin(a)};
    b2Vec2 heading{std::cos(b), std::sin(b)};
    const float path = layout.shotSpeed() * kShotFuse;
    // The opening volley gets ages spread over the whole fuse, so that its shots don't all burn
    // out in one frame: number 500 of 2,000 starts a quarter of the way along. Later shots start
    // at age 0.
    float age = n < layout.shots ? kShotFuse * static_cast<float>(n) / static_cast<float>(layout.shots) : 0;
    // The start lies half a path before the crossing point, moved on by the distance already
    // flown. Shot 0 hashes to zeros, so it crosses the centre heading along +x and starts at -path
    // / 2.
    return {crossing + (layout.shotSpeed() * age - path / 2) * heading, heading, age};
}

// CameraSweep and Gunner keep the address of `layout`, so it must outlive the returned world.
std::unique_ptr<World> buildStressWorld(const StressLayout& layout) {
    WorldSettings settings;
    settings.screen = {1280, 720};
    auto world = std::make_unique<World>(settings);
    // Static because the world keeps a pointer to it after this function returns. All the worlds
    // built here share it and each build resets the count, so read one world's counts before
    // building the next.
    static CountingOutput sounds;
    sounds.plays = 0;
    world->setAudioOutput(&sounds);
    world->physics().box2d().SetGravity({0, kGravity});

    Object& cam = world->newObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform.setPosition({0, 0, -10});
    add<Camera>(cam)->orthographicSize = layout.viewHalfHeight();
    add<CameraSweep>(cam)->layout = &layout;
    world->create(cam);
    buildRegistries(*world);
    buildCharacter(*world);

    Object& gunnerObject = world->newObject("Gunner");
    auto gunner = add<Gunner>(gunnerObject);
    gunner->layout = &layout;
    gunner->shot = shotTemplate(layout);
    gunner->enemy = enemyTemplate(layout);
    gunner->spots = enemyPositions(layout);
    // The crowd is in place before the first frame; the shots are left to Gunner's first onFrame.
    for (b2Vec2 p : gunner->spots)
        gunner->enemies.push_back(world->spawn(gunner->enemy, {p.x, p.y, 0}, Quat::identity()));
    world->create(gunnerObject);
    return world;
}

StressCounts stressCounts(World& world) {
    StressCounts c;
    auto gunner = world.findComponent<Gunner>();
    c.shotsFired = gunner->fired;
    c.deaths = CurrencyManager::instance->enemiesKilled;
    // The cast holds only for a world from buildStressWorld, which installs a CountingOutput.
    c.sounds = static_cast<CountingOutput*>(world.audioOutput())->plays;
    c.hits = AudioManager::instance->enemyHitAudio->playCount();
    // Particles live in two places, in ParticleSystem components on objects and in the world's
    // playing effects, and the total needs both.
    for (const auto& root : world.roots())
        for (const auto& ps : root->getComponentsInChildren<ParticleSystem>(true))
            c.particles += static_cast<long>(ps->particles().size());
    for (const Effects::Effect& e : world.effects().playing())
        if (!e.done) c.particles += static_cast<long>(e.emitter.particles().size());
    return c;
}

// ---- the bare world ----

namespace {

// The runtime gives every dynamic body a mass of 1 and keeps its inertia in proportion.
void unitMass(b2Body* body) {
    // Call this after the fixture is attached, because CreateFixture works out the mass again from
    // the density. Dividing by the old mass keeps the proportion: mass 4 with inertia 2 becomes
    // mass 1 with inertia 0.5.
    b2MassData md;
    body->GetMassData(&md);
    md.I = md.mass > 0 ? md.I / md.mass : 0;
    md.mass = 1;
    md.center.SetZero();
    body->SetMassData(&md);
}

b2Body* box(b2World& world, b2Vec2 at, void* user) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = at;
    def.gravityScale = 0;
    def.fixedRotation = true;
    def.angularDamping = 0.05f;
    // BeginContact reads this back as an Actor pointer; null, as for the character, makes it
    // ignore the contact.
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(user);
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape shape;
    // SetAsBox takes half the width and height.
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
    world_.SetContactListener(&contacts_);
    player_ = box(world_, {0, 0}, nullptr);
    spots_ = enemyPositions(layout);
    for (b2Vec2 p : spots_) addEnemy(p);
}

void BareWorld::addEnemy(b2Vec2 at) {
    // Each enemy has its own allocation because its body stores the address, which must stay put
    // while the list grows or closes up.
    auto e = std::make_unique<Enemy>();
    e->shot = false;
    e->flickerIn = random(kFlickerMin, kFlickerMax);
    e->body = box(world_, at, e.get());
    enemies_.push_back(std::move(e));
}

void BareWorld::addShot() {
    ShotStart start = shotStart(layout_, shotCount_++);
    const b2Vec2 h = start.heading;
    auto s = std::make_unique<Shot>();
    s->shot = true;
    // Dated back by its age, so a shot that starts partway also burns out early, as ShotFuse's
    // shortened time does in the runtime world.
    s->born = clock_ - start.age;
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = start.at;
    def.angle = std::atan2(h.y, h.x);
    def.gravityScale = 0;
    def.angularDamping = 0.05f;
    def.linearVelocity = layout_.shotSpeed() * h;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(s.get());
    s->body = world_.CreateBody(&def);
    b2CircleShape shape;
    shape.m_radius = kShotRadius;
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.density = 1;
    fd.friction = 0.4f;
    fd.isSensor = true;
    s->body->CreateFixture(&fd);
    unitMass(s->body);
    shots_.push_back(std::move(s));
    ++counts_.shotsFired;
}

// A shot meeting an enemy: damage, the hit cue, and the shot is spent (it goes at the end of
// the frame, and is still routed until then).
void BareWorld::Contacts::BeginContact(b2Contact* c) {
    auto* a = reinterpret_cast<Actor*>(c->GetFixtureA()->GetBody()->GetUserData().pointer);
    auto* b = reinterpret_cast<Actor*>(c->GetFixtureB()->GetBody()->GetUserData().pointer);
    // Lets through only a shot with an enemy: contacts with the character, between two enemies or
    // between two shots change nothing.
    if (!a || !b || a->shot == b->shot) return;
    auto* shot = static_cast<Shot*>(a->shot ? a : b);
    auto* enemy = static_cast<Enemy*>(a->shot ? b : a);
    // Only marked here, as Box2D allows no body to be destroyed during a step; frame() removes it
    // afterwards.
    shot->spent = true;
    ++w_.counts_.hits;
    ++w_.counts_.sounds;
    enemy->health -= 1;
    enemy->healthShown = enemy->health / kEnemyHealth;
    // One burst for the impact at the shot and one for the hurt enemy; a death adds a third for
    // the coin.
    w_.emitters_.push_back({shot->body->GetPosition(), w_.clock_});
    w_.emitters_.push_back({enemy->body->GetPosition(), w_.clock_});
    if (enemy->health > 0) return;
    ++w_.counts_.sounds;
    // A negative diedAt means alive. A fallen enemy can still be hit and adds to the hits and
    // sounds, but its death is counted once.
    if (enemy->diedAt >= 0) return;
    enemy->diedAt = w_.clock_;
    ++w_.counts_.deaths;
    w_.emitters_.push_back({enemy->body->GetPosition(), w_.clock_});
    w_.dying_.push_back(enemy);  // Box2D is mid-step: the body falls once the step is over
}

float BareWorld::random(float min, float max) {
    random_ = random_ * 1664525u + 1013904223u;
    // Drops the low 8 bits and scales the rest by 2^24, so 8388608 is one half and random(-1, 1)
    // then returns 0.
    return min + (max - min) * static_cast<float>(random_ >> 8) / 16777216.0f;
}

// The enemies' wandering: legs in a random direction, with pauses between.
b2Vec2 BareWorld::wander(Enemy& e) {
    b2Vec2 heading{0, 0};
    // Two timers take turns, and the end of each sets the other within 25 % of its usual length. A
    // leg that ends still returns its heading for this frame, and a pause that ends returns zero,
    // so the new leg starts on the next call. The heading isn't of unit length; frame() scales it
    // to the enemy's speed.
    if (e.wanderFor > 0) {
        e.wanderFor -= kStep;
        heading = e.wanderHeading;
        if (e.wanderFor <= 0) e.pauseFor = random(kPauseLength * 0.75f, kPauseLength * 1.25f);
    }
    if (e.pauseFor > 0) {
        e.pauseFor -= kStep;
        if (e.pauseFor <= 0) {
            e.wanderFor = random(kWanderLength * 0.75f, kWanderLength * 1.25f);
            e.wanderHeading.Set(random(-1, 1), random(-1, 1));
        }
    }
    return heading;
}

StressCounts BareWorld::counts() const {
    StressCounts c = counts_;
    c.particles = static_cast<long>(particles_.size());
    return c;
}

// Idle or walking, four frames each; and a flicker now and then.
void BareWorld::animate(Enemy& e) {
    // A change between idle and walking starts the new animation at its first frame.
    if (e.moving != e.walking) e.stateTime = 0;
    e.walking = e.moving;
    e.stateTime += kStep;
    // At 10 frames a second, for example, 0.57 s gives 5, and 5 % 4 shows frame 1.
    e.frameShown = static_cast<int>(e.stateTime * kAnimationFrameRate) % kAnimationFrames;
    e.alpha = 1;
    e.flickerIn -= kStep;
    if (e.flickerIn <= 0) {
        e.alpha = 0.6f;
        e.flickerIn = random(kFlickerMin, kFlickerMax);
    }
}

// The effects' particles age and move, the dead go, and the effects still playing emit.
void BareWorld::moveParticles() {
    // Ageing comes before emission, so a new particle keeps age 0 and its emitter's position until
    // the next frame.
    for (Particle& p : particles_) {
        p.age += kStep;
        p.position += kStep * p.velocity;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= kEffectLifetime; });
    for (Emitter& e : emitters_) {
        if (clock_ - e.startedAt >= kEffectDuration) continue;
        // The fraction is carried over: at 0.4 particles a frame, `owed` goes 0.4, 0.8, 1.2, which
        // emits one and leaves 0.2.
        for (e.owed += kEffectRate * kStep; e.owed >= 1; e.owed -= 1) {
            float a = random(0, 6.2831853f), speed = random(0.5f, 1);
            particles_.push_back({e.at, {speed * std::cos(a), speed * std::sin(a)}});
        }
    }
    // An emitter stays for one more particle lifetime after it stops emitting, until its last
    // particles are gone.
    std::erase_if(emitters_,
                  [&](const Emitter& e) { return clock_ - e.startedAt >= kEffectDuration + kEffectLifetime; });
}

bool BareWorld::inView(b2Vec2 p, float hw, float hh) const {
    const float vh = layout_.viewHalfHeight(), vw = vh * 1280.0f / 720.0f;
    // The view is centred on viewX_ and y = 0 with the shape of a 1280 by 720 screen, so a half
    // height of 9 gives a half width of 16. A box that just touches the edge counts as seen.
    return p.x + hw >= viewX_ - vw && p.x - hw <= viewX_ + vw && p.y + hh >= -vh && p.y - hh <= vh;
}

void BareWorld::frame() {
    // The velocities set further down take effect in the next frame's step. Contacts within this
    // step are stamped with the clock before it moves on.
    world_.Step(kStep, 8, 3);
    for (Enemy* e : dying_) {
        e->body->SetTransform(e->body->GetPosition(), -3.14159265f / 2);
        e->body->SetGravityScale(kDeathGravityScale);
        e->body->SetAwake(true);
    }
    // These are plain pointers into enemies_, so the list is emptied here, before the fallen
    // enemies are freed at the end of a later frame.
    dying_.clear();
    clock_ += kStep;
    // The character's contact handler stops it whenever the crowd leans on it.
    player_->SetLinearVelocity(b2Vec2_zero);
    const b2Vec2 target = player_->GetPosition();
    for (auto& e : enemies_) {
        // Off screen an enemy makes no decisions: it keeps its last velocity and heading.
        if (e->seen) {
            b2Vec2 d = target - e->body->GetPosition();
            if (d.Length() >= kChaseRange) d = wander(*e);
            float len = d.Length();
            float speed = e->diedAt < 0 ? layout_.enemySpeed() : 0;
            // Scales `d` to the wanted speed: (3, 4) has length 5, so the velocity is 0.6 and 0.8
            // of the speed. The small limit avoids dividing by zero when there is no heading.
            e->body->SetLinearVelocity(len > 1e-5f ? (speed / len) * d : b2Vec2_zero);
            e->moving = len > 1e-5f;
            e->mirrored = target.x > e->body->GetPosition().x;
        }
        animate(*e);
    }
    moveParticles();
    for (auto& s : shots_) {
        float a = s->body->GetAngle();
        // Set afresh each frame from the body's angle, as a bullet's own script would steer it.
        s->body->SetLinearVelocity(layout_.shotSpeed() * b2Vec2(std::cos(a), std::sin(a)));
    }
    while (static_cast<int>(shots_.size()) < layout_.shots) addShot();
    while (static_cast<int>(enemies_.size()) < layout_.enemies) addEnemy(spots_[nextSpot_++ % spots_.size()]);
    // The camera moves before the visibility test, and what is seen now decides which enemies
    // think in the next frame.
    viewX_ = cameraX(layout_, clock_);
    // Visibility, then the end of the frame.
    for (auto& e : enemies_) e->seen = inView(e->body->GetPosition(), 0.5f, 0.5f);
    for (auto& s : shots_) {
        bool seen = inView(s->body->GetPosition(), 0.125f, 0.125f);
        // A shot goes when it leaves the view, or when it hasn't come into view by 1.0 s after its
        // birth.
        bool left = (s->seen && !seen) || (!s->settled && !seen && clock_ - s->born >= 1.0);
        // The small allowance keeps rounding in the summed clock from holding a shot one frame too
        // long.
        bool burnt = clock_ - s->born >= kShotFuse - 1e-5;
        if (seen || left) s->settled = true;
        s->seen = seen;
        s->spent = s->spent || left || burnt;
    }
    // Destroys the body while testing, which works because remove_if calls the test exactly once
    // per shot, and before the Shot itself is freed.
    auto spentShot = [&](const std::unique_ptr<Shot>& s) {
        if (s->spent) world_.DestroyBody(s->body);
        return s->spent;
    };
    shots_.erase(std::remove_if(shots_.begin(), shots_.end(), spentShot), shots_.end());
    // A dead enemy stays in the world for kDeadFor after its death; the next frame then brings in
    // a new one at the next of the spots.
    auto goneEnemy = [&](const std::unique_ptr<Enemy>& e) {
        bool gone = e->diedAt >= 0 && clock_ - e->diedAt >= kDeadFor - 1e-5;
        if (gone) world_.DestroyBody(e->body);
        return gone;
    };
    enemies_.erase(std::remove_if(enemies_.begin(), enemies_.end(), goneEnemy), enemies_.end());
}

}  // namespace dustup::bench
