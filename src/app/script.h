// The headless script: one command per line, run after start-up.
#pragma once
#include <string>

// Runs the script at path. Returns -1 when it ran to its end (or to an Escape), otherwise the
// exit code for a script that cannot be read or has a malformed line (2, message printed).
int RunScript(const std::string& path);
