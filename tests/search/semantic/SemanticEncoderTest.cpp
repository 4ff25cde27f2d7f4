// The semantic encoder over real model folders in a temporary home: with
// fake backends where a test needs to see what the encoder feeds a model or
// to make a model misbehave, and with the tiny SigLIP model through the real
// forward pass. The encoders' weights are read as they are installed: no
// compiled form is made, kept or swapped in, so the model folder holds the
// installed files and nothing else after any load.
#include "platform/store/Defaults.h"
#include "platform/threads/WorkPool.h"
#include "search/semantic/SemanticCatalog.h"
#include "search/semantic/SemanticEncoder.h"
#include "search/semantic/SemanticModelFolder.h"
#include "search/semantic/SigLIPTokenizer.h"
#include "platform/files/NativePath.h"
#include "support/ManualClock.h"
#include "support/TempHome.h"
#include "support/TinySigLip.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QtConcurrent>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <future>
#include <numeric>
#include <random>

namespace tarnwick {
namespace {

using namespace std::chrono_literals;
using Failure = SemanticModel::Failure;
using Backend = EmbeddingBackend;
using test::TinySigLip;

// Tests compare the whole text, so a change to the encoder's wording has to be made here too.
const QString kNotInstalled = QStringLiteral("The SigLIP 2 model is not installed — Settings ▸ Tools ▸ Semantic search.");

// Has no relation to Failure, so failureOf() lets it pass, and a test can tell that the encoder
// handed a backend's own exception on without wrapping it.
struct Refusal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Embeds a picture as its mean red, green and blue.
class MeanColour : public Backend {
public:
    // `size` is what the picture input declares and what predict() then expects. With `refuses`
    // set the backend loads normally and throws only when it is asked to predict.
    explicit MeanColour(QSize size = {8, 8}, bool refuses = false)
        : size_(size)
        , refuses_(refuses)
    {
    }

    QList<Input> inputs() const override
    {
        // The array input comes first, so an encoder that took the first input instead of the
        // first picture would find the wrong one.
        return {Input{"mask", Input::Kind::multiArray, {}, ArrayConstraint{}}, Input{"picture", Input::Kind::picture, size_, {}}};
    }
    // Declares a second output that predict() leaves out, so the encoder must read "embedding" to
    // get a vector.
    QStringList outputs() const override { return {"embedding", "other"}; }

    Prediction predict(const Features& features) const override
    {
        if (refuses_)
            throw Refusal("the pass failed");
        // at() and get() throw if the encoder fed no "picture" or something other than an image,
        // which ends the test with an error.
        const QImage& image = std::get<QImage>(features.at("picture"));
        // The encoder has to scale before it predicts; the backend accepts no other size than the
        // one it declared.
        EXPECT_EQ(image.size(), size_);
        double sums[3] = {};
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                sums[0] += qRed(pixel);
                sums[1] += qGreen(pixel);
                sums[2] += qBlue(pixel);
            }
        }
        const double count = double(image.width()) * image.height();
        // The means are left unscaled: a picture of the colour 30, 40, 0 answers {30, 40, 0}, and
        // it is the encoder that makes {0.6, 0.8, 0} of it.
        return {{"embedding", {float(sums[0] / count), float(sums[1] / count), float(sums[2] / count)}}};
    }

private:
    QSize size_;
    bool refuses_;
};

// Takes a row of ids and keeps the last row it was given; answers the ids'
// sum in its first element. It can be told to wait inside the prediction.
class TokenRecorder : public Backend {
public:
    // Without a constraint the token input exists but declares no shape. With `hasArrayInput`
    // false there is no token input at all, and the constraint goes unused.
    explicit TokenRecorder(std::optional<ArrayConstraint> constraint, bool hasArrayInput = true)
        : constraint_(std::move(constraint))
        , hasArrayInput_(hasArrayInput)
    {
    }

    QList<Input> inputs() const override
    {
        // Here the picture comes first, the reverse of MeanColour, so the token input too has to
        // be found by its kind.
        QList<Input> list{Input{"picture", Input::Kind::picture, {8, 8}, {}}};
        if (hasArrayInput_)
            list.append(Input{"tokens", Input::Kind::multiArray, {}, constraint_});
        return list;
    }
    QStringList outputs() const override { return {"embedding"}; }

    Prediction predict(const Features& features) const override
    {
        const auto& row = std::get<MultiArray>(features.at("tokens"));
        {
            // The lock covers the copy alone. It is released before the wait below, so last() does
            // not block while a prediction is held up.
            const std::lock_guard guard(lock_);
            last_ = row;
        }
        // A promise can be fulfilled once, and a second set_value() throws. A test that sets
        // `started` may therefore let only one prediction run.
        if (started)
            started->set_value();
        if (go)
            go->wait();
        // Visits whichever element type the encoder chose and adds in double. A positive sum s
        // gives {s, 0}, which the encoder turns into {1, 0}.
        const double sum =
            std::visit([](const auto& e) { return std::accumulate(e.begin(), e.end(), 0.0, [](double s, auto v) { return s + double(v); }); },
                       row.elements);
        return {{"embedding", {float(sum), 0}}};
    }

