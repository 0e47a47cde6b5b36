#include "platform/services/GameServices.h"

#include "platform/base/Fatal.h"
#include "platform/core/PerWorld.h"

namespace dustup {

namespace {
struct InstalledClient {
    std::shared_ptr<GameServicesClient> client;
};
constexpr PerWorld<InstalledClient> installed;
}  // namespace

void installGameServices(World& world, std::shared_ptr<GameServicesClient> client) {
    installed.in(world).client = std::move(client);
}

const std::shared_ptr<GameServicesClient>& installedGameServices() {
    const std::shared_ptr<GameServicesClient>& client = installed->client;
    if (!client) fatal("no game-services client is installed in this world (installGameServices as it starts)");
    return client;
}

}  // namespace dustup
