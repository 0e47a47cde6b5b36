/*
 * Lets a scene be changed by hand while its world stands still, and writes the changes back into
 * the scene's file. handle turns mouse and key events into edits; place and setField apply them to
 * the running objects and note in moved_ and fields_ what differs from the file, while done_ and
 * undone_ hold the steps for undo and redo. save turns both maps into edits of the file's text and
 * checks the result before replacing the file. open has to succeed first, since the rest works on
 * its session and parsed scene.
 */
#include "frontend/SceneEditor.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/base/DurableFile.h"
#include "platform/base/FolderWalk.h"
#include "platform/base/Logger.h"
#include "platform/base/TextFile.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/ui/Camera.h"
#include "player/PlayerMove.h"
#include "session/GameSession.h"
#include "session/RunningScope.h"
#include "session/SceneFileEdit.h"
#include "world/CameraFollow.h"
#include "world/Rooms.h"

namespace dustup {

namespace {

// The world rectangle a renderer's picture covers: its tiles or its sprite, scaled.
Vec3 halfSize(const SpriteRenderer& r) {
    // A sprite 32 pixels wide at 16 pixels per unit is 2 units; at scale -2 its half width is |2 *
    // -2| / 2 = 2. Rotation is left out, and playFrames adds it for the outline. Without a tile
    // size the renderer must have a sprite.
    Vec3 scale = r.transform().lossyScale();
    Vec3 size = r.tileSize.x != 0 ? r.tileSize
                                  : Vec3{static_cast<float>(r.sprite->width) / r.sprite->pixelsPerUnit,
                                         static_cast<float>(r.sprite->height) / r.sprite->pixelsPerUnit, 0};
    return {std::fabs(size.x * scale.x) / 2, std::fabs(size.y * scale.y) / 2, 0};
}

float snapped(float v) { return std::round(v / SceneEditor::kSnap) * SceneEditor::kSnap; }

// Degrees in [0, 360); those a few thousandths from a whole number (the file's 90 read back
// through a rotation) taken as it, so that four quarter turns come back to the file's value.
float wholeDegrees(float degrees) {
    // fmod keeps the sign, so -90 stays -90 here and becomes 270 on the next line.
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360;
    if (std::fabs(d - std::round(d)) < 1e-3f) d = std::round(d);
    // Rounding can lift 359.9995 to 360, which is the same angle as 0 and has to compare equal to
    // it.
    return d == 360 ? 0 : d;
}

}  // namespace

bool SceneEditor::open(GameSession& session, int scene) {
    session_ = &session;
    if (scene < 0 || scene >= static_cast<int>(session.settings().scenes.size())) return false;
    file_ = session.settings().scenes[static_cast<std::size_t>(scene)];
    JsonError error;
    // Both forms are kept: text_ is what a save edits, parsed_ is what look-ups of objects use.
    if (!readTextFile(session.contentRoot() / file_, text_) || !parseJson(text_, parsed_, error)) return false;
    walkFolder(session.contentRoot() / "templates", {.file = [this](const std::filesystem::path& relative) {
                   if (relative.extension() == ".json")
                       templates_.push_back((std::filesystem::path("templates") / relative).generic_string());
               }});
    // Sorted so that the template list's order does not hang on the order of the folder walk.
    std::sort(templates_.begin(), templates_.end());
    mark_.note = "Editing " + file_ +
                 ": click an object to select it, drag it (Shift: off the grid), R turns, "
                 "Delete takes out, A adds, Ctrl+S saves";
    return true;
}

Vec3 SceneEditor::worldPoint(int windowX, int windowY) const {
    World& world = session_->world();
    Camera* camera = world.mainCamera();
    // Window rows count down from the top and screen rows up from the bottom: row 100 on a screen
    // 720 high becomes 620.
    Vec3 screen{static_cast<float>(windowX), static_cast<float>(world.screen().height - windowY), 0};
    return camera ? camera->screenToWorld(screen) : screen;
}

// What the editor may change of a runtime object: what the file holds of it, or the object
// added from a template that it belongs to.
std::string SceneEditor::editableObject(const std::string& path) const {
    std::string inFile = editablePath(parsed_, path);
    if (!inFile.empty()) return inFile;
    // For "crate2/lid" the root is "crate2". If that was added in this session the whole added
    // object is the answer, so a click on a part of it selects all of it.
    const std::string root = path.substr(0, path.find('/'));
    return added_.count(root) ? root : "";
}

Object* SceneEditor::selected() const { return selection_.empty() ? nullptr : session_->world().find(selection_); }

void SceneEditor::select(Vec3 at) {
    // The smallest picture under the point that the file can say where it stands.
    float best = INFINITY;
    selection_.clear();
    for (SpriteRenderer* r : session_->world().spriteRenderers()) {
        if (!r->activeAndEnabled() || !r->sprite) continue;
        Vec3 half = halfSize(*r), c = r->transform().position();
        // Areas are compared as half width times half height, so a small object lying on a large
        // one wins; of two equal ones the first stays.
        if (std::fabs(at.x - c.x) > half.x || std::fabs(at.y - c.y) > half.y || half.x * half.y >= best) continue;
        std::string path = editableObject(r->object().path());
        // Tested before `best` is lowered, so that a picture the file does not place cannot hide a
        // larger editable one beneath it.
        if (path.empty()) continue;
        best = half.x * half.y;
        selection_ = path;
    }
    Object* o = selected();
    dragging_ = o != nullptr;
    if (o) {
        // The offset from the pointer to the object's position, added back in drag, so the object
        // does not jump to the pointer when grabbed.
        grab_ = o->transform.position() - at;
        dragFrom_ = placingOf(*o);
    }
    mark_.note = o ? selection_ + "  (" + o->name + ")" : "nothing there the scene file places";
    templateChosen_ = -1;  // a click closes the template list
    fieldList_.show(o, selection_);
    showFieldList();
}

// The field list's lines into the mark, the field being typed into with what is typed so far.
void SceneEditor::showFieldList() {
    mark_.fieldLines = fieldList_.lines();
    mark_.chosen = fieldList_.chosen();
    if (fieldList_.typing() && mark_.chosen >= 0) {
        std::string& line = mark_.fieldLines[static_cast<std::size_t>(mark_.chosen)];
        // Keeps the line up to its ": " and puts the typed text after it: "speed: 4" with 12 typed
        // shows as "speed: 12_".
        line = line.substr(0, line.find(": ") + 2) + fieldList_.typed() + "_";
    }
}

void SceneEditor::drag(Vec3 to, bool free) {
    Object* o = selected();
    if (!o) return;
    Vec3 place = to + grab_;
    if (!free) place = {snapped(place.x), snapped(place.y), o->transform.position().z};
    // Depth stays the object's own in both cases, since the pointer gives a place in the plane
    // alone.
    place.z = o->transform.position().z;
    // Moves the running object without recording anything; finishDrag makes one step of the whole
    // drag.
    o->transform.setPosition(place);
}

bool SceneEditor::Placing::operator==(const Placing& o) const {
    // The angle has been through a rotation and back, so it is compared within a thousandth of a
    // degree, while the position has to match exactly.
    return position == o.position && std::fabs(degrees - o.degrees) < 1e-3f && removed == o.removed;
}

SceneEditor::Placing SceneEditor::placingOf(const Object& o) const {
    // Local values, as place sets them, so that a placing read here can be put back unchanged.
    return {o.transform.localPosition(), wholeDegrees(o.transform.localRotation().angleZ()), !o.activeSelf()};
}

// A drag that moved its object is a step to undo.
void SceneEditor::finishDrag() {
    Object* o = selected();
    if (!o) return;
    Placing to = placingOf(*o);
    // A click without a move ends here, so that it neither adds a step nor drops the undone ones.
    if (to == dragFrom_) return;
    // Put back to its start first, because place takes an object's current placing as the file's
    // when it meets the object for the first time. Without this the dragged position would pass
    // for the saved one and the move would not be written.
    o->transform.setLocalPosition(dragFrom_.position);
    change(selection_, dragFrom_, to);
}

// A new step drops the steps undone.
void SceneEditor::change(const std::string& path, const Placing& from, const Placing& to) {
    place(path, to);
    done_.push_back({path, from, to});
    undone_.clear();
}

void SceneEditor::turn(float degrees) {
    Object* o = selected();
    // Refused during a drag, whose starting placing was taken when the button went down and would
    // no longer match.
    if (!o || dragging_) return;
    Placing from = placingOf(*o), to = from;
    to.degrees = wholeDegrees(from.degrees + degrees);
    change(selection_, from, to);
    mark_.note = selection_ + " turned to " + shortestNumber(to.degrees) + " degrees";
}

void SceneEditor::remove() {
    Object* o = selected();
    if (!o || dragging_) return;
    Placing from = placingOf(*o), to = from;
    // The object is just switched off by place, not destroyed, so undo can switch it on again.
    to.removed = true;
    change(selection_, from, to);
    mark_.note = "deleted: " + selection_ + " (Ctrl+Z brings it back)";
    selection_.clear();
    fieldList_.show(nullptr, "");
    showFieldList();
}

// `base`, or `base` with the first number after it that no top-level object has.
std::string SceneEditor::freeName(const std::string& base) const {
    std::string name = base;
    // Both the world and the file are asked, so a name in use in either is passed over: with
    // "crate" and "crate2" taken the result is "crate3".
    for (int n = 2; session_->world().find(name) || objectInFile(parsed_, name); ++n) name = base + std::to_string(n);
    return name;
}

void SceneEditor::addFromTemplate(const std::string& file) {
    std::vector<LevelProblem> problems;
    TemplateRef t = session_->levels().templateFile(file, problems);
    if (!t) {
        mark_.note = "not added: " + (problems.empty() ? file + " does not load" : problemLines(problems).front());
        return;
    }
    Camera* camera = session_->world().mainCamera();
    const Vec3 centre = camera ? camera->transform().position() : Vec3{};
    const Vec3 at{snapped(centre.x), snapped(centre.y), 0};
    const std::string name = freeName(t->root->name);  // before the copy takes the template's
    Ref<Object> o = session_->world().spawn(t, at, Quat::identity());
    if (!o) return;
    // Named before change is called, because place finds the object by this name.
    o->name = name;
    added_[name] = file;
    const Placing placed{at, 0, false};
    Placing before = placed;
    before.removed = true;
    // Entered before change, whose own emplace in place then leaves it alone. The file's state
    // counts as removed, so undoing the addition matches it and leaves nothing to write, while a
    // kept addition shows up in changedText as a new entry.
    saved_.emplace(name, before);  // the file has none of it
    change(name, before, placed);
    selection_ = name;
    fieldList_.show(o.get(), name);
    showFieldList();
    mark_.note = "added " + name + " from " + file + " (Ctrl+Z takes it out)";
}

// Walks inactive objects too. The list is in tree order, which is the order nextRoom steps
// through.
std::vector<Object*> SceneEditor::rooms() const {
    std::vector<Object*> found;
    auto walk = [&found](auto& self, Object& o) -> void {
        if (o.getComponent<Rooms>()) found.push_back(&o);
        for (const auto& child : o.children()) self(self, *child);
    };
    for (const auto& root : session_->world().roots()) walk(walk, *root);
    return found;
}

// The index of the room nearest the camera in the plane, or -1 without a camera or rooms. Squared
// distances are enough to compare, and the first of two equal ones is taken.
int SceneEditor::cameraRoom(const std::vector<Object*>& rooms) const {
    Camera* camera = session_->world().mainCamera();
    if (!camera || rooms.empty()) return -1;
    const Vec3 c = camera->transform().position();
    int nearest = -1;
    float best = INFINITY;
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        const Vec3 d = rooms[i]->transform.position() - c;
        if (d.x * d.x + d.y * d.y < best) best = d.x * d.x + d.y * d.y, nearest = static_cast<int>(i);
    }
    return nearest;
}

