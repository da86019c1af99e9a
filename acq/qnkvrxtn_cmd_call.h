// One command and its reply, the step that every answering board command takes.
#pragma once

#include <cstdint>

// Sends the command block and reads up to size result bytes. Returns the bytes
// read, or -1 when the command could not be sent; the error cell holds the
// transport's error (0 when both steps worked).
int QnKvrXtnCommandReply(int handle, const uint8_t* command, int count, uint8_t* reply, int size, int* error);
