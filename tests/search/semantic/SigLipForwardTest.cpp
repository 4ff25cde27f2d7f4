// The forward pass of both towers over real weights files of the tiny model,
// against the plain loop reference, and the files it refuses to load.
#include "platform/files/NativePath.h"
#include "search/semantic/SemanticModel.h"
#include "search/semantic/SigLipForward.h"
#include "support/TempFolder.h"
#include "support/TinySigLip.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace tarnwick {
namespace {

using test::TinySigLip;
using Failure = SemanticModel::Failure;
using DType = TinySigLip::DType;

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

class SigLipForwardTest : public testing::Test {
protected:
    QUrl write(const QByteArray& content, const QString& name)
    {
        const QString path = temp.path() + "/" + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return fileURL(path);
    }

    static void expectNear(const std::vector<float>& actual, const std::vector<double>& expected, const std::string& what)
    {
        ASSERT_EQ(actual.size(), expected.size()) << what;
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(actual[i], expected[i], 1e-5) << what << " at " << i;
    }

    static std::vector<float> output(const SigLipForward& tower, const EmbeddingBackend::Features& features)
    {
        const EmbeddingBackend::Prediction prediction = tower.predict(features);
        EXPECT_EQ(prediction.size(), 1u);
        return prediction.begin()->second;
    }

    static EmbeddingBackend::MultiArray ids(const std::vector<qint32>& row)
    {
        return {{1, qint64(row.size())}, row};
    }

