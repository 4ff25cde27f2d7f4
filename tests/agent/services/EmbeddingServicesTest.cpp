#include "agent/services/EmbeddingServices.h"

#include "platform/files/NativePath.h"
#include "search/semantic/EmbeddingFixtures.h"
#include "search/semantic/SemanticMatch.h"
#include "search/vlm/VisionPreviews.h"
#include "support/MediaFixtures.h"
#include "support/RunTask.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// A picture tower whose answer the test chooses by the picture's colour,
// of a length of its own for green.
class ChosenVectors final : public EmbeddingBackend {
public:
    QList<Input> inputs() const override { return {Input{"pixel_values", Input::Kind::picture, {32, 32}, {}}}; }
    QStringList outputs() const override { return {"image_embeds"}; }
    Prediction predict(const Features& features) const override
    {
        const QImage& picture = std::get<QImage>(features.at("pixel_values"));
        // The middle pixel stands for the whole picture, as the test pictures have one solid
        // colour. Red passes neither threshold and gets the last answer.
        const QColor middle = picture.pixelColor(picture.width() / 2, picture.height() / 2);
        if (middle.green() > 150)
            return {{"image_embeds", std::vector<float>{1, 0, 0}}};
        if (middle.blue() > 150)
            return {{"image_embeds", std::vector<float>{0.8f, 0.6f}}};
        return {{"image_embeds", std::vector<float>{0.6f, 0.8f}}};
    }
};

// Both services over one cache of the tiny model's encoder with the chosen
// picture tower, the real previews reading the files.
class EmbeddingServicesTest : public test::TempHomeTest {
protected:
    EmbeddingServicesTest()
    {
        // The encoder is captured by value, so the loader does not depend on the fixture. The
        // constructor's body runs after the members are built, so "counted" and "tools" are ready.
        addEmbeddingServices(tools, std::make_shared<EmbeddingCache>(
                                        [encoder = counted.encoder] { return SemanticMatch::availableEncoder(encoder); },
                                        [](const QUrl& file) { return VisionLM::previewImage(file, 512); }));
    }

    QUrl picture(const QString& name, QColor colour)
    {
        return fileURL(temp.file(name, test::solidPicture(64, 48, colour, "png")));
    }

    test::CountedEncoder counted{std::make_shared<ChosenVectors>()};
    Tools tools{QUrl()};
};

TEST_F(EmbeddingServicesTest, LooksIsTheProductOfTheVectorsTheEmbedderKeeps)
{
    const QUrl red = picture(u"red.png"_s, Qt::red);
    const QUrl blue = picture(u"blue.png"_s, Qt::blue);
    const QUrl green = picture(u"green.png"_s, Qt::green);
    ASSERT_TRUE(tools.embedder && tools.looks);

    const std::optional<QList<float>> vector = test::runTask(tools.embedder(red));
    ASSERT_TRUE(vector);
    ASSERT_EQ(vector->size(), 2);
    EXPECT_NEAR(vector->at(0), 0.6f, 1e-6);
    EXPECT_NEAR(vector->at(1), 0.8f, 1e-6);
    // Red is (0.6, 0.8) and blue (0.8, 0.6), so the product is 0.48 + 0.48 = 0.96.
    const std::optional<float> alike = test::runTask(tools.looks(red, blue));
    ASSERT_TRUE(alike);
    EXPECT_NEAR(*alike, 0.96f, 1e-6);
    // Red was asked for twice and blue once, yet two pictures were embedded.
    EXPECT_EQ(counted.pictures(), 2) << "red was embedded once, for both services";

    // Green's vector has three numbers and red's two. Multiplying over the shorter length would
    // give 0.6, a believable but meaningless likeness.
    EXPECT_EQ(test::runTask(tools.looks(red, green)), std::nullopt) << "lengths differ: no answer, not 0";
    EXPECT_EQ(test::runTask(tools.looks(red, fileURL(temp / u"missing.png"_s))), std::nullopt);
    EXPECT_EQ(test::runTask(tools.embedder(fileURL(temp / u"missing.png"_s))), std::nullopt);
}

} // namespace
} // namespace tarnwick::Agent
