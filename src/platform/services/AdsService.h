#pragma once
// The rewarded-video ads service: initialise once, load an ad unit, show it. Every answer comes
// back later through a listener, as from a network service, between frames (never inside the
// call that asked). Answers meant for a listener whose object has been destroyed are dropped.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/WorldSettings.h"

namespace dustup {

enum class InitializationError { UNKNOWN, INTERNAL_ERROR, INVALID_ARGUMENT, AD_BLOCKER_DETECTED };
enum class LoadError { INITIALIZE_FAILED, INTERNAL_ERROR, INVALID_ARGUMENT, NO_FILL, TIMEOUT, UNKNOWN };
enum class ShowError {
    NOT_INITIALIZED,
    NOT_READY,
    VIDEO_PLAYER_ERROR,
    INVALID_ARGUMENT,
    NO_CONNECTION,
    ALREADY_SHOWING,
    INTERNAL_ERROR,
    UNKNOWN,
};
enum class ShowCompletionState { SKIPPED, COMPLETED, UNKNOWN };

// The names the log lines use ("NO_FILL"), and the way back from a name; false for a name that
// is not one of the kind's values.
const char* nameOf(InitializationError e);
const char* nameOf(LoadError e);
const char* nameOf(ShowError e);
const char* nameOf(ShowCompletionState s);
bool parse(const std::string& name, InitializationError& out);
bool parse(const std::string& name, LoadError& out);
bool parse(const std::string& name, ShowError& out);
bool parse(const std::string& name, ShowCompletionState& out);

class AdsInitializationListener {
public:
    virtual ~AdsInitializationListener() = default;
    virtual void onInitializationComplete() = 0;
    virtual void onInitializationFailed(InitializationError error, const std::string& message) = 0;
};

class AdsLoadListener {
public:
    virtual ~AdsLoadListener() = default;
    virtual void onAdLoaded(const std::string& adUnitId) = 0;
    virtual void onAdFailedToLoad(const std::string& adUnitId, LoadError error, const std::string& message) = 0;
};

class AdsShowListener {
public:
    virtual ~AdsShowListener() = default;
    virtual void onShowStart(const std::string& adUnitId) = 0;
    virtual void onShowClick(const std::string& adUnitId) = 0;
    virtual void onShowComplete(const std::string& adUnitId, ShowCompletionState state) = 0;
    virtual void onShowFailure(const std::string& adUnitId, ShowError error, const std::string& message) = 0;
};

// A listener that is a component: the service keeps the component's record so that it can tell
// whether the component still lives when the answer arrives.
template <class L>
class ListenerRef {
public:
    ListenerRef() = default;
    template <class T>
    ListenerRef(const Ref<T>& component) : owner_(component.shared()), listener_(component.get()) {}

    bool alive() const { return owner_ && !owner_->isDestroyed(); }
    L* operator->() const { return listener_; }

private:
    std::shared_ptr<const Component> owner_;
    L* listener_ = nullptr;
};

class AdsService {
public:
    virtual ~AdsService() = default;

    virtual void initialize(const std::string& gameId, bool testMode,
                            ListenerRef<AdsInitializationListener> listener) = 0;
    virtual void load(const std::string& adUnitId, ListenerRef<AdsLoadListener> listener) = 0;
    virtual void show(const std::string& adUnitId, ListenerRef<AdsShowListener> listener) = 0;

    // Hands out the answers that have arrived. Called once a frame after the routines, with the
    // frame's real (unscaled) time: advertisements play on while the game is paused.
    virtual void deliver(float unscaledFrameTime) = 0;

    // True while a full-screen advertisement covers the application: as on a phone, the game
    // stands still under it (no game time, no physics) and goes on at its close.
    virtual bool coversApplication() const { return false; }
};

// The service the application offers the game, installed into each world as it starts (and by
// tests); a world's end lets go of it. Every world hands out its own service's answers once a
// frame, after the routines.
void installAdsService(World& world, std::shared_ptr<AdsService> service);
// The current world's service; stops the program with a message when none is installed.
AdsService& installedAdsService();

}  // namespace dustup
