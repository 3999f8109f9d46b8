/*
 * Supplies the version string, a literal valid for the whole run.
 */
#include "engine/core/Version.h"

namespace engine {

const char* engineVersion() {
    return "0.1.0";
}

} // namespace engine
