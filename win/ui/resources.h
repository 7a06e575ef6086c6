// SPDX-License-Identifier: MIT
// The resource ids of gradix.exe, shared by gradix.rc and the code: plain
// macros, because windres reads this file too.
#pragma once

#define IDI_GRADIX 1 // the snowflake: the program's and the windows' icon

#define IDB_FACE_CALM 101 // Image1's three pictures, 32-bit bitmaps with alpha
#define IDB_FACE_GRIMACE 102
#define IDB_FACE_SNARL 103
#define IDB_PORTRAIT 110 // Picture2's portrait, 24 bits

#define IDC_GRADIX_HAND 120 // the links' hand pointer
