#include "platform/core/World.h"

#include <algorithm>
#include <limits>

#include "platform/base/Assert.h"
#include "platform/core/Copy.h"

namespace dustup {

namespace {
// The worlds alive, oldest first: when the current one ends, the newest left becomes current.
std::vector<World*>& liveWorlds() {
    static std::vector<World*> worlds;
    return worlds;
}

std::vector<WorldPartMaker>& makers() {
    static std::vector<WorldPartMaker> list;
    return list;
}

void collectSubtree(Object& o, std::vector<Object*>& out) {
    out.push_back(&o);
    for (auto& c : o.children()) collectSubtree(*c, out);
}
}  // namespace

bool addWorldPart(WorldPartMaker make) {
    makers().push_back(make);
    return true;
}

const std::vector<WorldPartMaker>& worldPartMakers() { return makers(); }

World::World(const WorldSettings& settings) : settings_(settings), random_(settings.seed), screen_(settings.screen) {
    time_.stepLength_ = settings.stepLength;
    application_.setIsIOS(settings.isIOS);
    liveWorlds().push_back(this);
    current_ = this;
    for (WorldPartMaker make : worldPartMakers())
        if (auto part = make(*this)) parts_.push_back(std::move(part));
}

World::~World() {
    World* previous = current_;
    current_ = this;
    // Everything goes, as at the end of a frame: routines first, then the objects.
    for (auto& e : routines_)
        if (!e.ended) {
            e.ended = true;
            e.handle.destroy();
        }
    routines_.clear();
    auto roots = roots_;
    for (auto& r : roots)
        if (!r->isDestroyed()) destroyNow(*r);
    pendingDestroy_.clear();
    sweepDestroyed();
    context_.clear();
    parts_.clear();
    std::erase(liveWorlds(), this);
    if (previous != this)
        current_ = previous;
    else
        current_ = liveWorlds().empty() ? nullptr : liveWorlds().back();
}

void World::noCurrentWorld() { fatal("no world is running: per-world state was reached outside any world"); }

Object& World::newObject(std::string name, Object* parent) {
    auto o = makePooled<Object>(this, std::move(name));
    Object& ref = *o;
    o->parent_ = parent;
    o->activeInScene_ = parent ? parent->activeInScene_ : true;
    (parent ? parent->children_ : roots_).push_back(std::move(o));
    return ref;
}

void World::createTree(Object& o, std::vector<Object*>& live) {
    if (o.destroyed_) return;
    o.placed_ = true;
    if (!o.activeInScene_) {
        // Switched off: created when first switched on, but its subtree belongs to the scene.
        for (auto& c : o.children_) createTree(*c, live);
        return;
    }
    o.created_ = true;
    live.push_back(&o);
    for (auto& c : o.children_) createTree(*c, live);
}

// The scratch lists of the next depth, cleared, for as long as the lease lives.
class World::ScratchLease {
public:
    explicit ScratchLease(World& w) : world_(w) {
        if (w.scratchDepth_ == w.scratch_.size()) addDepth(w);
        lists_ = w.scratch_[w.scratchDepth_++].get();
        lists_->objects.clear();
        lists_->components.clear();
    }
    ScratchLease(const ScratchLease&) = delete;
    ScratchLease& operator=(const ScratchLease&) = delete;
    ~ScratchLease() { --world_.scratchDepth_; }
    Scratch& operator*() const { return *lists_; }

private:
    // Out of line, so that the lease itself is inlined where objects are created and destroyed.
    static void addDepth(World& w);

