// libFuzzer harness: any text as a scene file and as a template file over the game's content
// folder. A scene that loads is built into a game session's world over level one (entered through
// the menu) and run for a few frames, so that every value that passes the loader also reaches the
// components, the physics and the frame loop.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/data/JsonText.h"
#include "platform/data/LevelData.h"
#include "session/GameSession.h"

using namespace dustup;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The local game services keep their files here, not in the user's folder.
    static std::string data = (std::filesystem::temp_directory_path() / "dustup-fuzz-data").string();
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);

    // What is read can always be written out again.
    JsonValue doc;
    JsonError error;
    if (parseJson(text, doc, error)) (void)toJson(doc).dump();

    std::vector<LevelProblem> problems;
    auto session = GameSession::open(DUSTUP_CONTENT_DIR, problems);
    if (!session) std::abort();  // the content itself must load
    session->levels().templateFromText(text, "fuzz.json", problems);
    StagedSceneRef scene = session->levels().sceneFromText(text, "fuzz.json", problems);
    for (const auto& p : problems) (void)p.text();
    if (scene) {
        // Over level one entered through the menu and run for a frame (which switches the
        // character on): the services, the character and the registries that the game's
        // components expect are there, as in a level, and a menu among the inputs cannot take
        // the character choice from under the level.
        if (!session->enterThroughMenu(1, 1, problems)) std::abort();
        session->runFrames(1);
        buildScene(*scene, session->world());
        session->runFrames(3);
    }
    return 0;
}
