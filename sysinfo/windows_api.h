// SPDX-License-Identifier: MIT
#pragma once

// The Win32 headers as the Windows sources of this folder include them (not part
// of the interface).

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <winnetwk.h>
