// Feeds arbitrary bytes to the asset catalogue's reader and looks every name it kept up again, with
// the look of every image. Any crash, sanitizer report, runaway expansion or broken invariant is a
// finding.
#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/ImageLook.h"
#include "engine/services/Log.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr engine::AssetKind kKinds[] = {engine::AssetKind::Image,    engine::AssetKind::Skeleton,
                                        engine::AssetKind::Particle, engine::AssetKind::Sound,
                                        engine::AssetKind::Font,     engine::AssetKind::DataFile};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::AssetCatalogue& catalogue = engine::AssetCatalogue::instance();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const bool ok = catalogue.loadFromString(text);
    for (engine::AssetKind kind : kKinds) {
        const auto names = catalogue.names(kind);
        if (!ok && !names.empty()) __builtin_trap(); // a refused file leaves nothing behind
        // Each pattern entry is bounded, and there are at most as many entries as bytes.
        if (names.size() > (size + 1) * static_cast<std::size_t>(engine::AssetCatalogue::kMaxPatternNames))
            __builtin_trap();
        for (const std::string& name : names) {
            if (!catalogue.knows(kind, name)) __builtin_trap();
            if (kind == engine::AssetKind::Image) {
                const engine::Size s = catalogue.imageSize(name);
                if (!(s.width >= 0.0f && s.height >= 0.0f)) __builtin_trap();
                // The looks' rules and patterns, read for every image kept.
                const engine::ImageLook look = catalogue.look(name);
                if (look.red < 0 || look.red > 255 || look.green < 0 || look.green > 255 || look.blue < 0 ||
                    look.blue > 255)
                    __builtin_trap();
                (void)engine::ImageLooks::shortName(name);
            }
            if (kind == engine::AssetKind::Skeleton) (void)catalogue.animationDuration(name, "Idle");
        }
    }
    engine::AssetCatalogue::reset();
    engine::Log::clear();
    return 0;
}
