#include "engine/core/Scheduler.h"

namespace engine {} // namespace engine
