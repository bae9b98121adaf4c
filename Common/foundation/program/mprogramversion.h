#pragma once
// The program's own version.  The build reads these four lines too (CMakeLists.txt), so this is the
// only place it is written.
#define KELBOR_VERSION_MAJOR 2
#define KELBOR_VERSION_MINOR 55
#define KELBOR_VERSION_PATCH 0
#define KELBOR_VERSION_BUILD 0
