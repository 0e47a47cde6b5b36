#pragma once
// `dustup edit`: the scene shown paused in the window; a click selects the object under the
// mouse (outlined, its path shown), a drag moves it, snapped to half a tile unless Shift is
// held; R turns it a quarter turn anticlockwise (Shift+R clockwise), Delete takes it out;
// Ctrl+Z undoes a step, Ctrl+Y (or Ctrl+Shift+Z) does it again; Ctrl+S writes the changed
// positions, rotations and fields back into the scene file, takes out the entries deleted and
// adds those added, every other byte as it was, once the new text loads; Escape ends. The field list down the right
// side lists the selected object's components and fields: Up and Down choose a field, Enter edits it (a switch turns at
// once), typing replaces its value, Enter takes it and Escape leaves it. A lists the templates in that column: Enter
// places the one chosen at the camera's centre. Page Up and Page Down take the camera to the room before or after; F5
// saves and plays the level from the camera's room, and F5 again comes back to the editor where the play got to.
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "frontend/Renderer.h"
#include "frontend/Window.h"
#include "platform/base/Math.h"
#include "platform/data/JsonText.h"
#include "session/ObjectFieldList.h"

namespace dustup {

class GameSession;
class Object;

class SceneEditor : public WindowDriver {
public:
    static constexpr float kSnap = 0.5f;   // world units: half a tile
    static constexpr float kTurn = 90.0f;  // degrees R turns by

    // Edits the scene file of build index `scene`; false when its file cannot be read.
    bool open(GameSession& session, int scene);

    void handle(const SDL_Event& event) override;
    int playFrames(double realSeconds) override;
    bool playing() const override { return playing_; }
    bool claims(const SDL_Event& event) const override;
    const EditMark& mark() const { return mark_; }

    // Writes the changes back; false, with the note saying why, when the new text would not load.
    bool save();
    void undo();
    void redo();
    // The selected object turned by `degrees` about the view axis, or taken out of the scene.
    void turn(float degrees);
    void remove();
    // The field's new value (JSON text) written into the running object, as a step to undo.
    void editField(const FieldChange& change);
    // A copy of the template (its path under the content folder) at the camera's centre, on
    // the grid, as a new top-level object of the scene; a step to undo.
    void addFromTemplate(const std::string& file);
    // The camera to the room `by` rooms on from the one nearest its centre, in the scene's order.
    void nextRoom(int by);
    // Saves, reads the content again and plays from the camera's room; back to editing again.
    void playFromHere();
    void backToEditing();

private:
    // What the editor changes of an object: its local position and rotation, and whether it
    // has been deleted (switched off in the running scene, its entry taken out on saving).
    struct Placing {
        Vec3 position;
        float degrees = 0;
        bool removed = false;
        bool operator==(const Placing&) const;
    };
    // One step to undo: the object's placing before and after, or a field's value.
    struct Move {
        std::string path;
        Placing from, to;
        std::optional<FieldChange> fieldFrom, fieldTo;
    };
    // A field by its object, component and name: its value as the file has it and as it is now.
    using FieldKey = std::tuple<std::string, std::string, int, std::string>;
    struct FieldValues {
        std::string saved, now;
    };
    Placing placingOf(const Object& o) const;
    void place(const std::string& path, const Placing& placing);
    void change(const std::string& path, const Placing& from, const Placing& to);
    void setField(const FieldChange& change);
    void finishDrag();
    bool handleFieldListKey(SDL_Keycode key);
    bool handleTemplateKey(SDL_Keycode key);
    void showTemplates();
    std::string freeName(const std::string& base) const;
    // The scene's rooms in tree order, and the place in them of the one nearest the camera.
    std::vector<Object*> rooms() const;
    int cameraRoom(const std::vector<Object*>& rooms) const;
    // Everything the editor held of the scene let go: the scene was built again from the file.
    void forgetScene();
    void showFieldList();
    void step(std::vector<Move>& from, std::vector<Move>& to, bool back);
    // The file's text with the changes made; false with `error` when they cannot be written.
    bool changedText(std::string& text, std::string& error) const;
    // The scene file's entry of an object added from a template.
    std::string addedEntry(const std::string& path, const Placing& placing) const;

    Vec3 worldPoint(int windowX, int windowY) const;
    void select(Vec3 at);
    void drag(Vec3 to, bool free);
    Object* selected() const;
    std::string editableObject(const std::string& path) const;

    GameSession* session_ = nullptr;
    std::string file_;  // under the content folder
    std::string text_;  // as last read or saved
    JsonValue parsed_;
    std::string selection_;  // the selected object's path, one the file holds
    bool dragging_ = false;
    Vec3 grab_;                               // from the mouse to the object's place
    Placing dragFrom_;                        // the selection's placing as the drag began
    std::map<std::string, Placing> moved_;    // path -> placing, of those changed since the last save
    std::map<std::string, Placing> saved_;    // path -> placing as the file has it, of those changed
    std::map<FieldKey, FieldValues> fields_;  // the fields changed since the last save
    std::vector<Move> done_, undone_;
    ObjectFieldList fieldList_;
    std::vector<std::string> templates_;        // the content's template files, by path
    std::map<std::string, std::string> added_;  // path -> template file, of the objects added
    int templateChosen_ = -1;                   // the template list's chosen row while it shows
    bool playing_ = false;
    EditMark mark_;
};

}  // namespace dustup
