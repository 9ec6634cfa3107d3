#include <chrono>
#include <thread>
#include <x86intrin.h>

#include "platform/platform.h"

namespace {
bool counterFixed = false;
uint64_t counterValue = 0;
}

void PlatformFixCounter(bool fixed, uint64_t value)
{
    counterFixed = fixed;
    counterValue = value;
}

uint64_t PlatformReadCounter()
{
    return counterFixed ? counterValue : __rdtsc();
}

double PlatformNowMilliseconds()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void PlatformSleep(int milliseconds)
{
    if (PlatformBackend() == Backend::Headless)
        return; // nothing on screen to pace
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
