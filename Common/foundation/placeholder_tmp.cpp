#include "foundation/kelbor_global.h"
