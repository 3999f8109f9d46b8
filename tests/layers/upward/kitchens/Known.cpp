#include "meta/Shop.h"
