#pragma once
#include "platform/core/Component.h"
#include "platform/core/Template.h"

namespace dustup {

// A genie vessel: the first player shot that touches it breaks it and lets out, with even
// odds, a good genie or a bad one, a unit above where it stood.
class GenieOut : public Component {
public:
    // Level data
    TemplateRef goodGenie;  // the two are let out with even odds
    TemplateRef badGenie;

    void onTriggerBegin(Collider& other) override;

private:
    // State
    bool genieOut = false;  // a genie has come out of this vessel
};

}  // namespace dustup
