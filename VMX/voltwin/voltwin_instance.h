// One Voltwin per user and runtime folder.
//
// The first instance holds an exclusive lock on "<runtime>/Voltwin.lock" for
// its whole life and listens on the local socket "<runtime>/Voltwin.sock". A
// later start finds the lock taken, connects to that socket, which asks the
// first instance to come forward, and ends. <runtime> is the folder of the
// board device's sockets (platform/board_device.h). The listener runs in the
// wx event loops, modal ones included.
#pragma once

// Claims the instance. 1: this is the first one, and bringForward runs
// whenever a later start asks. 0: another instance runs and was asked to come
// forward. When no lock can be had at all (the folder cannot be written) the
// program runs unguarded: 1 after a line on standard error.
int VoltwinInstanceClaim(void (*bringForward)());

// Gives the claim up: listener, socket and lock.
void VoltwinInstanceRelease();
