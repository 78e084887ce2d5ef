/*
 * Reads and sets a terminal's line speed as a plain number through the kernel's termios2 ioctls;
 * setting starts from the current settings, so the other flags survive.
 */
#include "link/com_port_custom_baud.h"

#include <asm/termbits.h>
#include <cerrno>
#include <sys/ioctl.h>

int Set_Custom_Line_Speed(int Handle, uint32_t Bits_Per_Second)
{
    if (Bits_Per_Second == 0)
        return EINVAL;
    struct termios2 tio {
    };
    if (ioctl(Handle, TCGETS2, &tio) != 0)
        return errno;
    tio.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
    // The shifted copy covers the input speed as well.
    tio.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    tio.c_ispeed = Bits_Per_Second;
    tio.c_ospeed = Bits_Per_Second;
    if (ioctl(Handle, TCSETS2, &tio) != 0)
        return errno;
    return 0;
}

uint32_t Get_Line_Speed(int Handle)
{
    struct termios2 tio {
    };
    if (ioctl(Handle, TCGETS2, &tio) != 0)
        return 0;
    return tio.c_ospeed;
}