    // Returns a copy taken under the lock, so a later prediction cannot change it in the caller's
    // hands. Before the first prediction it is an empty array.
    MultiArray last() const
    {
        const std::lock_guard guard(lock_);
        return last_;
    }

    // Set this and `go` before the first prediction, as predict() reads both without the lock. It
    // is mutable because predict() is const and has to fulfil it.
    std::optional<std::promise<void>> mutable started;
    std::optional<std::shared_future<void>> go;

private:
    std::optional<ArrayConstraint> constraint_;
    bool hasArrayInput_;
    mutable std::mutex lock_;
    mutable MultiArray last_;
};

// Paints the areas in list order, so a later one covers an earlier one. What no area covers stays
// opaque black and pulls the mean colour down.
QImage picture(QSize size, const QList<std::pair<QRect, QColor>>& areas)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    for (const auto& [area, colour] : areas)
        painter.fillRect(area, colour);
    return image;
}

// The seed fixes the generator's sequence. The tests compare against a reference worked out from
// the very same picture, not against stored numbers.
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

// Scales to length 1 in double and narrows to float last: {3, 4} has length 5 and gives {0.6,
// 0.8}. The input must not be all zeros, since 0 / 0 is no number; tests of zero vectors write
// their expectation out instead.
std::vector<float> unit(const std::vector<double>& values)
{
    double squares = 0;
    for (const double value : values)
        squares += value * value;
    std::vector<float> normalised;
    for (const double value : values)
        normalised.push_back(float(value / std::sqrt(squares)));
    return normalised;
}

void expectVector(const std::vector<float>& actual, const std::vector<float>& expected, const std::string& what,
                  double tolerance = 1e-5)
{
    // Stops before the loop could index past the shorter vector. It leaves only this helper; the
    // calling test goes on.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << what << " at " << i;
}

// Returns the kind of the Failure that `call` throws and, if asked, its message. Exceptions of
// other types pass through and fail the test. If nothing is thrown, a failure is recorded and
// `checksum` returned, a kind no test here expects, so the caller's comparison fails as well.
template <typename Call>
Failure::Case failureOf(Call call, QString* message = nullptr)
{
    try {
        call();
    } catch (const Failure& failure) {
        if (message)
            *message = failure.message();
        return failure.kind();
    }
    ADD_FAILURE() << "no failure";
    return Failure::Case::checksum;
}

Failure::Case loadErrorCase(const SemanticEncoder& encoder)
{
    EXPECT_TRUE(encoder.loadError());
    // The kept error is an exception pointer, so it has to be thrown again before its kind can be
    // read.
    return failureOf([&] { std::rethrow_exception(encoder.loadError()); });
}

