/*
 * Turns a font name into a file path and opens that file at a pixel size, caching both steps.
 * resolve tries the asset folder, then FileUtils, then a system font; open keeps each face under
 * its path and size. The cache holds the handles, so a pointer from open should not be kept across
 * later calls, which may empty it.
 */
#include "engine/desktop/Fonts.h"

#include "engine/services/FileUtils.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace engine::desktop {

namespace {

bool isFile(const std::string& path) {
    std::error_code ec;
    // With an error code the check reports a failure as false instead of throwing.
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

bool looksBold(const std::string& name) {
    std::string lower(name);
    // The unsigned char parameter matters: tolower is undefined for negative char values other
    // than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("bold") != std::string::npos || lower.find("demi") != std::string::npos ||
           lower.find("black") != std::string::npos;
}

// Beyond this many open faces the cache starts afresh (labels zooming through many sizes).
constexpr std::size_t kMaxOpenFonts = 96;

} // namespace

void FontLibrary::setAssetFolder(const std::string& folder) {
    if (folder == assetFolder_) return;
    assetFolder_ = folder;
    // Cached paths may point into the old folder. Open faces can stay, since they are keyed by
    // full path.
    resolved_.clear();
}

namespace {

std::string findSystemFont(bool bold) {
    // The override serves both weights, so bold text then uses the same file.
    if (const char* env = std::getenv("GALLEY_FONT"); env && isFile(env)) return env;
    static const char* const kDirs[] = {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/TTF",
                                        "/usr/share/fonts/dejavu", "/usr/share/fonts/truetype"};
    const char* face = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    for (const char* dir : kDirs) {
        std::string path = std::string(dir) + "/" + face;
        if (isFile(path)) return path;
    }
    // Regular stands in for a missing bold face; the recursion ends there because it passes false.
    if (bold) return findSystemFont(false);
    return "";
}

} // namespace

std::string FontLibrary::systemFontPath(bool bold) {
    // Looked up once: the installed fonts do not change while the game runs.
    static const std::string regular = findSystemFont(false);
    static const std::string heavy = findSystemFont(true);
    return bold ? heavy : regular;
}

const std::string& FontLibrary::resolve(const std::string& fontName, bool systemFont) {
    const auto key = std::make_pair(fontName, systemFont);
    if (auto it = resolved_.find(key); it != resolved_.end()) return it->second;

    std::string path;
    if (!systemFont && !fontName.empty()) {
        if (!assetFolder_.empty()) {
            // A name such as "fonts/a.ttf" is tried with its subfolder first, then as plain
            // "a.ttf".
            const std::string full = assetFolder_ + "/" + fontName;
            const std::string bare = assetFolder_ + "/" + std::filesystem::path(fontName).filename().string();
            if (isFile(full))
                path = full;
            else if (isFile(bare))
                path = bare;
        }
        if (path.empty()) path = FileUtils::getInstance().fullPathForFilename(fontName);
    }
    if (path.empty()) path = systemFontPath(looksBold(fontName));
    // Fallbacks are cached too, so a file added later goes unnoticed until the asset folder
    // changes. That change also ends the life of the returned reference.
    return resolved_.emplace(key, std::move(path)).first->second;
}

TTF_Font* FontLibrary::open(const std::string& path, int pixelSize) {
    // This null is not cached, so the same request can succeed once SDL_ttf is initialised.
    if (path.empty() || TTF_WasInit() == 0) return nullptr;
    // Clamping before the key is built lets sizes 600 and 512 share one entry.
    pixelSize = std::clamp(pixelSize, 1, 512);
    const auto key = std::make_pair(path, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
    if (fonts_.size() >= kMaxOpenFonts) fonts_.clear();
    FontPtr font(TTF_OpenFont(path.c_str(), pixelSize));
    TTF_Font* raw = font.get();
    // A file that does not open is remembered as null so it is not tried every frame.
    fonts_.emplace(key, std::move(font));
    return raw;
}

} // namespace engine::desktop
