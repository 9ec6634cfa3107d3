/*
 * Turns the command line into one run and one exit code. Checks that need no window come first, so
 * a bad command line, a help request or a thread failure returns before RunStartup. Once start-up
 * has returned -1, the chosen mode does its work and control falls through to RunShutdown.
 */
#include "app/trivolta_main.h"

#include <cstdio>

#include "app/bench.h"
#include "app/cli.h"
#include "app/gallery.h"
#include "app/script.h"
#include "app/shell.h"
#include "pipeline/frame_bands.h"
#include "pipeline/render_frame.h"

int TrivoltaMain(int argc, char** argv)
{
    CommandLine commandLine;
    std::string error;
    if (!ParseCommandLine(argc, argv, commandLine, error)) {
        std::fprintf(stderr, "trivolta: command line: %s\n%s", error.c_str(), UsageText);
        return 2;
    }
    if (commandLine.mode == RunMode::Help) {
        std::fputs(HelpText, stdout);
        return 0;
    }
    if (!SetFrameThreads(commandLine.threads)) {
        std::fprintf(stderr, "trivolta: cannot start %d drawing threads\n", commandLine.threads);
        return 1;
    }
    // Nothing reads the depth after a frame but a script's depth dump (RunScript): the frames
    // keep it in the cache, slice by slice, where they can.
    Drawing.sliceDepth = true;
    const int started = RunStartup(commandLine);
    // The test includes 0, the code of a cancelled open-file dialog.
    if (started >= 0)
        return started;

    // Stays -1 when the mode has no exit code of its own, as after the desktop loop; the code from
    // RunShutdown then counts.
    int result = -1;
    switch (commandLine.mode) {
    case RunMode::Window:
        RunMainLoop();
        break;
    case RunMode::Headless:
        if (!commandLine.scriptPath.empty())
            result = RunScript(commandLine.scriptPath);
        break;
    case RunMode::Bench:
        result = RunBench({commandLine.frames, commandLine.benchModels, commandLine.benchBlur, commandLine.csvPath,
                           commandLine.objectPath});
        break;
    case RunMode::Gallery:
        result = RunGallery(commandLine.galleryPath, commandLine.frames, commandLine.objectPath);
        break;
    case RunMode::Help:
        break;
    }
    const int code = RunShutdown();
    return result >= 0 ? result : code;
}
