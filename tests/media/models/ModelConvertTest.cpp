/*
 * Checks that a file counts as a 3D model by the extension of its name alone, in upper or lower
 * case; the paths need not exist.
 */
#include "media/models/ModelConvert.h"
#include "platform/files/NativePath.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

TEST(ModelConvertTest, ModelFilesByTheirExtensionInAnyCase)
{
    struct Case {
        const char* path;
        bool model;
    };
    // The false rows mark the borders: the last extension decides, so a.fbx.txt is text, and a
    // bare name such as obj or a leading dot as in .stl makes no extension.
    const Case cases[] = {
        {"/m/MODEL.OBJ", true},  {"/m/Scene.GLB", true},   {"/m/rig.ma", true},     {"/m/a.fbx", true},
        {"/m/a.usdz", true},     {"/m/a.dae", true},       {"/m/a.scn", true},      {"/m/a.abc", true},
        {"/m/scene.blend", false}, {"/m/noextension", false}, {"/m/obj", false},    {"/m/a.fbx.txt", false},
        {"/m/.stl", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isModelFile(fileURL(QString::fromUtf8(c.path))), c.model) << c.path;
}

} // namespace
} // namespace tarnwick