void SceneEditor::nextRoom(int by) {
    const std::vector<Object*> all = rooms();
    const int at = cameraRoom(all);
    if (at < 0) return;
    const int count = static_cast<int>(all.size());
    // Wraps at both ends: from room 0 of 4 a step of -1 gives (-1 % 4 + 4) % 4 = 3, where a plain
    // remainder would be negative.
    Object* room = all[static_cast<std::size_t>(((at + by) % count + count) % count)];
    Transform& camera = session_->world().mainCamera()->transform();
    const Vec3 to = room->transform.position();
    camera.setPosition({to.x, to.y, camera.position().z});
    mark_.note = "the camera on " + room->path() + " (F5 plays from here)";
}

void SceneEditor::forgetScene() {
    done_.clear();
    undone_.clear();
    added_.clear();
    selection_.clear();
    dragging_ = false;
    fieldList_.show(nullptr, "");
    showFieldList();
}

void SceneEditor::playFromHere() {
    // The reload below reads the scene from its file, so unsaved edits are written first, and a
    // failed save stops the play.
    if ((!moved_.empty() || !fields_.empty()) && !save()) return;  // the note says why
    const std::vector<Object*> all = rooms();
    const int at = cameraRoom(all);
    // The room's path is kept rather than its pointer, since the reload builds the scene again and
    // the room has to be found anew.
    const std::string room = at < 0 ? "" : all[static_cast<std::size_t>(at)]->path();
    std::vector<LevelProblem> problems;
    if (!session_->reloadContent(problems)) {
        mark_.note = "not played: " +
                     (problems.empty() ? std::string("the content does not load") : problemLines(problems).front());
        return;
    }
    forgetScene();
    // One frame first: the level switches its character on and aims its camera at the first room.
    session_->runFrames(1);
    World& world = session_->world();
    Object* start = room.empty() ? nullptr : world.find(room);
    if (start) {
        const Vec3 to = start->transform.position();
        if (const Ref<PlayerMove>& player = PlayerMove::instance.in(world))
            player->transform().setPosition({to.x, to.y, player->transform().position().z});
        if (const Ref<CameraFollow>& follow = CameraFollow::instance.in(world)) {
            // The follower was aimed at the first room by the frame just run; it gets the chosen
            // room as its target, and the camera is put there at once.
            follow->ChangeTarget(start->ref());
            Transform& camera = follow->transform();
            camera.setPosition({to.x, to.y, camera.position().z});
        }
    }
    playing_ = true;
    mark_.outlined = false;
    mark_.note = "playing from " + (room.empty() ? std::string("the start") : room) + ": F5 goes back to the editor";
    logInfo("playing " + file_ + " from " + (room.empty() ? std::string("the start") : room));
}

