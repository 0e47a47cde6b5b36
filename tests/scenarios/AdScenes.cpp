/*
 * Builds the menu and the level in code and plays them frame by frame for the advertisement tests.
 * The constructor installs the ads service, registers a builder that the world calls for each
 * scene load, and loads the menu. Both builders first make and wire all objects and only then hand
 * the roots to create, so components start with their references already filled in. After that tap
 * and run move time forward, and pressable, adButtons and gunNames read the state of the current
 * scene.
 */
#include "scenarios/AdScenes.h"

#include "game/AudioManager.h"
#include "game/CurrencyManager.h"
#include "interface/PlayerSelectManager.h"
#include "interface/SelectCharacter.h"
#include "online/AdManager.h"
#include "online/AmigoRewardedAdButton.h"
#include "online/RewardedAdsButton.h"
#include "online/RewardedAdsGameOver.h"
#include "platform/media/Animator.h"
#include "platform/media/ParticleSystem.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Camera.h"
#include "player/GunShooting.h"
#include "player/PlayerHealth.h"
#include "player/PlayerMove.h"
#include "shop/ShopBuyGun.h"

namespace dustup::test {

namespace {
// A power of two, so sums of steps are exact in floating point: 16 steps are precisely 0.25 s.
constexpr float kStep = 1.0f / 64.0f;

WorldSettings sceneSettings() {
    WorldSettings s = Harness::defaultSettings();
    // Step length and frame time are the same, so a frame advances the physics by one step and
    // tests can count in frames.
    s.stepLength = kStep;
    s.headlessFrameTime = kStep;
    return s;
}

// Just a size without image data; these tests never look at the pixels.
std::shared_ptr<Sprite> picture(int w, int h) {
    auto s = std::make_shared<Sprite>();
    s->width = w;
    s->height = h;
    return s;
}

// A button widget at screen (x, y), bound to `operation` of `target` when one is given.
Button& button(World& w, Object& parent, const std::string& name, float x, float y, Component* target = nullptr,
               const char* operation = nullptr) {
    Object& o = w.newObject(name, &parent);
    o.transform.setPosition({x, y, 0});
    Button& b = o.addComponent<Button>();
    b.size = {80, 40, 0};
    // The operation is bound by name, so renaming a method such as BuyGun means changing the
    // string here as well. The advertisement buttons pass no target, since their own component
    // works the button through _showAdButton.
    if (target) b.onClick.push_back({target->self<Component>(), operation, nullptr, 0});
    return b;
}

GunShooting& gun(World& w, Object& hand, const std::string& name, const std::shared_ptr<Template>& bullet) {
    Object& o = w.newObject(name, &hand);
    o.transform.setLocalPosition({0.5f, 0, 0});
    // The muzzle is a child of the gun, so the place where bullets appear follows the gun and the
    // hand above it.
    Object& muzzle = w.newObject("Muzzle", &o);
    GunShooting& g = o.addComponent<GunShooting>();
    g.isPistol = true;
    g.amtBulletsPerSet = 1;
    g.timeBetFire = 0.25f;
    g.bullet = bullet;
    g.bulletPos = muzzle.ref();
    g.weaponName = name;
    g.gunImageSprite = picture(32, 16);
    return g;
}
}  // namespace

LocalAdsSettings AdScenes::quickAds() {
    LocalAdsSettings s;
    // 16 frames are 0.25 s for start-up and again for each load. Showing adds 8 frames, 0.125 s,
    // before the 1 s of watching, so a reward comes about 1.125 s after the tap.
    s.initializationDelay = s.loadDelay = 16 * kStep;
    s.showDelay = 8 * kStep;
    s.watchSeconds = 1;
    return s;
}

AdScenes::AdScenes(LocalAdsSettings ads) : h(sceneSettings()), service(std::make_shared<LocalAdsService>(ads)) {
    // The service has to be in place before the first scene is loaded, because the menu contains
    // the AdManager that starts it.
    installAdsService(h.world(), service);
    // The builder keeps a pointer to this object, which is why AdScenes cannot be copied. Index 0
    // gives the menu and any other index the same level, built afresh on every load, so nothing a
    // player changed in a level survives in its objects.
    h.world().setSceneBuilder([this](World& w, int index) {
        if (index == 0)
            buildMenu(w);
        else
            buildLevel(w);
    });
    h.world().loadSceneNow(0);
}

void AdScenes::buildMenu(World& w) {
    Object& managers = w.newObject("Managers");
    managers.addComponent<AdManager>();
    SelectCharacter& select = managers.addComponent<SelectCharacter>();

    Object& canvas = w.newObject("Canvas");
    Object& levels = w.newObject("LevelPanel", &canvas);
    levels.setActive(false);
    button(w, levels, "LevelOne", 200, 400, &select, "LevelOneSelect");
    Button& levelSelect = button(w, canvas, "LevelSelect", 640, 100, &select, "LevelSelect");
    // Locked until a character is chosen; SelectCharacter gets the reference below to unlock it.
    levelSelect.interactable = false;
    select.levelSelectButton = levelSelect.self<Button>();
    select.levelSelectPanel = levels.ref();

    // Switched off in the scene: the Amigo advertisement is created when the panel opens.
    Object& characters = w.newObject("CharacterPanel", &canvas);
    characters.setActive(false);
    button(w, characters, "Good", 200, 600, &select, "GoodSelected");
    Button& amigo = button(w, characters, "Amigo", 400, 600, &select, "AmigoSelected");
    amigo.interactable = false;  // locked until the advertisement is watched
    Button& ad = button(w, characters, "AmigoAd", 400, 500);
    // The component is tied to two buttons: the one that shows the advertisement, and the Amigo
    // choice that opens once it has been watched.
    auto& unlock = ad.object().addComponent<AmigoRewardedAdButton>();
    unlock._showAdButton = ad.self<Button>();
    unlock.amigoButton = amigo.self<Button>();

    // The managers come first, so the ads initialiser and the character choice exist before the
    // buttons that depend on them.
    w.create(managers);
    w.create(canvas);
}

void AdScenes::buildLevel(World& w) {
    Object& cam = w.newObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform.setPosition({0, 0, -10});
    cam.addComponent<Camera>().orthographicSize = 5;

    Object& sounds = w.newObject("AudioManager");
    AudioManager& audio = sounds.addComponent<AudioManager>();
    // Addresses of the reference fields, so that one loop can give each cue its own source, Cue0
    // to Cue11. A cue field added to AudioManager needs an entry here, or it stays unset in these
    // levels.
    Ref<AudioSource>* cues[] = {&audio.playerBulletAudio, &audio.enemyHitAudio,      &audio.oilBarrelHitAudio,
                                &audio.explosionAudio,    &audio.pickupHealthAudio,  &audio.enemyDeathAudio,
                                &audio.playerHurtAudio,   &audio.playerDeathAudio,   &audio.genieOutAudio,
                                &audio.doorCloseAudio,    &audio.levelCompleteMusic, &audio.coinCollectedAudio};
    int n = 0;
    for (Ref<AudioSource>* cue : cues)
        *cue = w.newObject("Cue" + std::to_string(n++), &sounds).addComponent<AudioSource>().self<AudioSource>();

    Object& purseObject = w.newObject("CurrencyManager");
    purseObject.addComponent<CurrencyManager>().currentCoins = 12;

    Object& canvas = w.newObject("Canvas");
    Object& stick = w.newObject("Joystick", &canvas);
    stick.transform.setPosition({128, 128, 0});
    Joystick& joystick = stick.addComponent<Joystick>();
    joystick.size = {200, 200, 0};
    Image& gunImage = w.newObject("GunImage", &canvas).addComponent<Image>();
    Object& gameOver = w.newObject("GameOverPanel", &canvas);
    // The panel is off, so the try-again component on it is not created until the panel opens, and
    // its advertisement starts loading at that moment.
    gameOver.setActive(false);
    Button& tryAgain = button(w, gameOver, "TryAgainAd", 640, 360);
    tryAgain.object().addComponent<RewardedAdsGameOver>()._showAdButton = tryAgain.self<Button>();

    // The gun on sale and the bullet are templates whose root objects are made directly and not
    // through w.newObject. The same bullet template serves the shotgun and the three pistols.
    auto shotgun = std::make_shared<Template>();
    shotgun->name = "Shotgun";
    shotgun->root = std::make_shared<Object>(nullptr, "Shotgun");
    auto bullet = std::make_shared<Template>();
    bullet->name = "Bullet";
    bullet->root = std::make_shared<Object>(nullptr, "Bullet");
    GunShooting& onSale = shotgun->root->addComponent<GunShooting>();
    onSale.weaponName = "Shotgun";
    onSale.gunImageSprite = picture(48, 16);
    onSale.bullet = bullet;
    // The muzzle sits inside the template's own tree, so the gun on sale is complete without any
    // object of the level.
    onSale.bulletPos = shotgun->root->newChild("Muzzle").ref();

    Object& shopItem = w.newObject("ShopShotgun", &canvas);
    ShopBuyGun& shop = shopItem.addComponent<ShopBuyGun>();
    shop.theGun = shotgun;
    // With 12 coins in the purse this pays for one gun and leaves 2.
    shop.gunCost = 10;
    Object& notice = w.newObject("AlreadyHave", &shopItem);
    notice.setActive(false);
    shop.alrdyHavGun = notice.ref();
    button(w, shopItem, "Buy", 1100, 600, &shop, "BuyGun");
    Button& healAd = button(w, canvas, "HealAd", 1100, 500);
    healAd.object().addComponent<RewardedAdsButton>()._showAdButton = healAd.self<Button>();

    Object& select = w.newObject("PlayerSelectManager");
    PlayerSelectManager& chooser = select.addComponent<PlayerSelectManager>();
    // These three arrays run in parallel: entry i must belong to the same character in each,
    // because the loop below fills them by a common index.
    Ref<Object>* players[] = {&chooser.goodPlayer, &chooser.AmigoPlayer, &chooser.AngelEyesPlayer};
    Ref<Object>* gunButtons[] = {&chooser.goodGunButton, &chooser.amigoGunButton, &chooser.angelGunButton};
    const char* names[] = {"Good", "Amigo", "AngelEyes"};
    std::vector<Object*> characters;
    for (int i = 0; i < 3; ++i) {
        Object& gunButton = w.newObject(std::string(names[i]) + "GunButton", &canvas);
        gunButton.setActive(false);
        *gunButtons[i] = gunButton.ref();

        Object& player = w.newObject(names[i]);
        player.tag = "Player";
        // All three characters start switched off, and the choice made in the menu decides which
        // one is turned on.
        player.setActive(false);
        PlayerMove& move = player.addComponent<PlayerMove>();
        PlayerHealth& health = player.addComponent<PlayerHealth>();
        player.addComponent<Rigidbody>().gravityScale = 0;
        player.addComponent<CircleCollider>().radius = 0.5f;
        player.addComponent<Animator>();
        SpriteRenderer& body = w.newObject("Body", &player).addComponent<SpriteRenderer>();
        body.sprite = picture(16, 16);
        Object& hand = w.newObject("GunHand", &player);
        move.moveSpeed = 2;
        // The characters share one joystick, one gun image and one game-over panel, while the
        // hand, sounds, dust and pistol are made anew for each.
        move.joystick = joystick.self<Joystick>();
        move.gunHand = hand.ref();
        move.playerBodySR = body.self<SpriteRenderer>();
        move.walkingAudio = w.newObject("Footsteps", &player).addComponent<AudioSource>().self<AudioSource>();
        move.playerDashAudio = w.newObject("Dash", &player).addComponent<AudioSource>().self<AudioSource>();
        move.dustPS = w.newObject("Dust", &player).addComponent<ParticleSystem>().self<ParticleSystem>();
        move.gunActiveImage = gunImage.self<Image>();
        // Each character begins with one pistol of its own, which is why gunNames starts out as a
        // single "Pistol".
        move.availableGuns.push_back(gun(w, hand, "Pistol", bullet).object().ref());
        health.maxHealth = 3;
        health.invincibleLength = 1;
        health.gameOverPanel = gameOver.ref();
        *players[i] = player.ref();
        characters.push_back(&player);
    }

    // The characters are created last, after the camera, sounds, purse, canvas and chooser. A root
    // object added to the level needs a place in one of these two loops.
    for (Object* root : {&cam, &sounds, &purseObject, &canvas, &select}) w.create(*root);
    for (Object* c : characters) w.create(*c);
}

void AdScenes::tap(const std::string& path) {
    Object* o = h.world().find(path);
    // A mistyped path stops the test here with its name instead of passing as a tap that hit
    // nothing.
    if (!o) fatal("no object at " + path);
    // Widgets are placed in screen coordinates, so the position can serve directly as the touch
    // point. It is read before any frame runs, since the press may load another scene and destroy
    // the object.
    Vec3 at = o->transform.position();
    h.down(5, at.x, at.y);
    run(1);
    // Finger down and finger up each need a frame of their own to be noticed, so a tap costs two
    // frames, and `each` runs twice.
    h.up(5);
    run(1);
}

bool AdScenes::pressable(const std::string& path) {
    Object* o = h.world().find(path);
    // A missing object or one on a closed panel counts as not pressable. An active object must
    // carry a Button, because the component is used without a check.
    return o && o->activeInScene() && o->getComponent<Button>()->interactable;
}

void AdScenes::run(int frames) {
    // Frames are played singly so that `each` sees the state after every one. From runSeconds the
    // number arrives rounded: 2.1 s is 134.4 frames and becomes 134.
    for (int i = 0; i < frames; ++i) {
        h.frames(1);
        if (each) each();
    }
}

std::vector<RewardedAdButton*> AdScenes::adButtons() {
    std::vector<RewardedAdButton*> found;
    for (const auto& root : h.world().roots())
        for (auto& b : root->getComponentsInChildren<RewardedAdButton>(true)) found.push_back(b.get());
    return found;
}

std::vector<std::string> AdScenes::gunNames() const {
    std::vector<std::string> names;
    // Needs a living character, so this works in a level and not in the menu. The names come in
    // the order the guns were gained.
    for (const auto& g : PlayerMove::instance->availableGuns)
        names.push_back(g->getComponent<GunShooting>()->weaponName);
    return names;
}

}  // namespace dustup::test
