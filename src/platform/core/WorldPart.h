#pragma once
// How the runtime's layers above core join every world: physics, animation, the camera views,
// button presses, the services' answers. Each such layer registers a maker from a static
// initialiser, as component kinds register; every new world runs the makers in turn. A maker
// adds the part's hooks to the world's frame and may ask the world to tell the part about
// objects' lives. The world knows none of these parts by name: it calls the hook lists at their
// numbered places in World::runFrame, and parts do not rely on one another's order.
#include <functional>
#include <memory>
#include <vector>

namespace dustup {

class Component;
class Object;
class World;

// A part that a world owns. Parts that follow objects (World::followObjects) hear of every
// object's life through these calls; the others override nothing.
class WorldPart {
public:
    virtual ~WorldPart() = default;

    // An object was created in the scene, before its components' onCreate.
    virtual void objectCreated(Object&) {}
    // A component was added to an object already in the scene, before its onCreate.
    virtual void componentAdded(Component&) {}
    // The object was switched on or off in the scene (activeInScene changed), with its subtree.
    virtual void objectSwitched(Object&) {}
    // The object was moved, turned or scaled by code, with its subtree.
    virtual void objectMoved(Object&) {}
    // The object is being destroyed: its components have had onDestroy.
    virtual void objectDestroyed(Object&) {}
};

// The places in a frame where parts do their work, in frame order. Each list runs its hooks in
// the order they were added; a hook is given the seconds named beside its list.
struct FrameHooks {
    using Hook = std::function<void(float seconds)>;
    // 1. asked first: any true stands game time still for the frame, leaving the time scale as
    // it is (an advertisement covering the application).
    std::vector<std::function<bool()>> holdGameTime;
    std::vector<Hook> afterStarts;     // 2. the frame time: button presses
    std::vector<Hook> inStep;          // 3. each step, after onStep; the step length: Box2D, contacts
    std::vector<Hook> afterFramePass;  // 4. the frame time: the one-shot effects
    std::vector<Hook> afterRoutines;   // 5. the real frame time, unscaled: the ads service's answers
    std::vector<Hook> animation;       // 6. the frame time: animators
    std::vector<Hook> visibility;      // 7. the frame time: what the cameras see
    // 8. a scene load, as the last scene's objects go: what the parts keep of the scene.
    std::vector<std::function<void()>> sceneEnds;
};

// Builds a world's part and joins it to the world; may return null for a part that only adds
// hooks.
using WorldPartMaker = std::unique_ptr<WorldPart> (*)(World& world);

// Adds a maker that every world made from now on runs. Returns true, for static initialisers:
//   [[maybe_unused]] static const bool joined = addWorldPart(&makeAnimation);
bool addWorldPart(WorldPartMaker make);
const std::vector<WorldPartMaker>& worldPartMakers();

}  // namespace dustup
