#include "foundation/Upward.h"
#include "screens/Screen.h"
