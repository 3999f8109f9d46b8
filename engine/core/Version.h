#pragma once

namespace engine {

// The engine layer's own version, reported by tools.
const char* engineVersion();

} // namespace engine
