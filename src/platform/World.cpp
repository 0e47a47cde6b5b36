/*
 * Owns the object tree and runs it frame by frame: input, starts and button presses, physics
 * steps, the frame pass, routines, animation, visibility, then destruction and scene loads.
 * `newObject` only links an object into the tree; `create` enters its components into the lists
 * that the passes walk. Callbacks may lengthen those lists during a pass, so they are walked by
 * index. `destroy` only queues an object, which keeps the raw pointers in the lists valid until
 * the end of the frame.
 */
#include "platform/World.h"

#include <algorithm>

#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Collider.h"
#include "platform/Copy.h"
#include "platform/Physics.h"
#include "platform/Rigidbody.h"
#include "platform/SpriteRenderer.h"
#include "platform/Widget.h"

namespace dustup {

namespace {
World* currentWorld = nullptr;

bool isPhysicsPart(const Component& c) {
    return dynamic_cast<const Rigidbody*>(&c) || dynamic_cast<const Collider*>(&c);
}

void collectSubtree(Object& o, std::vector<Object*>& out) {
    out.push_back(&o);
    for (auto& c : o.children()) collectSubtree(*c, out);
}

bool isInSubtree(const Object* o, const Object& root) {
    for (; o; o = o->parent())
        if (o == &root) return true;
    return false;
}
}  // namespace

World::World(const WorldSettings& settings) : settings_(settings), random_(settings.seed), screen_(settings.screen) {
    time_.stepLength_ = settings.stepLength;
    application_.setIsIOS(settings.isIOS);
    // Set before Physics is built, so that World::current() already answers during its
    // construction.
    currentWorld = this;
    physics_ = std::make_unique<Physics>(*this);
}

World::~World() {
    currentWorld = this;
    // Everything goes, as at the end of a frame: routines first, then the objects.
    for (auto& e : routines_)
        if (!e->ended) {
            // Marked first, because destroying a coroutine runs the destructors of its locals, and
            // an endRoutines reached from there must not destroy the handle again.
            e->ended = true;
            e->handle.destroy();
        }
    routines_.clear();
    // A copy, because destroyNow removes the root from roots_ while this loop runs.
    auto roots = roots_;
    for (auto& r : roots)
        if (!r->isDestroyed()) destroyNow(*r);
    pendingDestroy_.clear();
    // Physics goes after the objects, since destroyNow still reports each created object to it.
    physics_.reset();
    if (currentWorld == this) currentWorld = nullptr;
}

World& World::current() {
    if (!currentWorld) fatal("no world is running");
    return *currentWorld;
}

bool World::exists() { return currentWorld != nullptr; }

Object& World::newObject(std::string name, Object* parent) {
    auto o = std::make_shared<Object>(this, std::move(name));
    // Taken before the pointer is moved into the owning list. The object is not created yet: its
    // components get no callbacks until create() runs.
    Object& ref = *o;
    o->parent_ = parent;
    o->activeInScene_ = parent ? parent->activeInScene_ : true;
    (parent ? parent->children_ : roots_).push_back(std::move(o));
    return ref;
}

// Collects objects not yet created, parents before children. An inactive branch is skipped whole
// and is picked up by activeChanged when it is switched on. A created object is not listed again,
// but its children are still searched, so a new child under an old parent is found.
void World::createTree(Object& o, std::vector<Object*>& born) {
    if (!o.activeInScene_ || o.destroyed_) return;
    if (!o.created_) {
        o.created_ = true;
        born.push_back(&o);
    }
    for (auto& c : o.children_) createTree(*c, born);
}

void World::create(Object& root) {
    World* previous = currentWorld;
    currentWorld = this;
    std::vector<Object*> born;
    createTree(root, born);
    // Separate passes, so that before the first onCreate runs, all the new objects are known to
    // physics and their components have had onEnterScene.
    for (Object* o : born) physics_->objectCreated(*o);
    for (Object* o : born)
        for (auto& c : o->components_) c->onEnterScene();
    for (Object* o : born) {
        // onCreate may add components; index, not iterators.
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            // A component added by an earlier onCreate may already have been set up by
            // registerComponent; it must not enter the lists twice.
            if (c.created_ || o->destroyed_) continue;
            c.created_ = true;
            c.order_ = nextOrder();
            components_.push_back(&c);
            pendingStarts_.push_back(&c);
            c.onCreate();
        }
    }
    // With no previous world this one stays current, so World::current() keeps working between
    // frames.
    currentWorld = previous ? previous : this;
}

