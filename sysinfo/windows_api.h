// SPDX-License-Identifier: MIT
#pragma once

// The Win32 headers as the Windows sources of this folder include them (not part
// of the interface). <windows.h> defines GetUserName as a macro for
// GetUserNameA/W, which would rename gradix::GetUserName, so it is undone here.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <winnetwk.h>

#ifdef GetUserName
#undef GetUserName
#endif
