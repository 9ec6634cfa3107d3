// The light model and the two maps built from it. Everything that decides a byte is
// evaluated in extended precision (long double), in the order the model states, so that
// rounding ties fall exactly as on a freshly reset x87 unit.
#include <cmath>

#include "math/round_even.h"
#include "shading/lights.h"

namespace {

using ext = long double;

// One light's weights as extended values, with the sums hoisted out of the texel loops.
struct LightModel {
    ext Spec[3], Dif[3], Amb[3], Sum[3]; // blue, green, red
    bool Sharp;                          // Highlight 255: exponent 64 instead of 8
};

LightModel MakeLightModel(const Light& light)
{
    LightModel m;
    for (int c = 0; c < 3; ++c) {
        m.Spec[c] = light.Specular[c];
        m.Dif[c] = light.Diffuse[c];
        m.Amb[c] = light.Ambient[c];
        m.Sum[c] = ext(light.Diffuse[c] + light.Ambient[c] + light.Specular[c]);
    }
    m.Sharp = light.Highlight == 255;
    return m;
}

// ---------------------------------------------------------------------------------------
// Per channel specular * (specular * s + diffuse * d + ambient) / (diffuse + ambient + specular),
// s = d^8 (or d^64), rounded to nearest-even: blue in byte 0, green in byte 1, red in bytes 2-3.
// ---------------------------------------------------------------------------------------
inline uint32_t EvaluateLightModel(const LightModel& m, ext d)
{
    ext s = d * d;
    s = s * s;
    s = s * s;
    if (m.Sharp) {
        s = s * s;
        s = s * s;
        s = s * s;
    }
    uint32_t value[3];
    for (int c = 0; c < 3; ++c) {
        const ext v = m.Spec[c] * (m.Spec[c] * s + m.Dif[c] * d + m.Amb[c]) / m.Sum[c];
        value[c] = static_cast<uint16_t>(RoundToEven(v));
    }
    return (value[0] & 0xff) | (value[1] & 0xff) << 8 | value[2] << 16;
}

// The lights never add up: each of blue, green, red keeps the largest light's byte.
inline uint32_t RaiseBytes(uint32_t acc, uint32_t value)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t a = (acc >> shift) & 0xff, v = (value >> shift) & 0xff;
        out |= (a > v ? a : v) << shift;
    }
    return out;
}

constexpr int Half = MapSize / 2; // texel Half stands for the component 0

} // namespace

uint32_t ShadeLights(const Light& light, long double d)
{
    return EvaluateLightModel(MakeLightModel(light), d);
}

// ---------------------------------------------------------------------------------------
// BuildLightMap: texel (i, j) holds the lights' colour for N = (x, y, -sqrt|x² + y² - 1|),
// x = (i - 256) / 256, y = (j - 256) / 256. A light counts only where 0 < Direction.N < 1.
// The dot product is Dx*Nx + (Dy*Ny + Dz*Nz); the float products are exact in extended
// precision, so Dx*Nx is taken from a per-column table and Dy*Ny once per row. The squares
// and the difference under the root are exact in float, and a float square root of an
// exact float equals the extended root rounded to float, so Nz is computed in float.
// ---------------------------------------------------------------------------------------
void BuildLightMap()
{
    LightModel model[3];
    ext dirZ[3];
    ext columnTerm[3][MapSize];
    float nx[MapSize];
    for (int i = 0; i < MapSize; ++i)
        nx[i] = static_cast<float>(i - Half) / Half;
    for (int k = 0; k < 3; ++k) {
        const Light& light = Lighting.Lights[k];
        model[k] = MakeLightModel(light);
        dirZ[k] = light.Direction.z;
        for (int i = 0; i < MapSize; ++i)
            columnTerm[k][i] = ext(light.Direction.x) * nx[i];
    }

    uint32_t* texel = Lighting.LightMap;
    for (int j = 0; j < MapSize; ++j) {
        const float y = nx[j];
        ext rowTerm[3];
        for (int k = 0; k < 3; ++k)
            rowTerm[k] = ext(Lighting.Lights[k].Direction.y) * y;
        for (int i = 0; i < MapSize; ++i) {
            const float x = nx[i];
            const float z = -std::sqrt(std::fabs(x * x + y * y - 1.0f));
            uint32_t acc = 0;
            for (int k = 0; k < 3; ++k) {
                const ext d = columnTerm[k][i] + (rowTerm[k] + dirZ[k] * z);
                if (d > 0 && d < 1)
                    acc = RaiseBytes(acc, EvaluateLightModel(model[k], d));
            }
            *texel++ = acc;
        }
    }
}

// ---------------------------------------------------------------------------------------
// BuildEnvironmentMap: per light a round spot centred at texel 256 + 256 * Direction
// (x, y). The texel's offset from it is rounded to integers, so px depends only on the
// column and py only on the row (tables below). Within the +-256 box the strength is
// f = (256 - r) * 1.05f / 256 clamped to 0..1, r the distance; outside it nothing. The
// clamped ends, the core and the rim beyond radius 256, reuse the two values of the model.
// ---------------------------------------------------------------------------------------
void BuildEnvironmentMap()
{
    constexpr int Box = 256;
    const ext strengthScale = 1.05f; // 1.0499999523, the single-precision constant
    LightModel model[3];
    uint32_t full[3], floor[3]; // the clamped strengths 1 (the spot's core) and 0
    int32_t offsetX[3][MapSize], offsetY[3][MapSize];
    for (int k = 0; k < 3; ++k) {
        const Light& light = Lighting.Lights[k];
        model[k] = MakeLightModel(light);
        full[k] = EvaluateLightModel(model[k], 1);
        floor[k] = EvaluateLightModel(model[k], 0);
        for (int i = 0; i < MapSize; ++i) {
            offsetX[k][i] = static_cast<int16_t>(RoundToEven(ext(i - Half) - 256 * ext(light.Direction.x)));
            offsetY[k][i] = static_cast<int16_t>(RoundToEven(ext(i - Half) - 256 * ext(light.Direction.y)));
        }
    }

    uint32_t* texel = Lighting.EnvironmentMap;
    for (int j = 0; j < MapSize; ++j) {
        for (int i = 0; i < MapSize; ++i) {
            uint32_t acc = 0;
            for (int k = 0; k < 3; ++k) {
                const int32_t px = offsetX[k][i], py = offsetY[k][j];
                if (px < -Box || py < -Box || px > Box || py > Box)
                    continue;
                const ext r = std::sqrt(ext(px * px + py * py));
                const ext f = (256 - r) * strengthScale / 256;
                const uint32_t value = f >= 1 ? full[k] : f <= 0 ? floor[k] : EvaluateLightModel(model[k], f);
                acc = RaiseBytes(acc, value);
            }
            *texel++ = acc | 0xff000000u;
        }
    }
}