    World& world_;
    Scratch* lists_;
};

void World::ScratchLease::addDepth(World& w) { w.scratch_.push_back(std::make_unique<Scratch>()); }

// Inline in create(): every component of a spawn passes here.
inline void World::enlist(Component& c) {
    for (std::size_t k = 0; k < std::size(calls_); ++k) {
        c.callIndex_[k] = static_cast<std::uint32_t>(calls_[k].size());
        calls_[k].push_back(&c);
    }
    pendingStarts_.push_back(&c);
}

void World::create(Object& root) {
    Scope scope(*this);
    ScratchLease lease(*this);
    std::vector<Object*>& live = (*lease).objects;
    createTree(root, live);
    // Components not created yet: those of new objects, and those added to an object while
    // it was switched off.
    std::vector<Component*>& fresh = (*lease).components;
    for (Object* o : live)
        for (auto& c : o->components_)
            if (!c->created_) fresh.push_back(c.get());
    for (Object* o : live)
        for (WorldPart* p : followers_) p->objectCreated(*o);
    for (Component* c : fresh)
        if (!c->entered_) {
            c->entered_ = true;
            c->onEnterScene();
        }
    for (Component* c : fresh) {
        // An earlier onCreate may have switched this one's object off or added it already.
        if (c->created_ || !c->object_->activeInScene_ || c->object_->destroyed_) continue;
        c->created_ = true;
        c->order_ = nextOrder();
        enlist(*c);
        c->onCreate();
    }
}

void World::registerComponent(Component& c) {
    Object& o = c.object();
    if (!o.activeInScene_) return;  // created with the object when it is switched on
    Scope scope(*this);
    for (WorldPart* p : followers_) p->componentAdded(c);
    c.entered_ = true;
    c.onEnterScene();
    c.created_ = true;
    c.order_ = nextOrder();
    enlist(c);
    c.onCreate();
}

Ref<Object> World::spawn(const Template& t, Vec3 position, Quat rotation) {
    if (!t.root) fatal("template '" + t.name + "' has no object");
    // One map for every spawn of the world, kept for its capacity: copying runs no game code,
    // so no spawn starts while another is copying.
    CopyMap& map = context_.get<CopyMap>();
    map.clear();
    Object& copy = copyTree(*this, *t.root, nullptr, map);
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
    double due = time_.clock_ + (delay > 0 ? delay : 0);
    if (object.destroyDue_ == std::numeric_limits<double>::infinity())
        pendingDestroy_.push_back(object.shared_from_this());
    object.destroyDue_ = std::min(object.destroyDue_, due);
}

void World::keepAcrossScenes(Object& object) {
    Object* top = &object;
    while (top->parent_) top = top->parent_;
    top->keptAcrossScenes_ = true;
}

Object* World::find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (const auto& r : roots_) {
        if (r->name != first || r->destroyed_) continue;
        if (slash == std::string_view::npos) return r.get();
        if (Object* o = r->find(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

void World::activeChanged(Object& o, bool wasActive) {
    if (!o.placed_) return;  // still being built: create() decides
    if (wasActive && !o.activeInScene_) {
        // Switched off: calls and contacts stop; its routines go on until it is destroyed.
        for (WorldPart* p : followers_) p->objectSwitched(o);
    } else if (!wasActive && o.activeInScene_) {
        for (WorldPart* p : followers_) p->objectSwitched(o);
        create(o);  // objects switched on for the first time are created now
    }
}

void World::objectMoved(Object& o) {
    for (WorldPart* p : followers_) p->objectMoved(o);
}

void World::startRoutine(Object& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (owner.destroyed_ || !owner.activeInScene_) {
        h.destroy();
        return;
    }
    routines_.push_back(RoutineEntry{h, owner.shared_from_this()});
    resume(routines_.size() - 1);
}

void World::resume(std::size_t index) {
    DUSTUP_ASSERT(!routines_[index].ended && !routines_[index].running,
                  "a routine resumed after its end or inside itself");
    Routine::Handle h = routines_[index].handle;
    {
        Scope scope(*this);
        routines_[index].running = true;
        h.resume();
    }
    RoutineEntry& e = routines_[index];  // the list may have grown while it ran
    e.running = false;
    if (h.done() || e.ended) {
        e.ended = true;
        h.destroy();
        return;
    }
    const auto& p = h.promise();
    e.wake = p.wake;
    e.wakeClock = p.wakeClock;
    e.wakeFrame = p.wakeFrame;
}

int World::routineCount() const {
    int n = 0;
    for (const auto& e : routines_) n += e.ended ? 0 : 1;
    return n;
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wake = Routine::promise_type::Wake::AtClock;
    p.wakeClock = World::current().time().preciseClock() + static_cast<double>(seconds);
}

void WaitFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wake = Routine::promise_type::Wake::NextFrame;
    p.wakeFrame = World::current().time().frameCount() + 1;
}

Camera* World::mainCamera() const {
    const std::vector<Component*>& all = cameras_.components();
    Camera* first = nullptr;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (!all[i]->activeAndEnabled()) continue;
        if (all[i]->object().compareTag(mainCameraTag())) return cameras_.items()[i];
        if (!first) first = cameras_.items()[i];
    }
    return first;
}

// ---- the frame ----

void World::runFrames(int count) {
    for (int i = 0; i < count; ++i) runFrame(settings_.headlessFrameTime);
}

void World::runFrame(float realFrameTime) {
    Scope scope(*this);
    inFrame_ = true;
    ++time_.frame_;

    // 1. Input. The player's driver reads touches during steps, and a window frame may hold
    // no step; so a phase that no step has read is carried into the next frame that holds
    // one. Only while the time scale is above 0: a paused game runs no steps at all, and
    // carrying then would hold a touch at "began" for the whole pause.
    // A part that holds game time (an advertisement covering the application) stops it as a
    // time scale of 0 would, leaving the game's own time scale as it was.
    const bool held =
        std::any_of(hooks_.holdGameTime.begin(), hooks_.holdGameTime.end(), [](const auto& h) { return h(); });
    const float scale = held ? 0 : time_.timeScale_;
    input_.beginFrame(scale > 0);

    float unscaled = std::min(realFrameTime, Time::kMaxFrameTime);
    time_.unscaledFrameTime_ = unscaled;
    time_.frameTime_ = std::min(unscaled * scale, Time::kMaxFrameTime);

    // 2. Starts, then the hooks after them: presses of buttons by this frame's touches.
    runStarts();
    run(hooks_.afterStarts, time_.frameTime_);

    // 3. Physics steps: starts, onStep, then the hooks in a step (the Box2D step, contacts).
    time_.accumulator_ += time_.frameTime_;
    double step = time_.stepLength_;
    while (scale > 0 && time_.accumulator_ >= step - 1e-9) {
        time_.accumulator_ -= step;
        runStep();
    }

    // 4. Frame pass, then the hooks after it; the game clock moves on by the frame's scaled time.
    time_.clock_ += time_.frameTime_;
    runStarts();
    runFramePass();
    run(hooks_.afterFramePass, time_.frameTime_);

    // 5. Routines, then the hooks after them: the answers of the ads service that are due.
    runRoutines();
    run(hooks_.afterRoutines, unscaled);

    // 6. Animation.
    run(hooks_.animation, time_.frameTime_);

    // 7. Visibility, then drawing when there is a window.
    run(hooks_.visibility, time_.frameTime_);
    if (drawHook) drawHook();

    // 8. Destruction and scene loads.
    endOfFrame();
    inFrame_ = false;
}

void World::runStarts() {
    // Components made by a start are started in the same pass.
    for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i];
        if (c->started_ || c->destroyed_ || !c->activeAndEnabled()) continue;
        c->started_ = true;
        c->onStart();
    }
    pendingStarts_.erase(std::remove_if(pendingStarts_.begin(), pendingStarts_.end(),
                                        [](Component* c) { return c->started_ || c->destroyed_; }),
                         pendingStarts_.end());
}

