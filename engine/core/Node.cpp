#include "engine/core/Node.h"

namespace engine {} // namespace engine
