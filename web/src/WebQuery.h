#pragma once
// A read-only look at the running web game for the page's tests:
// `Module.ccall('dustup_query', 'string', ['string'], [path])` answers one line of JSON with
// the scene, the clock's scale, the frames run, the sign-in's log line, how many touches the frames listed in each
// phase, the player's shots, hits and kills (the plays of their sound cues), where the player
// and the live enemies stand, the object at `path` (its state, whether a button takes taps,
// where it shows), and the services' page over the game with its control (Skip or Close).
// Places are fractions of the canvas, from its top left. `dustup_widgets` answers the widgets on
// the screen with their boxes.
#include "platform/core/Input.h"

namespace dustup {

struct WebGame;
class GameSession;
struct ViewFit;
class ServiceScreens;

// The game WebMain runs; null before it is set up.
WebGame* webGame();
GameSession& webSession(WebGame& game);
const ViewFit& webFit(WebGame& game);
long webFrames(WebGame& game);
ServiceScreens& webScreens(WebGame& game);
long webTouchesListed(WebGame& game, TouchPhase phase);

}  // namespace dustup
