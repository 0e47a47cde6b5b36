/*
 * Turns the state of the running game into JSON text for two functions the page can call. One
 * reports on the game as a whole and on one object named by path, the other lists the interface's
 * boxes. Both start from the session's world and walk its object trees from the roots, leaving out
 * inactive branches. Places pass through the ViewFit that the frame function measures anew each
 * frame, so they match the canvas as last measured.
 */
#include "web/src/WebQuery.h"

#include <emscripten.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "frontend/Renderer.h"
#include "frontend/ServiceScreens.h"
#include "game/AudioManager.h"
#include "game/CurrencyManager.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Widget.h"
#include "player/PlayerMove.h"
#include "session/GameSession.h"

namespace dustup {

namespace {

using json = nlohmann::json;

// A screen point (y up) as fractions of the canvas from its top left.
json onCanvas(const ViewFit& fit, Vec2 screen) {
    // Dividing by the window's size makes the result independent of resolution: x = 480 in a
    // window 1920 wide gives 0.25.
    Vec2 w = fit.toWindow(screen.x, screen.y);
    return {w.x / static_cast<float>(fit.windowWidth), w.y / static_cast<float>(fit.windowHeight)};
}

// Gives JSON null when the world has no main camera, so a caller must expect null in place of a
// pair.
json worldOnCanvas(World& world, const ViewFit& fit, const Object& o) {
    Camera* cam = world.mainCamera();
    if (!cam) return nullptr;
    Vec3 s = cam->worldToScreen(o.transform.position());
    return onCanvas(fit, {s.x, s.y});
}

// Depth first, parent before child. An inactive object ends the walk for its whole branch, while a
// tagged one does not, so a tagged child of a tagged object gets its own entry.
void collectTagged(World& world, const ViewFit& fit, const Object& o, const char* tag, json& out) {
    if (!o.activeInScene()) return;
    if (o.compareTag(tag)) out.push_back(worldOnCanvas(world, fit, o));
    for (const auto& child : o.children()) collectTagged(world, fit, *child, tag, out);
}

// Every widget shown on the screen (not in the world, not a backdrop over the whole screen) under
// `o`: its path, whether it is a button or the joystick, and its box as fractions of the canvas,
// [left, top, right, bottom].
void collectWidgets(const ViewFit& fit, const Object& o, json& out) {
    if (!o.activeInScene()) return;
    if (Ref<Widget> w = o.getComponent<Widget>()) {
        Ref<Image> image = o.getComponent<Image>();
        // A widget without an Image passes too. One that is left out here still has its children
        // visited below.
        if (!image || (!image->worldSpace && !image->coverScreen)) {
            Vec3 c = o.transform.position(), s = o.transform.lossyScale();
            const float scale = o.getComponent<Joystick>() ? o.getComponent<Joystick>()->touchScale() : 1;
            // Half the size on each side of the position. The absolute value keeps left below
            // right when a negative scale mirrors the widget: size 200 at scale -0.5 gives 50, so
            // a centre at 300 spans 250 to 350. A joystick's box is also multiplied by its touch
            // scale.
            const float hw = std::fabs(w->size.x * s.x) * scale / 2, hh = std::fabs(w->size.y * s.y) * scale / 2;
            // Screen y points up, so the top edge is the centre plus the half height.
            json topLeft = onCanvas(fit, {c.x - hw, c.y + hh}), bottomRight = onCanvas(fit, {c.x + hw, c.y - hh});
            out.push_back({{"path", o.path()},
                           {"kind", o.getComponent<Joystick>() ? "joystick"
                                    : o.getComponent<Button>() ? "button"
                                                               : "widget"},
                           {"box", {topLeft[0], topLeft[1], bottomRight[0], bottomRight[1]}}});
        }
    }
    for (const auto& child : o.children()) collectWidgets(fit, *child, out);
}

// A missing source counts as 0 plays.
int plays(const Ref<AudioSource>& source) { return source ? source->playCount() : 0; }

const char* pageName(ServiceScreens::Page page) {
    switch (page) {
        case ServiceScreens::Page::Advertisement:
            return "advertisement";
        case ServiceScreens::Page::Leaderboards:
            return "leaderboards";
        case ServiceScreens::Page::Achievements:
            return "achievements";
        default:
            return "none";
    }
}

}  // namespace

}  // namespace dustup

