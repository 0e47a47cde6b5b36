#include "tools/ScenarioRunner.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <sstream>
#include <variant>

#include "game/DamageIntake.h"
#include "platform/base/Logger.h"
#include "platform/core/Input.h"
#include "platform/core/Object.h"
#include "platform/data/FieldValue.h"
#include "platform/services/NetworkGameServices.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Widget.h"
#include "session/GameSession.h"
#include "session/ReplayRecorder.h"
#include "session/RunningScope.h"

namespace dustup {

using nlohmann::json;

namespace {

// JSON as printed: text that is not UTF-8 (a component may hold any bytes) is shown replaced,
// never thrown over.
std::string shown(const nlohmann::json& j) { return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

constexpr int kTapFinger = 9;
constexpr double kServicesWait = 15;  // seconds a frame waits at most for the services' answers  // a finger of its
                                      // own, so taps leave held fingers alone

// Frames of the headless frame time in a span of seconds (in the span's own precision).
template <class Seconds>
int framesIn(Seconds seconds, float frameTime) {
    return static_cast<int>(std::lround(seconds / frameTime));
}

}  // namespace

ScenarioRunner::ScenarioRunner(const ScenarioScript& script, std::ostream& out, std::ostream& err,
                               const ScenarioHooks& hooks)
    : script_(script), out_(out), err_(err), hooks_(hooks) {}

ScenarioRunner::~ScenarioRunner() {
    recorder_.reset();
    if (!temporaryRecord_.empty()) std::filesystem::remove(temporaryRecord_);
}

int ScenarioRunner::run(const std::filesystem::path& contentRoot) {
    std::vector<LevelProblem> problems;
    if (!start(contentRoot, problems)) return contentBroken(problems);
    for (const ScenarioStep& step : script_.steps) {
        if (stopped_) break;
        step_ = &step;
        int code = std::visit([this](const auto& action) { return handle(action); }, step.action);
        if (code != 0) return code;
    }
    if (recorder_) recorder_->end(world());
    return 0;
}

bool ScenarioRunner::useServices(std::vector<LevelProblem>& problems) {
    if (hooks_.servicesUrl.empty() && hooks_.record.empty()) return true;
    if (!script_.startIndex || hooks_.startScene) {
        problems.push_back({script_.file, 0, "", "a run that records starts on a scene of the list (\"start\": N)"});
        return false;
    }
    std::filesystem::path file = hooks_.record;
    if (file.empty())
        file = temporaryRecord_ =
            std::filesystem::temp_directory_path() / ("dustup-sim-" + std::to_string(::getpid()) + ".replay");
    recorder_ = std::make_unique<ReplayRecorder>(std::vector<std::filesystem::path>{file});
    if (!hooks_.servicesUrl.empty())
        session_->useServer(hooks_.servicesUrl).setReplaySource([this] {
            std::string outcome;
            return recorder_->closedCopy(world(), outcome);
        });
    if (recorder_->begin(*session_, *script_.startIndex, 1)) return true;
    problems.push_back({file.string(), 0, "", "the run's replay cannot be written"});
    return false;
}

bool ScenarioRunner::start(const std::filesystem::path& contentRoot, std::vector<LevelProblem>& problems) {
    session_ = GameSession::open(contentRoot, problems, [&](Settings& s) { script_.settings.applyTo(s); });
    if (!session_ || !session_->readSceneList(problems)) return false;
    if (hooks_.playerFiles)
        for (const std::string& problem : session_->usePlayerFiles(PlayerFiles::userPaths())) logWarning(problem);
    if (!useServices(problems)) return false;
    bool started = hooks_.startScene    ? session_->startScene(*hooks_.startScene, problems)
                   : script_.startIndex ? session_->startScene(*script_.startIndex, problems)
                                        : session_->startSceneFile(script_.startFile, problems);
    if (!started) return false;
    observer_ = std::make_unique<ScenarioObserver>(session_->world());
    if (hooks_.started) hooks_.started(*session_);
    return true;
}

World& ScenarioRunner::world() { return session_->world(); }
std::uint64_t ScenarioRunner::frame() { return world().time().frameCount(); }

int ScenarioRunner::broken(int line, const std::string& message) {
    err_ << script_.file << ":" << line << ": " << message << "\n";
    return 2;
}

int ScenarioRunner::failed(int line, const std::string& message) {
    err_ << script_.file << ":" << line << ": " << message << "\n";
    return 1;
}

int ScenarioRunner::contentBroken(const std::vector<LevelProblem>& problems) {
    for (const std::string& line : problemLines(problems)) err_ << line << "\n";
    return 2;
}

void ScenarioRunner::print(const json& record) { out_ << shown(record) << "\n"; }

int ScenarioRunner::runFrames(int count) {
    for (int i = 0; i < count && !stopped_; ++i) {
        if (recorder_) {
            recorder_->frameStarting(world());
            recorder_->frameTime(world().settings().headlessFrameTime);
        }
        session_->runFrames(1);
        if (recorder_) recorder_->frameDone(world());
        // A scripted run is the same at every speed of the network: what a frame asked of the
        // services is answered before the next.
        if (NetworkGameServices* services = session_->networkServices()) services->finish(kServicesWait);
        if (hooks_.frameDone) stopped_ = !hooks_.frameDone();
        observer_->noteTracked();
        if (int code = checkWatches(); code != 0) return code;
    }
    return 0;
}

int ScenarioRunner::handle(const FramesStep& s) { return runFrames(s.count); }

// While paused game time does not move; the frames still run.
int ScenarioRunner::handle(const SecondsStep& s) {
    return runFrames(framesIn(s.seconds, world().settings().headlessFrameTime));
}

// A press on a button that is off or not interactable does nothing, as a tap on the screen.
int ScenarioRunner::handle(const PressStep& s) {
    Found<Object> o = observer_->object(s.path);
    if (!o) return broken(step_->line, o.problem);
    Ref<Button> b = o->getComponent<Button>();
    if (b.empty()) return broken(step_->line, "'" + s.path + "' has no Button");
    bool pressed = b->activeAndEnabled() && b->interactable;
    if (pressed && recorder_) recorder_->buttonPressed(*o);
    if (pressed) b->press();
    print({{"step", step_->index}, {"press", s.path}, {"pressed", pressed}});
    return 0;
}

int ScenarioRunner::handle(const CallStep& s) {
    Found<Component> c = observer_->component(s.target);
    if (!c) return broken(step_->line, c.problem);
    const auto* operation = c->kind()->operation(s.operation);
    if (!operation) return broken(step_->line, c->kind()->name + " has no operation '" + s.operation + "'");
    (*operation)(*c);
    return 0;
}

int ScenarioRunner::handle(const SetStep& s) {
    Found<Component> c = observer_->component(s.target);
    if (!c) return broken(step_->line, c.problem);
    Found<const FieldInfo> f = ScenarioObserver::field(*c, s.field);
    if (!f) return broken(step_->line, f.problem);
    RunningScope scope(*session_);
    if (std::string e = writeField(*f, *c, s.value, scope); !e.empty())
        return broken(s.value.line, c->kind()->name + "." + f->name + ": " + e);
    return 0;
}

int ScenarioRunner::handle(const SetActiveStep& s) {
    Found<Object> o = observer_->object(s.path);
    if (!o) return broken(step_->line, o.problem);
    o->setActive(s.active);
    return 0;
}

int ScenarioRunner::handle(const JoystickStep& s) {
    Found<Object> o = observer_->object(s.path);
    if (!o) return broken(step_->line, o.problem);
    Ref<Joystick> j = o->getComponent<Joystick>();
    if (j.empty()) return broken(step_->line, "'" + s.path + "' has no Joystick");
    j->setAxes(s.horizontal, s.vertical);
    return 0;
}

int ScenarioRunner::handle(const FingerStep& s) {
    Vec2 p = s.point.at;
    if (s.point.world) {
        Camera* cam = world().mainCamera();
        if (!cam) return broken(step_->line, "a world point needs a camera in the scene");
        Vec3 v = cam->worldToScreen({p.x, p.y, 0});
        p = {v.x, v.y};
    }
    if (s.down)
        world().input().fingerDown(s.finger, p);
    else
        world().input().fingerMove(s.finger, p);
    return 0;
}

int ScenarioRunner::handle(const FingerUpStep& s) {
    world().input().fingerUp(s.finger);
    return 0;
}

int ScenarioRunner::handle(const SpawnStep& s) {
    std::vector<LevelProblem> problems;
    TemplateRef t = session_->levels().templateFile(s.templateFile, problems);
    if (!t) return contentBroken(problems);
    Vec3 at{s.at.x, s.at.y, 0};
    if (s.atObject) {
        Found<Object> o = observer_->object(*s.atObject);
        if (!o) return broken(step_->line, o.problem);
        at = o->transform.position();
    }
    world().spawn(t, at, Quat{});
    return 0;
}

// A finger put down on a widget's centre and lifted a frame later, as a tap on the glass.
int ScenarioRunner::handle(const TapStep& s) {
    Found<Object> o = observer_->object(s.path);
    if (!o) return broken(step_->line, o.problem);
    Vec3 c = o->transform.position();
    Input& input = world().input();
    input.fingerDown(kTapFinger, {c.x, c.y});
    if (int code = runFrames(1); code != 0) return code;
    input.fingerUp(kTapFinger);
    print({{"step", step_->index}, {"tap", s.path}});
    return runFrames(1);
}

int ScenarioRunner::handle(const WalkToStep& s) {
    Found<Object> stickObject = observer_->object(s.joystick);
    if (!stickObject) return broken(step_->line, stickObject.problem);
    Ref<Joystick> stick = stickObject->getComponent<Joystick>();
    if (stick.empty()) return broken(step_->line, "'" + s.joystick + "' has no Joystick");
    Found<Object> walker = observer_->object(s.walker);
    if (!walker) return broken(step_->line, walker.problem);
    return walk(s, *stick, walker->ref());
}

// A finger on the joystick (put down at its centre if it is not down), pushed toward the point
// each frame until the walker stands within reach of it; then back to the centre, still down.
int ScenarioRunner::walk(const WalkToStep& s, const Joystick& stick, const Ref<Object>& walker) {
    Input& input = world().input();
    Vec3 centre = stick.screenPosition();
    float reach = std::max(1.0f, 0.5f * std::min(stick.size.x, stick.size.y) * stick.handleRange);
    if (!input.fingerIsDown(s.finger)) {
        input.fingerDown(s.finger, {centre.x, centre.y});
        if (int code = runFrames(1); code != 0) return code;
    }
    int frames = framesIn(s.seconds, world().settings().headlessFrameTime);
    for (int f = 0; f <= frames; ++f) {
        if (stopped_) return 0;
        if (!walker.alive()) return broken(step_->line, "the walker is gone");
        Vec3 p = walker->transform.position();
        Vec2 d{s.target.x - p.x, s.target.y - p.y};
        float length = std::sqrt(d.x * d.x + d.y * d.y);
        if (length < s.within) {
            input.fingerMove(s.finger, {centre.x, centre.y});
            print({{"step", step_->index},
                   {"walkTo", {s.target.x, s.target.y}},
                   {"reached", {p.x, p.y}},
                   {"frame", frame()}});
            return runFrames(1);
        }
        input.fingerMove(s.finger, {centre.x + d.x / length * reach, centre.y + d.y / length * reach});
        if (int code = runFrames(1); code != 0) return code;
    }
    Vec3 p = walker->transform.position();
    std::ostringstream message;
    message << "walkTo [" << s.target.x << ", " << s.target.y << "] not reached: the walker stands at [" << p.x << ", "
            << p.y << "]";
    return failed(step_->line, message.str());
}

// The object path's object, or the live object tagged so nearest to the point; null when none
// is left (or it is switched off).
Object* ScenarioRunner::nextTarget(const ShootAtStep& s) const {
    Object* next =
        s.path ? session_->world().find(*s.path) : observer_->nearestTagged(s.tag, {s.near.x, s.near.y, 0}, s.within);
    return next && next->activeInScene() ? next : nullptr;
}

// An aiming finger held on the target's screen position: put down on it (the tap volley), held
// still while the target stays within the slack of it (held fire), slid after it when it moves.
// Lifted, ending the step, once no target is left; fails after the step's seconds.
int ScenarioRunner::handle(const ShootAtStep& s) {
    Camera* cam = world().mainCamera();
    if (!cam) return broken(step_->line, "shootAt needs a camera in the scene");
    Input& input = world().input();
    int frames = framesIn(s.seconds, world().settings().headlessFrameTime);
    Ref<Object> target;
    Vec2 held{};
    int hit = 0;
    for (int f = 0; f <= frames; ++f) {
        if (stopped_) return 0;
        if (target.empty() || !target.alive() || !target->activeInScene()) {
            Object* next = nextTarget(s);
            if (!next) {
                if (input.fingerIsDown(s.finger)) input.fingerUp(s.finger);
                print({{"step", step_->index}, {"shootAt", s.named()}, {"targets", hit}, {"frame", frame()}});
                return runFrames(1);
            }
            target = next->ref();
            ++hit;
        }
        Vec3 screen = cam->worldToScreen(target->transform.position());
        Vec2 p{screen.x, screen.y};
        if (!input.fingerIsDown(s.finger))
            input.fingerDown(s.finger, p), held = p;
        else if (std::fabs(p.x - held.x) > s.slack || std::fabs(p.y - held.y) > s.slack)
            input.fingerMove(s.finger, p), held = p;
        if (int code = runFrames(1); code != 0) return code;
    }
    std::ostringstream message;
    message << "shootAt " << s.named() << ": a target is still there after " << s.seconds << " s: " << target->path();
    return failed(step_->line, message.str());
}

namespace {
// The tags of every enemy the player's shots can harm; read once the kinds have registered.
const std::vector<Tag>& botTargetTags() {
    static const std::vector<Tag> tags = [] {
        std::vector<Tag> interned;
        for (const std::string& name : enemyTags()) interned.emplace_back(name);
        return interned;
    }();
    return tags;
}
// Half the size of a room with its walls (16 x 9 units): the part of the view the bot looks
// in, so that an enemy of the next room, seen past the walls from a corridor, is left for later.
constexpr float kRoomHalfWidth = 8, kRoomHalfHeight = 4.5f;

// The bot's aiming finger on the nearest enemy in view of the room the camera shows, held still
// within the slack, lifted while none is in view; returns that enemy.
Object* aimAtNearestEnemy(Camera& cam, Input& input, const BotStep& s, Object* nearest, Ref<Object>& target,
                          Vec2& held) {
    if (!nearest) {
        if (input.fingerIsDown(s.aimFinger)) input.fingerUp(s.aimFinger);
        target = {};
        return nullptr;
    }
    Vec3 screen = cam.worldToScreen(nearest->transform.position());
    Vec2 p{screen.x, screen.y};
    bool retarget = target.empty() || !target.alive() || target.get() != nearest;
    target = nearest->ref();
    if (!input.fingerIsDown(s.aimFinger))
        input.fingerDown(s.aimFinger, p), held = p;
    else if (retarget || std::fabs(p.x - held.x) > s.slack || std::fabs(p.y - held.y) > s.slack)
        input.fingerMove(s.aimFinger, p), held = p;
    return nearest;
}

}  // namespace

// Frame by frame: health pickups switched off; the aiming finger on the nearest enemy in view
// (held still within the slack, as shootAt), lifted while none is; the joystick finger pushed
// toward the route's next point, which counts as reached within `within` once no enemy is in
// view. Prints the outcome:
// the points reached, the character's health, whether it is down. The `until` object switched
// on ends it too.
int ScenarioRunner::handle(const BotStep& s) {
    Camera* cam = world().mainCamera();
    Found<Object> stickObject = observer_->object(s.joystick);
    if (!stickObject) return broken(step_->line, stickObject.problem);
    Ref<Joystick> stick = stickObject->getComponent<Joystick>();
    if (stick.empty()) return broken(step_->line, "'" + s.joystick + "' has no Joystick");
    Found<Object> walkerObject = observer_->object(s.walker);
    if (!walkerObject) return broken(step_->line, walkerObject.problem);
    Ref<Object> walker = walkerObject->ref();
    Component* health = componentOfKind(*walker, "PlayerHealth");
    const FieldInfo* healthField = health ? health->kind()->field("currentHealth") : nullptr;
    if (!cam || !healthField) return broken(step_->line, "bot needs a camera and a character with PlayerHealth");
    auto healthLeft = [&] { return dustup::readField(*healthField, *health).get<double>(); };

    Input& input = world().input();
    Vec3 centre = stick->screenPosition();
    float reach = std::max(1.0f, 0.5f * std::min(stick->size.x, stick->size.y) * stick->handleRange);
    if (!input.fingerIsDown(s.finger)) input.fingerDown(s.finger, {centre.x, centre.y});
    std::size_t next = 0;
    Ref<Object> target;
    Vec2 held{};
    std::vector<Object*> pickups, inView;
    observer_->followForBot("HealthPickup", botTargetTags());
    int frames = framesIn(s.seconds, world().settings().headlessFrameTime);
    for (int f = 0; f <= frames && !stopped_; ++f) {
        bool down = !walker.alive() || !walker->activeInScene() || healthLeft() <= 0;
        Object* until = s.until.empty() ? nullptr : world().find(s.until);
        if (down || next == s.route.size() || (until && until->activeInScene())) {
            if (input.fingerIsDown(s.aimFinger)) input.fingerUp(s.aimFinger);
            if (input.fingerIsDown(s.finger)) input.fingerMove(s.finger, {centre.x, centre.y});
            print({{"step", step_->index},
                   {"bot", s.walker},
                   {"reached", next},
                   {"of", s.route.size()},
                   {"health", healthLeft()},
                   {"down", down},
                   {"frame", frame()}});
            return runFrames(1);
        }
        // The health pickups to switch off and the enemies in view, from the bot's candidates.
        Vec3 min, max;
        cam->viewRect(min, max);
        Vec3 view = cam->transform().position();
        min = {std::max(min.x, view.x - kRoomHalfWidth), std::max(min.y, view.y - kRoomHalfHeight), min.z};
        max = {std::min(max.x, view.x + kRoomHalfWidth), std::min(max.y, view.y + kRoomHalfHeight), max.z};
        observer_->botView(min, max, pickups, inView);
        for (Object* pickup : pickups) pickup->setActive(false);

        Vec3 at = walker->transform.position();
        Object* nearest = nullptr;
        float nearestDistance = 0;
        for (Object* o : inView) {
            if (!o->activeInScene()) continue;
            float d = distance(o->transform.position(), at);
            if (!nearest || d < nearestDistance) nearest = o, nearestDistance = d;
        }
        nearest = aimAtNearestEnemy(*cam, input, s, nearest, target, held);

        Vec2 d{s.route[next].x - at.x, s.route[next].y - at.y};
        float length = std::sqrt(d.x * d.x + d.y * d.y);
        // A point is left behind only once no enemy is in view: room by room.
        if (length < s.within && !nearest) {
            ++next;
            continue;
        }
        input.fingerMove(s.finger, {centre.x + d.x / length * reach, centre.y + d.y / length * reach});
        if (int code = runFrames(1); code != 0) return code;
    }
    std::ostringstream message;
    message << "bot: the route's point " << next << " of " << s.route.size() << " not reached after " << s.seconds
            << " s; the character stands at [" << walker->transform.position().x << ", "
            << walker->transform.position().y << "] with " << healthLeft() << " health";
    if (target.alive()) message << ", shooting at " << target->path();
    return failed(step_->line, message.str());
}

int ScenarioRunner::handle(const TrackStep& s) {
    observer_->track(s.filter);
    return 0;
}

int ScenarioRunner::handle(const ObserveStep& s) {
    Reading r = observer_->read(s.what);
    if (!r.problem.empty()) return broken(s.what.line, r.problem);
    json line{{"step", step_->index}, {"frame", frame()}, {"observe", s.what.written}, {"value", r.value}};
    if (s.expect.name) line["name"] = *s.expect.name;
    json expected;
    if (s.expect.value) {
        expected = *s.expect.value;
    } else if (const auto& change = s.expect.change) {
        const json& kept = kept_[change->since];
        if (!kept.is_number() || !r.value.is_number())
            return broken(change->line, "expectChange is {\"since\": a number kept with \"as\", \"by\": a number}");
        expected = kept.get<double>() + change->by;
    }
    bool ok = true;
    if (s.expect.value || s.expect.change) {
        ok = matchesExpected(r.value, expected, s.expect.tolerance);
        line["expect"] = expected;
        line["ok"] = ok;
    }
    if (s.expect.keepAs) kept_[*s.expect.keepAs] = r.value;
    print(line);
    if (ok) return 0;
    return failed(step_->line, "expectation failed: " + (s.expect.name ? *s.expect.name + ": " : "") +
                                   shown(s.what.written) + " is " + shown(r.value) + ", expected " + shown(expected));
}

// One that names an object ends with that object, so a scene load ends it.
int ScenarioRunner::handle(const AlwaysStep& s) {
    Watch w{step_, &s, {}};
    if (const std::string* path = s.what.objectPath())
        if (Object* o = world().find(*path)) w.holder = o->ref();
    watches_.push_back(w);
    return checkWatch(watches_.back(), true);
}

int ScenarioRunner::checkWatches() {
    std::erase_if(watches_, [](const Watch& w) { return !w.holder.empty() && !w.holder.alive(); });
    for (const Watch& w : watches_)
        if (int code = checkWatch(w, false); code != 0) return code;
    return 0;
}

// Printed when it is set up and when it fails.
int ScenarioRunner::checkWatch(const Watch& w, bool report) {
    const Observation& what = w.always->what;
    const Expectation& e = w.always->expect;
    Reading r = observer_->read(what);
    if (!r.problem.empty()) return broken(what.line, r.problem);
    bool ok = matchesExpected(r.value, *e.value, e.tolerance);
    if (ok && !report) return 0;
    json line{{"step", w.step->index}, {"frame", frame()},   {"always", what.written},
              {"value", r.value},      {"expect", *e.value}, {"ok", ok}};
    if (e.name) line["name"] = *e.name;
    print(line);
    if (ok) return 0;
    return failed(w.step->line, "expectation failed at frame " + std::to_string(frame()) + ": " +
                                    (e.name ? *e.name + ": " : "") + shown(what.written) + " is " + shown(r.value) +
                                    ", expected " + shown(*e.value));
}

}  // namespace dustup
