#include "engine/core/ActionManager.h"

namespace engine {} // namespace engine
