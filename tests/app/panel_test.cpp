// The button table, its lookup, press and release, hotkeys, the panel picture and the font.
#include <algorithm>
#include <string>
#include <vector>

#include "panel_fixture.h"
#include "raster/line2d.h"

namespace {

using PanelTest = PanelFixture;

// The rectangles include all four edge lines, and one free row lies between neighbours: row 20
// still belongs to "rotary", row 21 to nobody, row 22 to "mot. blur". The option text drawn right
// of a button is not clickable, which is why x 213 beside "cur object" finds nothing.
TEST_F(PanelTest, LookupCountsEdgesAndNotGaps)
{
    const struct {
        int16_t x, y;
        int button;
    } cases[] = {
        {2, 2, BtnRotary},        {85, 20, BtnRotary},         {85, 2, BtnRotary},    // edges belong
        {1, 10, -1},              {86, 10, -1},                {50, 21, -1},          // left, right, gap
        {50, 22, BtnMotionBlur},  {50, 240, BtnCurrentSegment}, {50, 241, -1},
        {130, 2, BtnDisplace},    {212, 60, BtnCurrentObject}, {213, 60, -1},
        {170, 61, -1},            {129, 30, -1},               {399, 249, -1},        {-1, -1, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindButton(c.x, c.y), c.button) << "at " << c.x << ", " << c.y;
}

// HandleHotkey is called directly because the window procedure would execute the command within
// the same message and reset PendingCommand before it could be checked.
TEST_F(PanelTest, EveryHotkeyAdvancesItsButtonAndLeavesItsCommand)
{
    const struct {
        uint32_t key;
        ButtonIndex button;
        uint16_t command;
    } cases[] = {
        {0x7b, BtnRotary, CmdRotary},           {0x70, BtnMotionBlur, CmdMotionBlur},
        {0x72, BtnZoomIn, CmdZoomIn},           {0x6b, BtnZoomIn, CmdZoomIn},
        {0x73, BtnZoomOut, CmdZoomOut},         {0x6d, BtnZoomOut, CmdZoomOut},
        {0x74, BtnTexMapping, CmdTexMapping},   {0x09, BtnRandomLight, CmdRandomLight},
        {0x20, BtnDrawModel, CmdDrawModel},     {0x75, BtnBumps, CmdBumps},
        {0x76, BtnTexture, CmdTexture},         {0x77, BtnSaveObject, CmdSaveObject},
        {0x7a, BtnRunStop, CmdRunStop},         {0x78, BtnCurrentSegment, CmdCurrentSegment},
        {0x44, BtnDisplace, CmdDisplace},       {0x54, BtnTriangulate, CmdTriangulate},
        {0x71, BtnCurrentObject, CmdCurrentObject},
    };
    for (const auto& c : cases) {
        // A fresh panel for each key keeps the command left by the previous key from satisfying
        // the next check.
        ResetPanel();
        std::vector<uint8_t> before;
        for (int i = 0; i < ButtonCount; ++i)
            before.push_back(Panel.Buttons[i].option);
        HandleHotkey(c.key);
        EXPECT_EQ(Panel.PendingCommand, c.command) << "key " << c.key;
        for (int i = 0; i < ButtonCount; ++i) {
            // The expectation is built from the option before the key, so it also holds for
            // buttons that start at 1, and the modulo covers a button already at its last option.
            const int expected = i == c.button ? (before[i] + 1) % Panel.Buttons[i].optionCount : before[i];
            EXPECT_EQ(Panel.Buttons[i].option, expected) << "key " << c.key << ", button " << i;
            EXPECT_EQ(Panel.Buttons[i].pressed, 0);
        }
    }
}

TEST_F(PanelTest, OptionsWrapAroundAtTheirCount)
{
    for (int i = 0; i < 13; ++i)
        HandleHotkey(VkSpace);
    EXPECT_EQ(Option(BtnDrawModel), 0); // started at 1: 1 + 13 = 14 wraps
    // "cur object" has six options, so five presses from 0 reach the last one and the sixth wraps.
    for (int i = 0; i < 5; ++i)
        HandleHotkey(0x71);
    EXPECT_EQ(Option(BtnCurrentObject), 5);
    HandleHotkey(0x71);
    EXPECT_EQ(Option(BtnCurrentObject), 0);
}

// A key nobody uses (including 0, the "no second hotkey" word) changes nothing and leaves the
// panel image alone: a mark that a repaint would clear survives.
TEST_F(PanelTest, UnknownKeyNeitherAdvancesNorRepaints)
{
    // 0x171 has the low byte of the "cur object" key 0x71, so a lookup that cut the key to eight
    // bits would fail here. 0x1b is Escape, which the window procedure handles and the hotkey
    // table must not know.
    for (uint32_t key : {0x41u, 0x58u, 0x00u, 0x1bu, 0x171u}) {
        ResetPanel();
        // Pixel 250 lies in row 0, above the first outline in row 2, so no drawing ever covers the
        // mark and only a clear can remove it.
        Panel.PanelImage[250] = 0x12345678;
        HandleHotkey(key);
        EXPECT_EQ(Panel.PendingCommand, CmdNone) << "key " << key;
        for (int i = 0; i < ButtonCount; ++i)
            EXPECT_EQ(Panel.Buttons[i].option, (i == BtnMotionBlur || i == BtnDrawModel || i == BtnRunStop) ? 1 : 0);
        EXPECT_EQ(Panel.PanelImage[250], 0x12345678u) << "key " << key;
    }
}

// Each button has its own pressed flag, so two can be pressed at once. A release looks only at the
// button it happens over, and the command is set by that release, not by the press.
TEST_F(PanelTest, ReleaseAdvancesOnlyAPressedButton)
{
    PressButton(BtnRotary);
    ReleaseButton(BtnMotionBlur); // slid off: nothing advances
    EXPECT_EQ(Option(BtnRotary), 0);
    EXPECT_EQ(Option(BtnMotionBlur), 1);
    EXPECT_EQ(Panel.PendingCommand, CmdNone);
    EXPECT_EQ(Panel.Buttons[BtnRotary].pressed, 1);

    PressButton(BtnTexture); // a second press elsewhere keeps the first one pressed
    ReleaseButton(BtnRotary);
    EXPECT_EQ(Option(BtnRotary), 1);
    EXPECT_EQ(Panel.PendingCommand, CmdRotary);
    EXPECT_EQ(Panel.Buttons[BtnRotary].pressed, 0);
    EXPECT_EQ(Panel.Buttons[BtnTexture].pressed, 1);
    EXPECT_EQ(Option(BtnTexture), 0);
}

// ---------------------------------------------------------------------------------------
// The picture, against a reference drawn pixel by pixel from the font table.
// ---------------------------------------------------------------------------------------

constexpr uint32_t Green = 0x0000ff00, White = 0x00ffffff;

bool GlyphInk(unsigned char ch, int column, int row)
{
    // Sixteen characters share a block of 256 bytes, one 16-byte line per glyph row, with the
    // characters in descending order inside the line. '/' (0x2f) in row 0 is at 2 * 256 + 15 - 15
    // = 512, and '.' is one byte after it.
    const uint8_t bits = PanelFont[(ch >> 4) * 256 + row * 16 + 15 - (ch & 15)];
    // A clear bit is ink, and bit 0 is the leftmost column.
    return ((bits >> column) & 1) == 0;
}

// Right and bottom are inclusive, as in the lookup.
void ReferenceOutline(std::vector<uint32_t>& image, int left, int top, int right, int bottom)
{
    for (int x = left; x <= right; ++x)
        image[top * PanelWidth + x] = image[bottom * PanelWidth + x] = Green;
    for (int y = top; y <= bottom; ++y)
        image[y * PanelWidth + left] = image[y * PanelWidth + right] = Green;
}

void ReferenceText(std::vector<uint32_t>& image, int x, int y, const std::string& text)
{
    for (size_t i = 0; i < text.size(); ++i)
        for (int r = 0; r < 16; ++r)
            for (int c = 0; c < 8; ++c)
                if (GlyphInk(static_cast<unsigned char>(text[i]), c, r))
                    image[(y + r) * PanelWidth + x + 8 * int(i) + c] = White;
}

// Labels are padded to ten characters and options to four, so a label is 80 pixels wide and an
// option 32.
struct ReferenceButton {
    int left, top, right, bottom;
    const char* label;
    std::vector<std::string> options; // empty: the option is not shown
};

// The entries must stand in the order of Panel.Buttons, because the same index picks the rectangle
// here and the live option there.
const ReferenceButton ReferenceButtons[ButtonCount] = {
    {2, 2, 85, 20, "rotary    ", {"y   ", "x   ", "z   "}},
    {2, 22, 85, 40, "mot. blur ", {"on  ", "off "}},
    {2, 42, 85, 60, "zoom in   ", {}},
    {2, 62, 85, 80, "zoom out  ", {}},
    {2, 82, 85, 100, "tex. mapp.", {"p.xy", "p.xz", "p.yz", "sph."}},
    {2, 102, 85, 120, "ran. light", {}},
    {2, 122, 85, 140, "dr. model ", {}},
    {2, 142, 85, 160, "bumps     ", {"rand", "tex "}},
    {2, 162, 85, 180, "texture   ", {"str.", "xor ", "none"}},
    {2, 182, 85, 200, "save obj. ", {}},
    {2, 202, 85, 220, "run / stop", {"stop", "run "}},
    {2, 222, 85, 240, "cur.segm. ", {}},
    {130, 2, 212, 20, "do displ. ", {}},
    {130, 22, 212, 40, "do triang.", {}},
    {130, 42, 212, 60, "cur object", {"file", "hrt ", "tetr", "r.s.", "pipe", "r.sp"}},
};

// Reads the options at the moment of the call, so it must run before they are advanced again.
std::vector<uint32_t> ReferencePanel()
{
    std::vector<uint32_t> image(PanelWidth * PanelHeight, 0);
    for (int i = 0; i < ButtonCount; ++i) {
        const ReferenceButton& b = ReferenceButtons[i];
        ReferenceOutline(image, b.left, b.top, b.right, b.bottom);
        // Text goes on after the outline so that white wins where they meet: glyph row 0 lies on
        // the top line, and at left 130 the last label column is 133 + 79 = 212, the right line.
        ReferenceText(image, b.left + 3, b.top, b.label);
        if (!b.options.empty())
            ReferenceText(image, b.left + 93, b.top, b.options[Panel.Buttons[i].option]);
    }
    return image;
}

// One number per picture keeps a failure readable instead of reporting every wrong pixel.
int CountDifferences(const std::vector<uint32_t>& expected)
{
    int differences = 0;
    for (int i = 0; i < PanelWidth * PanelHeight; ++i)
        differences += Panel.PanelImage[i] != expected[i];
    return differences;
}

// Six steps suffice because the longest option list has six entries; shorter lists simply repeat.
TEST_F(PanelTest, PictureShowsEveryLabelAndEveryOptionLabel)
{
    // Every option label of every button appears once the options have cycled through.
    for (int step = 0; step < 6; ++step) {
        // Text paints only its ink, so the previous option label has to be cleared before the next
        // one is drawn in its place.
        ClearPanelImage();
        RedrawPanel();
        EXPECT_EQ(CountDifferences(ReferencePanel()), 0) << "step " << step;
        for (int i = 0; i < ButtonCount; ++i) {
            PanelButton& b = Panel.Buttons[i];
            b.option = uint8_t((b.option + 1) % b.optionCount);
        }
    }
}

TEST_F(PanelTest, PressDrawsAnInnerOutlineUntilTheNextRedraw)
{
    RedrawPanel();
    PressButton(BtnCurrentObject);
    std::vector<uint32_t> expected = ReferencePanel();
    // The inner outline is inset by 2 on each side, 130 to 132 and 212 to 210, and is drawn over
    // the label, hence after it.
    ReferenceOutline(expected, 132, 44, 210, 58);
    EXPECT_EQ(CountDifferences(expected), 0);
    // The button is still pressed here, so this also shows that a redraw does not bring the inner
    // outline back.
    ClearPanelImage();
    RedrawPanel();
    EXPECT_EQ(CountDifferences(ReferencePanel()), 0);
}

TEST_F(PanelTest, DrawTextKeepsBackgroundAndClipsNothingOutsideItsCells)
{
    // The fill is neither black nor white, so a painted cell background would show up as a
    // difference.
    std::vector<uint32_t> image(40 * 20, 0x11223344);
    DrawText(3, 2, "/.", image.data(), 40);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool inCell = x >= 3 && x < 19 && y >= 2 && y < 18;
            // The inCell test must come first: outside the cells the column or row could be
            // negative or too large for the font table. At x = 12 the character is '.' and its
            // column is (12 - 3) % 8 = 1.
            const bool ink = inCell && GlyphInk(x < 11 ? '/' : '.', (x - 3) % 8, y - 2);
            EXPECT_EQ(image[y * 40 + x], ink ? White : 0x11223344u) << x << ", " << y;
        }
}

// ---------------------------------------------------------------------------------------
// The font: printable ASCII is present, distinct and the right way round.
// ---------------------------------------------------------------------------------------

struct InkBox {
    // The start values lie outside rows 0..15, so the first ink pixel replaces both; a blank glyph
    // keeps them with count 0.
    int count = 0, top = 16, bottom = -1;
    double topX = 0, bottomX = 0; // mean ink column of the top and bottom ink rows
};

InkBox Ink(unsigned char ch)
{
    InkBox box;
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 8; ++c)
            if (GlyphInk(ch, c, r)) {
                ++box.count;
                box.top = std::min(box.top, r);
                box.bottom = std::max(box.bottom, r);
            }
    // Ink in columns 2 and 3 gives 2.5; a larger mean lies further right.
    auto meanColumn = [&](int r) {
        int n = 0, sum = 0;
        for (int c = 0; c < 8; ++c)
            if (GlyphInk(ch, c, r))
                ++n, sum += c;
        return n ? double(sum) / n : 0.0;
    };
    if (box.count) {
        box.topX = meanColumn(box.top);
        box.bottomX = meanColumn(box.bottom);
    }
    return box;
}

