/*
 * Draws one frame back to front: the object tree is walked once into shown_, which the world,
 * widget and page drawing then share, each layer covering those before it.
 */
#include "frontend/Renderer.h"

#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/ui/Focus.h"

namespace dustup {

// An inactive object ends the walk at that point, so its children are left out with it. A parent
// comes before its children.
void Renderer::gather(Object& o) {
    if (!o.activeInScene()) return;
    shown_.push_back(&o);
    for (const auto& child : o.children()) gather(*child);
}

void Renderer::draw(World& world, const ViewFit& fit) {
    painter_.beginFrame(world, fit);
    shown_.clear();
    for (const auto& root : world.roots()) gather(*root);
    // World positions are converted through the main camera, so without one just the screen-space
    // layers are drawn.
    if (painter_.camera()) {
        world_.drawSprites(world);
        world_.drawParticles(world, shown_);
        widgets_.drawWorldImages(shown_);
        if (debugOverlay) overlay_.draw(shown_);
        if (editMark && editMark->outlined) {
            painter_.setDrawColour({1, 0.3f, 0.9f, 1});
            overlay_.worldBox(editMark->centre, editMark->halfX, editMark->halfY);
        }
    }
    widgets_.drawScreen(shown_, {touchControlsShown, touchControlOpacity});
    widgets_.drawFocusOutline(Focus::of(world).outlined());
    if (serviceScreens) pages_.draw(*serviceScreens);
    if (turnPrompt) pages_.drawTurnPrompt();
    if (contentProblems && !contentProblems->empty()) pages_.drawProblems(*contentProblems);
    if (editMark && !editMark->fieldLines.empty()) pages_.drawFieldList(editMark->fieldLines, editMark->chosen);
    if (editMark && !editMark->note.empty()) pages_.drawNote(editMark->note);
    widgets_.endFrame();
    pages_.endFrame();
}

}  // namespace dustup
