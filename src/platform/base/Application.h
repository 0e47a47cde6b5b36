#pragma once

namespace dustup {

// Facts about the application and the platform around it.
class Application {
public:
    bool isIOS() const { return isIOS_; }
    void setIsIOS(bool on) { isIOS_ = on; }

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // The platform's back key: with backKeyLeaves set, pressing it quits.
    void setBackKeyLeaves(bool on) { backKeyLeaves_ = on; }
    bool backKeyLeaves() const { return backKeyLeaves_; }
    void pressBackKey() {
        if (backKeyLeaves_) quit();
    }

private:
    bool isIOS_ = false;
    bool quitRequested_ = false;
    bool backKeyLeaves_ = false;
};

// The part of a screen clear of notches and rounded corners: how far in from each edge it
// begins, in the screen's pixels.
struct SafeArea {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const SafeArea&) const = default;
};

// The screen (or window) in pixels.
struct Screen {
    int width = 1280;
    int height = 720;
    SafeArea safe;  // where the interface keeps its anchored widgets
    float aspect() const { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f; }
};

// How a window's pixels become the interface's: the reference resolution the layout is made
// for, and how far the scale follows the window's width (0) or its height (1), blended in
// between on a logarithmic scale. Without a match (below 0) the whole reference rectangle fits.
struct ScreenScaling {
    float referenceWidth = 1280, referenceHeight = 720;
    float matchWidthOrHeight = -1;

    // Window pixels per interface pixel for a window of `width` x `height`.
    float scaleFor(int width, int height) const;
};

}  // namespace dustup