TEST(PanelFontTest, PrintableAsciiHasDistinctGlyphs)
{
    EXPECT_EQ(Ink(' ').count, 0);
    std::vector<std::string> seen;
    for (int ch = 0x21; ch <= 0x7e; ++ch) {
        EXPECT_GT(Ink(static_cast<unsigned char>(ch)).count, 0) << "char " << char(ch);
        std::string glyph;
        // Compares the raw font bytes, so two glyphs count as equal only if all 16 rows match.
        for (int r = 0; r < 16; ++r)
            glyph += char(PanelFont[(ch >> 4) * 256 + r * 16 + 15 - (ch & 15)]);
        for (const std::string& other : seen)
            EXPECT_NE(glyph, other) << "char " << char(ch);
        seen.push_back(glyph);
    }
}

// The picture tests take their expected pixels from the same font table, so a flipped or mirrored
// font would pass them. Only the known shapes of characters reveal it.
TEST(PanelFontTest, GlyphsAreUprightAndNotMirrored)
{
    const InkBox slash = Ink('/'), dot = Ink('.'), quote = Ink('\''), underscore = Ink('_');
    EXPECT_GT(slash.topX, slash.bottomX);  // '/' leans right at the top
    EXPECT_LT(Ink('\\').topX, Ink('\\').bottomX);
    EXPECT_GE(dot.top, 8);                 // '.' sits low, '\'' high, '_' lowest
    EXPECT_LT(quote.bottom, 8);
    EXPECT_GE(underscore.bottom, dot.bottom);
    const InkBox l = Ink('L');             // 'L': its foot runs right of its stem
    EXPECT_LT(l.topX, l.bottomX);
}

} // namespace
