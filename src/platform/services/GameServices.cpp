/*
 * Keeps the program's one game-services client in a static slot that installing replaces and the
 * getter reads, stopping the program while the slot is empty.
 */
#include "platform/services/GameServices.h"

#include "platform/base/Fatal.h"

namespace dustup {

namespace {
std::shared_ptr<GameServicesClient>& installed() {
    static std::shared_ptr<GameServicesClient> client;
    return client;
}
}  // namespace

void installGameServices(std::shared_ptr<GameServicesClient> client) { installed() = std::move(client); }

const std::shared_ptr<GameServicesClient>& installedGameServices() {
    if (!installed()) fatal("no game-services client is installed (installGameServices at start-up)");
    return installed();
}

}  // namespace dustup
