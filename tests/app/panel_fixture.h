// The headless platform on a 1920 x 1080 screen with the panel, the input state and the
// object as at start-up: the panel sits at client x 1520..1919, the editor at (1520, 580).
#pragma once
#include <gtest/gtest.h>

#include <cstring>

#include "app/panel.h"
#include "app/window_proc.h"
#include "objects/object_arrays.h"
#include "objects/object_file.h"
#include "objects/object_writers.h"
#include "pipeline/screen.h"
#include "platform/platform.h"

class PanelFixture : public ::testing::Test {
protected:
    static constexpr int PanelX = 1920 - PanelWidth;

    void SetUp() override
    {
        PlatformConfig config;
        config.backend = Backend::Headless;
        config.counterFixed = true;
        config.counterValue = 0x1234;
        ASSERT_TRUE(PlatformStart(config));
        SetScreenGeometry(1920, 1080);
        ResetPanel();
        ClearPanelImage();
        Input = InputState();
        Segments = SegmentState();
    }
    void TearDown() override
    {
        FreeObjectArrays();
        Object.VertexCount = 0;
        Object.FaceCount = 0;
        ObjectFile = ObjectFileState();
        PlatformStop();
    }

    static int32_t Send(uint32_t message, int x = 0, int y = 0, uint32_t wParam = 0)
    {
        return MainWindowProc(message, wParam, PackPointParam(x, y));
    }
    static void Key(uint32_t key) { MainWindowProc(MsgKeyDown, key, 0); }
    // Stands in for a loaded object: the commands act only once one exists.
    static void PretendObjectLoaded() { Object.VertexCount = 4, Object.FaceCount = 4; }
    static uint8_t Option(ButtonIndex b) { return Panel.Buttons[b].option; }
    // The object file read at start-up, kept as the "file" choice: a tetrahedron of four corners,
    // loaded and prepared.
    static void LoadTetrahedronFile()
    {
        const Vec3 corners[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        const Face faces[4] = {{0, 1, 2}, {0, 3, 1}, {0, 2, 3}, {1, 3, 2}};
        Object.VertexCount = 4;
        Object.FaceCount = 4;
        ASSERT_TRUE(AllocateObjectArrays());
        std::memcpy(Object.Vertices, corners, sizeof corners);
        std::memcpy(Object.Faces, faces, sizeof faces);
        SetObjectFileData(Build3dsObjectFile());
        ASSERT_TRUE(LoadObjectFromFileData());
    }
};
