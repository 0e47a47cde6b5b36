#pragma once
// `dustup edit`: the scene shown paused in the window; a click selects the object under the
// mouse (outlined, its path shown), a drag moves it, snapped to half a tile unless Shift is
// held; Ctrl+Z undoes a move, Ctrl+Y (or Ctrl+Shift+Z) does it again; Ctrl+S writes the moved
// positions back into the scene file, every other byte as it was, once the new text loads;
// Escape ends.
#include <map>
#include <string>
#include <vector>

#include "frontend/Renderer.h"
#include "frontend/Window.h"
#include "platform/base/Math.h"
#include "platform/data/JsonText.h"

namespace dustup {

class GameSession;
class Object;

class SceneEditor : public WindowDriver {
public:
    static constexpr float kSnap = 0.5f;  // world units: half a tile

    // Edits the scene file of build index `scene`; false when its file cannot be read.
    bool open(GameSession& session, int scene);

    void handle(const SDL_Event& event) override;
    int playFrames(double realSeconds) override;
    const EditMark& mark() const { return mark_; }

    // Writes the moves back; false, with the note saying why, when the new text would not load.
    bool save();
    void undo();
    void redo();

private:
    // One finished drag: the object's local position before and after.
    struct Move {
        std::string path;
        Vec3 from, to;
    };
    void place(const std::string& path, Vec3 local);
    void finishDrag();
    void step(std::vector<Move>& from, std::vector<Move>& to, bool back);

    Vec3 worldPoint(int windowX, int windowY) const;
    void select(Vec3 at);
    void drag(Vec3 to, bool free);
    Object* selected() const;

    GameSession* session_ = nullptr;
    std::string file_;  // under the content folder
    std::string text_;  // as last read or saved
    JsonValue parsed_;
    std::string selection_;  // the selected object's path, one the file holds
    bool dragging_ = false;
    Vec3 grab_;                          // from the mouse to the object's place
    Vec3 dragFrom_;                      // the selection's local position as the drag began
    std::map<std::string, Vec3> moved_;  // path -> local position, since the last save
    std::map<std::string, Vec3> saved_;  // path -> local position as the file has it, of those moved
    std::vector<Move> done_, undone_;
    EditMark mark_;
};

}  // namespace dustup
