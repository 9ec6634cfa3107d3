// Key X, the right-button drag and the commands of "tex. mapp.", "bumps" and "texture".
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/raw_texture.h"
#include "panel_fixture.h"
#include "shading/random16.h"
#include "shading/texture.h"

namespace {

constexpr uint32_t KeyX = 0x58, KeyF5 = 0x74, KeyF6 = 0x75, KeyF7 = 0x76;

std::vector<uint32_t> TextureCopy() { return {Textures.Texture, Textures.Texture + MapTexels}; }
std::vector<uint8_t> BumpMapCopy() { return {Textures.BumpMap, Textures.BumpMap + MapTexels}; }

class TextureCommandsTest : public PanelFixture {
protected:
    void SetUp() override
    {
        PanelFixture::SetUp();
        ResetTextures();
        // A right triangle 0..4 by 0..2 in the plane z = 0, and one vertex off it.
        SetObjectFileData(Text("Vertices: 4 Faces: 1 Vert Vertex 0: X:0 Y:0 Z:0 Vertex 1: X:4 Y:0 Z:0 "
                               "Vertex 2: X:0 Y:2 Z:0 Vertex 3: X:2 Y:1 Z:4 Face list: Face 0: A:0 B:1 C:2"));
        ASSERT_TRUE(LoadObjectFromFileData());
    }
    void TearDown() override
    {
        ResetTextures();
        PanelFixture::TearDown();
    }

    static std::vector<uint8_t> Text(const std::string& s) { return {s.begin(), s.end()}; }

    // A file of `size` bytes whose pixel triples are (blue, green, red) and whose bytes past
    // the first 786432 are 0xee.
    static std::string RawFile(const char* name, size_t size, uint8_t blue, uint8_t green, uint8_t red)
    {
        std::vector<uint8_t> bytes(size, 0xee);
        for (size_t i = 0; i + 2 < size && i < RawTextureBytes; i += 3) {
            bytes[i] = blue;
            bytes[i + 1] = green;
            bytes[i + 2] = red;
        }
        const std::string path = ::testing::TempDir() + name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(size));
        return path;
    }

    // Key X with the dialog answered by `path` (or cancelled); returns what the message box said.
    static std::string PressX(const std::string& path)
    {
        PlatformQueueDialogAnswer(!path.empty(), path);
        ::testing::internal::CaptureStderr();
        Key(KeyX);
        return ::testing::internal::GetCapturedStderr();
    }
};

TEST_F(TextureCommandsTest, RawLoads)
{
    const struct {
        const char* name;
        size_t size;
        bool loads;
    } cases[] = {
        {"exact.raw", RawTextureBytes, true},
        {"short.raw", RawTextureBytes - 1, false},
        {"long.raw", RawTextureBytes + 1000, true}, // loads from its first bytes
        {"empty.raw", 0, false},
    };
    uint8_t level = 0x10;
    for (const auto& c : cases) {
        MakeStripeTexture();
        const std::vector<uint32_t> before = TextureCopy();
        const std::string path = RawFile(c.name, c.size, level, uint8_t(level + 0x10), uint8_t(level + 0x20));
        const std::string said = PressX(path);
        EXPECT_EQ(Textures.RawFileName, path) << c.name; // shown again by the next dialog
        if (c.loads) {
            EXPECT_EQ(said, "") << c.name;
            EXPECT_EQ(TextureCopy(), std::vector<uint32_t>(MapTexels, level | (level + 0x10u) << 8 | (level + 0x20u) << 16))
                << c.name;
        } else {
            EXPECT_EQ(said, std::string(RawFailureText) + "\n") << c.name;
            EXPECT_EQ(TextureCopy(), before) << c.name;
        }
        std::remove(path.c_str());
        level = uint8_t(level + 0x08);
    }
}

// The triples (0x10, 0x20, 0x30) give 0x00302010; a second load replaces the first; neither
// touches the bump map or the texture coordinates.
TEST_F(TextureCommandsTest, TwoLoadsInARowKeepTheBumpMapAndTexCoords)
{
    BuildBumpMap(BumpRandom);
    const std::vector<uint8_t> bumps = BumpMapCopy();
    const TexCoord t3 = Object.TexCoords[3];
    const std::string first = RawFile("first.raw", RawTextureBytes, 0x10, 0x20, 0x30);
    const std::string second = RawFile("second.raw", RawTextureBytes + 7, 0x01, 0x02, 0x03);
    EXPECT_EQ(PressX(first), "");
    EXPECT_EQ(Textures.Texture[12345], 0x00302010u);
    EXPECT_EQ(PressX(second), "");
    EXPECT_EQ(Textures.Texture[12345], 0x00030201u);
    EXPECT_EQ(BumpMapCopy(), bumps);
    EXPECT_EQ(Object.TexCoords[3].u, t3.u);
    EXPECT_EQ(Object.TexCoords[3].v, t3.v);
    std::remove(first.c_str());
    std::remove(second.c_str());
}

