/*
 * Passes the command line to TrivoltaMain and returns its exit code.
 */
#include "app/trivolta_main.h"

int main(int argc, char** argv)
{
    return TrivoltaMain(argc, argv);
}
