#pragma once
#include "interface/SelectCharacter.h"
#include "platform/core/Component.h"
#include "platform/core/Template.h"

namespace dustup {

// The level panel's rows, one per level the settings list ("levels"), made from a row template
// when the panel is first shown. A row is named after its level's title ("Level one" gives
// "LevelOneButton") and shows the title; levels one to three keep their own select operations
// of `SelectCharacter`, any other level loads through its row (`LevelRow.Select`).
class LevelList : public Component {
public:
    // Level data
    TemplateRef rowTemplate;      // a button with a title text and a `LevelRow`
    Ref<SelectCharacter> choice;  // whose select operations levels one to three call
    Vec3 firstRow{0, 110, 0};     // where the first row stands, local to the panel
    Vec3 rowStep{0, -90, 0};      // from one row to the next, while the rows reach no lower than
    Vec3 lastRow{0, -118, 0};     // ... this; more rows are spread evenly between the two

    void onCreate() override;

private:
    // The row is the panel's `index`th child, so that the rows come first in its order (the focus
    // starts on the first level, not on Back).
    void addRow(const ListedLevel& level, Vec3 place, std::size_t index);
};

}  // namespace dustup
