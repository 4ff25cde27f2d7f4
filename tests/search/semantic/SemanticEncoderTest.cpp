#include "platform/threads/WorkPool.h"
#include "search/semantic/SemanticEncoder.h"
#include "search/semantic/SemanticModel.h"
#include "support/ManualClock.h"

#include <QCoreApplication>
#include <QPainter>
#include <QThreadPool>
#include <QtConcurrent>

#include <gtest/gtest.h>

#include <cmath>

namespace tarnwick {
namespace {

using namespace std::chrono_literals;
using Failure = SemanticModel::Failure;

const QString kNotInstalled = QStringLiteral("The SigLIP 2 model is not installed — Settings ▸ Tools ▸ Semantic search.");

// A network that embeds a picture as its mean red, green and blue: global
// average pooling over each plane, flattened to three numbers.
std::shared_ptr<SemanticEncoder::ImageModel> meanColourModel()
{
    auto model = std::make_shared<SemanticEncoder::ImageModel>();
    cv::dnn::LayerParams pooling;
    pooling.set("pool", "ave");
    pooling.set("global_pooling", true);
    model->net.addLayerToPrev("pool", "Pooling", pooling);
    cv::dnn::LayerParams flatten;
    model->net.addLayerToPrev("embedding", "Flatten", flatten);
    model->net.setInputsNames({"picture"});
    return model;
}

QImage picture(QSize size, const QList<std::pair<QRect, QColor>>& areas)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    for (const auto& [area, colour] : areas)
        painter.fillRect(area, colour);
    return image;
}

void expectVector(const std::vector<float>& actual, const std::vector<float>& expected, const char* what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-4) << what << " at " << i;
}

class SemanticEncoderTest : public testing::Test {
protected:
    ~SemanticEncoderTest() override
    {
        // Lets every pending release end before the clock goes.
        pass(SemanticEncoder::kIdleRelease);
    }

    // Moves the clock on, wakes the sleepers that are due and lets the
    // releases they start finish.
    void pass(test::ManualClock::Duration duration)
    {
        clock->advance(duration);
        QCoreApplication::processEvents();
        workPool().waitForDone();
    }

    std::shared_ptr<SemanticEncoder> loadedEncoder()
    {
        auto encoder = SemanticEncoder::create(clock);
        encoder->installImageModel(meanColourModel(), QSize(8, 8), "picture", "embedding");
        return encoder;
    }

    std::shared_ptr<test::ManualClock> clock = std::make_shared<test::ManualClock>();
};

TEST_F(SemanticEncoderTest, TheWholePictureIsResizedToTheInputAndEmbeddedAsAUnitVector)
{
    struct Case {
        const char* what;
        QImage image;
        std::vector<float> embedding;
    };
    const float tenth = float(1 / std::sqrt(10.0));
    const Case cases[] = {
        {"one colour", picture({64, 32}, {{{0, 0, 64, 32}, QColor(30, 40, 0)}}), {0.6f, 0.8f, 0}},
        // A centre crop to the square input would lose the red quarter.
        {"a wide picture, its left quarter red",
         picture({200, 100}, {{{0, 0, 50, 100}, Qt::red}, {{50, 0, 150, 100}, Qt::blue}}), {tenth, 0, 3 * tenth}},
        {"a tall picture, its top quarter green",
         picture({40, 160}, {{{0, 0, 40, 40}, Qt::green}}), {0, 1, 0}},
        {"black, all zeros", picture({16, 16}, {}), {0, 0, 0}},
    };
    const auto encoder = loadedEncoder();
    for (const Case& c : cases)
        expectVector(encoder->encode(c.image), c.embedding, c.what);
}

TEST_F(SemanticEncoderTest, TheOutputBecomesAUnitVectorUnlessItIsAllZeros)
{
    struct Case {
        const char* what;
        cv::Mat output;
        std::vector<float> vector;
    };
    const Case cases[] = {
        {"one element 3", cv::Mat(1, 1, CV_32F, cv::Scalar(3)), {1}},
        {"all zeros", cv::Mat::zeros(1, 4, CV_32F), {0, 0, 0, 0}},
        {"3 and 4 as doubles", (cv::Mat_<double>(1, 2) << 3, 4), {0.6f, 0.8f}},
        {"rows in order", (cv::Mat_<float>(2, 2) << 0, -2, 0, 0), {0, -1, 0, 0}},
    };
    for (const Case& c : cases)
        expectVector(SemanticEncoder::vector({{"embedding", c.output}}, "embedding"), c.vector, c.what);
}

