// What the Linux window system (desktop_window_system.cpp) needs of the SDL2 window and the GTK
// file chooser.
// Only the platform layer includes this.
#pragma once
#include <cstdint>
#include <string>

#include "platform/platform.h"

bool DesktopStart();
void DesktopStop();
bool DesktopScreenSize(uint16_t& width, uint16_t& height);
bool DesktopCreateWindow(const char* caption, int clientWidth, int clientHeight);
void DesktopDestroyWindow();
// The client area as a 32-bit image that PlatformCopyImage writes into.
uint32_t* DesktopClientPixels();
// Shows the client image (called when it changed, at the next message check).
void DesktopShowClient();
// Fills the client image with the window background: the erase of a repaint request, after
// which the main loop paints its areas again.
void DesktopEraseClient();
// Moves every waiting window-system event into the message queue with PlatformQueueMessage.
void DesktopPumpEvents();
// Blocks until at least one event arrived (then pumps it).
void DesktopWaitEvents();
void DesktopMessageBox(const char* text, bool errorIcon);
bool DesktopOpenFileDialog(const FileFilter* filters, int filterCount, const std::string& initialName,
                           std::string& path);

// Shared with the backends: append a translated message to the queue.
void PlatformQueueMessage(const Message& message);
