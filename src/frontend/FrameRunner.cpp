/*
 * Ties one frame's steps to the world, mixer, input mapper and replay recorder held in parts_.
 * beginFrame comes before the frame's events, handle takes each event, and runFrame then advances
 * the world on the input gathered. A null mixer, settings store or recorder just has its step
 * skipped.
 */
#include "frontend/FrameRunner.h"

#include <string>

#include "frontend/AudioMixer.h"
#include "frontend/InputMapper.h"
#include "frontend/LostAttention.h"
#include "frontend/Renderer.h"
#include "platform/base/Logger.h"
#include "platform/core/World.h"
#include "platform/services/PlayerFiles.h"
#include "session/ReplayRecorder.h"

namespace dustup {

FrameRunner::FrameRunner(Parts parts) : parts_(std::move(parts)) {
    // parts_.world is a reference, so this is the address of the caller's World, which must
    // outlive the runner; input and renderer likewise.
    consumers_.world = &parts_.world;
    consumers_.mixer = parts_.mixer;
    consumers_.input = &parts_.input;
    consumers_.renderer = &parts_.renderer;
    consumers_.fullscreen = parts_.fullscreen;
    consumers_.frameCap = parts_.frameCap;
}

void FrameRunner::beginFrame() {
    if (parts_.mixer) parts_.mixer->startWaitingTunes();
    if (parts_.recorder) parts_.recorder->frameStarting(parts_.world);
}

bool FrameRunner::takeOwnEvent(const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F3) {
        parts_.renderer.debugOverlay = !parts_.renderer.debugOverlay;
        return true;
    }
    if (e.type != SDL_WINDOWEVENT) return false;
    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        attentionLost();
    else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
        attentionBack();
    else
        return false;
    return true;
}

void FrameRunner::handle(SDL_Event& e) {
    if (takeOwnEvent(e)) return;
    // Rewrites the event in place, so it must precede the mapper: in a window 800 points wide
    // drawn at 1600 pixels, x 100 becomes 200.
    mouseToDrawingPixels(e, parts_.window, parts_.fit);
    parts_.input.handle(e, parts_.world, parts_.fit);
}

void FrameRunner::attentionLost() {
    if (parts_.pausesOnLostAttention) pauseForLostAttention(parts_.world, parts_.screens, parts_.recorder);
    focusChanged(true);
    // Keys lifted while the game was away would otherwise stay held.
    SDL_Event lost{};
    // takeOwnEvent keeps the real event from the mapper, so one is made here to clear its held
    // keys.
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    parts_.input.handle(lost, parts_.world, parts_.fit);
}

void FrameRunner::attentionBack() { focusChanged(false); }

void FrameRunner::focusChanged(bool lost) {
    if (parts_.mixer) parts_.mixer->setMuted(lost);
    const bool paused = parts_.world.time().timeScale() == 0;
    logDebug(std::string(lost ? "focus lost" : "focus back") + (paused ? ": the game is paused" : ": the game runs") +
             (lost ? ", sound muted" : ", sound on"));
}

void FrameRunner::takeUpSettings() {
    // Set on every call, since it follows the last device used and not the settings' revision.
    parts_.renderer.touchControlsShown = parts_.input.touchControlsWanted();
    if (!parts_.files || parts_.files->settingsRevision() == settingsRevision_) return;
    settingsRevision_ = parts_.files->settingsRevision();
    applyPlayerSettings(parts_.files->settings(), consumers_);
}

void FrameRunner::runFrame(float seconds) {
    World& world = parts_.world;
    // The mapper places its virtual fingers first, so that this world frame already reads them.
    parts_.input.beforeFrame(world);
    if (parts_.recorder) parts_.recorder->frameTime(seconds);
    world.runFrame(seconds);
    if (parts_.recorder) parts_.recorder->frameDone(world);
}

}  // namespace dustup
