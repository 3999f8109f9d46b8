#include "engine/core/Types.h"

namespace engine {} // namespace engine
