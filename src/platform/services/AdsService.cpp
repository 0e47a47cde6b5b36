/*
 * Keeps one ads service per world, ties it to that world's frame, and turns the service's result
 * codes into names and back. Joining a world adds two hooks, one handing out answers and one
 * holding game time. Both look the service up each time they run, so one installed or replaced
 * later takes effect without joining again. With none installed the hooks do nothing, whereas
 * installedAdsService() stops the program.
 */
#include "platform/services/AdsService.h"

#include "platform/base/Fatal.h"
#include "platform/core/PerWorld.h"
#include "platform/core/World.h"
#include "platform/core/WorldPart.h"

namespace dustup {

namespace {
// An enum's value is the index into its table, so each table must keep its enum's order:
// LoadError::NO_FILL is 3, and so is its place in kLoadErrors.
constexpr const char* kInitializationErrors[] = {"UNKNOWN", "INTERNAL_ERROR", "INVALID_ARGUMENT",
                                                 "AD_BLOCKER_DETECTED"};
constexpr const char* kLoadErrors[] = {"INITIALIZE_FAILED", "INTERNAL_ERROR", "INVALID_ARGUMENT",
                                       "NO_FILL",           "TIMEOUT",        "UNKNOWN"};
constexpr const char* kShowErrors[] = {"NOT_INITIALIZED", "NOT_READY",       "VIDEO_PLAYER_ERROR", "INVALID_ARGUMENT",
                                       "NO_CONNECTION",   "ALREADY_SHOWING", "INTERNAL_ERROR",     "UNKNOWN"};
constexpr const char* kCompletionStates[] = {"SKIPPED", "COMPLETED", "UNKNOWN"};

struct InstalledAds {
    std::shared_ptr<AdsService> service;
};
constexpr PerWorld<InstalledAds> installed;

// Matches the whole name, case included: "TIMEOUT" is found in kLoadErrors at i = 4 and becomes
// LoadError::TIMEOUT. An unknown name leaves `out` untouched.
template <class E, std::size_t N>
bool parseName(const std::string& name, const char* const (&names)[N], E& out) {
    for (std::size_t i = 0; i < N; ++i)
        if (name == names[i]) {
            out = static_cast<E>(i);
            return true;
        }
    return false;
}

// The answers that are due, after the routines of every frame, on the service's own clock.
void deliverAdsAnswers(float unscaledFrameTime) {
    // The service may be replaced by one of its own answers; keep this one alive meanwhile.
    if (std::shared_ptr<AdsService> service = installed->service) service->deliver(unscaledFrameTime);
}

// A playing advertisement covers the application: the game stands still under it.
bool advertisementCovers() {
    const std::shared_ptr<AdsService>& service = installed->service;
    return service && service->coversApplication();
}

// Returns null because the hooks are plain functions that keep no state of their own.
std::unique_ptr<WorldPart> joinAdsAnswers(World& world) {
    world.hooks().afterRoutines.emplace_back(&deliverAdsAnswers);
    world.hooks().holdGameTime.emplace_back(&advertisementCovers);
    return nullptr;
}
[[maybe_unused]] const bool joined = addWorldPart(&joinAdsAnswers);

}  // namespace

// Installing again drops this world's hold on the earlier service; a null pointer leaves it with
// none.
void installAdsService(World& world, std::shared_ptr<AdsService> service) {
    installed.in(world).service = std::move(service);
}

// The reference shares no ownership, so it must not be kept beyond a replacement of the service.
AdsService& installedAdsService() {
    const std::shared_ptr<AdsService>& service = installed->service;
    if (!service) fatal("no ads service is installed in this world (installAdsService as it starts)");
    return *service;
}

// No range check: `e` must be one of the enum's named values.
const char* nameOf(InitializationError e) { return kInitializationErrors[static_cast<int>(e)]; }
const char* nameOf(LoadError e) { return kLoadErrors[static_cast<int>(e)]; }
const char* nameOf(ShowError e) { return kShowErrors[static_cast<int>(e)]; }
const char* nameOf(ShowCompletionState s) { return kCompletionStates[static_cast<int>(s)]; }

bool parse(const std::string& name, InitializationError& out) { return parseName(name, kInitializationErrors, out); }
bool parse(const std::string& name, LoadError& out) { return parseName(name, kLoadErrors, out); }
bool parse(const std::string& name, ShowError& out) { return parseName(name, kShowErrors, out); }
bool parse(const std::string& name, ShowCompletionState& out) { return parseName(name, kCompletionStates, out); }

}  // namespace dustup
