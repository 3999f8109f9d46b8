#include "engine/core/Application.h"

namespace engine {} // namespace engine