void World::registerComponent(Component& c) {
    Object& o = c.object();
    if (!o.activeInScene_) return;  // created with the object when it is switched on
    // Physics hears of the object again only when the new component is a body or a collider.
    if (isPhysicsPart(c)) physics_->objectCreated(o);
    c.onEnterScene();
    c.created_ = true;
    c.order_ = nextOrder();
    components_.push_back(&c);
    pendingStarts_.push_back(&c);
    c.onCreate();
}

Ref<Object> World::spawn(const Template& t, Vec3 position, Quat rotation) {
    if (!t.root) fatal("template '" + t.name + "' has no object");
    CopyMap map;
    Object& copy = copyTree(*this, *t.root, nullptr, map);
    // Placed before create(), so that physics and onCreate see the final position and rotation.
    copy.transform.setPosition(position);
    copy.transform.setRotation(rotation);
    create(copy);
    return copy.ref();
}

Ref<Object> World::spawn(const TemplateRef& t, Vec3 position, Quat rotation) {
    if (!t) fatal("spawn of an empty template reference");
    return spawn(*t, position, rotation);
}

void World::destroy(Object& object, float delay) {
    if (object.destroyed_) return;
    // Measured on the game clock, which stands still while the time scale is 0. A negative delay
    // counts as 0, and even then the object lives on until the end of the frame.
    double due = time_.clock_ + (delay > 0 ? delay : 0);
    for (auto& p : pendingDestroy_)
        if (p.object.get() == &object) {
            // A repeated request can only bring the end forward: with 12 already due, a delay of
            // 0.5 at clock 10 makes it 10.5, while a delay of 5 leaves it at 12.
            p.dueClock = std::min(p.dueClock, due);
            return;
        }
    pendingDestroy_.push_back({object.shared_from_this(), due});
}

// The mark goes on the topmost parent, because loadSceneNow looks at roots only; the whole tree
// around the object is kept.
void World::keepAcrossScenes(Object& object) {
    Object* top = &object;
    while (top->parent_) top = top->parent_;
    top->keptAcrossScenes_ = true;
}

