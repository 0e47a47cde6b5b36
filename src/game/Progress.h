#pragma once
// The player's progress moments, kept in the player files when the program keeps them.
#include <string>

namespace dustup {

// The running level (the scene shown) is cleared with the kills of this run.
void recordLevelCleared();
bool levelCleared(int buildIndex);

}  // namespace dustup
