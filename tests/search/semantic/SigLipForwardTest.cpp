// The forward pass of both towers over real weights files of the tiny model,
// against the plain loop reference, and the files it refuses to load.
#include "platform/files/NativePath.h"
#include "search/semantic/SemanticModel.h"
#include "search/semantic/SigLipForward.h"
#include "support/TempFolder.h"
#include "support/TinySigLip.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

namespace tarnwick {
namespace {

using test::TinySigLip;
using Failure = SemanticModel::Failure;
using DType = TinySigLip::DType;
using Role = EmbeddingBackend::Tower::Role;

// The towers of a file that records its figures: no catalogue entry needed.
const EmbeddingBackend::Tower kImage{Role::image, QStringLiteral("tiny"), std::nullopt};
const EmbeddingBackend::Tower kText{Role::text, QStringLiteral("tiny"), std::nullopt};

// The same seed gives the same picture within a build. The three draws are arguments of one call,
// whose order of evaluation C++ leaves open, so compare results with values computed from the same
// picture, not with stored numbers.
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

// Gives each test its own temporary folder and the steps they share: write a weights file, run a
// tower, and compare the result. The helpers that use ASSERT return void, as GoogleTest requires,
// and a failed ASSERT leaves only the helper, not the test that called it.
class SigLipForwardTest : public testing::Test {
protected:
    QUrl write(const QByteArray& content, const QString& name)
    {
        const QString path = temp.path() + "/" + name;
        // Opening for writing only truncates an existing file, so loops can reuse a name. The
        // QFile closes when the function returns, which flushes the bytes before a tower opens the
        // returned URL.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return fileURL(path);
    }

    // Compares the float result with the reference, which is computed in doubles. The tolerance of
    // 1e-5 leaves room for single-precision rounding over the layers. The sizes are checked first,
    // as the loop indexes both vectors.
    static void expectNear(const std::vector<float>& actual, const std::vector<double>& expected, const std::string& what)
    {
        ASSERT_EQ(actual.size(), expected.size()) << what;
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(actual[i], expected[i], 1e-5) << what << " at " << i;
    }

    // Compares two results of the fast pass with each other. Both carry the same kind of rounding,
    // so the tolerance is ten times tighter than against the reference.
    static void expectSame(const std::vector<float>& actual, const std::vector<float>& expected, const std::string& what)
    {
        ASSERT_EQ(actual.size(), expected.size()) << what;
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(actual[i], expected[i], 1e-6) << what << " at " << i;
    }

    static std::vector<float> output(const SigLipForward& tower, const EmbeddingBackend::Features& features)
    {
        // A tower is expected to return a single named output. The count is an EXPECT because
        // ASSERT cannot be used in a function that returns a value; with an empty prediction the
        // next line would have nothing to read.
        const EmbeddingBackend::Prediction prediction = tower.predict(features);
        EXPECT_EQ(prediction.size(), 1u);
        return prediction.begin()->second;
    }

