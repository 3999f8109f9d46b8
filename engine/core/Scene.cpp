#include "engine/core/Scene.h"

namespace engine {} // namespace engine
