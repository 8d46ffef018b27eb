#pragma once
// The Win32 calls the launcher makes. On Windows they are the platform's own;
// elsewhere our POSIX layer provides the same names.
#ifdef _WIN32
#include <windows.h>
// windows.h first: shellapi.h relies on its types.
#include <shellapi.h>
#else
#include "setup/posix/win32_posix.h"
#endif
