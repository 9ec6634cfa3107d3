// The thin layer over the window system, the files, the clock and the processor counter.
// Two backends share this interface: the SDL2 desktop window and a headless one, in which
// the window does not exist and input comes from a script (see app/script.h).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/messages.h"

enum class Backend { Desktop, Headless };

struct PlatformConfig {
    Backend backend = Backend::Desktop;
    int forcedScreenWidth = 0;   // 0: measure the display (desktop) or 1920 (headless)
    int forcedScreenHeight = 0;
    bool counterFixed = false;   // --seed: the counter reads counterValue every time
    uint64_t counterValue = 0;
};

using WindowProcedure = int32_t (*)(uint32_t message, uint32_t wParam, int32_t lParam);

// Returns false with a message on standard error if the backend cannot start.
bool PlatformStart(const PlatformConfig& config);
void PlatformStop();
Backend PlatformBackend();

// Width and height of the primary screen (or the forced size).
void PlatformScreenSize(uint16_t& width, uint16_t& height);

// The one window: caption, client size, the procedure that receives its messages. The client
// area starts filled with the window background (light grey).
bool PlatformCreateWindow(const char* caption, int clientWidth, int clientHeight, WindowProcedure procedure);
void PlatformDestroyWindow();

// Copies a source rectangle of a 32-bit image (blue, green, red, unused; rows top first,
// imageWidth pixels per row) to a destination rectangle of the client area, stretched when
// the sizes differ. The picture reaches the screen at the next message check.
void PlatformCopyImage(const uint32_t* image, int imageWidth, int imageHeight, int srcX, int srcY, int srcWidth,
                       int srcHeight, int dstX, int dstY, int dstWidth, int dstHeight);
// Asks for the whole client area to be repainted.
void PlatformRequestRepaint();

// Messages: a check that does not wait and does not remove; taking one message (false for
// the quit message); delivery to the window procedure; posting the quit message.
bool PlatformPeekMessage();
bool PlatformGetMessage(Message& message);
int32_t PlatformDispatchMessage(const Message& message);
void PlatformPostQuitMessage(int exitCode);
bool PlatformQuitPosted();
int PlatformQuitExitCode();
// A file dropped on the window: the backend (or a headless script) keeps its path here, then
// delivers MsgDropFiles, whose handler takes it. A later drop replaces a path not yet taken,
// so the latest drop wins and a path never outlives its message.
void PlatformKeepDroppedFile(const std::string& path);
bool PlatformTakeDroppedFile(std::string& path);

void PlatformSleep(int milliseconds);
uint64_t PlatformReadCounter();  // the time-stamp counter, or the --seed value
double PlatformNowMilliseconds(); // a monotonic clock, for the benchmark and the frame timing
// The processor's brand string as it reports it, such as "AMD EPYC 7B13" ("unknown" without one).
std::string PlatformProcessorName();

// A modal box with one OK button; headless, the text goes to standard error.
void PlatformMessageBox(const char* text, bool errorIcon);

// A modal open-file dialog. filters: pairs of (shown text, pattern), the first preselected.
// Returns true with a full path, false when cancelled or failed. Headless, the answer is the
// next one queued with PlatformQueueDialogAnswer (cancel when none is queued).
struct FileFilter {
    const char* shown;
    const char* pattern;
};
bool PlatformOpenFileDialog(const FileFilter* filters, int filterCount, const std::string& initialName,
                            std::string& path);
void PlatformQueueDialogAnswer(bool chosen, const std::string& path);

// Files. Reading: the whole content, false with a reason when it cannot be opened or read, or
// when it is longer than maxBytes (refused before anything is allocated).
bool PlatformReadFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error,
                      uint64_t maxBytes = UINT64_MAX);
// Writes the whole content to a temporary file beside path and renames it over path, so a
// failed write never destroys an existing file.
bool PlatformWriteFileReplacing(const std::string& path, const void* bytes, size_t size, std::string& error);
// Writes the whole content to a new file of that name: Exists when the name is taken (nothing
// is written then), Failed with a reason when it cannot be written (a partial file is removed).
enum class NewFileResult { Created, Exists, Failed };
NewFileResult PlatformWriteNewFile(const std::string& path, const void* bytes, size_t size, std::string& error);
// An RGB PNG of a 32-bit image (blue, green, red, unused), as a file or as its bytes.
bool PlatformEncodePng(const uint32_t* pixels, int width, int height, std::vector<uint8_t>& file, std::string& error);
bool PlatformWritePng(const std::string& path, const uint32_t* pixels, int width, int height, std::string& error);
