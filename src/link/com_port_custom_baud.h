#pragma once
#include <cstdint>

// Sets a line speed that has no B-constant of its own (14400, 56000, any custom
// rate) on an open terminal.  Returns 0 or the errno of the failure.  Lives in a
// file of its own: the kernel's termios2 header clashes with <termios.h>.
int Set_Custom_Line_Speed(int Handle, uint32_t Bits_Per_Second);

// The output speed the terminal reports in bits per second, 0 on failure.
uint32_t Get_Line_Speed(int Handle);