// Calls `Moment` on the started, active and enabled components of a call list, in order, and
// drops as it goes the entries of destroyed components and those whose kind turned out not to
// implement the moment; components listed meanwhile stay at the end.
template <void (Component::*Moment)()>
void World::callEach(CallList which, std::uint8_t skipBit) {
    std::vector<Component*>& list = calls_[which];
    constexpr std::size_t kAhead = 8;  // components are separate blocks: ask for them early
    const std::size_t n = list.size();
    std::uint32_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) __builtin_prefetch(list[i + kAhead]);
        Component* c = list[i];
        if (!c) continue;
        if (c->skipped_ & skipBit) {
            c->callIndex_[which] = Component::kNotCalled;
            continue;
        }
        if (kept != i) {  // moves down over the dropped entries before it
            c->callIndex_[which] = kept;
            list[kept] = c;
        }
        ++kept;
        if (!(c->started_ & c->activeAndEnabled())) continue;
        (c->*Moment)();
        // Found not to implement it: its entry goes (emptied already if the moment destroyed it).
        if (c->skipped_ & skipBit) {
            c->callIndex_[which] = Component::kNotCalled;
            --kept;
        }
    }
    for (std::size_t i = n; i < list.size(); ++i)
        if (Component* c = list[i]) {
            c->callIndex_[which] = kept;
            list[kept++] = c;
        }
    list.resize(kept);
}

void World::runStep() {
    time_.inStep_ = true;
    input_.markSeenByStep();
    runStarts();
    callEach<&Component::onStep>(kStepCalls, Component::kSkipStep);
    run(hooks_.inStep, time_.stepLength_);
    time_.inStep_ = false;
}

void World::runFramePass() { callEach<&Component::onFrame>(kFrameCalls, Component::kSkipFrame); }

void World::runRoutines() {
    using Wake = Routine::promise_type::Wake;
    for (std::size_t i = 0, n = routines_.size(); i < n; ++i) {
        const RoutineEntry& e = routines_[i];
        if (e.ended) continue;
        bool due = e.wake == Wake::Now || (e.wake == Wake::AtClock && time_.clock_ + Time::kDueSlack >= e.wakeClock) ||
                   (e.wake == Wake::NextFrame && time_.frame_ >= e.wakeFrame);
        if (due) resume(i);
    }
    std::erase_if(routines_, [](const RoutineEntry& e) { return e.ended; });
}

