/*
 * Turns benchmark results into CSV text; writing it to a file is left to the caller.
 * CurrentBenchContext gathers what is the same for the whole run from the Object and Screen
 * globals, the platform and the build strings, and BenchCsvText puts it around each row's own
 * figures. The context is a snapshot, so the object must be loaded and the screen laid out before
 * it is taken.
 */
#include "app/bench_csv.h"

#include <cstdio>

#include "app/build_info.h"
#include "objects/object_arrays.h"
#include "pipeline/render_frame.h"
#include "pipeline/screen.h"
#include "platform/platform.h"

namespace {
const char* const CsvHeader = "object,vertices,faces,screen,view,model,label,frames,warmup_frames,median_ms,min_ms,"
                              "max_ms,mean_ms,processor,compiler,flags\n";

// A field with a comma, a quote or a line break is quoted, its quotes doubled.
std::string CsvField(const std::string& text)
{
    // Text without these characters, the empty string included, goes out unquoted, while a"b
    // becomes "a""b".
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string Milliseconds(double ms)
{
    char text[32];
    // Three decimals, so 1.23456 is written as 1.235.
    std::snprintf(text, sizeof text, "%.3f", ms);
    return text;
}
} // namespace

BenchContext CurrentBenchContext(const std::string& objectPath, int warmupFrames)
{
    BenchContext c;
    c.object = FileNameOf(objectPath);
    c.vertices = Object.VertexCount;
    c.faces = Object.FaceCount;
    c.screenWidth = Screen.ScreenWidth;
    c.screenHeight = Screen.ScreenHeight;
    c.viewWidth = Screen.ViewWidth;
    c.viewHeight = Screen.ViewHeight;
    c.warmupFrames = warmupFrames;
    c.processor = PlatformProcessorName();
    c.compiler = BuildCompiler;
    c.flags = BuildFlags;
    return c;
}

std::string BenchCsvText(const std::vector<BenchRow>& rows, const BenchContext& c)
{
    std::string text = CsvHeader;
    // Width and height share one field, such as 1280x800. Nothing here depends on the row, so it
    // is built once.
    const std::string common = CsvField(c.object) + ',' + std::to_string(c.vertices) + ',' + std::to_string(c.faces) +
                               ',' + std::to_string(c.screenWidth) + 'x' + std::to_string(c.screenHeight) + ',' +
                               std::to_string(c.viewWidth) + 'x' + std::to_string(c.viewHeight) + ',';
    // The line feed that ends a row is part of this string, so the loop adds none.
    const std::string build = CsvField(c.processor) + ',' + CsvField(c.compiler) + ',' + CsvField(c.flags) + "\n";
    for (const BenchRow& r : rows) {
        text += common + std::to_string(r.model) + ',' + CsvField(TrimmedModelLabel(r.model)) + ',' +
                std::to_string(r.frames) + ',' + std::to_string(c.warmupFrames) + ',' + Milliseconds(r.times.median) +
                ',' + Milliseconds(r.times.min) + ',' + Milliseconds(r.times.max) + ',' +
                Milliseconds(r.times.mean) + ',' + build;
    }
    return text;
}
