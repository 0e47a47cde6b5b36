#pragma once
// A running game world: its objects, clocks, input, the parts the layers above core add to it
// (WorldPart.h), and the frame loop.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Application.h"
#include "platform/base/Assets.h"
#include "platform/base/DebugLog.h"
#include "platform/base/Random.h"
#include "platform/base/Routine.h"
#include "platform/base/Time.h"
#include "platform/core/ComponentRegister.h"
#include "platform/core/Input.h"
#include "platform/core/Object.h"
#include "platform/core/WorldContext.h"
#include "platform/core/WorldPart.h"
#include "platform/core/WorldSettings.h"

namespace dustup {

class Physics;
class Effects;
class Camera;
class SpriteRenderer;
class Button;
class AudioOutput;
class Animator;

class World {
public:
    explicit World(const WorldSettings& settings = {});
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    // The world that class-wide state (PerWorld.h, InstanceSlot.h), routines' waits and the
    // components' calls reach: the one running a frame, creating objects or resuming a routine;
    // between those, the one made current last (a new world makes itself current; when the
    // current world ends, the newest world still alive is). Stops the program when none exists.
    static World& current() {
        if (!current_) noCurrentWorld();
        return *current_;
    }
    static bool exists() { return current_ != nullptr; }
    void makeCurrent() { current_ = this; }
    // Makes a world current for as long as it lives, then hands back the one that was: for calls
    // into a world's components from outside its frame (a replay's presses, a session's choices).
    class Scope {
    public:
        explicit Scope(World& world) : previous_(current_) { current_ = &world; }
        ~Scope() { current_ = previous_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        World* previous_;
    };
    // This world's own state, kept for the layers above (PerWorld.h).
    WorldContext& context() { return context_; }

    Time& time() { return time_; }
    Input& input() { return input_; }
    Random& random() { return random_; }
    DebugLog& log() { return log_; }
    // The physics world, made by the physics part (physics/Physics.h).
    Physics& physics() { return *physics_; }
    // The one-shot effects kept without objects (media/Effects.h).
    Effects& effects() { return *effects_; }
    Application& application() { return application_; }
    Screen& screen() { return screen_; }
    // How the window's pixels become the screen's; set by the scene's canvas, read by the window.
    ScreenScaling& screenScaling() { return screenScaling_; }
    const WorldSettings& settings() const { return settings_; }
    AudioOutput* audioOutput() const { return audioOutput_; }
    void setAudioOutput(AudioOutput* out) { audioOutput_ = out; }

    // Objects. A new object is built first and brought to life with create(): the runtime
    // attaches its bodies and colliders, then runs onCreate on its components in order.
    Object& newObject(std::string name, Object* parent = nullptr);
    void create(Object& root);
    Ref<Object> spawn(const Template& t, Vec3 position, Quat rotation);
    Ref<Object> spawn(const TemplateRef& t, Vec3 position, Quat rotation);
    // Destruction takes effect at the end of the frame, or once `delay` seconds of game time
    // have passed; when asked several times, the earliest time wins.
    void destroy(Object& object, float delay = 0);
    void keepAcrossScenes(Object& object);
    const std::vector<std::shared_ptr<Object>>& roots() const { return roots_; }
    // An object by its path from the top of the scene ("Canvas/PausePanel").
    Object* find(std::string_view path) const;
    template <class T>
    Ref<T> findComponent() const;

    // Frames.
    void runFrame(float realFrameTime);
    void runFrames(int count);  // at the headless frame time
    bool inFrame() const { return inFrame_; }

    // Scenes: a load asked for during a frame happens at its end.
    void requestSceneLoad(int buildIndex) { pendingScene_ = buildIndex; }
    int pendingSceneLoad() const { return pendingScene_; }
    using SceneBuilder = std::function<void(World&, int buildIndex)>;
    void setSceneBuilder(SceneBuilder b) { sceneBuilder_ = std::move(b); }
    int sceneIndex() const { return sceneIndex_; }
    void loadSceneNow(int buildIndex);

    // Routines.
    void startRoutine(Object& owner, Routine routine);
    int routineCount() const;

    // The scene's cameras, sprite renderers, animators and buttons, kept by those components as
    // they join and leave the scene; read by the passes above core and by the tools.
    const std::vector<Camera*>& cameras() const { return cameras_.items(); }
    const std::vector<SpriteRenderer*>& spriteRenderers() const { return renderers_.items(); }
    const std::vector<Animator*>& animators() const { return animators_.items(); }
    const std::vector<Button*>& buttons() const { return buttons_.items(); }
    // The enabled camera tagged "MainCamera", else the first enabled one; null when none is.
    Camera* mainCamera() const;
    // Called after the visibility pass when there is a window to draw into.
    std::function<void()> drawHook;

