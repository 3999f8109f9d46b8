#include "engine/core/EventListener.h"

namespace engine {} // namespace engine
