#pragma once

#include "engine/desktop/Sdl.h"

#include <map>
#include <string>
#include <utility>

namespace engine::desktop {

// Finds the font files labels are drawn with and keeps them open per pixel size.
//
// A label's own true-type font ("fonts/Some Face.ttf") is used when a file of that name is found:
// in the asset folder (by the full name, then by its file name), then through the game's file
// search (FileUtils). Otherwise, and for system fonts, a system face from the distribution is used:
// DejaVu Sans, bold when the font's name says so. GALLEY_FONT in the environment overrides the
// system face.
class FontLibrary {
public:
    FontLibrary() = default;

    void setAssetFolder(const std::string& folder);
    const std::string& assetFolder() const { return assetFolder_; }

    // The file to draw a font name with; "" when no font file can be found at all.
    const std::string& resolve(const std::string& fontName, bool systemFont);
    // The font file at a pixel size (1..512), opened once; null when it cannot be opened.
    TTF_Font* open(const std::string& path, int pixelSize);
    // A system face ("" when none is installed).
    static std::string systemFontPath(bool bold);

private:
    std::string assetFolder_;
    std::map<std::pair<std::string, bool>, std::string> resolved_;
    std::map<std::pair<std::string, int>, FontPtr> fonts_;
};

} // namespace engine::desktop
