#include "engine/core/Ref.h"

namespace engine {} // namespace engine
