// The headless backend: no window; dialogs take queued answers, message boxes print.
#include <cstdio>
#include <deque>

#include "platform/platform.h"

namespace {
struct DialogAnswer {
    bool chosen;
    std::string path;
};
// Answers are used in the order they were queued, one for each dialog.
std::deque<DialogAnswer> dialogAnswers;
} // namespace

uint16_t HeadlessDefaultWidth() { return 1920; }
uint16_t HeadlessDefaultHeight() { return 1080; }

void HeadlessMessageBox(const char* text)
{
    std::fprintf(stderr, "%s\n", text);
}

void PlatformQueueDialogAnswer(bool chosen, const std::string& path)
{
    dialogAnswers.push_back({chosen, path});
}

bool HeadlessOpenFileDialog(std::string& path)
{
    // Without a queued answer the dialog counts as cancelled.
    if (dialogAnswers.empty())
        return false;
    // A copy, since pop_front destroys the element. A cancelled answer is used up too, but leaves
    // path alone.
    const DialogAnswer answer = dialogAnswers.front();
    dialogAnswers.pop_front();
    if (answer.chosen)
        path = answer.path;
    return answer.chosen;
}
