/*
 * Turns finger events that arrive between frames into one touch list per frame. Events only change
 * the finger records; beginFrame then gives each record one phase. A lifted or cancelled finger
 * leaves down_ at once, but its record stays until that ending has been listed, so the same id can
 * go down again as a new record meanwhile.
 */
#include "platform/core/Input.h"

#include <string>

#include "platform/base/Fatal.h"

namespace dustup {

Input::Finger* Input::findFinger(int fingerId) {
    auto it = down_.find(fingerId);
    return it == down_.end() ? nullptr : &fingers_[it->second];
}

bool Input::fingerIsDown(int fingerId) const { return down_.contains(fingerId); }

void Input::fingerDown(int fingerId, Vec2 position) {
    if (findFinger(fingerId)) return;
    Finger f;
    f.id = fingerId;
    f.position = position;
    f.listedPosition = position;
    // The size before the push is the index the new finger takes.
    down_.emplace(fingerId, static_cast<std::uint32_t>(fingers_.size()));
    fingers_.push_back(f);
    if (observer_) observer_->fingerDown(fingerId, position);
}

void Input::fingerMove(int fingerId, Vec2 position) {
    Finger* f = findFinger(fingerId);
    if (!f || (f->position.x == position.x && f->position.y == position.y)) return;
    f->position = position;
    if (observer_) observer_->fingerMove(fingerId, position);
}

void Input::fingerUp(int fingerId) {
    Finger* f = findFinger(fingerId);
    if (!f) return;
    f->lifted = true;
    down_.erase(fingerId);
    if (observer_) observer_->fingerUp(fingerId);
}

void Input::fingerCancel(int fingerId) {
    Finger* f = findFinger(fingerId);
    if (!f) return;
    f->cancelled = true;
    down_.erase(fingerId);
    if (observer_) observer_->fingerCancel(fingerId);
}

const Touch& Input::touch(int index) const {
    if (index < 0 || index >= touchCount())
        fatal("touch " + std::to_string(index) + " asked for, but " + std::to_string(touchCount()) +
              " touches are on the screen");
    return touches_[static_cast<std::size_t>(index)];
}

const Touch& Input::playTouch(int index) const {
    if (index < 0 || index >= playTouchCount())
        fatal("play touch " + std::to_string(index) + " asked for, but " + std::to_string(playTouchCount()) +
              " touches are play's");
    return playTouches_[static_cast<std::size_t>(index)];
}

void Input::claimForButton(int fingerId) {
    // Also a finger already lifted again: a tap within one frame.
    for (Finger& f : fingers_)
        if (f.id == fingerId) f.onButton = true;
    // Takes the touch out of this frame's play list; the onButton mark keeps it out of later ones.
    std::erase_if(playTouches_, [fingerId](const Touch& t) { return t.fingerId == fingerId; });
}

void Input::beginFrame(bool carryUnseen) {
    // A key is readable for one frame: with no new press, the next swap brings in an empty name.
    pressedKey_.swap(pendingKey_);
    pendingKey_.clear();
    // The flag speaks of the previous list, so it is read before being reset for the new one.
    bool carry = carryUnseen && !seenByStep_;
    seenByStep_ = false;

    // Touches that ended or were cancelled in the last list are gone now.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < fingers_.size(); ++i) {
        Finger& f = fingers_[i];
        bool finished = f.listed && (f.listedPhase == TouchPhase::Ended || f.listedPhase == TouchPhase::Cancelled);
        if (finished && !carry) continue;
        // Dropping finished fingers shifts the rest down: if finger 0 goes, finger 1 becomes index
        // 0. Lifted and cancelled ones are skipped because their id has left down_ or belongs to a
        // newer finger.
        if (!f.lifted && !f.cancelled) down_.find(f.id)->second = static_cast<std::uint32_t>(kept);
        fingers_[kept++] = f;
    }
    fingers_.resize(kept);

    touches_.clear();
    for (Finger& f : fingers_) {
        TouchPhase phase;
        bool keepPhase = carry && f.listed &&
                         (f.listedPhase == TouchPhase::Began || f.listedPhase == TouchPhase::Ended ||
                          f.listedPhase == TouchPhase::Cancelled);
        if (keepPhase) {
            phase = f.listedPhase;
        } else if (!f.listed) {
            // Tested before lifted, so a tap within one frame is listed as Began first and as
            // Ended in a later frame.
            phase = TouchPhase::Began;
        } else if (f.lifted) {
            phase = TouchPhase::Ended;
        } else if (f.cancelled) {
            phase = TouchPhase::Cancelled;
        } else if (f.position.x != f.listedPosition.x || f.position.y != f.listedPosition.y) {
            phase = TouchPhase::Moved;
        } else {
            phase = TouchPhase::Stationary;
        }
        f.listed = true;
        f.listedPhase = phase;
        // Movement is measured from the last listing, so moves made while a Began is carried do
        // not show up later as Moved.
        f.listedPosition = f.position;
        touches_.push_back({f.id, f.position, phase});
    }
    playTouches_.clear();
    // touches_ was filled in the order of fingers_, so the same index names the same finger in
    // both.
    for (std::size_t i = 0; i < fingers_.size(); ++i)
        if (!fingers_[i].onButton) playTouches_.push_back(touches_[i]);
}

}  // namespace dustup
