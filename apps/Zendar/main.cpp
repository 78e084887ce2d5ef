/*
 * Hands the command line to Run_Zendar and returns its exit code.
 */
#include "zendar/forms/zendar_program.h"

int main(int argc, char* argv[])
{
    return Run_Zendar(argc, argv);
}
