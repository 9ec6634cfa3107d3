#pragma once

// The whole program: command line, start-up, the main loop or the script, shutdown.
int TrivoltaMain(int argc, char** argv);