    test::TempFolder temp;
};

TEST_F(SigLipForwardTest, BothTowersEqualThePlainReference)
{
    struct Case {
        const char* what;
        DType dtype;
        qint64 embedding;
    };
    const Case cases[] = {
        {"F32 weights, embedding 8", DType::F32, 8},
        {"F16 weights, embedding 8", DType::F16, 8},
        {"BF16 weights, embedding 8", DType::BF16, 8},
        {"F32 weights, embedding 768", DType::F32, 768},
    };
    // Both builds of the arithmetic, where the processor runs them.
    std::vector<std::pair<const char*, SigLipPass::Build>> builds{{"baseline", SigLipPass::Build::baseline}};
    if (SigLipPass::hasAvx2())
        builds.emplace_back("AVX2", SigLipPass::Build::avx2);
    for (const auto& [buildName, build] : builds) {
        const SigLipPass::Kernels& pass = SigLipPass::kernels(build);
        for (const Case& c : cases) {
            const std::string what = std::string(buildName) + ", " + c.what;
            TinySigLip::Shape shape;
            shape.embedding = c.embedding;
            const TinySigLip model(shape, c.dtype);
            const SigLipForward vision(write(model.imageFile(), "ImageEncoder.safetensors"), pass);
            const SigLipForward text(write(model.textFile(), "TextEncoder.safetensors"), pass);
            for (const unsigned seed : {1u, 2u}) {
                const QImage picture = noise(32, 32, seed);
                expectNear(output(vision, {{"pixel_values", picture}}), model.referenceImage(picture),
                           what + ", picture " + std::to_string(seed));
            }
            const std::vector<qint32> rows[] = {
                {model.pieceId("red"), model.pieceId("▁"), model.pieceId("car"), 1, 0, 0, 0, 0},
                {3, 258, 2, 318, 100, 1, 0, 0},
            };
            for (const std::vector<qint32>& row : rows)
                expectNear(output(text, {{"input_ids", ids(row)}}), model.referenceText(row), what);
        }
    }
}

TEST_F(SigLipForwardTest, ProductsSpreadOverThreadsEqualThePlainReference)
{
    // Large enough that the block's products are split into bands of
    // columns, the MLP's 500 no multiple of the bands' 8 columns.
    TinySigLip::Shape shape;
    shape.imageSize = 128;
    shape.patch = 8;
    shape.width = 128;
    shape.heads = 4;
    shape.layers = 1;
    shape.mlp = 500;
    shape.embedding = 100;
    const TinySigLip model(shape);
    const SigLipForward vision(write(model.imageFile(), "ImageEncoder.safetensors"));
    const QImage picture = noise(128, 128, 3);
    expectNear(output(vision, {{"pixel_values", picture}}), model.referenceImage(picture), "256 patches of 8");
}

TEST_F(SigLipForwardTest, TheTowersDeclareTheirInputsFromTheFile)
{
    TinySigLip::Shape shape;
    shape.context = 12;
    shape.tokenType = "float32";
    const TinySigLip model(shape);
    const SigLipForward vision(write(model.imageFile(), "ImageEncoder.safetensors"));
    ASSERT_EQ(vision.inputs().size(), 1);
    EXPECT_EQ(vision.inputs()[0].name, "pixel_values");
    EXPECT_EQ(vision.inputs()[0].kind, EmbeddingBackend::Input::Kind::picture);
    EXPECT_EQ(vision.inputs()[0].pictureSize, QSize(32, 32));
    EXPECT_EQ(vision.outputs(), QStringList{"image_embeds"});

    const SigLipForward text(write(model.textFile(), "TextEncoder.safetensors"));
    ASSERT_EQ(text.inputs().size(), 1);
    const EmbeddingBackend::Input input = text.inputs()[0];
    EXPECT_EQ(input.name, "input_ids");
    EXPECT_EQ(input.kind, EmbeddingBackend::Input::Kind::multiArray);
    ASSERT_TRUE(input.constraint);
    EXPECT_EQ(input.constraint->type, EmbeddingBackend::ElementType::float32);
    EXPECT_EQ(input.constraint->shape, (std::vector<qint64>{1, 12}));
    EXPECT_EQ(text.outputs(), QStringList{"text_embeds"});

    // Ids given as floats reach the same rows as integers.
    std::vector<qint32> row{model.pieceId("sky"), 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::vector<float> asFloats(row.begin(), row.end());
    expectNear(output(text, {{"input_ids", EmbeddingBackend::MultiArray{{1, 12}, asFloats}}}), model.referenceText(row),
               "float ids");
}

TEST_F(SigLipForwardTest, APredictionRefusesInputsTheTowerDoesNotTake)
{
    const TinySigLip model;
    const SigLipForward vision(write(model.imageFile(), "ImageEncoder.safetensors"));
    const SigLipForward text(write(model.textFile(), "TextEncoder.safetensors"));
    struct Case {
        const char* what;
        const SigLipForward& tower;
        EmbeddingBackend::Features features;
    };
    const Case cases[] = {
        {"a picture of another size", vision, {{"pixel_values", noise(32, 16, 1)}}},
        {"another input name", vision, {{"image", noise(32, 32, 1)}}},
        {"a row too short", text, {{"input_ids", ids({1, 0})}}},
        {"a token past the table", text, {{"input_ids", ids({319, 1, 0, 0, 0, 0, 0, 0})}}},
        {"a negative token", text, {{"input_ids", ids({-1, 1, 0, 0, 0, 0, 0, 0})}}},
        {"a token that is no whole number", text,
         {{"input_ids", EmbeddingBackend::MultiArray{{1, 8}, std::vector<float>{2.5f, 1, 0, 0, 0, 0, 0, 0}}}}},
    };
    for (const Case& c : cases) {
        try {
            c.tower.predict(c.features);
            ADD_FAILURE() << c.what << ": predicted";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.kind(), Failure::Case::badShape) << c.what;
        }
    }
}

TEST_F(SigLipForwardTest, AMissingExtraOrMisshapenTensorOrBadMetadataIsBadShape)
{
    struct Case {
        const char* what;
        std::function<void(TinySigLip&)> damage;
        bool vision;
        const char* reason;
    };
    const Case cases[] = {
        {"a missing block weight", [](TinySigLip& m) { m.vision.erase("vision_model.encoder.layers.1.mlp.fc2.weight"); },
         true, "vision_model.encoder.layers.1.mlp.fc2.weight is missing"},
        {"a transposed projection",
         [](TinySigLip& m) { m.text["text_model.encoder.layers.1.mlp.fc2.weight"].shape = {32, 16}; }, false,
         "has the shape [32, 16], not [16, 32]"},
        {"a tensor no tower uses", [](TinySigLip& m) { m.text["text_model.extra"] = {{1}, {0}}; }, false,
         "holds 39 tensors, the model uses 38"},
        {"a third layer's tensors without the count",
         [](TinySigLip& m) { m.vision["vision_model.encoder.layers.2.layer_norm1.weight"] = {{16}, std::vector<float>(16)}; },
         true, "the model uses"},
        {"positions that tile no picture",
         [](TinySigLip& m) { m.vision["vision_model.embeddings.position_embedding.weight"] = {{5, 16}, std::vector<float>(80)}; },
         true, "5 positions do not tile"},
        {"heads that do not divide the width", [](TinySigLip& m) { m.textMetadata["num_attention_heads"] = "3"; }, false,
         "does not divide into 3 heads"},
        {"no layer count", [](TinySigLip& m) { m.visionMetadata.erase("num_hidden_layers"); }, true,
         "num_hidden_layers is missing"},
        {"an unknown token type", [](TinySigLip& m) { m.textMetadata["token_type"] = "uint8"; }, false,
         "token_type is no element type"},
        {"a token table of another width",
         [](TinySigLip& m) {
             m.text["text_model.embeddings.token_embedding.weight"] = {{319, 8}, std::vector<float>(319 * 8)};
         },
         false, "token table is not as wide"},
    };
    for (const Case& c : cases) {
        TinySigLip model;
        c.damage(model);
        const QUrl file = c.vision ? write(model.imageFile(), "ImageEncoder.safetensors")
                                   : write(model.textFile(), "TextEncoder.safetensors");
        try {
            SigLipForward tower(file);
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.kind(), Failure::Case::badShape) << c.what;
            EXPECT_TRUE(failure.message().contains(c.reason)) << c.what << ": " << failure.message().toStdString();
        }
    }
}

TEST_F(SigLipForwardTest, ATruncatedFileIsBadShapeAtLoad)
{
    const TinySigLip model;
    const QByteArray whole = model.imageFile();
    for (const qsizetype cut : {qsizetype(4), qsizetype(200), whole.size() - 1}) {
        try {
            SigLipForward tower(write(whole.left(cut), "ImageEncoder.safetensors"));
            ADD_FAILURE() << "loaded " << cut << " bytes";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.kind(), Failure::Case::badShape) << cut;
        }
    }
}

} // namespace
} // namespace tarnwick
