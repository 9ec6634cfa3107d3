#include <cstdio>

#include "app/label_strip.h"
#include "app/object_open.h"
#include "app/panel.h"
#include "app/shell.h"
#include "app/window_proc.h"
#include "objects/object_arrays.h"
#include "objects/object_file.h"
#include "objects/profile.h"
#include "pipeline/screen.h"
#include "platform/platform.h"
#include "shading/lights.h"
#include "shading/texture.h"

namespace {

const FileFilter ObjectFileFilters[] = {
    {"3ds objects (*.3ds)", "*.3ds"},
    {"asc objects (*.asc)", "*.asc"},
    {"All files (*.*)", "*.*"},
};

void EndWithoutObject()
{
    PlatformDestroyWindow();
    FreeScreenBuffers();
    PlatformStop();
}

// The object file: the path of the command line or the open-file dialog, read whole and
// kept. Returns -1 to go on, else the exit code (0 for a cancelled dialog).
int OpenObjectFile(const CommandLine& commandLine)
{
    std::string path = commandLine.objectPath;
    if (path.empty() && !PlatformOpenFileDialog(ObjectFileFilters, 3, std::string(), path)) {
        EndWithoutObject();
        return 0;
    }
    // The area under the closed dialog is repainted before anything else, a message box too.
    PlatformRequestRepaint();
    std::vector<uint8_t> bytes;
    if (!ReadObjectFileBytes(path, bytes)) {
        PlatformMessageBox(OpenFailureText, false);
        EndWithoutObject();
        return 1;
    }
    SetObjectFileData(std::move(bytes));
    if (!LoadObjectFromFileData()) {
        std::fprintf(stderr, "trivolta: %s: not a usable 3DS or ASC object\n", path.c_str());
        PlatformMessageBox(OpenFailureText, false);
        EndWithoutObject();
        return 1;
    }
    return -1;
}

} // namespace

int RunStartup(const CommandLine& commandLine)
{
    PlatformConfig config;
    config.backend = commandLine.mode == RunMode::Window ? Backend::Desktop : Backend::Headless;
    config.forcedScreenWidth = commandLine.screenWidth;
    config.forcedScreenHeight = commandLine.screenHeight;
    config.counterFixed = commandLine.seeded;
    config.counterValue = commandLine.seed;
    if (!PlatformStart(config))
        return 1;

    uint16_t width = 0, height = 0;
    PlatformScreenSize(width, height);
    if (width <= 400 || height <= 100) {
        std::fprintf(stderr, "trivolta: a screen of %ux%u is too small: it must be wider than 400 and taller than 100 pixels\n",
                     unsigned(width), unsigned(height));
        PlatformStop();
        return commandLine.screenWidth > 0 ? 2 : 1;
    }
    SetScreenGeometry(width, height);
    SetupLabelStrip();
    if (!AllocateScreenBuffers()) {
        PlatformMessageBox("Startup failed.", true);
        PlatformStop();
        return 1;
    }

    // The client area is the screen plus 30 rows: the view is stretched 30 rows taller.
    // Without its window the program would run unseen until killed; the window system has
    // said why on standard error.
    if (!PlatformCreateWindow(WindowCaption, Screen.ScreenWidth, Screen.ScreenHeight + LabelStripHeight,
                              MainWindowProc)) {
        FreeScreenBuffers();
        PlatformStop();
        return 1;
    }
    Segments = SegmentState();
    Input = InputState();
    ResetPanel();
    ClearPanelImage();
    ResetTextures();
    RandomizeControlPoints(PlatformReadCounter());

    const int opened = OpenObjectFile(commandLine);
    if (opened >= 0)
        return opened;

    ResetLights();
    NormalizeLights();
    BuildEnvironmentMap();
    BuildLightMap();
    // The first bump map is random ("bumps" starts at "rand"), built before any texture.
    BuildBumpMap(ButtonOption(BtnBumps));
    MakeStripeTexture();
    RedrawPanel();
    return -1;
}

int RunShutdown()
{
    FreeScreenBuffers();
    FreeObjectArrays();
    PlatformDestroyWindow();
    const int code = PlatformQuitExitCode();
    PlatformStop();
    return code;
}
