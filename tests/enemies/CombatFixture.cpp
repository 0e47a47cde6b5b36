/*
 * Builds the small world that combat tests run in: an audio registry, a playable character with a
 * pistol, a HUD, and on request enemies, targets and shots. The constructor sets up everything
 * common to all tests and runs one frame, so the other methods work on a character that has
 * already started. Enemies, targets and the character get their components and fields before they
 * are passed to h.create. Effects, coins and enemy shots are bare named templates shared by the
 * enemy builders, which lets a test check what was spawned by counting names.
 */
#include "enemies/CombatFixture.h"

#include "player/GunShooting.h"

namespace dustup::test {

namespace {
// Each entry is used twice, as the name of a sound object and as the name of an AudioManager
// field, so it must match a field exactly.
const char* const kCues[] = {"playerBulletAudio", "enemyHitAudio",   "oilBarrelHitAudio",  "explosionAudio",
                             "pickupHealthAudio", "enemyDeathAudio", "playerHurtAudio",    "playerDeathAudio",
                             "genieOutAudio",     "doorCloseAudio",  "levelCompleteMusic", "coinCollectedAudio"};
}

CombatFixture::CombatFixture() {
    camera = &h.camera();

    Object& registries = h.object("Registries");
    auto& audio = registries.addComponent<AudioManager>();
    registries.addComponent<CurrencyManager>();
    h.create(registries);
    for (const char* cue : kCues) {
        AudioSource& source = h.sound(cue);
        // The field is found by its name at run time and its address is taken inside this
        // AudioManager, so a misspelt cue is not caught by the compiler.
        audio.kind()->field(cue)->setComponent(audio.kind()->field(cue)->address(audio), source.shared_from_this());
    }

    // The character: stick centred, one pistol, no invincibility so that every hurt counts.
    player = &h.object("Player", "Player", nullptr);
    auto& body = player->addComponent<Rigidbody>();
    body.gravityScale = 0;
    body.freezeRotation = true;
    player->addComponent<BoxCollider>().size = {0.8f, 0.8f, 0};
    player->addComponent<Animator>();
    auto& look = player->addComponent<SpriteRenderer>();
    look.sprite = squareSprite();
    auto& move = player->addComponent<PlayerMove>();
    auto& health = player->addComponent<PlayerHealth>();
    health.maxHealth = 100;
    move.playerBodySR = look.self<SpriteRenderer>();
    Object& hand = h.object("GunHand", player);
    move.gunHand = hand.ref();
    Object& gun = h.object("Pistol", &hand);
    auto& shooting = gun.addComponent<GunShooting>();
    shooting.isPistol = true;
    // The pistol serves as its own bullet position, so no separate muzzle object is needed here,
    // unlike in enemy().
    shooting.bulletPos = gun.ref();
    move.availableGuns.push_back(gun.ref());

    Object& hud = h.object("Hud");
    move.joystick = hud.addComponent<Joystick>().self<Joystick>();
    move.gunActiveImage = hud.addComponent<Image>().self<Image>();
    move.walkingAudio = hud.addComponent<AudioSource>().self<AudioSource>();
    Object& dash = h.object("DashSound", &hud);
    move.playerDashAudio = dash.addComponent<AudioSource>().self<AudioSource>();
    move.dustPS = hud.addComponent<ParticleSystem>().self<ParticleSystem>();
    // The HUD goes first because the character's PlayerMove already refers to its joystick, image,
    // sounds and particles.
    h.create(hud);
    h.create(*player);

    enemyHurt = marker("EnemyHurt");
    coin = marker("Coin");
    enemyShot = marker("EnemyShot");
    impact = marker("Impact");
    burst = marker("Burst");
    h.frames(1);  // the character starts: full health
}

SpriteRef CombatFixture::squareSprite() {
    // Built on the first call and then shared by every object of every fixture, so changing it
    // through one renderer would change it for all. At 16 pixels and 16 pixels per unit it is one
    // unit wide, slightly more than the 0.8 colliders.
    static SpriteRef sprite = [] {
        auto s = std::make_shared<Sprite>();
        s->path = "square";
        s->width = s->height = 16;
        s->pixelsPerUnit = 16;
        return s;
    }();
    return sprite;
}

std::shared_ptr<Template> CombatFixture::marker(const std::string& name) { return h.makeTemplate(name); }

// Looks at root objects only, so a match parented under another object is not counted. Destroyed
// objects may still be listed among the roots and are skipped: two coins of which one is destroyed
// give 1.
int CombatFixture::count(const std::string& name) const {
    int n = 0;
    for (const auto& root : const_cast<Harness&>(h).world().roots())
        if (root->name == name && !root->isDestroyed()) ++n;
    return n;
}

// The target has no Rigidbody and its box keeps the default size; only the trigger flag varies.
Object& CombatFixture::target(const std::string& name, const std::string& tag, Vec3 at, bool trigger) {
    Object& o = h.object(name, tag, nullptr);
    o.transform.setPosition(at);
    auto& box = o.addComponent<BoxCollider>();
    box.isTrigger = trigger;
    h.create(o);
    return o;
}

EnemyMove& CombatFixture::enemy(Vec3 at, float health) {
    Object& o = h.object("Enemy", "Enemy", nullptr);
    o.transform.setPosition(at);
    auto& body = o.addComponent<Rigidbody>();
    body.gravityScale = 0;
    body.freezeRotation = true;
    o.addComponent<BoxCollider>().size = {0.8f, 0.8f, 0};
    auto& look = o.addComponent<SpriteRenderer>();
    look.sprite = squareSprite();
    auto& anim = o.addComponent<Animator>();
    auto& bar = o.addComponent<Image>();
    auto& e = o.addComponent<EnemyMove>();
    Object& muzzle = h.object("FirePoint", &o);
    // Half a unit from the centre puts the muzzle just outside the 0.8 box, which reaches 0.4.
    muzzle.transform.setLocalPosition({0.5f, 0, 0});

    e.enemyHealth = health;
    e.moveSpeed = 2;
    e.rendererBody = look.self<SpriteRenderer>();
    e.anim = anim.self<Animator>();
    e.healthBar = bar.self<Image>();
    e.firePoint = muzzle.ref();
    e.enemyHurtPS = enemyHurt;
    e.coin = coin;
    e.enemyBullet = enemyShot;
    h.create(o);
    return e;
}

// Returns an object that has not been passed to h.create: the caller adds its behaviour, fills in
// the fields and then creates it. The name is also used as the tag.
Object& CombatFixture::groundEnemy(const std::string& name, Vec3 at) {
    Object& o = h.object(name, name, nullptr);
    o.transform.setPosition(at);
    auto& body = o.addComponent<Rigidbody>();
    body.gravityScale = 0;
    body.freezeRotation = true;
    o.addComponent<BoxCollider>().size = {0.8f, 0.8f, 0};
    o.addComponent<SpriteRenderer>().sprite = squareSprite();
    o.addComponent<Animator>();
    o.addComponent<Image>();
    return o;
}

Spider& CombatFixture::spider(Vec3 at, float health) {
    Object& o = groundEnemy("Spider", at);
    auto& s = o.addComponent<Spider>();
    s.enemyHealth = health;
    s.moveSpeed = 2;
    s.rendererBody = o.getComponent<SpriteRenderer>();
    s.anim = o.getComponent<Animator>();
    s.healthBar = o.getComponent<Image>();
    s.enemyHurtPS = enemyHurt;
    s.deathPS = burst;
    s.coin = coin;
    h.create(o);
    return s;
}

Crocodile& CombatFixture::crocodile(Vec3 at, float health) {
    Object& o = groundEnemy("Crocodile", at);
    auto& c = o.addComponent<Crocodile>();
    c.enemyHealth = health;
    c.moveSpeed = 2;
    c.sr = o.getComponent<SpriteRenderer>();
    c.anim = o.getComponent<Animator>();
    c.healthBar = o.getComponent<Image>();
    c.enemyHurtPS = enemyHurt;
    c.deathPS = burst;
    c.coin = coin;
    h.create(o);
    return c;
}

ToffCowboy& CombatFixture::cowboy(Vec3 at, float health) {
    Object& o = groundEnemy("ToffCowboy", at);
    auto& c = o.addComponent<ToffCowboy>();
    // Unlike the spider and the crocodile, no moveSpeed is set here.
    c.enemyHealth = health;
    c.sr = o.getComponent<SpriteRenderer>();
    c.anim = o.getComponent<Animator>();
    c.healthBar = o.getComponent<Image>();
    c.enemyHurtPS = enemyHurt;
    c.deathPS = burst;
    c.coin = coin;
    h.create(o);
    return c;
}

// Each call makes a new template, so shots with different speed or damage do not affect one
// another.
std::shared_ptr<Template> CombatFixture::playerShotTemplate(float speed, float damage) {
    auto t = h.makeTemplate("PlayerShot");
    Object& root = *t->root;
    root.tag = "PlayerBullet";
    auto& body = root.addComponent<Rigidbody>();
    body.gravityScale = 0;
    root.addComponent<CircleCollider>().isTrigger = true;
    root.addComponent<SpriteRenderer>().sprite = squareSprite();
    auto& shot = root.addComponent<BulletMove>();
    shot.bulletSpeed = speed;
    shot.damage = damage;
    shot.bulletParticleSystem = impact;
    return t;
}

Ref<Object> CombatFixture::fireShot(Vec3 at, float degrees, float speed, float damage) {
    // The angle is in degrees about Z, so 0 leaves the shot unturned and 90 gives it a quarter
    // turn. The temporary template lives until the end of this statement, which covers the spawn
    // call.
    return h.world().spawn(*playerShotTemplate(speed, damage), at, Quat::aboutZ(degrees));
}

}  // namespace dustup::test
