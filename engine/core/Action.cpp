#include "engine/core/Action.h"

namespace engine {} // namespace engine
