/*
 * Builds one button row for each level in the settings, spaced to fit between two given places.
 * onCreate() works out the spacing once and addRow() spawns, names, places and wires each row.
 */
#include "interface/LevelList.h"

#include <array>

#include "interface/LevelRow.h"
#include "platform/core/Kind.h"
#include "platform/core/World.h"
#include "platform/data/Settings.h"
#include "platform/ui/Widget.h"

namespace dustup {

DUSTUP_KIND(LevelList) {
    kind.field("rowTemplate", &LevelList::rowTemplate)
        .required()
        .field("choice", &LevelList::choice)
        .required()
        .field("firstRow", &LevelList::firstRow)
        .field("rowStep", &LevelList::rowStep)
        .field("lastRow", &LevelList::lastRow);
}

namespace {

// The select operation of `SelectCharacter` that each of the first three levels keeps.
const char* ownSelectOperation(int scene) {
    static constexpr std::array<const char*, 3> kOwn{"LevelOneSelect", "LevelTwoSelect", "LevelThreeSelect"};
    return scene >= 1 && scene <= 3 ? kOwn[static_cast<std::size_t>(scene - 1)] : nullptr;
}

}  // namespace

void LevelList::onCreate() {
    const std::vector<ListedLevel>& levels = world().settings().levels;
    Vec3 step = rowStep;
    // One level needs no spacing, and the check avoids dividing by zero. With the default places,
    // four levels give 228 / 3 = 76 per row, shorter than 90 and so used; three give 114, so 90
    // stays.
    if (levels.size() > 1) {
        Vec3 even = (lastRow - firstRow) * (1.0f / static_cast<float>(levels.size() - 1));
        if (even.length() < step.length()) step = even;
    }
    for (std::size_t i = 0; i < levels.size(); ++i) addRow(levels[i], firstRow + step * static_cast<float>(i), i);
}

void LevelList::addRow(const ListedLevel& level, Vec3 place, std::size_t index) {
    Ref<Object> made = world().spawn(rowTemplate, transform().position(), Quat::identity());
    made->name = levelRowName(level.title) + "Button";
    made->setParent(&object(), false);
    made->setSiblingIndex(index);
    // Set after the parent, because the place is local to the panel.
    made->transform.setLocalPosition(place);
    if (Ref<Text> title = made->getComponent<Text>()) title->text = level.title;
    Ref<LevelRow> own = made->getComponent<LevelRow>();
    if (own) own->scene = level.scene;
    Ref<Button> button = made->getComponent<Button>();
    if (!button) return;
    // Drops the template's own click handlers, so a row runs just the operation chosen below.
    button->onClick.clear();
    if (const char* operation = ownSelectOperation(level.scene))
        button->onClick.push_back({choice, operation, nullptr, 0});
    else if (own)
        button->onClick.push_back({own, "Select", nullptr, 0});
}

}  // namespace dustup