TEST_F(TextureCommandsTest, UnreadableChoicesShowTheMessageAndACancelIsSilent)
{
    MakeXorTexture();
    const std::vector<uint32_t> before = TextureCopy();
    for (const std::string& path : {::testing::TempDir() + "no-such.raw", ::testing::TempDir()}) {
        EXPECT_EQ(PressX(path), std::string(RawFailureText) + "\n") << path;
        EXPECT_EQ(TextureCopy(), before) << path;
    }
    const std::string name = Textures.RawFileName;
    EXPECT_EQ(PressX(""), "");
    EXPECT_EQ(TextureCopy(), before);
    EXPECT_EQ(Textures.RawFileName, name);
}

// The picture follows the pointer: moving right by 3 and down by 2 shifts the texture 3
// columns right and 2 rows down. Moves without the right button do nothing.
TEST_F(TextureCommandsTest, RightDragScrollsTheTexture)
{
    MakeXorTexture();
    Send(MsgMouseMove, 200, 200);
    EXPECT_EQ(Textures.Texture[5 * MapSize + 9], uint32_t(9 ^ 5) * 0x010101u);
    Send(MsgRButtonDown, 100, 100);
    Send(MsgMouseMove, 103, 102);
    EXPECT_EQ(Input.LastDragPoint[0], 103);
    EXPECT_EQ(Input.LastDragPoint[1], 102);
    // (9, 5) now shows the old (6, 3); row 0 and columns 0..2 keep their old pixels.
    EXPECT_EQ(Textures.Texture[5 * MapSize + 9], uint32_t(6 ^ 3) * 0x010101u);
    EXPECT_EQ(Textures.Texture[0 * MapSize + 9], uint32_t(6 ^ 0) * 0x010101u);
    EXPECT_EQ(Textures.Texture[5 * MapSize + 1], uint32_t(1 ^ 3) * 0x010101u);
    Send(MsgRButtonUp, 103, 102);
    const std::vector<uint32_t> after = TextureCopy();
    Send(MsgMouseMove, 50, 60);
    EXPECT_EQ(TextureCopy(), after);
}

// "tex. mapp." regenerates the coordinates with the new projection, and every later
// preparation of an object uses it too.
TEST_F(TextureCommandsTest, TexMappingProjectsTheObjectAgain)
{
    const Vec3 v3 = Object.Vertices[3]; // about (0, 0, 1) after normalising
    EXPECT_EQ(Object.TexCoords[3].v, ProjectTexCoord(v3, ProjectXY).v);
    Key(KeyF5); // "p.xz": u from y, v from z
    EXPECT_EQ(Textures.TexMapping, ProjectXZ);
    EXPECT_EQ(Object.TexCoords[3].u, ProjectTexCoord(v3, ProjectXZ).u);
    EXPECT_EQ(Object.TexCoords[3].v, 512);
    ASSERT_TRUE(LoadObjectFromFileData());
    EXPECT_EQ(Object.TexCoords[3].v, 512);
    Key(KeyF5);
    Key(KeyF5); // "sph.": z axis, u = 256
    EXPECT_EQ(Object.TexCoords[3].u, 256);
}

// "bumps" rebuilds from the new source; "texture" makes the new texture and then the bump
// map from the source in force. A RAW load in between leaves the bump map alone.
TEST_F(TextureCommandsTest, BumpsAndTextureCommandsRebuildTheBumpMap)
{
    MakeWhiteTexture();
    Key(KeyF6); // "tex "
    EXPECT_EQ(BumpMapCopy(), std::vector<uint8_t>(MapTexels, 255));

    const std::string grey = RawFile("grey.raw", RawTextureBytes, 0x30, 0x30, 0x30);
    EXPECT_EQ(PressX(grey), "");
    EXPECT_EQ(BumpMapCopy(), std::vector<uint8_t>(MapTexels, 255));
    std::remove(grey.c_str());

    Key(KeyF7); // "xor "
    EXPECT_EQ(Textures.Texture[3 * MapSize + 5], 6u * 0x010101u);
    std::vector<uint8_t> expected = BumpMapCopy();
    BuildBumpMap(BumpFromTexture);
    EXPECT_EQ(BumpMapCopy(), expected);

    Key(KeyF7); // "none"
    EXPECT_EQ(TextureCopy(), std::vector<uint32_t>(MapTexels, 0xffffffffu));
    Key(KeyF7); // "str."
    EXPECT_EQ(Textures.Texture[16], 0x00ff0000u);

    SeedRandom16(0x77);
    BuildBumpMap(BumpRandom);
    expected = BumpMapCopy();
    SeedRandom16(0x77);
    Key(KeyF6); // "rand": the draws continue from the generator's state
    EXPECT_EQ(BumpMapCopy(), expected);
}

} // namespace
