// Start-up, the main loop and shutdown of the application shell.
#pragma once
#include <string>

#include "app/cli.h"
#include "pipeline/render_frame.h"

constexpr const char* WindowCaption = "Trivolta SSE2";
constexpr const char* OpenFailureText = "Not an 3d object file or read error.";
constexpr int LabelStripHeight = 30; // rows above the 3D view, where the model's label is printed

// Start-up steps up to the first frame. Returns -1 when the program goes on, otherwise the
// exit code to end with (nothing is left to shut down in that case).
int RunStartup(const CommandLine& commandLine);
// One pass of the main loop without the message step: render, advance the rotation, present
// the frame, the panel and the editor, print the label, sleep.
void RunFramePass();
// The desktop loop: frame passes with at most one message each, until the quit message.
void RunMainLoop();
// Releases the buffers, the object arrays and the window; returns the exit code.
int RunShutdown();

// The angle chosen on "rotary" advances by the "run / stop" speed, modulo 256.
void AdvanceRotation();
// The panel options that the frame reads.
FrameSettings CurrentFrameSettings();