// The scene as the file has it again, the camera where the play left it.
void SceneEditor::backToEditing() {
    playing_ = false;
    World& world = session_->world();
    // Copied before the reload, to be set on the camera that exists after it.
    const Vec3 camera = world.mainCamera() ? world.mainCamera()->transform().position() : Vec3{};
    std::vector<LevelProblem> problems;
    session_->reloadContent(problems);
    if (world.mainCamera()) world.mainCamera()->transform().setPosition(camera);
    forgetScene();
    mark_.note = "editing " + file_ + " again";
    logInfo("back to editing " + file_);
}

bool SceneEditor::claims(const SDL_Event& e) const {
    // Repeats are left out, so that holding F5 down does not switch back and forth between playing
    // and editing.
    return e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F5;
}

void SceneEditor::showTemplates() {
    mark_.fieldLines = {"Add from a template: Enter places it, Escape closes"};
    for (const std::string& t : templates_) mark_.fieldLines.push_back("  " + t);
    mark_.chosen = templateChosen_ + 1;
}

// The keys of the template list while it shows: all of them.
bool SceneEditor::handleTemplateKey(SDL_Keycode key) {
    // -1 stands for a closed list, whose keys go on to the field list and the commands.
    if (templateChosen_ < 0) return false;
    const int count = static_cast<int>(templates_.size());
    if (key == SDLK_UP || key == SDLK_DOWN) {
        templateChosen_ = std::clamp(templateChosen_ + (key == SDLK_UP ? -1 : 1), 0, count - 1);
        showTemplates();
    } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_ESCAPE) {
        const int chosen = templateChosen_;
        // Closed before the template is added, so that the field list shown for the new object
        // takes the place of the template lines.
        templateChosen_ = -1;
        showFieldList();
        if (key != SDLK_ESCAPE) addFromTemplate(templates_[static_cast<std::size_t>(chosen)]);
    }
    // True for other keys as well, so that Delete or R does not act on the selected object behind
    // the list.
    return true;
}

