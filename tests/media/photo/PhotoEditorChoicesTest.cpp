/*
 * Checks the choices the photo editor offers: the panels, the crop aspects and the layer tools,
 * with their titles and order. The aspects also turn into a crop ratio, which is relative to the
 * picture, because a crop is given in fractions of its width and height. A free aspect has no
 * ratio, nor has any aspect for a picture without a usable size.
 */
#include "media/photo/PhotoEditorChoices.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <tuple>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

TEST(PhotoEditorChoicesTest, TheCropRatioIsTheAspectOverThePicturesProportions)
{
    // For a square in a picture of 4000 by 2000 the ratio is 1 / (4000 / 2000) = 0.5: the crop
    // takes half the share of the width that it takes of the height. An aspect equal to the
    // picture's own gives 1.
    const std::vector<std::tuple<PhotoAspect, double, double, std::optional<double>>> cases{
        {PhotoAspect::free, 4000, 2000, std::nullopt},
        {PhotoAspect::original, 4000, 2000, 1.0},
        {PhotoAspect::square, 4000, 2000, 0.5},
        {PhotoAspect::portrait, 1000, 1000, 0.8},
        {PhotoAspect::photo, 3000, 2000, 1.0},
        {PhotoAspect::wide, 1600, 900, 1.0},
        {PhotoAspect::story, 900, 1600, 1.0},
        {PhotoAspect::wide, 1000, 1000, 16.0 / 9.0},
    };
    for (const auto& [aspect, width, height, expected] : cases) {
        SCOPED_TRACE(title(aspect).toStdString());
        const std::optional<double> ratio = cropRatio(aspect, width, height);
        // Comparing presence first ends the test before an empty ratio could be dereferenced
        // below.
        ASSERT_EQ(ratio.has_value(), expected.has_value());
        if (expected) {
            EXPECT_NEAR(*ratio, *expected, 1e-12);
        }
    }
}

TEST(PhotoEditorChoicesTest, APictureWithoutHeightOrWidthHasNoRatioForAnyAspect)
{
    // This includes the original aspect, whose ratio is otherwise 1 whatever the size.
    for (const PhotoAspect aspect : kPhotoAspects) {
        EXPECT_EQ(cropRatio(aspect, 4000, 0), std::nullopt) << title(aspect).toStdString();
        EXPECT_EQ(cropRatio(aspect, 4000, -3), std::nullopt) << title(aspect).toStdString();
        EXPECT_EQ(cropRatio(aspect, 0, 3000), std::nullopt) << title(aspect).toStdString();
    }
}

TEST(PhotoEditorChoicesTest, TheChoicesAreTitledInTheirOrder)
{
    QStringList panels, aspects, tools;
    for (const PhotoPanel panel : kPhotoPanels)
        panels << title(panel);
    for (const PhotoAspect aspect : kPhotoAspects)
        aspects << title(aspect);
    for (const PhotoLayerTool tool : kPhotoLayerTools)
        tools << title(tool);
    EXPECT_EQ(panels, QStringList({u"Annotate"_s, u"Adjust"_s, u"Crop"_s, u"Layers"_s}));
    EXPECT_EQ(aspects, QStringList({u"Free"_s, u"Original"_s, u"1:1"_s, u"4:5"_s, u"3:2"_s, u"16:9"_s, u"9:16"_s}));
    EXPECT_EQ(tools, QStringList({u"Move"_s, u"Rectangle"_s, u"Ellipse"_s, u"Lasso"_s}));
}

} // namespace
} // namespace tarnwick
