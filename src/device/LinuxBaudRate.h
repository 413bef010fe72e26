#pragma once
// Baud rates outside the termios table, through termios2 (kept apart: its header clashes with
// <termios.h>).

namespace serialos {

// Sets both directions to any positive rate (BOTHER); false when the driver refuses it.
bool SetArbitraryBaud(int fd, int baud);
// The output rate the driver reports now; -1 when it cannot be read.
int ReadOutputBaud(int fd);

} // namespace serialos
