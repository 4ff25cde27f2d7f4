/*
 * Checks what the upscaling modes say about themselves and when they can be used. The first test
 * pins the exact English wording, so a change of text has to be made here too. The second fills
 * temporary folders with named networks and asks both isAvailable and modelPath, which have to
 * agree about what is present. The folder comes from an environment variable, so the steps of that
 * test build on each other and their order matters.
 */
#include "media/upscaler/UpscaleNetwork.h"
#include "media/upscaler/UpscalerFailure.h"
#include "media/upscaler/UpscalerMode.h"
#include "media/upscaler/UpscalerModels.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Upscaler {
namespace {

class UpscalerModeTest : public test::TempFolderTest {};

TEST_F(UpscalerModeTest, EachModeHasItsTitle)
{
    EXPECT_EQ(Mode(Mode::photo).title(), u"Photo"_s);
    EXPECT_EQ(Mode(Mode::graphics).title(), u"Graphics"_s);
    EXPECT_EQ(Mode(Mode::fast).title(), u"Fast"_s);
    EXPECT_EQ(Mode(Mode::accurate).title(), u"Accurate"_s);
    EXPECT_EQ(Failure::noModel().message(), u"The upscaling model isn't in this copy of Tarnwick."_s);
    EXPECT_EQ(Mode(Mode::accurate).detail(),
              u"SwinIR: keeps closest to the original and invents the least — softer, but nothing that wasn't there."_s);
    EXPECT_EQ(Mode(Mode::fast).detail(),
              u"10–20 times faster, slightly simpler detail. Noise reduction sets how much grain and JPEG blocking is cleaned."_s);
    EXPECT_EQ(title(Denoise::low), u"Low"_s);
    EXPECT_EQ(title(Denoise::medium), u"Medium"_s);
    EXPECT_EQ(title(Denoise::high), u"High"_s);
}

// A mode is available exactly when its own network lies in the models
// folder; the folder the variable names comes before the program's.
TEST_F(UpscalerModeTest, AModeIsAvailableWhenItsNetworkIsInTheModelsFolder)
{
    // Declared before the variable is first set, since both the set and the later unset go through
    // this object.
    test::ScopedEnvironment environment;
    const QString models = temp.folder(u"models"_s);
    environment.set("VELLORAN_MODELS", models.toUtf8());
    // One network is made as a folder and the next as a plain file; photo and fast both have to be
    // found.
    temp.folder(u"models/RealESRGANx4.onnx"_s);
    temp.file(u"models/RealESRGANGeneral.onnx"_s);
    // Without the .onnx ending the file doesn't count, so graphics stays unavailable.
    temp.file(u"models/RealESRGANx4Anime"_s);
    EXPECT_TRUE(Mode(Mode::photo).isAvailable());
    EXPECT_TRUE(Mode(Mode::fast).isAvailable());
    EXPECT_FALSE(Mode(Mode::graphics).isAvailable());
    EXPECT_FALSE(Mode(Mode::accurate).isAvailable());

    const QString resources = temp.folder(u"share"_s);
    // In the program's resources the networks lie one level down, in Models, while the variable
    // names their folder directly.
    temp.folder(u"share/Models/RealESRGANx4Anime.onnx"_s);
    EXPECT_EQ(modelPath(u"RealESRGANx4Anime"_s, resources), resources + u"/Models/RealESRGANx4Anime.onnx"_s);
    EXPECT_EQ(modelPath(u"RealESRGANx4"_s, resources), models + u"/RealESRGANx4.onnx"_s);
    // From here just the resources are searched, and they hold the Anime network alone, so
    // RealESRGANx4 has no path.
    environment.unset("VELLORAN_MODELS");
    EXPECT_EQ(modelPath(u"RealESRGANx4"_s, resources), std::nullopt);
    EXPECT_FALSE(Mode(Mode::photo).isAvailable());
}

} // namespace
} // namespace tarnwick::Upscaler
