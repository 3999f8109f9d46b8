#include "engine/core/View.h"

namespace engine {} // namespace engine
