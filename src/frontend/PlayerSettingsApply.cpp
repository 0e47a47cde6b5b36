/*
 * Hands each player setting to the part that uses it and skips the consumers left null or empty,
 * so one call suits hosts with different parts.
 */
#include "frontend/PlayerSettingsApply.h"

#include "frontend/AudioMixer.h"
#include "frontend/InputMapper.h"
#include "frontend/Renderer.h"
#include "platform/core/World.h"
#include "platform/services/PlayerFiles.h"

namespace dustup {

void applyPlayerSettings(const PlayerSettings& s, const SettingsConsumers& to) {
    if (to.mixer) to.mixer->setVolumes(s.musicVolume, s.effectsVolume);
    if (to.fullscreen) to.fullscreen(s.fullscreen);
    if (to.frameCap) to.frameCap(s.frameCap);
    // Screen shake is read by the game at each shake (game/Feedback).
    if (to.world) to.world->input().setTouchControlScale(s.touchControlSize);
    // A plain field that Renderer::draw reads on each call, so it shows from the next frame.
    if (to.renderer) to.renderer->touchControlOpacity = s.touchControlOpacity;
    if (to.renderer) to.renderer->useLanguage(s.language);
    if (to.input) to.input->useSettings(s);
}

}  // namespace dustup
