/*
 * Supplies a processor tick count, a steady millisecond clock, a sleep and the processor's name.
 * Fixing the counter makes later tick reads return one set value until it is released; the
 * millisecond clock ignores that setting, and the sleep depends on the backend instead.
 */
#include <chrono>
#include <cpuid.h>
#include <cstring>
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

std::string PlatformProcessorName()
{
    // Leaves 0x80000002..4 of cpuid hold the brand string, 48 bytes padded with NULs and
    // often led by spaces.
    unsigned top = 0, b = 0, c = 0, d = 0;
    // Leaf 0x80000000 returns the highest extended leaf in eax, so a smaller top means the brand
    // leaves cannot be read.
    if (!__get_cpuid(0x80000000u, &top, &b, &c, &d) || top < 0x80000004u)
        return "unknown";
    // The 49th byte stays zero and ends the scan below even when all 48 are filled.
    char brand[49] = {};
    for (unsigned leaf = 0; leaf < 3; ++leaf) {
        unsigned r[4];
        __get_cpuid(0x80000002u + leaf, &r[0], &r[1], &r[2], &r[3]);
        std::memcpy(brand + 16 * leaf, r, 16);
    }
    std::string name;
    // With name still empty a leading space is dropped too: "  A  B " gives "A B ", whose last
    // space the next loop removes.
    for (const char* p = brand; *p; ++p)
        if (*p != ' ' || (!name.empty() && name.back() != ' '))
            name += *p; // runs of spaces become one
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name.empty() ? "unknown" : name;
}
