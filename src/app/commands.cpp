// The command table: what a button release or a hotkey left in PendingCommand does, run at
// the end of the same window message.
#include "app/commands.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/panel.h"
#include "app/shell.h"
#include "app/window_proc.h"
#include "objects/object_arrays.h"
#include "objects/object_file.h"
#include "objects/object_writers.h"
#include "pipeline/screen.h"
#include "platform/platform.h"
#include "shading/lights.h"
#include "shading/texture.h"

namespace {
constexpr float ZoomInFactor = 1.2f;  // float32 constants: zoom in then out gives 0.96, not 1
constexpr float ZoomOutFactor = 0.8f;
constexpr uint8_t FirstGeneratedObject = 3; // "cur object" options 3..5 come from the profile
constexpr uint16_t MaxSubdivisionCount = 16000; // vertices and faces: subdivision quadruples faces

// Before the start-up dialog has delivered an object there is nothing for a command to work
// on: no counts and no file data.
bool ObjectExists()
{
    return Object.VertexCount != 0 || Object.FaceCount != 0 || !ObjectFile.ObjectFileData.empty();
}

void ZoomBy(float factor)
{
    Screen.ZoomScale = Screen.ZoomScale * factor;
}

void RandomLights()
{
    RandomizeLights(PlatformReadCounter());
    NormalizeLights();
    BuildLightMap();
    BuildEnvironmentMap();
}

// The next frame prints the new model's label; black first so no longer label shows through.
void ClearLabelStrip()
{
    static const uint32_t black = 0;
    PlatformCopyImage(&black, 1, 1, 0, 0, 1, 1, 0, 0, Screen.ViewWidth, LabelStripHeight);
}

// A new texture, and the bump map anew, since with "tex " it follows the texture.
void MakeTexture()
{
    switch (ButtonOption(BtnTexture)) {
    case 0:
        MakeStripeTexture();
        break;
    case 1:
        MakeXorTexture();
        break;
    default:
        MakeWhiteTexture();
        break;
    }
    BuildBumpMap(ButtonOption(BtnBumps));
}

// A file that cannot be written is reported and the program goes on; the replacing write
// leaves an existing file whole.
void SaveFile(const char* name, const std::vector<uint8_t>& bytes)
{
    std::string error;
    if (!PlatformWriteFileReplacing(name, bytes.data(), bytes.size(), error))
        std::fprintf(stderr, "trivolta: %s was not saved: %s\n", name, error.c_str());
}

// "object.asc" holds the object as last drawn (ScreenVertices), "object.3ds" the normalised one.
void WriteAscObject() { SaveFile("object.asc", BuildAscObjectFile()); }
void Write3dsObject() { SaveFile("object.3ds", Build3dsObjectFile()); }

void NextSegment()
{
    if (!GeneratedObjectCurrent())
        return;
    Segments.CurrentSegment = Segments.CurrentSegment + 1 == 2 ? 0 : Segments.CurrentSegment + 1;
    // RedrawEditor() goes here once the profile editor draws itself.
    RegenerateObject();
}

void Triangulate()
{
    if (Object.VertexCount > MaxSubdivisionCount || Object.FaceCount > MaxSubdivisionCount)
        return;
    // SubdivideTriangles(); KeepMeshArrays := 1; AllocateObjectArrays(); KeepMeshArrays := 0;
    // PrepareObject(), once subdivision exists.
}

void ChangeObject()
{
    switch (ButtonOption(BtnCurrentObject)) {
    case 0:
        // The file read at start-up is still held; a failed read leaves the object as it was.
        LoadObjectFromFileData();
        break;
    case 1:
        // LoadHeart(), PrepareObject(), once the built-in meshes exist.
        break;
    case 2:
        // LoadTetrahedron(), PrepareObject(), once the built-in meshes exist.
        break;
    default:
        // "r.s.": FaceCount := 2304, VertexCount := 1440, AllocateObjectArrays(); then for all
        // three: RedrawEditor(), the generator, PrepareObject(), once they exist.
        RegenerateObject();
        break;
    }
}
} // namespace

bool GeneratedObjectCurrent()
{
    return ButtonOption(BtnCurrentObject) >= FirstGeneratedObject;
}

// Calls the generator of the current object once the generated objects exist: GenerateRsObject
// for "cur object" option 3, GeneratePipeObject for 4, GenerateRspObject for 5.
void RegenerateObject() {}

// PendingCommand is cleared before the command runs, so a message handled inside the command
// (a dialog's own loop) cannot run it a second time. The projection option is handed to the
// texture state first: the object code reads it there whenever it prepares an object.
void ExecutePendingCommand()
{
    Textures.TexMapping = ButtonOption(BtnTexMapping);
    const uint16_t command = Panel.PendingCommand;
    Panel.PendingCommand = CmdNone;
    if (command == CmdNone || !ObjectExists())
        return;
    switch (command) {
    case CmdZoomIn:
        ZoomBy(ZoomInFactor);
        break;
    case CmdZoomOut:
        ZoomBy(ZoomOutFactor);
        break;
    case CmdTexMapping:
        GenerateTexCoords();
        break;
    case CmdRandomLight:
        RandomLights();
        break;
    case CmdDrawModel:
        ClearLabelStrip();
        break;
    case CmdBumps:
        BuildBumpMap(ButtonOption(BtnBumps));
        break;
    case CmdTexture:
        MakeTexture();
        break;
    case CmdSaveObject:
        WriteAscObject();
        Write3dsObject();
        break;
    case CmdCurrentSegment:
        NextSegment();
        break;
    case CmdDisplace:
        // DisplaceVertices(), PrepareObject(), once displacement exists.
        break;
    case CmdTriangulate:
        Triangulate();
        break;
    case CmdCurrentObject:
        ChangeObject();
        break;
    default: // rotary, motion blur, run / stop: the new option is read where it acts
        break;
    }
}
