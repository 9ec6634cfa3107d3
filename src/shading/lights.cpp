#include "shading/lights.h"

#include "shading/random16.h"

LightingState Lighting;

namespace {

// The lights of start-up, directions as stored (NormalizeLights runs before any map).
// Weights are blue, green, red; the reserved words are 0 and Highlight 5 (exponent 8).
constexpr Light InitialLights[3] = {
    {{0.0f, 0.0f, -1.0f}, {1, 1, 1}, 0, {1, 1, 1}, 0, {255, 255, 5}, 0, 5},
    {{-0.5f, -0.5f, -1.0f}, {1, 255, 1}, 0, {1, 1, 1}, 0, {255, 255, 255}, 0, 5},
    {{0.5f, 0.5f, -1.0f}, {13, 1, 1}, 0, {70, 30, 70}, 0, {25, 255, 255}, 0, 5},
};

// Lighting lives in zero-filled storage (its maps are 2 MB); the lights are set here,
// before main, rather than by a static initialiser that would put the maps into the image.
const bool LightsAtStartUp = (ResetLights(), true);

} // namespace

void ResetLights()
{
    for (int k = 0; k < 3; ++k)
        Lighting.Lights[k] = InitialLights[k];
}

void NormalizeLights()
{
    // The records are packed (38 bytes), so a Direction may sit off its float alignment:
    // normalise a copy rather than bind a Vec3 reference to it.
    for (Light& light : Lighting.Lights) {
        Vec3 direction = light.Direction;
        NormalizeVec3(direction);
        light.Direction = direction;
    }
}

// ---------------------------------------------------------------------------------------
// RandomizeLights: reseed from the counter, then per light a direction with x, y in
// -1 .. 0.9975 and z in -1.998 .. 0 (left unnormalised), Specular in 220..254 (a fourth
// draw fills the reserved word behind it), Diffuse below Specular and Ambient below
// Diffuse, drawn channel by channel in blue, green, red order.
// ---------------------------------------------------------------------------------------
void RandomizeLights(uint64_t counter)
{
    SeedRandom16(counter);
    for (Light& light : Lighting.Lights) {
        light.Direction.x = static_cast<float>((Random16(0, 800) - 400) / 400.0L);
        light.Direction.y = static_cast<float>((Random16(0, 800) - 400) / 400.0L);
        light.Direction.z = static_cast<float>(-Random16(0, 1000) / 500.0L);
        for (int c = 0; c < 3; ++c)
            light.Specular[c] = static_cast<uint8_t>(Random16(220, 255));
        light.Reserved2 = static_cast<uint8_t>(Random16(220, 255));
        for (int c = 0; c < 3; ++c)
            light.Diffuse[c] = static_cast<uint8_t>(Random16(100, light.Specular[c]));
        for (int c = 0; c < 3; ++c)
            light.Ambient[c] = static_cast<uint8_t>(Random16(1, light.Diffuse[c]));
    }
}
