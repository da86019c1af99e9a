// Calling convention of the exported helper and parser functions: the standard
// call of 32-bit Windows in the Windows build (the DLLs), the C call elsewhere.
// Callback types such as IniMsgFunction keep the C call everywhere.
#pragma once

#if defined(_WIN32)
#define QN_CALL __stdcall
#else
#define QN_CALL
#endif