void SceneEditor::editField(const FieldChange& change) {
    Object* o = session_->world().find(change.path);
    Component* c = o ? changedComponent(*o, change) : nullptr;
    const FieldInfo* f = c ? c->kind()->field(change.field) : nullptr;
    if (!f) return;
    FieldChange from = change;
    // Read before the change is applied, as the value that undo returns to.
    from.value = fieldValueText(*f, *c);
    RunningScope scope(*session_);
    if (std::string problem = applyFieldChange(*o, change, scope); !problem.empty()) {
        mark_.note = change.field + ": " + problem;
        return;
    }
    FieldChange to = change;
    // Read back from the component and not taken as typed, so that text which leaves the value as
    // it was makes no step.
    to.value = fieldValueText(*f, *c);
    if (to.value == from.value) return;
    // Has to come before setField, which would otherwise take the value already changed for the
    // file's. An entry from an earlier edit is left as it is, so its saved value remains the
    // file's through several edits.
    fields_.try_emplace({change.path, change.kind, change.nth, change.field}, FieldValues{from.value, to.value});
    setField(to);
    done_.push_back({change.path, {}, {}, from, to});
    undone_.clear();
    mark_.note = change.path + ": " + change.kind + "." + change.field + " = " + to.value;
}

// The value written into the running object and kept to be saved unless the file has it so.
void SceneEditor::setField(const FieldChange& change) {
    Object* o = session_->world().find(change.path);
    Component* c = o ? changedComponent(*o, change) : nullptr;
    const FieldInfo* f = c ? c->kind()->field(change.field) : nullptr;
    if (!f) return;
    const FieldKey key{change.path, change.kind, change.nth, change.field};
    auto at = fields_.find(key);
    // Without an entry the field still has the file's value, so the current one is taken as saved.
    // After a save with the value 5, an undo to 3 therefore records saved 5 and now 3, and the
    // next save writes 3.
    if (at == fields_.end()) at = fields_.emplace(key, FieldValues{fieldValueText(*f, *c), ""}).first;
    RunningScope scope(*session_);
    applyFieldChange(*o, change, scope);
    at->second.now = change.value;
    // Back at the file's value there is nothing to write: 3 changed to 5 and undone to 3 leaves no
    // entry.
    if (at->second.now == at->second.saved) fields_.erase(at);
    fieldList_.refresh();
    showFieldList();
}