    // For the parts above core, as they join the world: the frame's hook lists, and the parts
    // that hear of objects' lives.
    FrameHooks& hooks() { return hooks_; }
    void followObjects(WorldPart& part) { followers_.push_back(&part); }
    void unfollowObjects(WorldPart& part) { std::erase(followers_, &part); }

    std::uint64_t nextOrder() { return ++orderCounter_; }

private:
    struct RoutineEntry {
        Routine::Handle handle;
        std::shared_ptr<Object> owner;
        // When it resumes, copied from the routine each time it waits, so that the routine pass
        // reads this list alone and not every routine's own frame.
        Routine::promise_type::Wake wake = Routine::promise_type::Wake::Now;
        double wakeClock = 0;
        std::uint64_t wakeFrame = 0;
        bool ended = false;
        bool running = false;
    };

    [[noreturn]] static void noCurrentWorld();
    void runStarts();
    void runStep();
    void runFramePass();
    void runRoutines();
    void run(const std::vector<FrameHooks::Hook>& hooks, float seconds);
    void destroyDue();
    void endOfFrame();
    void destroyNow(Object& object);
    void sweepDestroyed();
    void createTree(Object& o, std::vector<Object*>& live);
    void activeChanged(Object& o, bool wasActive);
    void objectMoved(Object& o);
    void resume(std::size_t index);

    // Lists for create() and destroyNow(), one pair per depth (an onCreate may create more),
    // kept for their capacity so that a spawn or a destruction allocates no lists.
    struct Scratch {
        std::vector<Object*> objects;
        std::vector<Component*> components;
    };
    class ScratchLease;

    void registerComponent(Component& c);
    void enlist(Component& c);
    // The call lists, as named by the component's callIndex_.
    enum CallList : std::uint8_t { kStepCalls = 0, kFrameCalls = 1 };
    template <void (Component::*Moment)()>
    void callEach(CallList which, std::uint8_t skipBit);

    static inline World* current_ = nullptr;

    WorldSettings settings_;
    Time time_;
    Input input_;
    Random random_;
    DebugLog log_;
    Application application_;
    Screen screen_;
    ScreenScaling screenScaling_;
    // The parts made by the layers above core, their hooks and those following objects.
    std::vector<std::unique_ptr<WorldPart>> parts_;
    FrameHooks hooks_;
    std::vector<WorldPart*> followers_;
    Physics* physics_ = nullptr;
    Effects* effects_ = nullptr;
    AudioOutput* audioOutput_ = nullptr;

    // Destroyed objects and components leave the lists below in one sweep at the end of the
    // frame, so that a frame in which thousands of shots die stays linear.
    std::vector<std::shared_ptr<Object>> roots_;
    // Created components, in creation order, less those found not to implement onStep /
    // onFrame, so that the passes do not walk every collider, renderer and widget of the scene.
    // A destroyed component leaves a null entry, which the next pass drops.
    std::vector<Component*> calls_[2];
    std::vector<Component*> pendingStarts_;
    // Records of components destroyed this frame, held until the end-of-frame sweep empties
    // their references.
    std::vector<std::shared_ptr<Component>> graveyard_;
    bool sweepNeeded_ = false;
    ComponentRegister<Camera> cameras_;
    ComponentRegister<SpriteRenderer> renderers_;
    ComponentRegister<Animator> animators_;
    ComponentRegister<Button> buttons_;
    std::vector<RoutineEntry> routines_;
    std::vector<std::unique_ptr<Scratch>> scratch_;
    std::size_t scratchDepth_ = 0;
    // Objects with a destruction asked for; each keeps its due time (earliest asked).
    std::vector<std::shared_ptr<Object>> pendingDestroy_;
    std::vector<std::shared_ptr<Object>> dueNow_;
    std::uint64_t orderCounter_ = 0;
    int pendingScene_ = -1;
    int sceneIndex_ = -1;
    SceneBuilder sceneBuilder_;
    bool inFrame_ = false;
    WorldContext context_;

    friend class Object;
    friend class Component;
    friend class Camera;
    friend class SpriteRenderer;
    friend class Animator;
    friend class Button;
    friend class Physics;
    friend class Effects;
    friend struct WaitSeconds;
    friend struct WaitFrame;
};

template <class T>
Ref<T> World::findComponent() const {
    for (const auto& root : roots_) {
        auto r = root->getComponentInChildren<T>();
        if (!r.empty()) return r;
    }
    return Ref<T>::missing("any object of the scene");
}

}  // namespace dustup
