// The command table: what a button release or a hotkey left in PendingCommand does, run at
// the end of the same window message.
#include "app/commands.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/panel.h"
#include "app/shell.h"
#include "app/window_proc.h"
#include "objects/builtin_meshes.h"
#include "objects/generated_objects.h"
#include "objects/mesh_ops.h"
#include "objects/object_arrays.h"
#include "objects/object_file.h"
#include "objects/object_writers.h"
#include "objects/profile.h"
#include "pipeline/screen.h"
#include "platform/platform.h"
#include "shading/lights.h"
#include "shading/texture.h"

namespace {
constexpr float ZoomInFactor = 1.2f;  // float32 constants: zoom in then out gives 0.96, not 1
constexpr float ZoomOutFactor = 0.8f;
constexpr uint8_t FirstGeneratedObject = 3; // "cur object" options 3..5 come from the profile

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
    RedrawEditor();
    RegenerateObject();
}

// The new vertices and faces replace the mesh arrays; the five derived arrays follow the new
// counts. Should those not be had, the object is emptied rather than left with arrays shorter
// than its counts.
void Triangulate()
{
    if (Object.VertexCount > SubdivisionLimit || Object.FaceCount > SubdivisionLimit)
        return;
    if (!SubdivideTriangles())
        return;
    Object.KeepMeshArrays = 1;
    const bool sized = AllocateObjectArrays();
    Object.KeepMeshArrays = 0;
    if (!sized) {
        Object.VertexCount = 0;
        Object.FaceCount = 0;
        return;
    }
    PrepareObject();
}

// "r.s." is given arrays for 1440 vertices and 2304 faces, which hold all three generated
// objects; if they cannot be had the previous object stays.
void ChooseRsObject()
{
    const uint16_t vertices = Object.VertexCount, faces = Object.FaceCount;
    Object.FaceCount = RsAllocFaces;
    Object.VertexCount = RsAllocVertices;
    if (!AllocateObjectArrays()) {
        Object.VertexCount = vertices;
        Object.FaceCount = faces;
        return;
    }
    RedrawEditor();
    if (GenerateRsObject(Segments.SegmentParams))
        PrepareObject();
}

void ChangeObject()
{
    switch (ButtonOption(BtnCurrentObject)) {
    case 0:
        // The file read at start-up is still held; a failed read leaves the object as it was.
        LoadObjectFromFileData();
        break;
    case 1:
        if (LoadHeart())
            PrepareObject();
        break;
    case 2:
        if (LoadTetrahedron())
            PrepareObject();
        break;
    case 3:
        ChooseRsObject();
        break;
    default:
        RedrawEditor();
        if (RegenerateObject())
            PrepareObject();
        break;
    }
}
} // namespace

bool GeneratedObjectCurrent()
{
    return ButtonOption(BtnCurrentObject) >= FirstGeneratedObject;
}

bool RegenerateObject()
{
    switch (ButtonOption(BtnCurrentObject)) {
    case 3:
        return GenerateRsObject(Segments.SegmentParams);
    case 4:
        return GeneratePipeObject(Segments.SegmentParams);
    case 5:
        return GenerateRspObject(Segments.SegmentParams);
    default:
        return false;
    }
}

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
        DisplaceVertices(Textures.Texture);
        PrepareObject();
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