void SceneEditor::place(const std::string& path, const Placing& placing) {
    Object* o = session_->world().find(path);
    if (!o) return;
    // emplace keeps an existing entry, so the placing noted at the first change since the last
    // save stays the one compared with, however many steps follow.
    saved_.emplace(path, placingOf(*o));
    o->transform.setLocalPosition(placing.position);
    o->transform.setLocalRotation(Quat::aboutZ(placing.degrees));
    o->setActive(!placing.removed);
    // Back where the file has it: nothing to write for it.
    if (saved_[path] == placing)
        moved_.erase(path);
    else
        moved_[path] = placing;
}

// The last step of `from` taken back (or again) and kept on `to`.
void SceneEditor::step(std::vector<Move>& from, std::vector<Move>& to, bool back) {
    if (from.empty()) return;
    Move m = from.back();
    from.pop_back();
    // A step holds either a field's change or a placing; fieldFrom being set tells which.
    if (m.fieldFrom)
        setField(back ? *m.fieldFrom : *m.fieldTo);
    else
        place(m.path, back ? m.from : m.to);
    // Goes straight onto the other stack and not through change, which would clear the steps that
    // can be done again.
    to.push_back(m);
    mark_.note = (back ? "undone: " : "done again: ") + m.path;
}

void SceneEditor::undo() { step(done_, undone_, true); }
void SceneEditor::redo() { step(undone_, done_, false); }

