/*
 * Checks that ZeroShotClassifier scores a picture against one phrase for each label, on tiny
 * models installed in a temporary home. The expected confidences are worked out separately in
 * expected() from the same encoder's picture and text embeddings. The classifier gets its encoder
 * through a function, which lets a test switch models between two calls or give none at all. The
 * fixture holds the encoders and winds them down before its members and base class are destroyed.
 */
#include "search/visual/ImageClassifier.h"

#include "media/images/PixelPrep.h"
#include "platform/threads/WorkPool.h"
#include "search/semantic/SemanticCatalog.h"
#include "search/semantic/SemanticEncoder.h"
#include "support/ManualClock.h"
#include "support/TempHome.h"
#include "support/TinySigLip.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <random>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;
using test::TinySigLip;

// The seed makes the picture repeatable, but no test relies on a certain pixel: expected values
// are computed from the picture itself.
QImage noise(int width, int height, unsigned seed)
{
    std::mt19937 random(seed);
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(int(random() % 256), int(random() % 256), int(random() % 256)));
    }
    return image;
}

class ImageClassifierTest : public test::TempHomeTest {
protected:
    ~ImageClassifierTest() override
    {
        // The order matters: models are released first, then events already posted are handled,
        // then the pool's running work is waited for, all while the encoders and the clock still
        // exist. A test creates only the encoders it needs, hence the null check.
        for (const std::shared_ptr<SemanticEncoder>& encoder : {base, large}) {
            if (encoder)
                encoder->releaseModels();
        }
        QCoreApplication::processEvents();
        workPool().waitForDone();
    }

    // The confidence the model gives the picture and the phrase, worked out
    // here from the encoder's own embeddings.
    static double expected(SemanticEncoder& encoder, const QImage& picture, const QString& phrase)
    {
        const std::vector<float> image = encoder.embedImage(PixelPrep::flattened(picture));
        const std::vector<float> text = encoder.embedText(phrase);
        // The 0.0 makes the sum run in double; an integer 0 would cut every partial sum to a whole
        // number. The dot product stands for the cosine, which takes embeddings of unit length.
        const double cosine = std::inner_product(image.begin(), image.end(), text.begin(), 0.0);
        const SemanticModel::Manifest& manifest = encoder.manifest();
        // The logistic function of the scaled cosine: with scale 3 and bias 0.5, a cosine of 0.2
        // gives 1 / (1 + exp(-1.1)), about 0.75.
        return 1 / (1 + std::exp(-(cosine * manifest.logitScale + manifest.logitBias)));
    }

    std::shared_ptr<test::ManualClock> clock = std::make_shared<test::ManualClock>();
    std::shared_ptr<SemanticEncoder> base;
    std::shared_ptr<SemanticEncoder> large;
};

TEST_F(ImageClassifierTest, EveryLabelIsScoredAgainstAPhotoOfItsWordsOnTheModel)
{
    // A gentle scale, so the tiny model's cosines do not all end near 0 or
    // 1, and room for the whole phrase, which would otherwise be cut to the
    // same first eight tokens for every label.
    SemanticModel::Manifest gentle = SemanticModel::base();
    // With scale 3 and bias 0.5 the logit stays between -2.5 and 3.5, so confidences lie between
    // about 0.08 and 0.97.
    gentle.logitScale = 3;
    gentle.logitBias = 0.5;
    gentle.contextLength = 32;
    TinySigLip::Shape shape;
    shape.context = 32;
    TinySigLip(shape).install(gentle);
    base = SemanticEncoder::create(gentle, clock);
    const ZeroShotClassifier classifier([&] { return base; });
    const QImage picture = noise(48, 32, 7);
    const QList<VisualAsset::Label> labels = classifier.classify(picture);
    ASSERT_EQ(labels.size(), ImageClassifier::labelNames().size());
    // The index is the label's place in the answer, so this also pins the order of the labels.
    // Underscores in a name become spaces in its phrase.
    const struct {
        qsizetype index;
        QString name;
        QString phrase;
    } table[] = {
        {0, u"car"_s, u"a photo of car"_s},
        {10, u"water_body"_s, u"a photo of water body"_s},
        {30, u"sunset_sunrise"_s, u"a photo of sunset sunrise"_s},
        {65, u"landscape"_s, u"a photo of landscape"_s},
    };
    for (const auto& row : table) {
        EXPECT_EQ(labels[row.index].name, row.name);
        EXPECT_NEAR(labels[row.index].confidence, expected(*base, picture, row.phrase), 1e-6) << row.name.toStdString();
    }
    // Not the same for every label: the phrases differ.
    EXPECT_NE(labels[0].confidence, labels[10].confidence);
}

TEST_F(ImageClassifierTest, TheLabelVectorsOfOneModelAreNeverUsedForAnother)
{
    TinySigLip().install(SemanticModel::base());
    TinySigLip(TinySigLip::Shape{}, TinySigLip::DType::F32, 99).install(SemanticModel::so400m());
    base = SemanticEncoder::create(SemanticModel::base(), clock);
    large = SemanticEncoder::create(SemanticModel::so400m(), clock);
    std::shared_ptr<SemanticEncoder> active = base;
    // `active` is captured by reference, so assigning it below changes the model under this same
    // classifier.
    const ZeroShotClassifier classifier([&] { return active; });
    const QImage picture = noise(32, 32, 3);
    const QList<VisualAsset::Label> first = classifier.classify(picture);
    active = large;
    const QList<VisualAsset::Label> second = classifier.classify(picture);
    ASSERT_EQ(first.size(), second.size());
    EXPECT_NEAR(first[3].confidence, expected(*base, picture, u"a photo of dog"_s), 1e-6);
    // Label vectors left over from the first model would be compared with the second model's
    // picture embedding and miss this value.
    EXPECT_NEAR(second[3].confidence, expected(*large, picture, u"a photo of dog"_s), 1e-6);
    EXPECT_NE(first, second);
}

TEST_F(ImageClassifierTest, WithoutAnInstalledModelThereAreNoLabels)
{
    base = SemanticEncoder::create(SemanticModel::base(), clock);
    // Three ways to have no model: an encoder whose model was never installed, no encoder at all,
    // and the system's classifier in a home without models. Each gives an empty list, not a
    // failure.
    EXPECT_TRUE(ZeroShotClassifier([&] { return base; }).classify(noise(32, 32, 1)).isEmpty());
    EXPECT_TRUE(ZeroShotClassifier([] { return nullptr; }).classify(noise(32, 32, 1)).isEmpty());
    EXPECT_TRUE(ImageClassifier::system()->classify(noise(32, 32, 1)).isEmpty());
}

} // namespace
} // namespace tarnwick
