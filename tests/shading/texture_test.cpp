// The texture makers, the scroll, the RAW expansion, the bump map and the projections.
#include <gtest/gtest.h>

#include <vector>

#include "shading/random16.h"
#include "shading/tex_coords.h"
#include "shading/texture.h"

namespace {

uint32_t& Pixel(int x, int y) { return Textures.Texture[y * MapSize + x]; }

class TextureTest : public ::testing::Test {
protected:
    void SetUp() override { ResetTextures(); }
    void TearDown() override { ResetTextures(); }

    // Every pixel tells where it came from: row in the high half, column in the low half.
    static void FillWithPositions()
    {
        for (int y = 0; y < MapSize; ++y)
            for (int x = 0; x < MapSize; ++x)
                Pixel(x, y) = uint32_t(y) << 16 | uint32_t(x);
    }
    static std::vector<uint32_t> TextureCopy() { return {Textures.Texture, Textures.Texture + MapTexels}; }
};

TEST_F(TextureTest, Makers)
{
    MakeStripeTexture();
    for (int y : {0, 511})
        for (auto [x, colour] : {std::pair{0, 0xffffffffu}, {15, 0xffffffffu}, {16, 0x00ff0000u}, {31, 0x00ff0000u},
                                 {32, 0xffffffffu}, {511, 0x00ff0000u}})
            EXPECT_EQ(Pixel(x, y), colour) << x << ", " << y;

    MakeXorTexture();
    EXPECT_EQ(Pixel(3, 5), 6u * 0x010101u);
    EXPECT_EQ(Pixel(255, 0), 0x00ffffffu);
    EXPECT_EQ(Pixel(256 + 3, 5), Pixel(3, 5)); // repeats every 256 pixels
    EXPECT_EQ(Pixel(300, 300), 0u);

    MakeWhiteTexture();
    for (int i : {0, 12345, MapTexels - 1})
        EXPECT_EQ(Textures.Texture[i], 0xffffffffu);
}

// Every writer of the texture moves its revision on, which is all that tells the frames to form
// their pairs of slopes and texels again.
TEST_F(TextureTest, EveryWriterOfTheTextureMovesItsRevisionOn)
{
    const std::vector<uint8_t> raw(RawTextureBytes, 7);
    const std::pair<const char*, void (*)()> writers[] = {
        {"ResetTextures", [] { ResetTextures(); }},
        {"MakeStripeTexture", [] { MakeStripeTexture(); }},
        {"MakeXorTexture", [] { MakeXorTexture(); }},
        {"MakeWhiteTexture", [] { MakeWhiteTexture(); }},
        {"ScrollTexture", [] { ScrollTexture(3, -2); }},
    };
    for (const auto& [name, write] : writers) {
        const uint32_t before = Textures.TextureRevision;
        write();
        EXPECT_NE(Textures.TextureRevision, before) << name;
    }
    const uint32_t before = Textures.TextureRevision;
    ASSERT_TRUE(ExpandRawTexture(raw.data(), raw.size()));
    EXPECT_NE(Textures.TextureRevision, before) << "ExpandRawTexture";
}

// Where pixel (x, y) comes from after a scroll by (dx, dy): within 511 the old pixel dx
// columns and dy rows on; the pixels left uncovered keep their own.
int Source(int at, int shift)
{
    if (shift >= MapSize || shift <= -MapSize)
        return at;
    const int from = at + shift;
    return from >= 0 && from < MapSize ? from : at;
}

TEST_F(TextureTest, ScrollMovesRowsThenColumnsWithoutWrapping)
{
    const struct {
        int16_t dx, dy;
    } cases[] = {{0, 1},   {-1, 0},  {0, -1},  {1, 0},    {5, -7},  {-300, 200}, {511, -511},
                 {512, 3}, {-2, 512}, {-512, -512}, {-32768, 32767}, {0, 0}};
    for (const auto c : cases) {
        FillWithPositions();
        ScrollTexture(c.dx, c.dy);
        int wrong = 0;
        for (int y = 0; y < MapSize; ++y)
            for (int x = 0; x < MapSize; ++x)
                wrong += Pixel(x, y) != (uint32_t(Source(y, c.dy)) << 16 | uint32_t(Source(x, c.dx)));
        EXPECT_EQ(wrong, 0) << "scroll by " << c.dx << ", " << c.dy;
    }
    // The examples: one row up repeats the bottom row; one column right keeps column 0.
    FillWithPositions();
    ScrollTexture(0, 1);
    EXPECT_EQ(Pixel(7, 510), Pixel(7, 511));
    FillWithPositions();
    ScrollTexture(-1, 0);
    EXPECT_EQ(Pixel(0, 9), 9u << 16);
    EXPECT_EQ(Pixel(1, 9), 9u << 16);
}

TEST_F(TextureTest, RawExpansionTakesTheFirstBytesAndRefusesShortFiles)
{
    std::vector<uint8_t> raw(RawTextureBytes + 100);
    for (size_t i = 0; i < RawTextureBytes; i += 3) {
        raw[i] = 0x10;
        raw[i + 1] = 0x20;
        raw[i + 2] = 0x30;
    }
    raw[3 * 7] = 0xaa; // pixel 7 blue
    for (size_t i = RawTextureBytes; i < raw.size(); ++i)
        raw[i] = 0xee; // ignored
    MakeWhiteTexture();
    ASSERT_TRUE(ExpandRawTexture(raw.data(), raw.size()));
    EXPECT_EQ(Textures.Texture[0], 0x00302010u);
    EXPECT_EQ(Textures.Texture[7], 0x003020aau);
    EXPECT_EQ(Textures.Texture[MapTexels - 1], 0x00302010u);

    MakeXorTexture();
    const std::vector<uint32_t> before = TextureCopy();
    EXPECT_FALSE(ExpandRawTexture(raw.data(), RawTextureBytes - 1));
    EXPECT_EQ(TextureCopy(), before);
    EXPECT_TRUE(ExpandRawTexture(raw.data(), RawTextureBytes));
}

// The bump map as described: heights per cell, then four in-place passes over the linear
// index, every neighbour index taken modulo the map size.
std::vector<uint8_t> ReferenceBumpMap(uint8_t source)
{
    std::vector<uint8_t> cell(MapTexels);
    for (int i = 0; i < MapTexels; ++i) {
        const uint32_t p = Textures.Texture[i];
        cell[i] = source == BumpFromTexture ? uint8_t(((p & 255) + (p >> 8 & 255) + (p >> 16 & 255)) / 3)
                                            : uint8_t(Random16(0, 255));
    }
    for (int pass = 0; pass < 4; ++pass)
        for (int i = 0; i < MapTexels; ++i)
            cell[i] = uint8_t((cell[(i + MapTexels - 1) % MapTexels] + cell[(i + 1) % MapTexels] +
                               cell[(i + MapTexels - 512) % MapTexels] + cell[(i + 512) % MapTexels]) >> 2);
    return cell;
}

std::vector<uint8_t> BumpMapCopy() { return {Textures.BumpMap, Textures.BumpMap + MapTexels}; }

TEST_F(TextureTest, BumpMapFollowsTheLinearIndexAndWrapsOverTheWholeMap)
{
    // Bright cells where the neighbourhood wraps: cell 0, the ends of rows 0 and 511, the
    // start of a middle row and the last cell; the rest of the texture xor grey.
    MakeXorTexture();
    for (int i : {0, 511, 512 * 200, 512 * 200 - 1, MapTexels - 512, MapTexels - 1})
        Textures.Texture[i] = 0x00ffffff;
    const std::vector<uint8_t> expected = ReferenceBumpMap(BumpFromTexture);
    BuildBumpMap(BumpFromTexture);
    EXPECT_EQ(BumpMapCopy(), expected);

    SeedRandom16(0x4321);
    const std::vector<uint8_t> random = ReferenceBumpMap(BumpRandom);
    const uint16_t seedAfter = Random.Seed;
    SeedRandom16(0x4321);
    BuildBumpMap(BumpRandom);
    EXPECT_EQ(BumpMapCopy(), random);
    EXPECT_EQ(Random.Seed, seedAfter); // one draw per cell
}

TEST_F(TextureTest, BumpMapOfUniformTexturesIsUniform)
{
    const struct {
        uint32_t pixel;
        uint8_t height;
    } cases[] = {{0xffffffff, 255}, {0x00404040, 0x40}, {0x7f102030, 0x20}, {0, 0}};
    for (const auto c : cases) {
        for (uint32_t& p : Textures.Texture)
            p = c.pixel;
        BuildBumpMap(BumpFromTexture);
        EXPECT_EQ(BumpMapCopy(), std::vector<uint8_t>(MapTexels, c.height)) << std::hex << c.pixel;
    }
}

TEST(ProjectTexCoord, ProjectionsRoundToEvenIntoSixteenBits)
{
    const struct {
        Vec3 vertex;
        uint8_t projection;
        uint16_t u, v;
    } cases[] = {
        {{1, -1, 0.3f}, ProjectXY, 512, 0},
        {{0.5f, 0.25f, -0.5f}, ProjectXZ, 320, 128}, // u from y
        {{0.5f, 0.25f, -0.5f}, ProjectYZ, 128, 320},
        {{1.0f / 512, 3.0f / 512, 0}, ProjectXY, 256, 258}, // 256.5 and 257.5: ties to even
        {{-1.5f, 0, 0}, ProjectXY, uint16_t(-128), 256},    // signed 16 bits
        {{200, 0, 0}, ProjectXY, 0x8000, 256},              // beyond 16 bits
        {{0, 0, 0}, ProjectSpherical, 256, 256},
        {{0, 0, 1}, ProjectSpherical, 256, 256},
        {{1, 0, 0}, ProjectSpherical, 320, 256},
        {{0, 0, -1}, ProjectSpherical, 384, 256},
        {{-0.0f, 0, -1}, ProjectSpherical, 128, 256},
        {{0, 1, 0}, ProjectSpherical, 256, 320},
        {{0, -1, 0}, ProjectSpherical, 256, 192},
        {{0.3f, 0.4f, 0.5f}, ProjectSpherical, 278, 298}, // 278.02, 297.95
    };
    for (const auto& c : cases) {
        const TexCoord t = ProjectTexCoord(c.vertex, c.projection);
        EXPECT_EQ(t.u, c.u) << "projection " << int(c.projection) << " of " << c.vertex.x << ", " << c.vertex.y
                            << ", " << c.vertex.z;
        EXPECT_EQ(t.v, c.v) << "projection " << int(c.projection) << " of " << c.vertex.x << ", " << c.vertex.y
                            << ", " << c.vertex.z;
    }
}

} // namespace
