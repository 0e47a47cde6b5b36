#include "frontend/SceneEditor.h"

#include <SDL.h>

#include <cmath>

#include "platform/base/DurableFile.h"
#include "platform/base/Logger.h"
#include "platform/base/TextFile.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/ui/Camera.h"
#include "session/GameSession.h"
#include "session/SceneFileEdit.h"

namespace dustup {

namespace {

// The world rectangle a renderer's picture covers: its tiles or its sprite, scaled.
Vec3 halfSize(const SpriteRenderer& r) {
    Vec3 scale = r.transform().lossyScale();
    Vec3 size = r.tileSize.x != 0 ? r.tileSize
                                  : Vec3{static_cast<float>(r.sprite->width) / r.sprite->pixelsPerUnit,
                                         static_cast<float>(r.sprite->height) / r.sprite->pixelsPerUnit, 0};
    return {std::fabs(size.x * scale.x) / 2, std::fabs(size.y * scale.y) / 2, 0};
}

float snapped(float v) { return std::round(v / SceneEditor::kSnap) * SceneEditor::kSnap; }

}  // namespace

bool SceneEditor::open(GameSession& session, int scene) {
    session_ = &session;
    if (scene < 0 || scene >= static_cast<int>(session.settings().scenes.size())) return false;
    file_ = session.settings().scenes[static_cast<std::size_t>(scene)];
    JsonError error;
    if (!readTextFile(session.contentRoot() / file_, text_) || !parseJson(text_, parsed_, error)) return false;
    mark_.note = "Editing " + file_ + ": click an object to select it, drag it (Shift: off the grid), Ctrl+S saves";
    return true;
}

Vec3 SceneEditor::worldPoint(int windowX, int windowY) const {
    World& world = session_->world();
    Camera* camera = world.mainCamera();
    Vec3 screen{static_cast<float>(windowX), static_cast<float>(world.screen().height - windowY), 0};
    return camera ? camera->screenToWorld(screen) : screen;
}

Object* SceneEditor::selected() const { return selection_.empty() ? nullptr : session_->world().find(selection_); }

void SceneEditor::select(Vec3 at) {
    // The smallest picture under the point that the file can say where it stands.
    float best = INFINITY;
    selection_.clear();
    for (SpriteRenderer* r : session_->world().spriteRenderers()) {
        if (!r->activeAndEnabled() || !r->sprite) continue;
        Vec3 half = halfSize(*r), c = r->transform().position();
        if (std::fabs(at.x - c.x) > half.x || std::fabs(at.y - c.y) > half.y || half.x * half.y >= best) continue;
        std::string path = editablePath(parsed_, r->object().path());
        if (path.empty()) continue;
        best = half.x * half.y;
        selection_ = path;
    }
    Object* o = selected();
    dragging_ = o != nullptr;
    if (o) {
        grab_ = o->transform.position() - at;
        dragFrom_ = o->transform.localPosition();
    }
    mark_.note = o ? selection_ + "  (" + o->name + ")" : "nothing there the scene file places";
}

void SceneEditor::drag(Vec3 to, bool free) {
    Object* o = selected();
    if (!o) return;
    Vec3 place = to + grab_;
    if (!free) place = {snapped(place.x), snapped(place.y), o->transform.position().z};
    place.z = o->transform.position().z;
    o->transform.setPosition(place);
}

// A drag that moved its object is a step to undo; a new step drops the steps undone.
void SceneEditor::finishDrag() {
    Object* o = selected();
    if (!o) return;
    Vec3 to = o->transform.localPosition();
    if (to == dragFrom_) return;
    o->transform.setLocalPosition(dragFrom_);
    place(selection_, to);
    done_.push_back({selection_, dragFrom_, to});
    undone_.clear();
}

void SceneEditor::place(const std::string& path, Vec3 local) {
    Object* o = session_->world().find(path);
    if (!o) return;
    saved_.emplace(path, o->transform.localPosition());
    o->transform.setLocalPosition(local);
    // Back where the file has it: nothing to write for it.
    if (saved_[path] == local)
        moved_.erase(path);
    else
        moved_[path] = local;
}

// The last step of `from` taken back (or again) and kept on `to`.
void SceneEditor::step(std::vector<Move>& from, std::vector<Move>& to, bool back) {
    if (from.empty()) return;
    Move m = from.back();
    from.pop_back();
    place(m.path, back ? m.from : m.to);
    to.push_back(m);
    mark_.note = (back ? "undone: " : "done again: ") + m.path;
}

void SceneEditor::undo() { step(done_, undone_, true); }
void SceneEditor::redo() { step(undone_, done_, false); }

void SceneEditor::handle(const SDL_Event& e) {
    if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
        select(worldPoint(e.button.x, e.button.y));
    } else if (e.type == SDL_MOUSEMOTION && dragging_) {
        drag(worldPoint(e.motion.x, e.motion.y), (SDL_GetModState() & KMOD_SHIFT) != 0);
    } else if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT && dragging_) {
        dragging_ = false;
        finishDrag();
    } else if (e.type == SDL_KEYDOWN && !e.key.repeat) {
        const SDL_Keycode key = e.key.keysym.sym;
        const bool ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0, shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
        if (ctrl && key == SDLK_s) save();
        if (ctrl && key == SDLK_z && !shift) undo();
        if (ctrl && (key == SDLK_y || (key == SDLK_z && shift))) redo();
        if (key == SDLK_ESCAPE) session_->world().application().quit();
    }
}

int SceneEditor::playFrames(double) {
    // The game stays still; what is in view is worked out again, since objects move by hand.
    World& world = session_->world();
    for (const auto& pass : world.hooks().visibility) pass(0);
    mark_.outlined = false;
    if (Object* o = selected()) {
        Vec3 half{0.5f, 0.5f, 0};
        if (auto r = o->getComponent<SpriteRenderer>(); r && r->sprite) half = halfSize(*r);
        mark_.outlined = true;
        mark_.centre = o->transform.position();
        mark_.halfX = {half.x, 0, 0};
        mark_.halfY = {0, half.y, 0};
    }
    return 0;
}

bool SceneEditor::save() {
    std::vector<PositionEdit> edits;
    for (const auto& [path, at] : moved_) edits.push_back({path, at});
    std::string text, error;
    if (!rewritePositions(text_, edits, text, error)) {
        mark_.note = "not saved: " + error;
        return false;
    }
    // Never a file that would not load: the new text is read as a scene first, beside the old.
    const std::filesystem::path real = session_->contentRoot() / file_;
    const std::filesystem::path trial = real.parent_path() / ("." + real.filename().string() + ".editing");
    std::vector<LevelProblem> problems;
    if (std::string why = writeDurably(trial, text); !why.empty()) problems.push_back({trial.string(), 0, "", why});
    AssetStore assets(session_->contentRoot());
    LevelLoader loader(assets);
    if (problems.empty()) problems = loader.check(trial);
    std::error_code ec;
    std::filesystem::remove(trial, ec);
    if (problems.empty())
        if (std::string why = writeDurably(real, text); !why.empty()) problems.push_back({real.string(), 0, "", why});
    if (!problems.empty()) {
        for (const std::string& line : problemLines(problems)) logWarning(line);
        mark_.note = "not saved: " + problemLines(problems).front();
        return false;
    }
    text_ = std::move(text);
    JsonError parseError;
    parseJson(text_, parsed_, parseError);
    logInfo("saved " + file_ + ": " + std::to_string(moved_.size()) + " objects moved");
    mark_.note = "saved " + file_;
    moved_.clear();
    saved_.clear();
    return true;
}

}  // namespace dustup
