/*
 * Keeps the game-services client of each world and gives it a turn to hand out late answers after
 * the routines of a frame. A function registered with addWorldPart adds that turn to a world's
 * hooks. The turn does nothing while no client is installed, whereas installedGameServices stops
 * the program then, so installGameServices has to come first. The check of display names shares no
 * state with this.
 */
#include "platform/services/GameServices.h"

#include "platform/base/Fatal.h"
#include "platform/core/PerWorld.h"
#include "platform/core/World.h"
#include "platform/core/WorldPart.h"

namespace dustup {

namespace {
struct InstalledClient {
    std::shared_ptr<GameServicesClient> client;
};
constexpr PerWorld<InstalledClient> installed;

void deliverAnswers(float) {
    // The client may be replaced by one of its own answers; keep this one alive meanwhile.
    if (std::shared_ptr<GameServicesClient> client = installed->client) client->deliverAnswers();
}

std::unique_ptr<WorldPart> joinAnswers(World& world) {
    world.hooks().afterRoutines.emplace_back(&deliverAnswers);
    return nullptr;
}
[[maybe_unused]] const bool joined = addWorldPart(&joinAnswers);

}  // namespace

std::string displayNameProblem(const std::string& name) {
    if (name.empty()) return "the name is empty";
    if (name.size() > kLongestDisplayName)
        return "the name is longer than " + std::to_string(kLongestDisplayName) + " characters";
    for (char c : name) {
        // Plain range tests do not depend on the locale, and they refuse the bytes of a letter
        // such as 'é' in UTF-8.
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
                             c == '-' || c == '_' || c == '.';
        if (!allowed) return "a name holds letters, digits, spaces, '-', '_' and '.' only";
    }
    // front() and back() need at least one character, which the test for an empty name above
    // ensures.
    if (name.front() == ' ' || name.back() == ' ') return "the name begins or ends with a space";
    return {};
}

void installGameServices(World& world, std::shared_ptr<GameServicesClient> client) {
    installed.in(world).client = std::move(client);
}

const std::shared_ptr<GameServicesClient>& installedGameServices() {
    const std::shared_ptr<GameServicesClient>& client = installed->client;
    if (!client) fatal("no game-services client is installed in this world (installGameServices as it starts)");
    return client;
}

}  // namespace dustup
