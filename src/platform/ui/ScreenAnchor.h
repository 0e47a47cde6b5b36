#pragma once
#include "platform/base/Math.h"
#include "platform/core/Component.h"

namespace dustup {

// The point of the screen a widget keeps its place to: a corner, the middle of an edge or the
// centre.
enum class ScreenAnchorPoint { BottomLeft, Bottom, BottomRight, Left, Center, Right, TopLeft, Top, TopRight };

// Keeps a top-level widget's object where its level-data position puts it relative to `anchor`
// on the reference screen (the screen scaling's reference resolution): on a wider or taller
// screen it moves with that point, so a button at the top right stays at the top right. The
// point is taken on the screen's safe area, so the widget keeps clear of notches and corners.
// Children of the object move with it.
class ScreenAnchor : public Component {
public:
    ScreenAnchorPoint anchor = ScreenAnchorPoint::BottomLeft;

    void onFrame() override;

protected:
    void onEnterScene() override;

private:
    void place();

    Vec3 authored_{};  // the position level data gave, on the reference screen
    bool captured_ = false;
};

}  // namespace dustup