// The keys the field list takes: all of them while a value is typed. False for the others.
bool SceneEditor::handleFieldListKey(SDL_Keycode key) {
    // Taken before enter, which may begin or end the typing. Still typing after an Enter that gave
    // no change means the value was refused; a field just opened gets no such note.
    const bool typing = fieldList_.typing();
    if (key == SDLK_UP || key == SDLK_DOWN) {
        fieldList_.choose(key == SDLK_UP ? -1 : 1);
    } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
        if (std::optional<FieldChange> change = fieldList_.enter())
            editField(*change);
        else if (typing && fieldList_.typing())
            mark_.note = "not a value: " + fieldList_.typed();
    } else if (typing && key == SDLK_BACKSPACE) {
        fieldList_.erase();
    } else if (typing && key == SDLK_ESCAPE) {
        fieldList_.cancel();
    } else if (!typing) {
        // With no value being typed, other keys are left to handle as commands. While typing they
        // are taken here, so that a letter such as R goes into the value and does not turn the
        // object.
        return false;
    }
    showFieldList();
    return true;
}

void SceneEditor::handle(const SDL_Event& e) {
    if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
        // Clicks are ignored while a value is typed, since selecting would show another object's
        // fields in the middle of it.
        if (!fieldList_.typing()) select(worldPoint(e.button.x, e.button.y));
    } else if (e.type == SDL_MOUSEMOTION && dragging_) {
        drag(worldPoint(e.motion.x, e.motion.y), (SDL_GetModState() & KMOD_SHIFT) != 0);
    } else if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT && dragging_) {
        dragging_ = false;
        finishDrag();
    } else if (e.type == SDL_TEXTINPUT && fieldList_.typing()) {
        fieldList_.type(e.text.text);
        showFieldList();
    } else if (e.type == SDL_KEYDOWN) {
        const SDL_Keycode key = e.key.keysym.sym;
        if (playing_) {
            if (claims(e)) backToEditing();
            return;
        }
        // The lists are asked before the repeat test, so held arrows and Backspace keep working
        // there, while a held command key acts once.
        if (handleTemplateKey(key) || handleFieldListKey(key) || e.key.repeat) return;
        const bool ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0, shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
        if (ctrl && key == SDLK_s) save();
        if (ctrl && key == SDLK_z && !shift) undo();
        if (ctrl && (key == SDLK_y || (key == SDLK_z && shift))) redo();
        if (key == SDLK_r && !ctrl) turn(shift ? -kTurn : kTurn);
        if (key == SDLK_DELETE) remove();
        if (key == SDLK_PAGEUP || key == SDLK_PAGEDOWN) nextRoom(key == SDLK_PAGEUP ? -1 : 1);
        if (key == SDLK_F5 && !dragging_) playFromHere();
        if (key == SDLK_a && !ctrl && !templates_.empty() && !dragging_) {
            templateChosen_ = 0;
            showTemplates();
        }
        // Reached when neither the template list nor a value being typed has used Escape to close
        // itself.
        if (key == SDLK_ESCAPE) session_->world().application().quit();
    }
}

int SceneEditor::playFrames(double) {
    // The game stays still; what is in view is worked out again, since objects move by hand.
    World& world = session_->world();
    for (const auto& pass : world.hooks().visibility) pass(0);
    mark_.outlined = false;
    if (Object* o = selected()) {
        // An object without a sprite of its own still gets an outline, one unit square.
        Vec3 half{0.5f, 0.5f, 0};
        if (auto r = o->getComponent<SpriteRenderer>(); r && r->sprite) half = halfSize(*r);
        mark_.outlined = true;
        mark_.centre = o->transform.position();
        // The half sides are turned with the object: at a quarter turn a half width of (2, 0)
        // becomes (0, 2), so the outline follows the picture.
        mark_.halfX = o->transform.rotation().rotate({half.x, 0, 0});
        mark_.halfY = o->transform.rotation().rotate({0, half.y, 0});
    }
    // Tells the caller that no game frame was played.
    return 0;
}

