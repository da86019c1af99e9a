/*
 * Chains a send and a read so that a short send returns early and leaves the reply buffer
 * untouched.
 */
#include "acq/qnkvrxtn_cmd_call.h"

#include "acq/qnkvrxtn_device.h"

int QnKvrXtnCommandReply(int handle, const uint8_t* command, int count, uint8_t* reply, int size, int* error) {
    int sendError = 0;
    if (QnKvrXtnCmdSend(handle, command, count, &sendError) != count) {
        if (error != nullptr) *error = sendError;
        return -1;
    }
    return QnKvrXtnCmdRead(handle, reply, size, error);
}
