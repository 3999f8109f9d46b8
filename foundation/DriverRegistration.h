#pragma once

// Tells the headless driver (tests, the galley tool) how to run the game: its application comes
// from the start hook, the globals go back to their process-start values through ResetGameState,
// the globals dump lists every game-state global by name, and the three native callbacks are
// registered as "purchase-completed", "reward-completed" and "reward-closed". Safe to call again.
void RegisterGameWithDriver();
