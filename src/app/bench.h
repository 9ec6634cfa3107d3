#pragma once

// Renders `frames` frames of every drawing model that exists, after start-up, and prints one
// line per model and a summary. Returns the exit code.
int RunBench(int frames);