std::string SceneEditor::addedEntry(const std::string& path, const Placing& placing) const {
    const auto file = added_.find(path);
    // dump puts the quotes around the text and escapes what JSON requires, so a name with a quote
    // in it does not break the entry.
    const std::string instance = nlohmann::json(file == added_.end() ? "" : file->second).dump();
    std::string entry = "{\"instance\": " + instance + ", \"name\": " + nlohmann::json(path).dump() +
                        ", \"position\": " + positionValue(parsed_, {path, placing.position});
    if (placing.degrees != 0) entry += ", \"rotation\": " + shortestNumber(placing.degrees);
    return entry + "}";
}

bool SceneEditor::changedText(std::string& text, std::string& error) const {
    std::vector<ObjectEdit> edits;
    std::vector<std::string> entries;
    for (const auto& [path, now] : moved_) {
        // place fills saved_ before moved_ and save clears both, so the entry exists for each path
        // here.
        const Placing& was = saved_.at(path);
        if (now.removed) {
            // An object added and then deleted before a save was not in the file, so there is
            // nothing to take out. For the others the empty field and value stand for removing the
            // object.
            if (!was.removed) edits.push_back({path, "", ""});
            continue;
        }
        // Happens when a deletion is saved and then undone. An object from a template can be
        // written again from its template's path; one that came from the file cannot, so the save
        // is refused.
        if (was.removed && !added_.count(path)) {
            error = path + " was deleted and saved: the file no longer has it to bring back";
            return false;
        }
        if (was.removed) {
            entries.push_back(addedEntry(path, now));
            continue;
        }
        if (now.position != was.position)
            edits.push_back({path, "position", positionValue(parsed_, {path, now.position})});
        // Position and rotation are compared apart, so an object that was just turned keeps its
        // position in the file as it was written.
        if (std::fabs(now.degrees - was.degrees) >= 1e-3f)
            edits.push_back({path, "rotation", shortestNumber(now.degrees)});
    }
    std::vector<FieldEdit> fields;
    for (const auto& [key, values] : fields_)
        fields.push_back({std::get<0>(key), std::get<1>(key), std::get<2>(key), std::get<3>(key), values.now});
    // The objects added first, so that the fields edited on them find them in the file.
    std::string withAdded;
    return appendObjects(text_, entries, withAdded, error) && rewriteObjects(withAdded, edits, text, error, fields);
}

bool SceneEditor::save() {
    std::string text, error;
    if (!changedText(text, error)) {
        mark_.note = "not saved: " + error;
        return false;
    }
    // Never a file that would not load: the new text is read as a scene first, beside the old.
    const std::filesystem::path real = session_->contentRoot() / file_;
    // In the same folder as the scene under a dotted name: "cave.json" is tried as
    // ".cave.json.editing".
    const std::filesystem::path trial = real.parent_path() / ("." + real.filename().string() + ".editing");
    std::vector<LevelProblem> problems;
    if (std::string why = writeDurably(trial, text); !why.empty()) problems.push_back({trial.string(), 0, "", why});
    AssetStore assets(session_->contentRoot());
    LevelLoader loader(assets);
    if (problems.empty()) problems = loader.check(trial);
    std::error_code ec;
    // Removed whether the check passed or not; with the error code given, a failed removal does
    // not throw.
    std::filesystem::remove(trial, ec);
    // The real file is replaced after a clean check of the trial, and on a failure the edits stay
    // in the maps for another try.
    if (problems.empty())
        if (std::string why = writeDurably(real, text); !why.empty()) problems.push_back({real.string(), 0, "", why});
    if (!problems.empty()) {
        for (const std::string& line : problemLines(problems)) logWarning(line);
        mark_.note = "not saved: " + problemLines(problems).front();
        return false;
    }
    // From here the saved text is what the next edits start from, so the parsed form is renewed
    // with it.
    text_ = std::move(text);
    JsonError parseError;
    parseJson(text_, parsed_, parseError);
    logInfo("saved " + file_ + ": " + std::to_string(moved_.size()) + " objects placed, " +
            std::to_string(fields_.size()) + " fields changed");
    mark_.note = "saved " + file_;
    moved_.clear();
    // Cleared so that the next change takes an object's placing of that moment as the file's. The
    // undo steps are kept: undoing one after a save counts as a new difference to write.
    saved_.clear();
    fields_.clear();
    return true;
}

}  // namespace dustup
