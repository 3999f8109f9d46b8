#pragma once

#include "app/Script.h"

#include <optional>
#include <string>

namespace galley {

// What galley checks before the game runs, so that a bad command line stops it at once with a
// message naming the file or folder (and nothing is written) instead of a silent run. Each gives
// nothing when all is well, else the message.

// The save folder: created when missing; a regular file, a path under a file or a folder galley
// cannot write into is refused. galley then holds the folder's lock (one game per save folder) until
// it exits, and a write check a kill left behind is cleared.
std::optional<std::string> PrepareSaveFolder(const std::string& folder);

// The folder with real images, fonts and sounds must be a folder.
std::optional<std::string> CheckAssetFolder(const std::string& folder);

// The game's data folder: `given` when set (--data), else the first of the installed layout
// (<prefix>/share/galley/data beside <prefix>/bin/galley) and the build tree (data/ beside the
// executable) that holds a catalogue. Sets `found`.
std::optional<std::string> FindDataFolder(const std::string& given, std::string& found);

// The data folder holds a well-formed asset catalogue and every data file it lists (the kitchens'
// order files), each a readable file.
std::optional<std::string> CheckDataFolder(const std::string& folder);

// The path made absolute (the game looks files up as names inside its folders); as given when it
// cannot be.
std::string Absolute(const std::string& path);

// Reads the whole script ("-" for standard input) and checks every line. `name` is how messages
// call it. Every problem is in `errors` (a file that cannot be read is `unreadable` instead).
struct LoadedScript {
    std::string name;
    Script script;
    std::optional<std::string> unreadable;
};
LoadedScript LoadScript(const std::string& path);

// "galley: NAME:LINE: message" for each bad line, on standard error.
void ReportScriptErrors(const LoadedScript& loaded);

} // namespace galley
