#pragma once

// Fills the scene directory (foundation/SceneDirectory.h) with the maker of every game scene. Called
// once at start-up, where the game registers itself with the driver (the galley command, the tests'
// boot); calling it again changes nothing.
void RegisterGameScenes();
