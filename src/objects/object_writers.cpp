#include "objects/object_writers.h"

#include <cmath>
#include <cstring>

#include "objects/object_arrays.h"

namespace {

using ext = long double;
using Bytes = std::vector<uint8_t>;

constexpr int MaxFractionDigits = 6;

void Append(Bytes& out, const char* text)
{
    out.insert(out.end(), text, text + std::strlen(text));
}

void AppendLine(Bytes& out, const char* text)
{
    Append(out, text);
    Append(out, "\r\n");
}

// Unsigned decimal without leading zeros; 128 bits hold the integer part of any float.
void AppendUnsigned(Bytes& out, unsigned __int128 value)
{
    char digits[40];
    int n = 0;
    do {
        digits[n++] = char('0' + int(value % 10));
        value /= 10;
    } while (value != 0);
    while (n > 0)
        out.push_back(uint8_t(digits[--n]));
}

// ---------------------------------------------------------------------------------------------
// AppendLabelledNumber: `label` then the value as integer part, '.', and one to six fraction
// digits, truncated, never rounded (2.0 -> "2.0", 0.1f -> "0.100000"). A set sign bit replaces
// the label's last character (a space) with '-', so label and number keep their width. The
// arithmetic is exact in extended precision. A non-finite value (which a drawn frame never
// leaves) is written as zero with its sign.
// ---------------------------------------------------------------------------------------------
void AppendLabelledNumber(Bytes& out, const char* label, float value)
{
    Append(out, label);
    if (std::signbit(value))
        out.back() = '-';
    ext magnitude = std::isfinite(value) ? std::fabs(ext(value)) : 0;
    const ext integer = std::trunc(magnitude);
    AppendUnsigned(out, static_cast<unsigned __int128>(integer));
    out.push_back('.');
    ext fraction = magnitude - integer;
    for (int k = 0; k < MaxFractionDigits; ++k) {
        fraction *= 10;
        const ext digit = std::trunc(fraction);
        fraction -= digit;
        out.push_back(uint8_t('0' + int(digit)));
        if (fraction == 0)
            break;
    }
}

void AppendLabelledUnsigned(Bytes& out, const char* label, uint32_t value)
{
    Append(out, label);
    AppendUnsigned(out, value);
}

void PutU16(Bytes& out, uint16_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void PutU32(Bytes& out, uint32_t v)
{
    PutU16(out, uint16_t(v));
    PutU16(out, uint16_t(v >> 16));
}

void PutChunkHeader(Bytes& out, uint16_t id, uint32_t length)
{
    PutU16(out, id);
    PutU32(out, length);
}

} // namespace

Bytes BuildAscObjectFile()
{
    const uint32_t v = Object.VertexCount, f = Object.FaceCount;
    Bytes out;
    out.reserve(128 + size_t(v) * 64 + size_t(f) * 80);
    AppendLine(out, "Ambient light color: Red=0.3 Green=0.3 Blue=0.3");
    AppendLine(out, "Named Object: \"Object01\"");
    AppendLabelledUnsigned(out, "Tri-mesh, Vertices:  ", v);
    AppendLabelledUnsigned(out, " Faces:  ", f);
    AppendLine(out, " ");
    AppendLine(out, "Vertex list: ");
    for (uint32_t i = 0; i < v; ++i) {
        const Vec3& s = Object.ScreenVertices[i];
        AppendLabelledUnsigned(out, "Vertex  ", i);
        AppendLabelledNumber(out, ":  X:  ", s.x);
        AppendLabelledNumber(out, " Y:  ", s.y);
        AppendLabelledNumber(out, " Z:  ", s.z);
        AppendLine(out, "");
    }
    AppendLine(out, "Face list: ");
    for (uint32_t j = 0; j < f; ++j) {
        const Face& face = Object.Faces[j];
        AppendLabelledUnsigned(out, "Face ", j);
        AppendLabelledUnsigned(out, ":    A: ", face.a);
        AppendLabelledUnsigned(out, "  B:  ", face.b);
        AppendLabelledUnsigned(out, " C: ", face.c);
        AppendLine(out, "  AB:1 BC:1 CA:1  ");
        AppendLine(out, "Material:\"r0g0b255a255\"");
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Build3dsObjectFile: main chunk > 3D editor > named object (empty name) > triangle mesh >
// vertex list and face list (flags 0). Every length counts its own 6-byte header.
// ---------------------------------------------------------------------------------------------
Bytes Build3dsObjectFile()
{
    const uint32_t v = Object.VertexCount, f = Object.FaceCount;
    const uint32_t body = 12 * v + 8 * f;
    Bytes out;
    out.reserve(41 + body);
    PutChunkHeader(out, 0x4D4D, 41 + body);
    PutChunkHeader(out, 0x3D3D, 35 + body);
    PutChunkHeader(out, 0x4000, 29 + body);
    out.push_back(0);
    PutChunkHeader(out, 0x4100, 22 + body);
    PutChunkHeader(out, 0x4110, 8 + 12 * v);
    PutU16(out, uint16_t(v));
    const size_t vertexBytes = size_t(v) * 12;
    const size_t at = out.size();
    out.resize(at + vertexBytes);
    if (vertexBytes != 0)
        std::memcpy(out.data() + at, Object.Vertices, vertexBytes);
    PutChunkHeader(out, 0x4120, 8 + 8 * f);
    PutU16(out, uint16_t(f));
    for (uint32_t j = 0; j < f; ++j) {
        PutU16(out, Object.Faces[j].a);
        PutU16(out, Object.Faces[j].b);
        PutU16(out, Object.Faces[j].c);
        PutU16(out, 0);
    }
    return out;
}
