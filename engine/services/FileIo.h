#pragma once

#include <string>
#include <string_view>

// Low-level file helpers shared by the services (POSIX).
namespace engine::fileio {

// Reads the whole regular file; false when it cannot be opened or read.
bool readFile(const std::string& path, std::string& out);

// Where writeAtomically puts the new content before renaming it into place.
std::string tempPathFor(const std::string& path);

// Replaces `path` so that a crash at any moment leaves either the old or the new content: writes
// `tempPathFor(path)`, fsyncs it, renames it over `path` and fsyncs the folder. With
// `stopAfterTemp` it returns false right after the temporary file is written and synced, as if the
// process had been killed there (test hook). On failure `error` says why.
bool writeAtomically(const std::string& path, std::string_view data, std::string& error,
                     bool stopAfterTemp = false);

} // namespace engine::fileio
