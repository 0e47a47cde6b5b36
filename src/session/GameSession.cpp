/*
 * Sets up one run of the game from a content folder and decides which scene its world stands in.
 * Opening reads the settings first; the constructor then makes the stores, the world and the
 * services from them. Scene loads by build index go to the world, which calls back into buildScene
 * here for the file to build. Starts that come from outside test the index and the file first and
 * report problems, while a failure inside that callback ends the program.
 */
#include "session/GameSession.h"

#include <cmath>
#include <cstdlib>

#include "interface/SelectCharacter.h"
#include "online/AdManager.h"
#include "online/PlayGames.h"
#include "platform/base/Fatal.h"
#include "player/PlayerMove.h"

namespace dustup {

namespace {

// An empty path is refused because joining it with the file name would look in the working
// directory. The error code makes a folder that cannot be read count as a no instead of throwing.
bool holdsContent(const std::filesystem::path& folder) {
    std::error_code ec;
    return !folder.empty() && std::filesystem::is_regular_file(folder / "settings.json", ec);
}

}  // namespace

std::filesystem::path GameSession::defaultContentRoot() {
    // A variable that is set but empty counts as unset. A given folder is returned untested, so a
    // wrong one shows as a failure in open and not as a quiet fallback to other content.
    if (const char* given = std::getenv("DUSTUP_CONTENT"); given && *given) return given;
    // An installed copy finds its content beside itself wherever the prefix was moved.
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // For /opt/game/bin/dustup this tries /opt/game/bin/content, then /opt/game/share/dustup.
        for (const auto& candidate : {exe.parent_path() / "content", exe.parent_path().parent_path() / "share/dustup"})
            if (holdsContent(candidate)) return candidate;
    }
    if (holdsContent("content")) return "content";
    if (holdsContent(DUSTUP_INSTALL_CONTENT_DIR)) return DUSTUP_INSTALL_CONTENT_DIR;
    return DUSTUP_CONTENT_DIR;
}

std::unique_ptr<GameSession> GameSession::open(const std::filesystem::path& contentRoot,
                                               std::vector<LevelProblem>& problems,
                                               const std::function<void(Settings&)>& adjust) {
    Settings settings;
    if (!loadSettings(contentRoot / "settings.json", settings, problems)) return nullptr;
    // The constructor configures the world and the services from the settings, so a change has to
    // be made before it runs.
    if (adjust) adjust(settings);
    // The constructor is private, which std::make_unique cannot reach.
    return std::unique_ptr<GameSession>(new GameSession(contentRoot, std::move(settings)));
}

GameSession::GameSession(std::filesystem::path contentRoot, Settings settings)
    : contentRoot_(std::move(contentRoot)), settings_(std::move(settings)) {
    assets_ = std::make_unique<AssetStore>(contentRoot_);
    levels_ = std::make_unique<LevelLoader>(*assets_);
    // The world first: the services are installed into it.
    world_ = std::make_unique<World>(settings_.world);
    keepScoresIn({});  // the user's data folder
    ads_ = std::make_shared<LocalAdsService>(settings_.localAds);
    installAdsService(*world_, ads_);
    playerFiles_ = std::make_shared<PlayerFiles>(PlayerFiles::Paths{});
    installPlayerFiles(*world_, playerFiles_);
    // The callback holds a bare pointer to the session. That holds because the session cannot be
    // copied or moved and owns the world, which is declared last and so destroyed before the
    // stores that buildScene uses.
    world_->setSceneBuilder([this](World& w, int index) { buildScene(w, index); });
}

GameSession::~GameSession() = default;

// Puts a new PlayerFiles in place of the present one, so a reference taken from playerFiles()
// earlier must be fetched again. The settings are applied even when some files had problems.
std::vector<std::string> GameSession::usePlayerFiles(PlayerFiles::Paths paths) {
    playerFiles_ = std::make_shared<PlayerFiles>(std::move(paths));
    installPlayerFiles(*world_, playerFiles_);
    std::vector<std::string> problems = playerFiles_->load();
    applyPlayerSettings();
    return problems;
}

void GameSession::applyPlayerSettings() {
    world_->input().setTouchControlScale(playerFiles_->settings().touchControlSize);
}

// A change of place makes a new client instead of altering the old one, so a reference from
// gameServices() must be fetched again after this.
void GameSession::keepScoresIn(const std::filesystem::path& directory, bool inMemory) {
    LocalGameServices::Options options;
    options.signsIn = settings_.services.signedIn;
    options.directory = directory;
    options.inMemory = inMemory;
    options.titles = servicesTitles();
    services_ = std::make_shared<LocalGameServices>(options);
    installGameServices(*world_, services_);
}

std::map<std::string, std::string> GameSession::servicesTitles() const {
    return {{settings_.services.leaderboardId, settings_.services.leaderboardTitle},
            {settings_.world.achievementId, settings_.services.achievementTitle}};
}

NetworkGameServices& GameSession::useServer(const std::string& url) {
    NetworkGameServices::Options options;
    options.url = url;
    options.leaderboardId = settings_.services.leaderboardId;
    options.titles = servicesTitles();
    network_ = std::make_shared<NetworkGameServices>(options);
    installGameServices(*world_, network_);
    return *network_;
}

bool GameSession::readSceneList(std::vector<LevelProblem>& problems) {
    return loadSceneList(settings_, *levels_, problems);
}

void GameSession::start() { world_->loadSceneNow(0); }

