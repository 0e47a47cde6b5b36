/*
 * Builds the world the player tests run in: camera, sounds, interface, shot template and
 * character, wired together by reference. The constructor creates the sounds and the canvas at
 * once but leaves the character uncreated, so a test can add guns and change settings first.
 * create() then brings it to life, and guns added afterwards are created on the spot. The input
 * helpers drive fingers through the harness and run the frames themselves, so a test must count
 * those frames in its timings.
 */
#include "player/CharacterRig.h"

namespace dustup::test {

// Static because the harness member is built from it before the constructor's body runs. Frame and
// physics step get the same length, so a number of frames is also a number of steps.
WorldSettings CharacterRig::settings() {
    WorldSettings s = Harness::defaultSettings();
    s.stepLength = kStep;
    s.headlessFrameTime = kStep;
    s.screen = {1024, 1024};
    return s;
}

namespace {
// Each sound gets its own child object, so it is created together with the parent and its plays
// are counted separately.
AudioSource& cue(Object& parent, const std::string& name, Harness& h) {
    return h.object(name, &parent).addComponent<AudioSource>();
}
}  // namespace

CharacterRig::CharacterRig(bool healthOnCharacter) {
    cam = &h.camera(0, 0, 8);

    Object& sounds = h.object("AudioManager");
    audio = &sounds.addComponent<AudioManager>();
    audio->playerBulletAudio = cue(sounds, "playerBullet", h).self<AudioSource>();
    audio->enemyHitAudio = cue(sounds, "enemyHit", h).self<AudioSource>();
    audio->oilBarrelHitAudio = cue(sounds, "oilBarrelHit", h).self<AudioSource>();
    audio->explosionAudio = cue(sounds, "explosion", h).self<AudioSource>();
    audio->pickupHealthAudio = cue(sounds, "pickupHealth", h).self<AudioSource>();
    audio->enemyDeathAudio = cue(sounds, "enemyDeath", h).self<AudioSource>();
    audio->playerHurtAudio = cue(sounds, "playerHurt", h).self<AudioSource>();
    audio->playerDeathAudio = cue(sounds, "playerDeath", h).self<AudioSource>();
    audio->genieOutAudio = cue(sounds, "genieOut", h).self<AudioSource>();
    audio->doorCloseAudio = cue(sounds, "doorClose", h).self<AudioSource>();
    audio->levelCompleteMusic = cue(sounds, "levelComplete", h).self<AudioSource>();
    audio->coinCollectedAudio = cue(sounds, "coinCollected", h).self<AudioSource>();
    // Comes after the assignments, so the manager starts with its cues in place.
    h.create(sounds);

    Object& canvas = h.object("Canvas");
    Object& stick = h.object("Joystick", &canvas);
    stick.transform.setPosition({kStickX, kStickY, 0});
    joystick = &stick.addComponent<Joystick>();
    joystick->size = {200, 200, 0};
    Object& gunHud = h.object("GunImage", &canvas);
    gunHud.transform.setPosition({900, 950, 0});
    gunImage = &gunHud.addComponent<Image>();
    gameOverPanel = &h.object("GameOverPanel", &canvas);
    // Switched off before the canvas is created, so the panel is hidden from the start and a test
    // can see it being switched on.
    gameOverPanel->setActive(false);
    h.create(canvas);

    bullet = h.makeTemplate("Bullet");
    bullet->root->tag = "PlayerBullet";

    player = &h.object("Player", "Player", nullptr);
    move = &player->addComponent<PlayerMove>();
    Object& healthHolder = healthOnCharacter ? *player : h.object("PlayerStats");
    health = &healthHolder.addComponent<PlayerHealth>();
    // Null means that PlayerHealth sits on the character and create() has no second object to
    // bring to life.
    healthObject_ = healthOnCharacter ? nullptr : &healthHolder;
    rb = &player->addComponent<Rigidbody>();
    rb->gravityScale = 0;
    rb->freezeRotation = true;
    player->addComponent<CircleCollider>().radius = 0.5f;
    anim = &player->addComponent<Animator>();

    Object& bodyObject = h.object("Body", player);
    body = &bodyObject.addComponent<SpriteRenderer>();
    auto bodySprite = std::make_shared<Sprite>();
    bodySprite->width = bodySprite->height = 16;
    body->sprite = bodySprite;
    body->color = {0.8f, 0.6f, 0.4f, 1};
    dust = &h.object("Dust", player).addComponent<ParticleSystem>();
    walking = &h.object("Footsteps", player).addComponent<AudioSource>();
    dash = &h.object("DashSound", player).addComponent<AudioSource>();
    gunHand = &h.object("GunHand", player);
    gunHand->transform.setLocalPosition({0.25f, 0, 0});

    move->moveSpeed = 2;
    // 0.25 s is 16 frames of 1/64 s, the measure for the frame count passed to swipe().
    move->maxSwipeTime = 0.25f;
    move->minSwipeDistance = 100;
    move->joystick = joystick->self<Joystick>();
    move->gunHand = gunHand->ref();
    move->playerBodySR = body->self<SpriteRenderer>();
    move->walkingAudio = walking->self<AudioSource>();
    move->playerDashAudio = dash->self<AudioSource>();
    move->gunActiveImage = gunImage->self<Image>();
    move->dustPS = dust->self<ParticleSystem>();

    health->maxHealth = 3;
    // One second, or 64 frames, during which a second hit does not count.
    health->invincibleLength = 1;
    health->gameOverPanel = gameOverPanel->ref();
}

// Works in two modes, told apart by whether the character has been created. Before that, the gun
// waits and comes to life with the character, and guns after the first are switched off.
// Afterwards the gun stays switched on and is created here.
GunShooting& CharacterRig::addGun(const GunSpec& setup) {
    Object& gun = h.object(setup.name, gunHand);
    bool first = move->availableGuns.empty();
    if (!first && !player->created()) gun.setActive(false);
    gun.transform.setLocalPosition({0.5f, 0, 0});
    Object& muzzle = h.object("Muzzle", &gun);
    // With the pivot unturned, the muzzle is 0.25 + 0.5 + 0.5 = 1.25 units to the right of the
    // character's centre, which is where shots start.
    muzzle.transform.setLocalPosition({0.5f, 0, 0});

    GunShooting& g = gun.addComponent<GunShooting>();
    g.isPistol = setup.isPistol;
    g.isMachineGun = setup.isMachineGun;
    g.spread = setup.spread;
    g.amtBulletsPerSet = setup.amtBulletsPerSet;
    g.timeBetFire = setup.timeBetFire;
    g.timeBetBullets = setup.timeBetBullets;
    g.bullet = bullet;
    g.bulletPos = muzzle.ref();
    g.weaponName = setup.name;
    auto picture = std::make_shared<Sprite>();
    picture->width = setup.spriteWidth;
    picture->height = 16;
    g.gunImageSprite = picture;

    move->availableGuns.push_back(gun.ref());
    guns.push_back(&g);
    // Last, so that the gun's fields are filled and it is already listed when its components
    // start.
    if (player->created()) h.create(gun);
    return g;
}

void CharacterRig::create() {
    // PlayerHealth's own object goes first, so it is already there when the character's components
    // start.
    if (healthObject_) h.create(*healthObject_);
    h.create(*player);
}

std::vector<Object*> CharacterRig::shots() const {
    std::vector<Object*> found;
    // The cast is needed only because world() is not const; nothing is changed. Shots are
    // recognised by the template's name and have to be top-level objects.
    for (const auto& root : const_cast<Harness&>(h).world().roots())
        if (root->name == "Bullet" && !root->isDestroyed()) found.push_back(root.get());
    return found;
}

// The frame after touching down is part of the count: with frames = 4, one runs before the move
// and three after it. It must be at least 1, in which case the move and the lift fall into the
// same frame.
void CharacterRig::swipe(float dx, float dy, int frames, float x0, float y0) {
    if (!h.world().input().fingerIsDown(0)) {
        // The stick is 200 pixels wide around 128 and so begins at 28; a finger at 20 is off it.
        // This finger stays down afterwards, and a later swipe uses it again without the extra
        // frame.
        h.down(0, 20, 20);
        h.frames(1);
    }
    h.down(1, x0, y0);
    h.frames(1);
    h.move(1, x0 + dx, y0 + dy);
    h.frames(frames - 1);
    h.up(1);
    h.frames(1);
}

// Tapping with finger 0 also lifts the finger that swipe() leaves resting, so the next swipe has
// to put it down again.
void CharacterRig::tap(float x, float y, int finger) {
    h.down(finger, x, y);
    h.frames(1);
    h.up(finger);
    h.frames(1);
}

float signedAngleZ(Quat q) {
    float a = q.angleZ();
    // 270 becomes -90, while exactly 180 stays 180.
    return a > 180 ? a - 360 : a;
}

}  // namespace dustup::test