    static EmbeddingBackend::MultiArray ids(const std::vector<qint32>& row)
    {
        // Adds the leading batch dimension the text tower declares: eight ids become an array of
        // shape 1 by 8.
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
    // The three number formats hold the same small model, so one reference per model is enough.
    // The size 768 is the one the base catalogue entry uses, against 8 in the other rows.
    const Case cases[] = {
        {"F32 weights, embedding 8", DType::F32, 8},
        {"F16 weights, embedding 8", DType::F16, 8},
        {"BF16 weights, embedding 8", DType::BF16, 8},
        {"F32 weights, embedding 768", DType::F32, 768},
    };
    // Both builds of the arithmetic, where the processor runs them.
    std::vector<std::pair<const char*, SigLipPass::Build>> builds{{"baseline", SigLipPass::Build::baseline}};
    // The AVX2 build may only run where the processor supports it, since executing it elsewhere
    // would stop the program with an illegal instruction. On such a machine the test covers the
    // baseline alone.
    if (SigLipPass::hasAvx2())
        builds.emplace_back("AVX2", SigLipPass::Build::avx2);
    for (const auto& [buildName, build] : builds) {
        const SigLipPass::Kernels& pass = SigLipPass::kernels(build);
        for (const Case& c : cases) {
            const std::string what = std::string(buildName) + ", " + c.what;
            TinySigLip::Shape shape;
            shape.embedding = c.embedding;
            // The reference is computed by the same model object that writes the files, so the
            // lossy formats F16 and BF16 are still held to the tolerance of 1e-5.
            const TinySigLip model(shape, c.dtype);
            const SigLipForward vision(write(model.imageFile(), "ImageEncoder.safetensors"), kImage, pass);
            const SigLipForward text(write(model.textFile(), "TextEncoder.safetensors"), kText, pass);
            for (const unsigned seed : {1u, 2u}) {
                const QImage picture = noise(32, 32, seed);
                expectNear(output(vision, {{"pixel_values", picture}}), model.referenceImage(picture),
                           what + ", picture " + std::to_string(seed));
            }
            // The first row is a phrase with its end token and padding, as the tokenizer would lay
            // it out. The second is arbitrary ids and includes 318, the last row of the 319-row
            // token table, to catch a lookup that is off by one.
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
    // A side of 128 in patches of 8 gives 16 by 16, or 256 patches. The 500 columns of the MLP
    // make 62 full groups of 8 and 4 left over, so the remainder path is exercised as well.
    shape.imageSize = 128;
    shape.patch = 8;
    shape.width = 128;
    shape.heads = 4;
    shape.layers = 1;
    shape.mlp = 500;
    shape.embedding = 100;
    const TinySigLip model(shape);
    // No kernels are passed here, so this covers the pass that a caller gets by default.
    const SigLipForward vision(write(model.imageFile(), "ImageEncoder.safetensors"), kImage);
    const QImage picture = noise(128, 128, 3);
    expectNear(output(vision, {{"pixel_values", picture}}), model.referenceImage(picture), "256 patches of 8");
}

TEST_F(SigLipForwardTest, TheTowersDeclareTheirInputsFromTheFile)
{
    // A context of 12 and float ids differ from what the other tests use, so the declared input
    // can only match if it is read from the file.
    TinySigLip::Shape shape;
    shape.context = 12;
    shape.tokenType = "float32";
    const TinySigLip model(shape);
    const SigLipForward vision(write(model.imageFile(), "ImageEncoder.safetensors"), kImage);
    ASSERT_EQ(vision.inputs().size(), 1);
    EXPECT_EQ(vision.inputs()[0].name, "pixel_values");
    EXPECT_EQ(vision.inputs()[0].kind, EmbeddingBackend::Input::Kind::picture);
    // The picture size is not given to the tower separately: 32 by 32 has to follow from the
    // weights file. Callers scale pictures to this size, since a prediction refuses any other.
    EXPECT_EQ(vision.inputs()[0].pictureSize, QSize(32, 32));
    EXPECT_EQ(vision.outputs(), QStringList{"image_embeds"});

    const SigLipForward text(write(model.textFile(), "TextEncoder.safetensors"), kText);
    ASSERT_EQ(text.inputs().size(), 1);
    const EmbeddingBackend::Input input = text.inputs()[0];
    EXPECT_EQ(input.name, "input_ids");
    EXPECT_EQ(input.kind, EmbeddingBackend::Input::Kind::multiArray);
    // This is an ASSERT because the constraint is optional and the next lines dereference it.
    ASSERT_TRUE(input.constraint);
    EXPECT_EQ(input.constraint->type, EmbeddingBackend::ElementType::float32);
    EXPECT_EQ(input.constraint->shape, (std::vector<qint64>{1, 12}));
    EXPECT_EQ(text.outputs(), QStringList{"text_embeds"});

    // Ids given as floats reach the same rows as integers.
    std::vector<qint32> row{model.pieceId("sky"), 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // A caller that follows the declared element type sends floats. They must pick the same table
    // rows as the integer ids, so the reference is computed from the integer row.
    const std::vector<float> asFloats(row.begin(), row.end());
    expectNear(output(text, {{"input_ids", EmbeddingBackend::MultiArray{{1, 12}, asFloats}}}), model.referenceText(row),
               "float ids");
}

TEST_F(SigLipForwardTest, APredictionRefusesInputsTheTowerDoesNotTake)
{
    const TinySigLip model;
    const SigLipForward vision(write(model.imageFile(), "ImageEncoder.safetensors"), kImage);
    const SigLipForward text(write(model.textFile(), "TextEncoder.safetensors"), kText);
    struct Case {
        const char* what;
        // The row refers to a tower instead of holding one, so both towers have to outlive the
        // table.
        const SigLipForward& tower;
        EmbeddingBackend::Features features;
    };
    // Each input is wrong in one way. Ids run from 0 to 318, so 319 and -1 are the nearest values
    // outside the table, and letting them through would read memory beyond it. The id 2.5 is
    // refused rather than rounded to a neighbouring token.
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
            // Refusals are reported by exception, so reaching the line after the call means a bad
            // input was accepted. All of them share the kind badShape.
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
        // The damage is applied to the model's tensors or metadata in memory before the file is
        // written, so the file itself is well formed and only its content disagrees with the
        // model.
        std::function<void(TinySigLip&)> damage;
        bool vision;
        const char* reason;
    };
    // Loading has to account for every tensor: missing, misshapen and surplus ones are all
    // refused. One extra tensor makes 39 where the model uses 38. Five positions cannot form a
    // square grid, and a width of 16 does not divide by 3. The figures in the metadata are texts,
    // which is why the head count is written as "3".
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
             // The table keeps its 319 rows, but each is 8 wide where the rest of the text tower
             // is 16, so the tensor is consistent in itself and only fails against the others.
             m.text["text_model.embeddings.token_embedding.weight"] = {{319, 8}, std::vector<float>(319 * 8)};
         },
         false, "token table is not as wide"},
    };
    for (const Case& c : cases) {
        // A fresh model for each case keeps one case's damage from leaking into the next.
        TinySigLip model;
        c.damage(model);
        const QUrl file = c.vision ? write(model.imageFile(), "ImageEncoder.safetensors")
                                   : write(model.textFile(), "TextEncoder.safetensors");
        try {
            SigLipForward tower(file, c.vision ? kImage : kText);
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.kind(), Failure::Case::badShape) << c.what;
            // The reason is matched as part of the message, so the words around it may change.
            // Checking it matters because every case has the same kind: without it, a case could
            // pass by failing for some other reason.
            EXPECT_TRUE(failure.message().contains(c.reason)) << c.what << ": " << failure.message().toStdString();
        }
    }
}

// The hub's one file of both towers records none of the figures: the pass
// reads them from the shapes and the head count from the catalogue's entry
// for the model (here the test's own), and each tower embeds exactly as the
// same weights in a file of its own.
TEST_F(SigLipForwardTest, EachTowerOfTheHubsOneFileEmbedsAsItsOwnFileDoes)
{
    struct Case {
        const char* what;
        TinySigLip::Shape shape;
        DType dtype;
        TinySigLip::Metadata metadata;
    };
    // Differs from the default shape in every figure that has to be worked out from the tensors. A
    // side of 48 in patches of 8 gives 6 by 6, or 36 positions, where the default has 2 by 2; a
    // width of 24 over 4 heads leaves 6 per head.
    TinySigLip::Shape other;
    other.imageSize = 48;
    other.patch = 8;
    other.width = 24;
    other.heads = 4;
    other.layers = 3;
    other.context = 12;
    const Case cases[] = {
        {"32 in patches of 16, 2 heads, 2 layers", TinySigLip::Shape{}, DType::F32, {}},
        {"48 in patches of 8, 4 heads, 3 layers, BF16, the saver's format noted", other, DType::BF16,
         {{"format", "pt"}}},
    };
    for (const Case& c : cases) {
        const TinySigLip model(c.shape, c.dtype);
        // Both towers' tensors go into this one file. Its metadata is empty or holds only a format
        // note, so neither case offers the loader a figure to fall back on.
        const QUrl hub = write(TinySigLip::safetensors(model.hubTensors(), c.metadata, c.dtype), "model.safetensors");
        const SigLipForward vision(hub, {Role::image, "tiny", c.shape.heads});
        const SigLipForward text(hub, {Role::text, "tiny", c.shape.heads});
        // The separate files carry their figures in metadata, so these towers are built with no
        // head count from the catalogue. They give the second path to the same numbers.
        const SigLipForward ownVision(write(model.imageFile(), "ImageEncoder.safetensors"), kImage);
        const SigLipForward ownText(write(model.textFile(), "TextEncoder.safetensors"), kText);

        const int side = int(c.shape.imageSize);
        ASSERT_EQ(vision.inputs().size(), 1) << c.what;
        EXPECT_EQ(vision.inputs()[0].pictureSize, QSize(side, side)) << c.what;
        ASSERT_EQ(text.inputs().size(), 1) << c.what;
        ASSERT_TRUE(text.inputs()[0].constraint) << c.what;
        // With no token type recorded the ids are declared as int64, unlike the earlier test,
        // whose file asked for float32.
        EXPECT_EQ(text.inputs()[0].constraint->type, EmbeddingBackend::ElementType::int64) << c.what;
        EXPECT_EQ(text.inputs()[0].constraint->shape, (std::vector<qint64>{1, c.shape.context})) << c.what;

        const QImage picture = noise(side, side, 5);
        const std::vector<float> seen = output(vision, {{"pixel_values", picture}});
        // The same arithmetic, up to the order the threads sum in.
        expectSame(seen, output(ownVision, {{"pixel_values", picture}}), c.what);
        // Agreement between the two files alone would not notice an error common to both, so the
        // result is also held against the reference.
        expectNear(seen, model.referenceImage(picture), c.what);
        // The row follows the context length of the case: one word, its end token, and zeros for
        // the 6 or more places that remain.
        std::vector<qint32> row(size_t(c.shape.context), 0);
        row[0] = model.pieceId("green");
        row[1] = 1;
        const std::vector<float> read = output(text, {{"input_ids", ids(row)}});
        expectSame(read, output(ownText, {{"input_ids", ids(row)}}), c.what);
        expectNear(read, model.referenceText(row), c.what);

        // The catalogue's head count is the one used: another count loads
        // but embeds otherwise.
        const SigLipForward oneHead(hub, {Role::text, "tiny", 1});
        // One head divides any width, and the weights keep their shapes whatever the head count
        // is, so nothing in the file can reveal a wrong count. Only the numbers differ, which is
        // why the catalogue's figure has to be right.
        const std::vector<float> otherwise = output(oneHead, {{"input_ids", ids(row)}});
        // Takes the largest difference in any component. It must exceed 1e-3, a hundred times the
        // tolerance used against the reference, so rounding cannot account for it.
        double apart = 0;
        for (size_t i = 0; i < read.size(); ++i)
            apart = std::max(apart, std::abs(double(otherwise[i]) - read[i]));
        EXPECT_GT(apart, 1e-3) << c.what;
    }
}

TEST_F(SigLipForwardTest, AHubFileWithoutALayerOrTheTowerOrACatalogueEntryIsRefused)
{
    // The prefixes end in a dot so that "layers.1." matches layer 1 but would not also take layers
    // 10 to 19. The function changes the map in place.
    const auto eraseUnder = [](TinySigLip::Tensors& tensors, const QString& prefix) {
        std::erase_if(tensors, [&](const auto& entry) { return entry.first.startsWith(prefix); });
    };
    struct Case {
        const char* what;
        std::function<void(TinySigLip::Tensors&)> damage;
        EmbeddingBackend::Tower tower;
        const char* reason;
    };
    // With no recorded count, the layers have to be found from the tensor names, so a gap below
    // the last layer must be reported as a missing tensor and not shorten the model. An absurd
    // layer number is refused by a limit of 256. Only the requested tower's part and the shared
    // tensors are counted: 54 for three layers against 38 for two, or 16 a layer.
    const Case cases[] = {
        {"a layer missing below the last",
         [&](TinySigLip::Tensors& t) { eraseUnder(t, "vision_model.encoder.layers.1."); },
         {Role::image, "tiny", 2}, "the tensor vision_model.encoder.layers.1.layer_norm1.weight is missing"},
        {"the first layer missing", [&](TinySigLip::Tensors& t) { eraseUnder(t, "text_model.encoder.layers.0."); },
         {Role::text, "tiny", 2}, "the tensor text_model.encoder.layers.0.mlp.fc1.weight is missing"},
        {"a layer far past any model",
         [](TinySigLip::Tensors& t) { t["vision_model.encoder.layers.99999999999.mlp.fc1.bias"] = {{1}, {0}}; },
         {Role::image, "tiny", 2}, "is no layer of at most 256"},
        {"no text tower", [&](TinySigLip::Tensors& t) { eraseUnder(t, "text_model."); }, {Role::text, "tiny", 2},
         "the file holds no text tower"},
        {"no picture tower", [&](TinySigLip::Tensors& t) { eraseUnder(t, "vision_model."); }, {Role::image, "tiny", 2},
         "the file holds no picture tower"},
        {"a model the catalogue does not know", [](TinySigLip::Tensors&) {}, {Role::image, "someone-elses-model", {}},
         "the file records no attention head count and the model “someone-elses-model” is not in the catalogue"},
        {"a tensor in the tower's part no tower uses",
         [](TinySigLip::Tensors& t) { t["text_model.extra"] = {{1}, {0}}; }, {Role::text, "tiny", 2},
         "the file holds 55 tensors, the model uses 54"},
        {"a patch embedding that is no square",
         [](TinySigLip::Tensors& t) {
             // The patch is 16 by 8 here. Since the patch size is read from this shape, two
             // different sides leave no single value to use.
             t["vision_model.embeddings.patch_embedding.weight"] = {{16, 3, 16, 8}, std::vector<float>(16 * 3 * 16 * 8)};
         },
         {Role::image, "tiny", 2}, "the patch embedding is no square"},
    };
    // Three layers, so that one is missing below the last.
    TinySigLip::Shape shape;
    shape.layers = 3;
    for (const Case& c : cases) {
        const TinySigLip model(shape);
        // Works on a copy of the tensor map, which is then written without metadata, so every
        // refusal comes from the names and shapes alone or from the tower's own description.
        TinySigLip::Tensors tensors = model.hubTensors();
        c.damage(tensors);
        const QUrl file = write(TinySigLip::safetensors(tensors, {}, DType::F32), "model.safetensors");
        try {
            SigLipForward tower(file, c.tower);
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.kind(), Failure::Case::badShape) << c.what;
            EXPECT_TRUE(failure.message().contains(c.reason)) << c.what << ": " << failure.message().toStdString();
        }
    }
    // A file of one tower and the shared scale and bias loads as that tower.
    const TinySigLip model;
    // Removing the other tower is not an error in itself. The picture tower must load and match
    // the reference, which shows that the refusals above concern only the tower being asked for.
    TinySigLip::Tensors tensors = model.hubTensors();
    eraseUnder(tensors, "text_model.");
    const SigLipForward vision(write(TinySigLip::safetensors(tensors, {}, DType::F32), "model.safetensors"),
                               {Role::image, "tiny", 2});
    const QImage picture = noise(32, 32, 9);
    expectNear(output(vision, {{"pixel_values", picture}}), model.referenceImage(picture), "one tower, no metadata");
}

TEST_F(SigLipForwardTest, ATruncatedFileIsBadShapeAtLoad)
{
    const TinySigLip model;
    const QByteArray whole = model.imageFile();
    // The cuts fall in different parts of the format. Four bytes are fewer than the 8 that hold
    // the header's length, 200 end within the header's list of tensors, and the last cut takes one
    // byte from the tensor data.
    for (const qsizetype cut : {qsizetype(4), qsizetype(200), whole.size() - 1}) {
        try {
            // The failure has to come from the constructor, because no prediction follows. A file
            // that is short by a single byte must not load and then fail later, in the middle of a
            // pass.
            SigLipForward tower(write(whole.left(cut), "ImageEncoder.safetensors"), kImage);
            ADD_FAILURE() << "loaded " << cut << " bytes";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.kind(), Failure::Case::badShape) << cut;
        }
    }
}

} // namespace
} // namespace tarnwick
