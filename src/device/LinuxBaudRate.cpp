#include "device/LinuxBaudRate.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace serialos {

bool SetArbitraryBaud(int fd, int baud)
{
    if (baud <= 0)
        return false;
    struct termios2 tio;
    if (ioctl(fd, TCGETS2, &tio) != 0)
        return false;
    tio.c_cflag &= ~CBAUD;
    tio.c_cflag |= BOTHER;
    // Input follows output when its CBAUD field is left zero; set both so no driver guesses.
    tio.c_cflag &= ~(CBAUD << IBSHIFT);
    tio.c_cflag |= BOTHER << IBSHIFT;
    tio.c_ospeed = static_cast<speed_t>(baud);
    tio.c_ispeed = static_cast<speed_t>(baud);
    return ioctl(fd, TCSETS2, &tio) == 0;
}

int ReadOutputBaud(int fd)
{
    struct termios2 tio;
    if (ioctl(fd, TCGETS2, &tio) != 0)
        return -1;
    return static_cast<int>(tio.c_ospeed);
}

} // namespace serialos
