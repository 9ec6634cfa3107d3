#pragma once

// Key P: the FrameBuffer as "trivolta-<n>.png" in the current folder, with the first n from 1
// whose name is free. The label strip names the file, or says why it was not written (then
// standard error says so too).
void TakeScreenshot();