void World::run(const std::vector<FrameHooks::Hook>& hooks, float seconds) {
    for (const auto& hook : hooks) hook(seconds);
}

void World::destroyDue() {
    if (pendingDestroy_.empty()) return;
    // Objects asked for during these destructions (by onDestroy) wait for the next frame.
    dueNow_.clear();
    std::size_t kept = 0;
    for (auto& o : pendingDestroy_) {
        if (o->destroyed_) continue;
        if (o->destroyDue_ <= time_.clock_ + Time::kDueSlack)
            dueNow_.push_back(std::move(o));
        else
            pendingDestroy_[kept++] = std::move(o);
    }
    pendingDestroy_.resize(kept);
    for (auto& o : dueNow_)
        if (!o->destroyed_) destroyNow(*o);
    dueNow_.clear();
}

void World::endOfFrame() {
    destroyDue();
    if (sweepNeeded_) sweepDestroyed();
    if (pendingScene_ >= 0) {
        int index = pendingScene_;
        pendingScene_ = -1;
        loadSceneNow(index);
    }
}

void World::loadSceneNow(int buildIndex) {
    Scope scope(*this);
    for (const auto& end : hooks_.sceneEnds) end();
    auto roots = roots_;
    for (auto& r : roots)
        if (!r->keptAcrossScenes_ && !r->destroyed_) destroyNow(*r);
    pendingDestroy_.erase(
        std::remove_if(pendingDestroy_.begin(), pendingDestroy_.end(), [](const auto& o) { return o->destroyed_; }),
        pendingDestroy_.end());
    sweepDestroyed();
    sceneIndex_ = buildIndex;
    if (sceneBuilder_) sceneBuilder_(*this, buildIndex);
    // Objects that destroyed themselves while the scene was built (a second copy of a kept
    // single instance) go now, before any of them starts.
    destroyDue();
    if (sweepNeeded_) sweepDestroyed();
}

// Routines of the destroyed objects end in the sweep that follows, one pass for all objects
// destroyed together.
void World::destroyNow(Object& root) {
    ScratchLease lease(*this);
    std::vector<Object*>& doomed = (*lease).objects;
    collectSubtree(root, doomed);
    std::shared_ptr<Object> keep = root.shared_from_this();
    for (Object* o : doomed)
        for (std::size_t i = 0; i < o->components_.size(); ++i)
            if (o->components_[i]->created_) o->components_[i]->onDestroy();
    for (Object* o : doomed) {
        if (o->created_)
            for (WorldPart* p : followers_) p->objectDestroyed(*o);
        for (auto& c : o->components_) {
            if (c->entered_) c->onLeaveScene();
            c->destroyed_ = true;
            c->changed_ = true;
            for (std::size_t k = 0; k < std::size(calls_); ++k)
                if (c->callIndex_[k] != Component::kNotCalled) {
                    calls_[k][c->callIndex_[k]] = nullptr;
                    c->callIndex_[k] = Component::kNotCalled;
                }
        }
        o->destroyed_ = true;
    }
    // Detach from the parent; a top object leaves the roots in the sweep.
    if (root.parent_) {
        auto& siblings = root.parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), keep), siblings.end());
    }
    // Hand ownership the other way round, so that records named by Refs stay readable and
    // everything is freed once nothing names it.
    for (Object* o : doomed) {
        if (o->components_.empty()) continue;
        std::shared_ptr<Object> self = o->shared_from_this();
        for (auto& c : o->components_) {
            c->destroyedObject_ = self;
            graveyard_.push_back(std::move(c));
        }
        o->components_.clear();
        o->placementFollower_ = nullptr;
        o->manyPlacementFollowers_ = false;
    }
    // Deepest first: clearing a parent's list may free its children.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) (*it)->children_.clear();
    sweepNeeded_ = true;
}

void World::sweepDestroyed() {
    for (auto& e : routines_)
        if (!e.ended && e.owner->destroyed_) {
            e.ended = true;
            if (!e.running) e.handle.destroy();
        }
    auto gone = [](const auto& p) { return p->isDestroyed(); };
    roots_.erase(std::remove_if(roots_.begin(), roots_.end(), gone), roots_.end());
    pendingStarts_.erase(std::remove_if(pendingStarts_.begin(), pendingStarts_.end(), gone), pendingStarts_.end());
    renderers_.sweep();
    // A destroyed record keeps its plain fields for whoever still names it; its references
    // are dropped, so that two dead records naming each other do not keep each other.
    for (auto& c : graveyard_) clearReferences(*c);
    graveyard_.clear();
    sweepNeeded_ = false;
}

}  // namespace dustup
