/*
 * Hands the command line to Run_Sorvik and returns its exit code.
 */
#include "ui3d/forms/sorvik_program.h"

int main(int argc, char* argv[])
{
    return Run_Sorvik(argc, argv);
}
