#include "objects/object_asc.h"

#include <cstring>

const uint32_t PowersOfTen[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

namespace {

using ext = long double;

constexpr uint32_t MaxDigits = 9;        // longest count or index read
constexpr uint32_t MaxFractionDigits = 7; // an eighth fraction digit ends a number
constexpr uint32_t MaxCount = 65535;      // counts are 16-bit

bool IsDigit(uint8_t c)
{
    return c >= '0' && c <= '9';
}

// The data as one searchable text; positions are 64-bit so that "pos + 3" never wraps.
struct Text {
    const uint8_t* bytes;
    uint64_t size;

    // First match of `word` at or after `from`.
    bool Find(uint64_t from, const char* word, uint64_t& at) const
    {
        const uint64_t n = std::strlen(word);
        for (uint64_t p = from; p + n <= size; ++p)
            if (std::memcmp(bytes + p, word, n) == 0) {
                at = p;
                return true;
            }
        return false;
    }

    // First byte at or after `from` for which `match` holds.
    template <typename Match>
    bool Skip(uint64_t from, Match match, uint64_t& at) const
    {
        for (uint64_t p = from; p < size; ++p)
            if (match(bytes[p])) {
                at = p;
                return true;
            }
        return false;
    }

    // The byte after the run of digits that starts at `at`.
    uint64_t DigitsEnd(uint64_t at) const
    {
        while (at < size && IsDigit(bytes[at]))
            ++at;
        return at;
    }

    // The digits from `at` (a digit) as an unsigned number; `end` is the byte after the last
    // digit. More than MaxDigits digits fail.
    bool ReadUnsigned(uint64_t at, uint32_t& value, uint64_t& end) const
    {
        end = DigitsEnd(at);
        const uint64_t digits = end - at;
        if (digits > MaxDigits)
            return false;
        value = 0;
        for (uint64_t k = 0; k < digits; ++k)
            value += uint32_t(bytes[end - 1 - k] - '0') * PowersOfTen[k];
        return true;
    }

    // Skips to the next digit from `from` and reads the number there.
    bool NextUnsigned(uint64_t from, uint32_t& value, uint64_t& end) const
    {
        uint64_t at;
        return Skip(from, IsDigit, at) && ReadUnsigned(at, value, end);
    }
};

// ---------------------------------------------------------------------------------------------
// ReadAscCounts: the vertex count is the first number after "Vertices", the face count the
// first number after the next "Face" (so "Faces" matches). `end` is the byte after the last
// digit of the face count.
// ---------------------------------------------------------------------------------------------
bool ReadAscCounts(const Text& text, ObjectState& object, uint64_t& end)
{
    object.VertexCount = object.FaceCount = 0;
    uint64_t at;
    uint32_t vertices, faces;
    if (!text.Find(0, "Vertices", at) || !text.NextUnsigned(at + 8, vertices, end))
        return false;
    if (!text.Find(end, "Face", at) || !text.NextUnsigned(at + 4, faces, end))
        return false;
    if (vertices == 0 || vertices > MaxCount || faces == 0 || faces > MaxCount)
        return false;
    object.VertexCount = uint16_t(vertices);
    object.FaceCount = uint16_t(faces);
    return true;
}

bool IsNumberStart(uint8_t c)
{
    return c == '-' || c == '.' || IsDigit(c);
}

// ---------------------------------------------------------------------------------------------
// ReadAscVertices: after the heading "Vert", each vertex is the next "Vert" followed by the
// letters X, Y, Z, each followed by a real number. `pos` ends at the first character of the
// last coordinate.
// ---------------------------------------------------------------------------------------------
bool ReadAscVertices(const Text& text, uint64_t& pos, Vec3* vertices, uint32_t count)
{
    uint64_t at;
    if (!text.Find(pos, "Vert", at))
        return false;
    pos = at + 1;
    for (uint32_t i = 0; i < count; ++i) {
        if (!text.Find(pos + 1, "Vert", pos))
            return false;
        float* coordinates[3] = {&vertices[i].x, &vertices[i].y, &vertices[i].z};
        const char letters[3] = {'X', 'Y', 'Z'};
        for (int k = 0; k < 3; ++k) {
            const uint8_t letter = uint8_t(letters[k]);
            if (!text.Skip(pos + 1, [letter](uint8_t c) { return c == letter; }, at) ||
                !text.Skip(at + 1, IsNumberStart, pos))
                return false;
            *coordinates[k] = static_cast<float>(ParseAscNumber(text.bytes, uint32_t(text.size), uint32_t(pos)));
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// ReadAscFaces: after the heading "Face", each face is the next "Face", its own number (not
// used) and three indices. The first index is searched from the second byte after the face
// number, each further one from the third byte after the previous index, so the two bytes
// right after an index are never looked at. `pos` is the first byte the next search for
// "Face" may match, one past the last digit of the previous face.
// ---------------------------------------------------------------------------------------------
bool ReadAscFaces(const Text& text, uint64_t pos, Face* faces, uint32_t count, uint32_t vertexCount)
{
    uint64_t at, end;
    if (!text.Find(pos, "Face", at))
        return false;
    pos = at + 1;
    for (uint32_t j = 0; j < count; ++j) {
        if (!text.Find(pos, "Face", at) || !text.Skip(at, IsDigit, at))
            return false;
        end = text.DigitsEnd(at);
        uint64_t from = end + 1;
        uint32_t corners[3];
        for (uint32_t& corner : corners) {
            if (!text.NextUnsigned(from, corner, end) || corner >= vertexCount)
                return false;
            from = end + 2;
        }
        faces[j] = Face{uint16_t(corners[0]), uint16_t(corners[1]), uint16_t(corners[2])};
        pos = end;
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// ParseAscNumber: integer part as value * 10 + digit, fraction digit k adding d / 10^k to a
// separate sum, all in extended precision; the sign applies last, so "-0" is negative zero.
// ---------------------------------------------------------------------------------------------
long double ParseAscNumber(const uint8_t* data, uint32_t size, uint32_t pos)
{
    bool negative = false;
    if (pos < size && data[pos] == '-') {
        negative = true;
        ++pos;
    }
    ext integer = 0;
    for (; pos < size && IsDigit(data[pos]); ++pos)
        integer = integer * 10 + ext(data[pos] - '0');
    ext fraction = 0;
    if (pos < size && data[pos] == '.') {
        ++pos;
        for (uint32_t k = 1; k <= MaxFractionDigits && pos < size && IsDigit(data[pos]); ++k, ++pos)
            fraction += ext(data[pos] - '0') / ext(PowersOfTen[k]);
    }
    const ext value = integer + fraction;
    return negative ? -value : value;
}

bool CountAscObject(const uint8_t* data, uint32_t size, ObjectState& object)
{
    uint64_t end;
    return data != nullptr && ReadAscCounts(Text{data, size}, object, end);
}

bool LoadAscObject(const uint8_t* data, uint32_t size, ObjectState& object)
{
    if (data == nullptr || object.Vertices == nullptr || object.Faces == nullptr)
        return false;
    const Text text{data, size};
    const uint16_t vertexCapacity = object.VertexCount, faceCapacity = object.FaceCount;
    uint64_t pos;
    if (!ReadAscCounts(text, object, pos) || object.VertexCount != vertexCapacity || object.FaceCount != faceCapacity)
        return false;
    if (!ReadAscVertices(text, pos, object.Vertices, object.VertexCount))
        return false;
    return ReadAscFaces(text, pos + 1, object.Faces, object.FaceCount, object.VertexCount);
}