Object* World::find(std::string_view path) const {
    auto slash = path.find('/');
    // "A/B/C" looks for a root named "A" and asks it for "B/C". If that fails, the search goes on
    // with later roots of the same name.
    std::string_view first = path.substr(0, slash);
    for (const auto& r : roots_) {
        if (r->name != first || r->destroyed_) continue;
        if (slash == std::string_view::npos) return r.get();
        if (Object* o = r->find(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

void World::activeChanged(Object& o, bool wasActive) {
    // An object that was never created and is still inactive has nothing to start or stop.
    if (!o.created_ && !o.activeInScene_) return;
    if (wasActive && !o.activeInScene_) {
        // Switched off: calls stop, routines and contacts end.
        endRoutines(o);
        physics_->objectActiveChanged(o);
        // The entry stays with an empty button, so the finger's release still finds its record and
        // presses nothing.
        for (auto& [finger, button] : pressedButtons_)
            if (button && isInSubtree(&button->object(), o)) button = nullptr;
    } else if (!wasActive && o.activeInScene_) {
        physics_->objectActiveChanged(o);
        create(o);  // objects switched on for the first time are created now
    }
}

void World::startRoutine(Object& owner, Routine routine) {
    Routine::Handle h = routine.release();
    // The handle has been released from the Routine, so it must be destroyed here when the owner
    // cannot run it.
    if (owner.destroyed_ || !owner.activeInScene_) {
        h.destroy();
        return;
    }
    routines_.push_back(std::make_unique<RoutineEntry>(RoutineEntry{h, &owner}));
    // The routine runs at once, up to its first wait.
    resume(routines_.size() - 1);
}

void World::resume(std::size_t index) {
    // Entries are allocated one by one, so this pointer holds even if the routine starts another
    // and routines_ grows.
    RoutineEntry* e = routines_[index].get();
    World* previous = currentWorld;
    // Waits inside the routine set their wake time through World::current(), so this world has to
    // be the current one.
    currentWorld = this;
    // Tells endRoutines that the coroutine is executing and must not be destroyed under its own
    // feet; the test after the resume does it instead.
    e->running = true;
    e->handle.resume();
    e->running = false;
    currentWorld = previous ? previous : this;
    if (e->handle.done() || e->ended) {
        e->ended = true;
        e->handle.destroy();
    }
}

// Ends the routines of the owner and its descendants. Entries are only marked here and erased by
// runRoutines after its loop, so indices in use stay valid.
void World::endRoutines(Object& owner) {
    for (auto& e : routines_) {
        if (e->ended || !isInSubtree(e->owner, owner)) continue;
        e->ended = true;
        // A routine that switches off its own object runs on to its next wait.
        if (!e->running) e->handle.destroy();
    }
}

int World::routineCount() const {
    int n = 0;
    for (const auto& e : routines_) n += e->ended ? 0 : 1;
    return n;
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wake = Routine::promise_type::Wake::AtClock;
    // The clock advances by scaled frame time, so a wait stretches in slow motion and stops during
    // a pause. A wait of 2 begun at clock 10 ends in the first frame whose clock has reached 12.
    p.wakeClock = World::current().time().preciseClock() + static_cast<double>(seconds);
}

void WaitFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wake = Routine::promise_type::Wake::NextFrame;
    p.wakeFrame = World::current().time().frameCount() + 1;
}

// An active camera tagged "MainCamera" wins; failing that, the first active camera in the list is
// used, and null is returned when there is none.
Camera* World::mainCamera() const {
    Camera* first = nullptr;
    for (Camera* c : cameras_) {
        if (!c->activeAndEnabled()) continue;
        if (c->object().compareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

// ---- the frame ----

void World::runFrames(int count) {
    for (int i = 0; i < count; ++i) runFrame(settings_.headlessFrameTime);
}

void World::runFrame(float realFrameTime) {
    World* previous = currentWorld;
    currentWorld = this;
    inFrame_ = true;
    ++time_.frame_;

    // 1. Input. A phase no step has read is carried while the game runs.
    input_.beginFrame(time_.timeScale_ > 0);

    // Caps what one long frame can add to the clock and the step accumulator, so a stall does not
    // bring a flood of physics steps.
    float unscaled = std::min(realFrameTime, Time::kMaxFrameTime);
    time_.unscaledFrameTime_ = unscaled;
    time_.frameTime_ = unscaled * time_.timeScale_;

    // 2. Starts, and presses of buttons by this frame's touches.
    runStarts();
    dispatchButtonPresses();

    // 3. Physics steps.
    time_.accumulator_ += time_.frameTime_;
    double step = time_.stepLength_;
    // With a step of 0.02, an accumulated 0.05 runs two steps and carries 0.01 to the next frame.
    // The small tolerance keeps rounding errors from delaying a step that is due. The time scale
    // is read again each turn, so a step that pauses the game stops the rest.
    while (time_.timeScale_ > 0 && time_.accumulator_ >= step - 1e-9) {
        time_.accumulator_ -= step;
        runStep();
    }

    // 4. Frame pass; the game clock moves on by the frame's scaled time.
    time_.clock_ += time_.frameTime_;
    // Runs again so that components made during the steps get onStart before their first onFrame.
    runStarts();
    runFramePass();

    // 5-7. Routines, animation, visibility and drawing.
    runRoutines();
    runAnimation();
    runVisibility();
    if (drawHook) drawHook();

    // 8. Destruction and scene loads.
    endOfFrame();
    inFrame_ = false;
    currentWorld = previous ? previous : this;
}

void World::runStarts() {
    // Components made by a start are started in the same pass.
    for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i];
        // A component that is inactive now stays in the list and is started in a later pass, once
        // it is switched on.
        if (c->started_ || c->destroyed_ || !c->activeAndEnabled()) continue;
        c->started_ = true;
        c->onStart();
    }
    pendingStarts_.erase(std::remove_if(pendingStarts_.begin(), pendingStarts_.end(),
                                        [](Component* c) { return c->started_ || c->destroyed_; }),
                         pendingStarts_.end());
}

void World::runStep() {
    time_.inStep_ = true;
    input_.markSeenByStep();
    runStarts();
    // The count is taken once, so components created during this loop wait for the next step.
    for (std::size_t i = 0, n = components_.size(); i < n; ++i) {
        Component* c = components_[i];
        if ((c->skipped_ & Component::kSkipStep) || !c->started_ || !c->activeAndEnabled()) continue;
        c->onStep();
    }
    // Physics moves on after the components' onStep, so it works with what they have just set;
    // contacts are reported once the step is complete.
    physics_->step(time_.stepLength_);
    physics_->reportContacts();
    time_.inStep_ = false;
}

void World::runFramePass() {
    for (std::size_t i = 0, n = components_.size(); i < n; ++i) {
        Component* c = components_[i];
        if ((c->skipped_ & Component::kSkipFrame) || !c->started_ || !c->activeAndEnabled()) continue;
        c->onFrame();
    }
}

void World::runRoutines() {
    using Wake = Routine::promise_type::Wake;
    // A routine started during this pass has already run to its first wait, so it is not looked at
    // again until the next frame.
    for (std::size_t i = 0, n = routines_.size(); i < n; ++i) {
        RoutineEntry* e = routines_[i].get();
        if (e->ended) continue;
        const auto& p = e->handle.promise();
        bool due = p.wake == Wake::Now || (p.wake == Wake::AtClock && time_.clock_ >= p.wakeClock) ||
                   (p.wake == Wake::NextFrame && time_.frame_ >= p.wakeFrame);
        if (due) resume(i);
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const auto& e) { return e->ended; }),
                    routines_.end());
}

void World::runAnimation() {
    // An event may switch things on or off; animators joining now wait for the next frame.
    for (std::size_t i = 0, n = animators_.size(); i < n && i < animators_.size(); ++i) {
        Animator* a = animators_[i];
        if (a->activeAndEnabled()) a->advance(time_.frameTime_);
    }
}

void World::runVisibility() {
    for (std::size_t i = 0, n = renderers_.size(); i < n && i < renderers_.size(); ++i) {
        SpriteRenderer* r = renderers_[i];
        bool seen = false;
        Vec3 min, max;
        if (r->activeAndEnabled() && r->bounds(min, max)) {
            for (Camera* cam : cameras_) {
                if (!cam->activeAndEnabled()) continue;
                Vec3 vmin, vmax;
                cam->viewRect(vmin, vmax);
                // The rectangles are compared in x and y only, and touching edges count as seen.
                if (max.x >= vmin.x && min.x <= vmax.x && max.y >= vmin.y && min.y <= vmax.y) {
                    seen = true;
                    break;
                }
            }
        }
        bool wasSeen = r->visible_;
        r->visible_ = seen;
        // onInvisible marks the change from seen to unseen; an object that vanished because it was
        // switched off does not get it.
        if (wasSeen && !seen && r->object().activeInScene()) {
            Object& o = r->object();
            for (std::size_t k = 0; k < o.components_.size(); ++k) {
                Component* c = o.components_[k].get();
                if (c->activeAndEnabled()) c->onInvisible();
            }
        }
    }
}

void World::dispatchButtonPresses() {
    for (const Touch& t : input_.touches()) {
        if (t.phase == TouchPhase::Began) {
            Button* hit = nullptr;
            // The last button in the list is the one drawn on top.
            for (auto it = buttons_.rbegin(); it != buttons_.rend(); ++it)
                if ((*it)->activeAndEnabled() && (*it)->interactable && (*it)->contains(t.position)) {
                    hit = *it;
                    break;
                }
            // Remembers which button the finger went down on; the press itself comes only when the
            // same finger is lifted over it.
            if (hit) pressedButtons_.emplace_back(t.fingerId, hit);
        } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled) {
            for (auto it = pressedButtons_.begin(); it != pressedButtons_.end(); ++it) {
                if (it->first != t.fingerId) continue;
                Button* b = it->second;
                // Erased before press(), whose handler may switch objects off or otherwise reach
                // this list. A cancelled touch drops its entry without pressing.
                pressedButtons_.erase(it);
                if (t.phase == TouchPhase::Ended && b && b->activeAndEnabled() && b->interactable &&
                    b->contains(t.position))
                    b->press();
                break;
            }
        }
    }
}

void World::destroyDue() {
    if (pendingDestroy_.empty()) return;
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    for (auto& p : pendingDestroy_) (p.dueClock <= time_.clock_ ? due : later).push_back(std::move(p));
    // The list is put back before anything is destroyed, so a destroy() called from an onDestroy
    // joins it without disturbing the loop over `due`, and is handled by a later call.
    pendingDestroy_ = std::move(later);
    // An object may already have gone with its parent earlier in this loop.
    for (auto& p : due)
        if (!p.object->destroyed_) destroyNow(*p.object);
}

void World::endOfFrame() {
    destroyDue();
    if (componentsDirty_) compactComponents();
    if (pendingScene_ >= 0) {
        int index = pendingScene_;
        // Cleared before loading, so that a scene requested while this one is being built is kept
        // for the next frame's end.
        pendingScene_ = -1;
        loadSceneNow(index);
    }
}

void World::loadSceneNow(int buildIndex) {
    auto roots = roots_;
    for (auto& r : roots)
        if (!r->keptAcrossScenes_ && !r->destroyed_) destroyNow(*r);
    // Objects that survive the load keep their pending destruction; only entries for those just
    // destroyed are dropped.
    pendingDestroy_.erase(std::remove_if(pendingDestroy_.begin(), pendingDestroy_.end(),
                                         [](const PendingDestroy& p) { return p.object->destroyed_; }),
                          pendingDestroy_.end());
    compactComponents();
    // Set before the builder runs, so that code called by it already sees the new scene's index.
    sceneIndex_ = buildIndex;
    if (sceneBuilder_) sceneBuilder_(*this, buildIndex);
    // Objects that destroyed themselves while the scene was built (a second copy of a kept
    // single instance) go now, before any of them starts.
    destroyDue();
    if (componentsDirty_) compactComponents();
}

void World::destroyNow(Object& root) {
    std::vector<Object*> doomed;
    collectSubtree(root, doomed);
    // Holds the root while it is detached, since its parent's list or roots_ may have the last
    // other reference.
    std::shared_ptr<Object> keep = root.shared_from_this();
    // All onDestroy calls come before anything is marked or detached, so that handlers can still
    // reach the whole tree. Components never created get no call.
    for (Object* o : doomed)
        for (std::size_t i = 0; i < o->components_.size(); ++i)
            if (o->components_[i]->created_) o->components_[i]->onDestroy();
    endRoutines(root);
    for (Object* o : doomed) {
        if (o->created_) physics_->objectDestroyed(*o);
        for (auto& c : o->components_) {
            if (c->created_) c->onLeaveScene();
            c->destroyed_ = true;
        }
        o->destroyed_ = true;
    }
    for (auto& [finger, button] : pressedButtons_)
        if (button && button->isDestroyed()) button = nullptr;
    // Detach from the scene.
    auto& siblings = root.parent_ ? root.parent_->children_ : roots_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), keep), siblings.end());
    // Hand ownership the other way round, so that records named by Refs stay readable and
    // everything is freed once nothing names it.
    for (Object* o : doomed) {
        for (auto& c : o->components_) {
            // The component now keeps its object alive, and the object lets go of its components
            // below, so the two never own each other in a cycle.
            c->destroyedObject_ = o->shared_from_this();
            // components_ and pendingStarts_ may still hold raw pointers to it, so it must live
            // until compactComponents.
            if (c->created_) graveyard_.push_back(c);
        }
        o->components_.clear();
    }
    for (Object* o : doomed) o->children_.clear();
    componentsDirty_ = true;
}

void World::compactComponents() {
    components_.erase(std::remove_if(components_.begin(), components_.end(), [](Component* c) { return c->destroyed_; }),
                      components_.end());
    pendingStarts_.erase(std::remove_if(pendingStarts_.begin(), pendingStarts_.end(), [](Component* c) { return c->destroyed_; }),
                         pendingStarts_.end());
    // Freed only after both lists have dropped their pointers, because the searches above read
    // destroyed_ from these components.
    graveyard_.clear();
    componentsDirty_ = false;
}

}  // namespace dustup