bool GameSession::startScene(int buildIndex, std::vector<LevelProblem>& problems) {
    // Valid indices run from 0 to one less than the number of scenes. A bad one is reported here,
    // since in buildScene it would be fatal.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(settings_.scenes.size())) {
        problems.push_back({(contentRoot_ / "settings.json").generic_string(), 0, "",
                            "no scene with build index " + std::to_string(buildIndex)});
        return false;
    }
    // Read first, so that a broken file leaves the world as it was.
    if (!levels_->scene(settings_.scenes[static_cast<std::size_t>(buildIndex)], problems)) return false;
    // This may load the menu, so it has to come before the load of the wanted scene. Scene 0 makes
    // these objects itself.
    if (buildIndex != 0) makeMenuServices();
    world_->loadSceneNow(buildIndex);
    return true;
}

void GameSession::makeMenuServices() {
    World::Scope scope(*world_);
    // The slots of this session's world, which need not be the current one.
    const Ref<AdManager>& ads = AdManager::instance.in(*world_);
    const Ref<SelectCharacter>& choice = SelectCharacter::instance.in(*world_);
    // One missing object is enough to load the menu again. The references above are to the slots,
    // so after the frame they show the objects the menu has made.
    if (!ads || !PlayGames::instance.in(*world_) || !choice) {
        world_->loadSceneNow(0);
        world_->runFrames(1);
    }
    // A player takes longer in the menu than the ads service takes to start.
    if (world_->sceneIndex() == 0) {
        // Runs frames just while the menu is the current scene, so a level already running is not
        // moved on. The limit ends the wait if the service never comes up: a delay of 1 second at
        // 0.3 seconds a frame gives 4 frames, plus 2 to spare.
        const float frame = settings_.world.headlessFrameTime;
        const int limit = static_cast<int>(std::ceil(settings_.localAds.initializationDelay / frame)) + 2;
        for (int i = 0; i < limit && ads && !ads->initializationSuccess; ++i) world_->runFrames(1);
    }
    if (choice && choice->selectedCharacter == 0) choice->selectedCharacter = 1;
}

// A file of the list goes through startScene and so gets its build index and the menu's objects.
// The names are compared as text, so another spelling of the same path counts as a scene outside
// the list.
bool GameSession::startSceneFile(const std::string& file, std::vector<LevelProblem>& problems) {
    for (std::size_t i = 0; i < settings_.scenes.size(); ++i)
        if (settings_.scenes[i] == file) return startScene(static_cast<int>(i), problems);
    StagedSceneRef scene = levels_->scene(file, problems);
    if (!scene) return false;
    // The qualified name picks the free function; the member of the same name would hide it.
    dustup::buildScene(*scene, *world_);
    return true;
}

bool GameSession::enterThroughMenu(int buildIndex, int character, std::vector<LevelProblem>& problems) {
    World::Scope scope(*world_);  // the menu choices run the game's code of this world
    start();
    // A negative index is treated like 0: it ends in the menu and counts as success.
    if (buildIndex <= 0) return true;
    runFrames(1);
    if (const Ref<SelectCharacter>& selection = SelectCharacter::instance.in(*world_)) {
        SelectCharacter& choice = *selection;
        // Another number chooses nothing here; startScene then sets 1 if the choice is still 0.
        if (character == 1)
            choice.GoodSelected();
        else if (character == 2)
            choice.AmigoSelected();
        else if (character == 3)
            choice.AngelEyesSelected();
    }
    return startScene(buildIndex, problems);
}

bool GameSession::reloadContent(std::vector<LevelProblem>& problems) {
    // Tried on a store of its own, so that a change that does not load leaves the session's.
    AssetStore fresh(contentRoot_);
    LevelLoader trial(fresh);
    if (!loadSceneList(settings_, trial, problems)) return false;
    // The store object stays and takes over the new content, so references to it hold. The trial
    // loader is bound to the temporary store, so a new loader is made on the lasting one, and
    // references from levels() must be fetched again.
    assets_->replaceWith(std::move(fresh));
    levels_ = std::make_unique<LevelLoader>(*assets_);
    rebuildKeepingPlayer();
    return true;
}

void GameSession::rebuildKeepingPlayer() {
    World::Scope scope(*world_);
    const int index = world_->sceneIndex();
    if (index < 0) return;  // a scene outside the list
    std::string character;
    Vec3 at{};
    // Name and position are copied out because the load below replaces the scene they come from.
    // Without a player the name stays empty and nothing is moved; a name the new scene lacks is
    // passed over too.
    if (const Ref<PlayerMove>& player = PlayerMove::instance.in(*world_)) {
        character = player->object().name;
        at = player->transform().position();
    }
    world_->loadSceneNow(index);
    // The new scene's character (off until the level switches it on) stands there; its body,
    // made then or already there, follows its object.
    if (Object* again = character.empty() ? nullptr : world_->find(character)) again->transform.setPosition(at);
}

// Called by the world in the middle of a load, with no way to return problems, so each failure is
// fatal. Callers that want a report test the scene beforehand, as startScene does.
void GameSession::buildScene(World& world, int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(settings_.scenes.size()))
        fatal("no scene with build index " + std::to_string(buildIndex));
    std::vector<LevelProblem> problems;
    StagedSceneRef scene = levels_->scene(settings_.scenes[static_cast<std::size_t>(buildIndex)], problems);
    if (!scene) {
        // The test command checks every scene file, so this is a broken promise of the content.
        std::string text = "scene " + std::to_string(buildIndex) + " does not load:";
        for (const std::string& line : problemLines(problems)) text += "\n" + line;
        fatal(text);
    }
    dustup::buildScene(*scene, world);
}

}  // namespace dustup
