#pragma once
// The player's progress moments, kept in the player files when the program keeps them.
#include <string>

namespace dustup {

// The running level (the scene shown) is cleared with the kills of this run.
void recordLevelCleared();
// `name` ("Amigo") can be chosen from now on, in later runs too.
void recordCharacterUnlocked(const std::string& name);
bool characterUnlocked(const std::string& name);
bool levelCleared(int buildIndex);

}  // namespace dustup
