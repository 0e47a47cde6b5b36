#pragma once
// What the game does when the player's attention leaves it: the window loses its focus, the
// page is hidden or its window unfocused.
namespace dustup {

class World;
class ServiceScreens;
class ReplayRecorder;

// A running level pauses with its own pause (the panel to resume from), and the recorder is
// told; nothing while the game is paused already, outside a level, while a panel that ends
// the level shows (it has no pause under it) or while a services page covers the game (it
// holds the game's time itself). True when it paused. `screens` and `recorder` may be null.
bool pauseForLostAttention(World& world, const ServiceScreens* screens, ReplayRecorder* recorder);

}  // namespace dustup