// QDir sorts by name, so two listings can be compared directly. They show files that appear or
// vanish, not changed contents.
QStringList folderEntries(const SemanticModel::Manifest& manifest)
{
    return QDir(localPath(SemanticModel::directory(manifest))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
}

// Tests get encoders in three ways: encoderWith() joins the manual clock to the counting loader
// and fake backends, create() without a loader runs the real pass, and current() and base() hand
// out shared encoders that live on between tests. The last are why the constructor and destructor
// release every model of the catalogue.
class SemanticEncoderTest : public test::TempHomeTest {
protected:
    // Drops what an earlier test may have left loaded in the shared encoders, so each test starts
    // with none of them loaded.
    SemanticEncoderTest()
    {
        for (const SemanticModel::Manifest& model : SemanticModel::catalog())
            SemanticEncoder::release(model);
    }

    // This body runs before the members and the temporary home are destroyed, so the clock and the
    // files are still there for the releases.
    ~SemanticEncoderTest() override
    {
        // The shared encoders outlive the test: what they loaded from this
        // home goes with it.
        for (const SemanticModel::Manifest& model : SemanticModel::catalog())
            SemanticEncoder::release(model);
        // Lets every pending release end before the clock goes.
        pass(SemanticEncoder::kIdleRelease);
    }

    // Moves the clock on, wakes the sleepers that are due and lets the
    // releases they start finish.
    void pass(test::ManualClock::Duration duration)
    {
        // Events already queued are handled before the clock moves, so that whatever they start
        // counts from the old time. The second round then handles what the move has woken, and the
        // wait covers the work handed to the pool.
        QCoreApplication::processEvents();
        clock->advance(duration);
        QCoreApplication::processEvents();
        workPool().waitForDone();
    }

    // The encoder of `manifest` (installed here as the tiny model, so the
    // installed test passes) whose loads answer `image` and `text`.
    std::shared_ptr<SemanticEncoder> encoderWith(std::shared_ptr<const Backend> image,
                                                 std::shared_ptr<const Backend> text = nullptr,
                                                 const SemanticModel::Manifest& manifest = SemanticModel::base())
    {
        // Only the check for an installed model and the tokenizer need these files; the weights
        // are never used, because the loader answers with the fakes.
        TinySigLip().install(manifest);
        // The backends are kept in the fixture and not bound to the encoder. The loader looks them
        // up at each load, so a test can exchange one between two loads, and a second call here
        // changes what an earlier encoder would load next.
        image_ = std::move(image);
        // The default text backend takes one row of eight ids and declares no element type.
        text_ = text ? std::move(text) : std::make_shared<TokenRecorder>(Backend::ArrayConstraint{{}, {1, 8}});
        return SemanticEncoder::create(manifest, clock, loader());
    }

    // The loader captures the fixture, so no encoder may load through it once the test has ended.
    // Loads are counted before the failure is thrown, so a refused load counts too.
    Backend::Loader loader()
    {
        return [this](const QUrl&, const Backend::Tower& tower) -> std::shared_ptr<const Backend> {
            ++loads;
            if (loaderFailure)
                throw Refusal("cannot load");
            return tower.role == Backend::Tower::Role::image ? image_ : text_;
        };
    }

    std::shared_ptr<test::ManualClock> clock = std::make_shared<test::ManualClock>();
    // A successful prepareImage() on an unloaded encoder adds one and a prepare() two, one for
    // each tower.
    std::atomic<int> loads = 0;
    // Read at every load, so setting it also affects encoders that already exist.
    bool loaderFailure = false;
    std::shared_ptr<const Backend> image_;
    std::shared_ptr<const Backend> text_;
};

TEST_F(SemanticEncoderTest, TheWholePictureIsStretchedToTheInputAndEmbeddedAsAUnitVector)
{
    struct Case {
        const char* what;
        QImage image;
        std::vector<float> embedding;
    };
    // A quarter red and three quarters blue have the means 63.75 and 191.25, in the ratio 1 to 3.
    // The length of (1, 3) is √10, so the unit vector is about 0.316 and 0.949.
    const float tenth = float(1 / std::sqrt(10.0));
    // A centre crop of the tall picture would keep rows 60 to 99, all black, and give zeros
    // instead of {0, 1, 0}. The black picture has length 0 and must stay zeros rather than be
    // divided by it.
    const Case cases[] = {
        {"one colour", picture({64, 32}, {{{0, 0, 64, 32}, QColor(30, 40, 0)}}), {0.6f, 0.8f, 0}},
        // A centre crop to the square input would lose the red quarter.
        {"a wide picture, its left quarter red",
         picture({200, 100}, {{{0, 0, 50, 100}, Qt::red}, {{50, 0, 150, 100}, Qt::blue}}), {tenth, 0, 3 * tenth}},
        {"a tall picture, its top quarter green", picture({40, 160}, {{{0, 0, 40, 40}, Qt::green}}), {0, 1, 0}},
        {"black, all zeros", picture({16, 16}, {}), {0, 0, 0}},
    };
    const auto encoder = encoderWith(std::make_shared<MeanColour>());
    encoder->prepareImage();
    // The tolerance is wider than the default because scaled pixels are rounded to whole colour
    // steps.
    for (const Case& c : cases)
        expectVector(encoder->embedImage(c.image), c.embedding, c.what, 1e-4);
}

TEST_F(SemanticEncoderTest, TheOutputBecomesAUnitVectorUnlessItIsAllZeros)
{
    struct Case {
        const char* what;
        std::vector<float> output;
        std::vector<float> vector;
    };
    // {3} becomes {1} because a single element is its own length; -2 becomes -1, so the sign
    // survives.
    const Case cases[] = {
        {"one element 3", {3}, {1}},
        {"all zeros", {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"3 and 4", {3, 4}, {0.6f, 0.8f}},
        {"elements in order", {0, -2, 0, 0}, {0, -1, 0, 0}},
    };
    for (const Case& c : cases)
        expectVector(SemanticEncoder::vector({{"embedding", c.output}}, "embedding"), c.vector, c.what);
}

TEST_F(SemanticEncoderTest, AMissingOrEmptyOutputIsNoEmbedding)
{
    // No output at all, an output under another name, and the right name without elements. The
    // last differs from a vector of zeros, which is a valid result.
    const SemanticEncoder::Prediction predictions[] = {
        {},
        {{"other", {3}}},
        {{"embedding", {}}},
    };
    for (const SemanticEncoder::Prediction& prediction : predictions) {
        QString message;
        EXPECT_EQ(failureOf([&] { SemanticEncoder::vector(prediction, "embedding"); }, &message), Failure::Case::noOutput);
        EXPECT_EQ(message, "The model returned no embedding.");
    }
}

TEST_F(SemanticEncoderTest, BackendRefusalsReachTheCallerUnchanged)
{
    const auto encoder = encoderWith(std::make_shared<MeanColour>(QSize(8, 8), true));
    encoder->prepareImage();
    try {
        encoder->embedImage(picture({8, 8}, {}));
        ADD_FAILURE() << "embedded";
    } catch (const Refusal& refusal) {
        EXPECT_STREQ(refusal.what(), "the pass failed");
    }

    // The first encoder is already loaded, so the flag affects only the new one.
    loaderFailure = true;
    const auto unloadable = encoderWith(std::make_shared<MeanColour>());
    // The order matters: the picture-only load has to come first, while no error is kept yet, to
    // show that it leaves none behind.
    EXPECT_THROW(unloadable->prepareImage(), Refusal);
    EXPECT_FALSE(unloadable->loadError()) << "a picture-only load keeps no load error";
    EXPECT_THROW(unloadable->prepare(), Refusal);
    EXPECT_THROW(std::rethrow_exception(unloadable->loadError()), Refusal) << "a full load keeps it";
}

TEST_F(SemanticEncoderTest, WithoutAModelTheEmbeddingsFailAndArmNoRelease)
{
    const auto encoder = encoderWith(std::make_shared<MeanColour>());
    QString message;
    // The model's files are installed, yet this fails: an embedding never loads a model itself, it
    // needs a prepare first.
    EXPECT_EQ(failureOf([&] { encoder->embedImage(picture({8, 8}, {})); }, &message), Failure::Case::notInstalled);
    EXPECT_EQ(message, kNotInstalled);
    EXPECT_EQ(failureOf([&] { encoder->embedText("red"); }), Failure::Case::notInstalled);
    // The idle release is a sleep on the clock, so an empty list shows that neither failed
    // embedding started one.
    EXPECT_TRUE(clock->sleeps().isEmpty());
}

TEST_F(SemanticEncoderTest, APhraseAfterAPictureOnlyLoadIsNotInstalledAndTheTextEncoderIsNotRead)
{
    const auto encoder = encoderWith(std::make_shared<MeanColour>());
    encoder->prepareImage();
    EXPECT_EQ(loads, 1) << "the picture encoder alone";
    QString message;
    EXPECT_EQ(failureOf([&] { encoder->embedText("red car"); }, &message), Failure::Case::notInstalled);
    EXPECT_EQ(message, kNotInstalled);
    // The refused phrase must leave the picture encoder loaded; a throw here would fail the test.
    encoder->embedImage(picture({8, 8}, {}));
}

TEST_F(SemanticEncoderTest, EachUsePushesTheReleaseBackAndAPrepareAfterItLoadsAgain)
{
    const auto encoder = encoderWith(std::make_shared<MeanColour>());
    const QImage image = picture({8, 8}, {{{0, 0, 8, 8}, Qt::red}});
    encoder->prepareImage();
    encoder->embedImage(image);
    // The clock stands at 0 s for the first embedding, so its release is due at 300 s. The second
    // embedding at 299 s moves that to 599 s.
    pass(299s);
    encoder->embedImage(image);
    pass(1s); // the first release was due now
    // At 300 s this finds the encoder loaded and must not push the release back: from here it
    // would be due at 600 s, and the check at 599 s would still find it loaded.
    encoder->prepareImage();
    EXPECT_EQ(loads, 1) << "still loaded: the second embedding pushed the release back";

    pass(299s);
    EXPECT_EQ(clock->sleepers(), 0);
    EXPECT_EQ(failureOf([&] { encoder->embedImage(image); }), Failure::Case::notInstalled)
        << "released 300 s after the last embedding";
    // sleeps() is compared by its size before and after, so a sleep that was started would show
    // even if it had ended by then.
    const qsizetype armed = clock->sleeps().size();
    EXPECT_EQ(failureOf([&] { encoder->embedImage(image); }), Failure::Case::notInstalled);
    EXPECT_EQ(clock->sleeps().size(), armed) << "a failed embedding arms no release";

    encoder->prepareImage();
    EXPECT_EQ(loads, 2);
    expectVector(encoder->embedImage(image), {1, 0, 0}, "loaded again", 1e-4);
}

TEST_F(SemanticEncoderTest, APrepareOfWhatIsLoadedReadsNothing)
{
    const auto encoder = encoderWith(std::make_shared<MeanColour>());
    // A full prepare loads the picture and the text encoder. The two prepares after it find both
    // there, so the count stays at 2.
    encoder->prepare();
    EXPECT_EQ(loads, 2);
    encoder->prepare();
    encoder->prepareImage();
    EXPECT_EQ(loads, 2);
    pass(SemanticEncoder::kIdleRelease);
    encoder->prepare();
    EXPECT_EQ(loads, 4) << "both encoders again after the idle release";
}

TEST_F(SemanticEncoderTest, AnExplicitReleaseDropsTheModelsAndCancelsThePendingOne)
{
    const auto encoder = encoderWith(std::make_shared<MeanColour>());
    encoder->prepare();
    encoder->releaseModels();
    EXPECT_EQ(failureOf([&] { encoder->embedText("red"); }), Failure::Case::notInstalled);
    // One sleeper is left although no embedding succeeded: prepare() itself arms the release.
    // Cancelling does not take the sleep off the clock; it wakes at its time and finds nothing to
    // do.
    EXPECT_EQ(clock->sleepers(), 1);
    pass(SemanticEncoder::kIdleRelease);
    EXPECT_EQ(clock->sleepers(), 0) << "the cancelled release woke and did nothing";
}

TEST_F(SemanticEncoderTest, EmbeddingsOnSeveralThreadsAtOnceEachGetTheirEmbedding)
{
    const auto encoder = encoderWith(std::make_shared<MeanColour>());
    encoder->prepareImage();
    QList<QImage> images;
    // Each picture has its own ratio of red to green, 10 to 0 for the first and 160 to 75 for the
    // last, so each unit vector is different and a result given to the wrong caller would show.
    for (int i = 0; i < 16; ++i)
        images.append(picture({32, 32}, {{{0, 0, 32, 32}, QColor(10 * i + 10, 5 * i, 0)}}));
    // blockingMapped() waits for all results and keeps them in the order of the pictures, so index
    // i below still belongs to picture i.
    const QList<std::vector<float>> embeddings =
        QtConcurrent::blockingMapped(images, [&](const QImage& image) { return encoder->embedImage(image); });
    for (int i = 0; i < 16; ++i) {
        const double length = std::hypot(10.0 * i + 10, 5.0 * i);
        expectVector(embeddings[i], {float((10 * i + 10) / length), float(5 * i / length), 0}, "threaded", 1e-4);
    }
}

TEST_F(SemanticEncoderTest, TheTokenRowHasTheInputsLengthAndDeclaredTypeWhateverTheContextLength)
{
    using Type = Backend::ElementType;
    struct Case {
        Type declared;
        std::vector<qint64> shape;
        size_t variant;  // qint32, qfloat16, float, double
    };
    // int64 ids are expected in the qint32 form, so a declared type need not have a variant of its
    // own. The shape {2, 3} asks for six ids in two rows.
    const Case cases[] = {
        {Type::int32, {1, 64}, 0}, {Type::int64, {1, 64}, 0},   {Type::float16, {1, 64}, 1},
        {Type::float32, {1, 64}, 2}, {Type::float64, {1, 64}, 3}, {Type::int32, {2, 3}, 0},
    };
    SemanticModel::Manifest manifest = SemanticModel::base();
    // No case has room for exactly 8 ids, so a row built to the context length instead of the
    // input's shape would have the wrong size.
    manifest.contextLength = 8;
    const TinySigLip model;
    const SigLIPTokenizer tokenizer(model.tokenizerJson(), true);
    for (const Case& c : cases) {
        const auto text = std::make_shared<TokenRecorder>(Backend::ArrayConstraint{c.declared, c.shape});
        const auto encoder = encoderWith(std::make_shared<MeanColour>(), text, manifest);
        encoder->prepare();
        encoder->embedText("Red car");
        const Backend::MultiArray row = text->last();
        EXPECT_EQ(row.shape, c.shape);
        // Stops the test if the type is wrong, as the element comparison below would pass for
        // equal numbers of any type.
        ASSERT_EQ(row.elements.index(), c.variant) << int(c.declared);
        // The expected ids come from the lower-cased phrase, while the encoder was given "Red
        // car". The length is the product of the dimensions: 64 for {1, 64} and 6 for {2, 3}.
        const std::vector<qint32> expected = tokenizer.encode("red car", c.shape[0] * c.shape[1]);
        std::visit(
            [&](const auto& elements) {
                ASSERT_EQ(elements.size(), expected.size());
                for (size_t j = 0; j < expected.size(); ++j)
                    EXPECT_EQ(double(elements[j]), double(expected[j])) << "element " << j;
            },
            row.elements);
    }
}

TEST_F(SemanticEncoderTest, LoadsWithoutAUsableInputFailAndAFullLoadKeepsItsFailureUntilOneSucceeds)
{
    struct Case {
        const char* what;
        std::shared_ptr<const Backend> image;
        std::shared_ptr<const Backend> text;
        Failure::Case failure;
    };
    const auto good = std::make_shared<MeanColour>();
    // The picture backend is good in each case, so the failure can only come from the text input:
    // no declared shape, a shape without dimensions, or no array input.
    const Case cases[] = {
        {"a text input without a shape", good, std::make_shared<TokenRecorder>(std::nullopt), Failure::Case::badShape},
        {"a text input of no dimension", good, std::make_shared<TokenRecorder>(Backend::ArrayConstraint{{}, {}}),
         Failure::Case::badShape},
        {"no array input", good, std::make_shared<TokenRecorder>(Backend::ArrayConstraint{}, false),
         Failure::Case::noInput},
    };
    // A new encoder for each case, since a kept load error would otherwise carry over into the
    // next.
    for (const Case& c : cases) {
        const auto encoder = encoderWith(c.image, c.text);
        EXPECT_EQ(failureOf([&] { encoder->prepare(); }), c.failure) << c.what;
        EXPECT_EQ(loadErrorCase(*encoder), c.failure) << c.what;
        // A failure before any load leaves the kept one alone.
        TinySigLip().install(SemanticModel::base());
        // Without one of its files the model no longer counts as installed, so prepare() fails
        // before it reaches the loader.
        QFile::remove(localPath(SemanticModel::directory(SemanticModel::base())) + "/tokenizer.json");
        EXPECT_EQ(failureOf([&] { encoder->prepare(); }), Failure::Case::notInstalled) << c.what;
        EXPECT_EQ(loadErrorCase(*encoder), c.failure) << c.what;

        // Puts the tokenizer back, and the next line exchanges the bad text backend. The same
        // encoder must then load, which shows that a kept error does not block later attempts.
        TinySigLip().install(SemanticModel::base());
        text_ = std::make_shared<TokenRecorder>(Backend::ArrayConstraint{{}, {1, 8}});
        encoder->prepare();
        EXPECT_FALSE(encoder->loadError()) << c.what << ": a good load clears it";
        // Shows that the new load took the exchanged backend: with the bad one there would be no
        // token input to feed.
        encoder->embedText("red");
    }

    // A picture encoder without a picture input, on either load.
    class NoPicture : public TokenRecorder {
    public:
        NoPicture() : TokenRecorder(Backend::ArrayConstraint{}) {}
        // Drops the first entry, the picture input, and leaves the token input alone.
        QList<Input> inputs() const override { return TokenRecorder::inputs().mid(1); }
    };
    const auto noPicture = encoderWith(std::make_shared<NoPicture>());
    EXPECT_EQ(failureOf([&] { noPicture->prepareImage(); }), Failure::Case::noInput);
}

TEST_F(SemanticEncoderTest, AnOlderSystemIsRefusedBeforeAnythingIsRead)
{
    TinySigLip().install(SemanticModel::base());
    // The last argument tells the encoder the system's major version: 14 here, one below what the
    // model needs.
    const auto encoder = SemanticEncoder::create(SemanticModel::base(), clock, loader(), [] { return qint64(14); });
    for (const auto& prepare : {std::function<void()>([&] { encoder->prepareImage(); }), std::function<void()>([&] { encoder->prepare(); })}) {
        QString message;
        EXPECT_EQ(failureOf(prepare, &message), Failure::Case::unsupportedOS);
        EXPECT_EQ(message, "Semantic search needs macOS 15 or later.");
    }
    // The version is checked before the loader is called. As no load was tried, a full prepare()
    // keeps no load error either.
    EXPECT_EQ(loads, 0);
    EXPECT_FALSE(encoder->loadError());
}

TEST_F(SemanticEncoderTest, TheTinyModelEmbedsThroughTheRealPassAsTheReferenceDoes)
{
    TinySigLip::Shape shape;
    shape.embedding = 768;
    const TinySigLip model(shape);
    model.install(SemanticModel::base());
    // Taken before the first load, so that the comparison at the end shows what loading added or
    // removed.
    const QStringList installed = folderEntries(SemanticModel::base());

    // The shared encoder uses the real backend, so the installed weights are read and run from
    // here on.
    const auto encoder = SemanticEncoder::current();
    EXPECT_EQ(encoder->manifest(), SemanticModel::base());
    encoder->prepare();
    // The tiny model's input is 32 × 32 as well, so nothing is resampled and the reference sees
    // the same pixels.
    const QImage square = noise(32, 32, 7);
    // The reference answers the raw output; the encoder answers unit vectors, so the expectation
    // is normalised first.
    expectVector(encoder->embedImage(square), unit(model.referenceImage(square)), "picture");

    const SigLIPTokenizer tokenizer(model.tokenizerJson(), true);
    const std::vector<qint32> ids = tokenizer.encode("Blue SKY", 8);
    EXPECT_EQ(ids[0], model.pieceId("blue")) << "the phrase was lower-cased";
    expectVector(encoder->embedText("Blue SKY"), unit(model.referenceText(ids)), "phrase");

    // Each pixel of the square twice side by side: stretching it back to the
    // input averages every pair into the pixel it came from.
    QImage wide(64, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x)
            wide.setPixel(x, y, square.pixel(x / 2, y));
    }
    // Both sides go through the same pass, so the tolerance can be tighter than against the
    // reference.
    expectVector(encoder->embedImage(wide), encoder->embedImage(square), "64 × 32 like its 32 × 32 copy", 1e-6);

    EXPECT_EQ(folderEntries(SemanticModel::base()), installed) << "loading writes nothing into the model's folder";
}

TEST_F(SemanticEncoderTest, TheBaseModelInTheHubsLayoutRunsWithTheCataloguesHeadCountAndAnUnknownOneIsRefused)
{
    // 12 heads of 2, as the base model's 768 wide are 12 heads of 64: only
    // the catalogue says so, and another count embeds otherwise.
    TinySigLip::Shape shape;
    shape.width = 24;
    shape.heads = 12;
    shape.embedding = 768;
    const TinySigLip model(shape);
    SemanticModel::Manifest manifest = SemanticModel::base();
    // One file holds both towers, so both entries of the manifest have to name it.
    manifest.imageEncoder.name = QStringLiteral("model.safetensors");
    manifest.textEncoder = manifest.imageEncoder;
    model.installHub(manifest);

    const auto encoder = SemanticEncoder::create(manifest, clock);
    encoder->prepare();
    const QImage square = noise(32, 32, 11);
    expectVector(encoder->embedImage(square), unit(model.referenceImage(square)), "picture");
    const SigLIPTokenizer tokenizer(model.tokenizerJson(), true);
    expectVector(encoder->embedText("green tree"), unit(model.referenceText(tokenizer.encode("green tree", 8))),
                 "phrase");

    SemanticModel::Manifest unknown = manifest;
    // Only the id changes, and with it the key under which the catalogue's head count is found.
    unknown.id = QStringLiteral("someone-elses-model");
    // The copy has to be installed under the new manifest too, or prepare() would stop at
    // notInstalled before it opened the weights.
    model.installHub(unknown);
    const auto refused = SemanticEncoder::create(unknown, clock);
    QString message;
    EXPECT_EQ(failureOf([&] { refused->prepare(); }, &message), Failure::Case::badShape);
    EXPECT_EQ(message, QStringLiteral("model.safetensors does not hold the model as expected: the file records no "
                                      "attention head count and the model “someone-elses-model” is not in the "
                                      "catalogue."));
}

TEST_F(SemanticEncoderTest, AZeroHeadGivesAZeroVector)
{
    TinySigLip model;
    // With weights and bias at zero the head answers 0 for any phrase. The names must match
    // exactly: operator[] adds an empty tensor for an unknown name, and the real one would keep
    // its values.
    for (const char* name : {"text_model.head.weight", "text_model.head.bias"})
        std::fill(model.text[name].values.begin(), model.text[name].values.end(), 0.0f);
    model.install(SemanticModel::base());
    const auto encoder = SemanticEncoder::create(SemanticModel::base(), clock);
    encoder->prepare();
    // The tolerance is 0: the zeros must come through exactly, with no division by their length.
    expectVector(encoder->embedText("red car"), std::vector<float>(8, 0.0f), "zero head", 0);
}

TEST_F(SemanticEncoderTest, AMisshapenWeightsFileIsBadShapeKeptAsTheLoadError)
{
    TinySigLip model;
    // The tensor has to go before install(), which writes the weights file from the model as it is
    // then.
    model.text.erase("text_model.final_layer_norm.bias");
    model.install(SemanticModel::base());
    const auto encoder = SemanticEncoder::create(SemanticModel::base(), clock);
    QString message;
    EXPECT_EQ(failureOf([&] { encoder->prepare(); }, &message), Failure::Case::badShape);
    EXPECT_EQ(message, "TextEncoder.safetensors does not hold the model as expected: the tensor "
                       "text_model.final_layer_norm.bias is missing.");
    // The failed prepare() threw its error and kept it too, so it can still be asked for
    // afterwards.
    EXPECT_EQ(loadErrorCase(*encoder), Failure::Case::badShape);
    // Only the text file is damaged, so a picture-only load still works after the failed full one.
    encoder->prepareImage();
    encoder->embedImage(noise(32, 32, 1));
}

TEST_F(SemanticEncoderTest, WithNothingInstalledTheBaseEncoderIsTheCurrentOneAndNotInstalled)
{
    const auto current = SemanticEncoder::current();
    EXPECT_EQ(current->manifest(), SemanticModel::base());
    EXPECT_EQ(SemanticEncoder::base(), current);
    EXPECT_EQ(SemanticEncoder::current(), current) << "the same encoder while the active model stays";
    // With no files installed the encoder still exists; it is the prepare that fails.
    EXPECT_EQ(failureOf([&] { current->prepareImage(); }), Failure::Case::notInstalled);
    EXPECT_FALSE(current->loadError());
}

TEST_F(SemanticEncoderTest, TheCurrentEncoderFollowsTheChosenModelAndTheBaseOneTheSystem)
{
    TinySigLip().install(SemanticModel::base());
    TinySigLip().install(SemanticModel::so400m());
    // Stands for a system too old for the base model and is passed only to base().
    const SemanticModel::OSMajor older = [] { return qint64(14); };

    Defaults::standard().set("semantic.model", SemanticModel::so400m().id);
    const auto large = SemanticEncoder::current();
    EXPECT_EQ(large->manifest(), SemanticModel::so400m());
    // The active model is another one, so base() makes an encoder of its own and returns that same
    // one from then on.
    const auto base = SemanticEncoder::base();
    ASSERT_TRUE(base);
    EXPECT_EQ(base->manifest(), SemanticModel::base());
    EXPECT_EQ(SemanticEncoder::base(), base) << "made once";
    EXPECT_EQ(SemanticEncoder::base(older), nullptr) << "the base model cannot run here";

    Defaults::standard().set("semantic.model", SemanticModel::base().id);
    const auto switched = SemanticEncoder::current();
    EXPECT_NE(switched, large);
    EXPECT_EQ(switched->manifest(), SemanticModel::base());
    // Unlike above, the old version does not lead to nullptr: the active encoder is already the
    // base model's and is returned as it is.
    EXPECT_EQ(SemanticEncoder::base(older), switched) << "the active model is the base model";

    Defaults::standard().set("semantic.model", SemanticModel::so400m().id);
    // Only the encoder of the active model is kept as the current one. `large` is still held here,
    // so the new encoder cannot reuse its address and the comparison means something.
    EXPECT_NE(SemanticEncoder::current(), large) << "a change back makes yet another encoder";
}

TEST_F(SemanticEncoderTest, ReleasingAManifestDropsOnlyItsSharedEncoders)
{
    TinySigLip().install(SemanticModel::base());
    const auto encoder = SemanticEncoder::current();
    encoder->prepareImage();
    // Releasing the other model must leave this one loaded, so the embedding below has to succeed
    // without another prepare.
    SemanticEncoder::release(SemanticModel::so400m());
    encoder->embedImage(noise(32, 32, 1));
    SemanticEncoder::release(SemanticModel::base());
    // The test still holds the encoder, so it stays usable as an object, but its model has been
    // unloaded.
    EXPECT_EQ(failureOf([&] { encoder->embedImage(noise(32, 32, 1)); }), Failure::Case::notInstalled);
}

TEST_F(SemanticEncoderTest, AReleaseDuringAnEmbeddingLetsItFinish)
{
    const auto text = std::make_shared<TokenRecorder>(Backend::ArrayConstraint{{}, {1, 8}});
    // Both promises are wired up before the encoder gets the backend, as predict() reads them
    // without a lock.
    text->started.emplace();
    std::future<void> started = text->started->get_future();
    std::promise<void> go;
    text->go = go.get_future().share();
    const auto encoder = encoderWith(std::make_shared<MeanColour>(), text);
    encoder->prepare();

    // Runs on a thread of its own, because predict() blocks until `go` is fulfilled, and this
    // thread is the one that fulfils it.
    std::future<std::vector<float>> embedding = std::async(std::launch::async, [&] { return encoder->embedText("red"); });
    // Returns once predict() has been entered, so the release below surely falls inside the
    // running embedding.
    started.wait();
    // Must return without waiting for the prediction: `go` is fulfilled only afterwards, and a
    // release that waited would hang the test.
    encoder->releaseModels();
    go.set_value();
    // Two elements, the sum and a zero, show that the backend stayed alive until its prediction
    // was done.
    EXPECT_EQ(embedding.get().size(), 2u);
    EXPECT_EQ(failureOf([&] { encoder->embedText("red"); }), Failure::Case::notInstalled);
    // Handles what is still queued for this thread while the encoder and the promises exist.
    QCoreApplication::processEvents();
}

} // namespace
} // namespace tarnwick