extern "C" EMSCRIPTEN_KEEPALIVE const char* dustup_query(const char* path) {
    using namespace dustup;
    // Static, because the returned pointer must outlive the call. The next call overwrites the
    // text, so the caller has to copy it first.
    static std::string answer;
    json q;
    if (WebGame* g = webGame()) {
        World& world = webSession(*g).world();
        const ViewFit& fit = webFit(*g);
        q["scene"] = world.sceneIndex();
        q["timeScale"] = world.time().timeScale();
        q["frames"] = webFrames(*g);
        // The sign-in's line in the game's log, null before it came.
        q["signIn"] = world.log().count("Logged in successfully") ? json("Logged in successfully")
                      : world.log().count("Login Failed")         ? json("Login Failed")
                                                                  : json(nullptr);
        // Running totals over frames, not numbers of fingers: a finger listed as stationary in 30
        // frames adds 30 to "stationary".
        q["touches"] = {{"began", webTouchesListed(*g, TouchPhase::Began)},
                        {"moved", webTouchesListed(*g, TouchPhase::Moved)},
                        {"stationary", webTouchesListed(*g, TouchPhase::Stationary)},
                        {"ended", webTouchesListed(*g, TouchPhase::Ended)},
                        {"cancelled", webTouchesListed(*g, TouchPhase::Cancelled)}};
        // Without the instance the keys are absent rather than 0; the same goes for "kills" and
        // "player" below.
        if (AudioManager::instance) {
            q["shots"] = plays(AudioManager::instance->playerBulletAudio);
            q["hits"] = plays(AudioManager::instance->enemyHitAudio);
        }
        if (CurrencyManager::instance) q["kills"] = CurrencyManager::instance->enemiesKilled;
        if (PlayerMove::instance) {
            const Object& player = PlayerMove::instance->object();
            Vec3 p = player.transform.position();
            q["player"] = {{"world", {p.x, p.y}}, {"at", worldOnCanvas(world, fit, player)}};
        }
        ServiceScreens::Page page = webScreens(*g).page();
        q["page"] = pageName(page);
        if (page != ServiceScreens::Page::None) {
            ScreenBox c = ServiceScreens::control(page, world.screen());
            // The centre of the control's box, a point a test can tap.
            q["pageControl"] = onCanvas(fit, {c.x + c.width / 2, c.y + c.height / 2});
        }
        json enemies = json::array();
        for (const auto& root : world.roots()) collectTagged(world, fit, *root, "Enemy", enemies);
        q["enemies"] = enemies;
        // A null or empty path leaves "object" out, and a path that finds nothing gives null.
        if (path && *path) {
            const Object* o = world.find(path);
            if (o) {
                Vec3 p = o->transform.position();
                // The position is used as a screen point directly, without the camera, which suits
                // interface objects.
                q["object"] = {{"active", o->activeInScene()}, {"at", onCanvas(fit, {p.x, p.y})}};
                if (Ref<Button> b = o->getComponent<Button>()) q["object"]["interactable"] = b->interactable;
                if (Ref<Text> t = o->getComponent<Text>()) q["object"]["text"] = t->text;
            } else {
                q["object"] = nullptr;
            }
        }
    }
    answer = q.dump();
    return answer.c_str();
}

// The widgets on screen now, as a JSON list (see collectWidgets), for the page's tests.
extern "C" EMSCRIPTEN_KEEPALIVE const char* dustup_widgets() {
    using namespace dustup;
    static std::string answer;
    // Starts as an array so that the answer is "[]" when there is nothing to list; dustup_query
    // answers "null" without a game.
    json widgets = json::array();
    if (WebGame* g = webGame()) {
        World& world = webSession(*g).world();
        for (const auto& root : world.roots()) collectWidgets(webFit(*g), *root, widgets);
    }
    answer = widgets.dump();
    return answer.c_str();
}
