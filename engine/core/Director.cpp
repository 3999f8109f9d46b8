#include "engine/core/Director.h"

namespace engine {} // namespace engine
