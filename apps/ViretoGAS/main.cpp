/*
 * Hands the command line to Run_ViretoGAS and returns its exit code.
 */
#include "ui2d/forms/viretogas_program.h"

int main(int argc, char* argv[])
{
    return Run_ViretoGAS(argc, argv);
}