TEST_F(SemanticEncoderTest, AMissingOrEmptyOutputIsNoEmbedding)
{
    const SemanticEncoder::Prediction predictions[] = {
        {},
        {{"other", cv::Mat(1, 1, CV_32F, cv::Scalar(3))}},
        {{"embedding", cv::Mat()}},
    };
    for (const SemanticEncoder::Prediction& prediction : predictions) {
        try {
            SemanticEncoder::vector(prediction, "embedding");
            ADD_FAILURE() << "an embedding from " << prediction.size() << " outputs";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.kind(), Failure::Case::noOutput);
            EXPECT_EQ(failure.message(), "The model returned no embedding.");
        }
    }

    const auto encoder = SemanticEncoder::create(clock);
    encoder->installImageModel(meanColourModel(), QSize(8, 8), "picture", "no such layer");
    EXPECT_THROW(encoder->encode(picture({8, 8}, {})), Failure);
}

TEST_F(SemanticEncoderTest, OpenCVRefusalsReachTheCallerUnchanged)
{
    const auto encoder = loadedEncoder();
    EXPECT_THROW(encoder->encode(QImage()), cv::Exception) << "a null picture";
    const auto misnamed = SemanticEncoder::create(clock);
    misnamed->installImageModel(meanColourModel(), QSize(8, 8), "no such input", "embedding");
    EXPECT_THROW(misnamed->encode(picture({8, 8}, {})), cv::Exception);
}

TEST_F(SemanticEncoderTest, WithoutAModelTheEncodingFailsAndArmsNoRelease)
{
    const auto encoder = SemanticEncoder::create(clock);
    try {
        encoder->encode(picture({8, 8}, {}));
        ADD_FAILURE() << "an embedding without a model";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.kind(), Failure::Case::notInstalled);
        EXPECT_EQ(failure.message(), kNotInstalled);
    }
    EXPECT_TRUE(clock->sleeps().isEmpty());
}

TEST_F(SemanticEncoderTest, EachEncodingPushesTheReleaseBackAndAReleasedModelIsNotRearmed)
{
    const auto encoder = loadedEncoder();
    const QImage image = picture({8, 8}, {{{0, 0, 8, 8}, Qt::red}});
    encoder->encode(image);
    pass(299s);
    encoder->encode(image);
    pass(1s); // the first release was due now
    EXPECT_TRUE(encoder->hasImageModel()) << "the second encoding pushed the release back";

    pass(299s);
    EXPECT_FALSE(encoder->hasImageModel()) << "released 300 s after the last encoding";
    EXPECT_EQ(clock->sleepers(), 0);

    try {
        encoder->encode(image);
        ADD_FAILURE() << "an embedding after the release";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.message(), kNotInstalled);
    }
    EXPECT_EQ(clock->sleeps().size(), 2) << "the failed encoding armed no release";
    EXPECT_EQ(clock->sleepers(), 0);

    encoder->installImageModel(meanColourModel(), QSize(8, 8), "picture", "embedding");
    expectVector(encoder->encode(image), {1, 0, 0}, "loaded again");
}

TEST_F(SemanticEncoderTest, ExplicitReleaseDropsTheModelAndCancelsThePendingOne)
{
    const auto encoder = loadedEncoder();
    encoder->encode(picture({8, 8}, {}));
    encoder->releaseModels();
    EXPECT_FALSE(encoder->hasImageModel());
    encoder->installImageModel(meanColourModel(), QSize(8, 8), "picture", "embedding");
    pass(SemanticEncoder::kIdleRelease);
    EXPECT_TRUE(encoder->hasImageModel()) << "the release cancelled by releaseModels did not run";
}

TEST_F(SemanticEncoderTest, EncodingsOnSeveralThreadsAtOnceEachGetTheirEmbedding)
{
    const auto encoder = loadedEncoder();
    QList<QImage> images;
    for (int i = 0; i < 16; ++i)
        images.append(picture({32, 32}, {{{0, 0, 32, 32}, QColor(10 * i + 10, 5 * i, 0)}}));
    const QList<std::vector<float>> embeddings =
        QtConcurrent::blockingMapped(images, [&](const QImage& image) { return encoder->encode(image); });
    // The release each encoding re-arms is posted to the main thread.
    QCoreApplication::processEvents();
    for (int i = 0; i < 16; ++i) {
        const double length = std::hypot(10.0 * i + 10, 5.0 * i);
        expectVector(embeddings[i], {float((10 * i + 10) / length), float(5 * i / length), 0}, "threaded");
    }
}

} // namespace
} // namespace tarnwick
