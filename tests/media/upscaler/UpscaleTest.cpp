#include "media/upscaler/Upscale.h"
#include "media/upscaler/UpscaleTiles.h"
#include "media/upscaler/UpscalerFailure.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"
#include "media/upscaler/LaneWidths.h"
#include "media/upscaler/NearestNetwork.h"

#include <QColorSpace>
#include <QFile>
#include <QRandomGenerator>

#include <opencv2/core.hpp>

#include <gtest/gtest.h>

#include <future>
#include <iterator>
#include <limits>

using namespace Qt::StringLiterals;

namespace tarnwick::Upscaler {
namespace {

// Pixels of noise, so a pixel read from the wrong place shows.
QImage noise(int width, int height, QImage::Format format = QImage::Format_RGB32)
{
    // The seed comes from the size, so two calls with the same size give the same picture. The
    // alpha byte is forced to 255, which keeps the noise opaque.
    QImage picture(width, height, format);
    QRandomGenerator random(width * 7919 + height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, random.generate() | 0xff000000u);
    return picture;
}

// Every result pixel is the source pixel it covers: what repeating each
// pixel four times gives, and what back-projection must leave alone.
void expectRepeated(const QImage& source, const QImage& result, int factor)
{
    // ASSERT leaves only this helper, not the test that called it; a wrong size stops here, before
    // pixels outside the result are read.
    ASSERT_EQ(result.size(), source.size() * factor);
    const QImage expected = source.convertToFormat(QImage::Format_RGBA8888);
    for (int y = 0; y < result.height(); ++y)
        for (int x = 0; x < result.width(); ++x)
            ASSERT_EQ(result.pixel(x, y), expected.pixel(x / factor, y / factor)) << x << "," << y;
}

// A window's value of channel `c` at (row, column).
float windowValue(const cv::Mat& window, int c, int row, int column)
{
    return window.ptr<float>(0, c, row)[column];
}

std::function<void(double)> ignoring()
{
    return [](double) {};
}

std::function<bool()> never()
{
    return [] { return false; };
}

class UpscaleTest : public test::TempFolderTest {
protected:
    // Runs an upscale on the fixture's network and notes the name asked for. The network is a
    // member of the fixture, so the shared pointer gets a deleter that does nothing; the usual one
    // would delete an object that was never allocated by itself. Windows and names add up over
    // several runs in one test.
    QImage run(const QImage& picture, int factor, Mode mode = Mode::photo)
    {
        return upscale(picture, factor, mode, Denoise::medium, u"shot.png"_s, ignoring(), never(),
                       [this](const QString& name) {
                           asked.append(name);
                           return std::shared_ptr<UpscaleNetwork>(&network, [](UpscaleNetwork*) {});
                       });
    }

    // Gives the text of the Failure, or an empty string if the upscale went through. Any other
    // exception passes on and fails the test, so a cv::Exception cannot be taken for a proper
    // message.
    QString message(const QImage& picture, int factor, const Backend& backend)
    {
        try {
            upscale(picture, factor, Mode::photo, Denoise::medium, u"shot.png"_s, ignoring(), never(), backend);
        } catch (const Failure& failure) {
            return failure.message();
        }
        return {};
    }

    test::NearestNetwork network;
    QStringList asked;
};

// Both factors go through the same four-times network, one window for each run. At factor 2 each
// source pixel must therefore end as a block of 2 × 2.
TEST_F(UpscaleTest, APictureSmallerThanATileIsOneTileAtEitherFactor)
{
    const QImage picture = noise(100, 80);
    expectRepeated(picture, run(picture, 4), 4);
    expectRepeated(picture, run(picture, 2), 2);
    EXPECT_EQ(network.windows.size(), 2u);
    // The window repeats the edge pixels round the picture.
    const cv::Mat& window = network.windows[0];
    // The picture starts at row and column 16 of the window. Window (0, 0) lies before it and
    // repeats pixel (0, 0); (255, 255) would be source pixel (239, 239) and is held at (99, 79);
    // row 56, column 46 is column 30, row 40 of the picture. Channels run red, green, blue.
    EXPECT_FLOAT_EQ(windowValue(window, 0, 0, 0), qRed(picture.pixel(0, 0)) / 255.0f);
    EXPECT_FLOAT_EQ(windowValue(window, 1, 255, 255), qGreen(picture.pixel(99, 79)) / 255.0f);
    EXPECT_FLOAT_EQ(windowValue(window, 2, 16 + 40, 16 + 30), qBlue(picture.pixel(30, 40)) / 255.0f);
}

TEST_F(UpscaleTest, ManyTilesMeetWithoutASeam)
{
    // A new tile starts every 224 pixels: 500 columns need three and 300 rows need two, so six
    // windows.
    const QImage picture = noise(500, 300);
    expectRepeated(picture, run(picture, 4), 4);
    EXPECT_EQ(network.windows.size(), 6u);
}

TEST_F(UpscaleTest, A225PixelWidePictureTakesTwoTilesTheSecondSeenFromColumn208)
{
    run(noise(224, 10), 4);
    EXPECT_EQ(network.windows.size(), 1u);
    network.windows.clear();
    const QImage picture = noise(225, 10);
    run(picture, 4);
    ASSERT_EQ(network.windows.size(), 2u);
    // The second window starts at 224 − 16 = 208. Its column 16 is source column 224, the last
    // one, and column 17 already repeats it. Window row 16 is picture row 0.
    EXPECT_FLOAT_EQ(windowValue(network.windows[1], 0, 16, 0), qRed(picture.pixel(208, 0)) / 255.0f);
    EXPECT_FLOAT_EQ(windowValue(network.windows[1], 0, 16, 16), qRed(picture.pixel(224, 0)) / 255.0f);
    EXPECT_FLOAT_EQ(windowValue(network.windows[1], 0, 16, 17), qRed(picture.pixel(224, 0)) / 255.0f);
}

// Every value of every window is its byte divided by 255 in floats, the
// edges repeated, in either lane width: the network sees exactly the
// picture.
TEST_F(UpscaleTest, EveryWindowValueIsItsByteOver255)
{
    const QImage picture = noise(500, 300);
    test::forEachLaneWidth([&](const char* lanes) {
        // The network keeps its windows from one lane width to the next, so they are cleared or
        // the count below would be 12.
        network.windows.clear();
        run(picture, 4);
        ASSERT_EQ(network.windows.size(), 6u);
        // Differences are counted rather than asserted one by one, as there are 6 × 256 × 256 × 3
        // = 1,179,648 values. The comparison is exact, not within a tolerance.
        int wrong = 0;
        for (int t = 0; t < 6; ++t)
            for (int r = 0; r < 256; ++r)
                for (int s = 0; s < 256; ++s) {
                    // Tiles run row by row, three to a row. Tile 4 is the second of the lower row
                    // and starts at source (208, 208); its window row 255 would be 463 and is held
                    // at 299.
                    const QRgb pixel = picture.pixel(std::clamp((t % 3) * 224 - 16 + s, 0, 499),
                                                     std::clamp((t / 3) * 224 - 16 + r, 0, 299));
                    const int bytes[3] = {qRed(pixel), qGreen(pixel), qBlue(pixel)};
                    for (int c = 0; c < 3; ++c)
                        wrong += windowValue(network.windows[t], c, r, s) != float(bytes[c]) / 255.0f;
                }
        EXPECT_EQ(wrong, 0) << lanes;
    });
}

// Each tile answers one level everywhere: the first 0, the second 1.
class LevelNetwork final : public UpscaleNetwork {
public:
    void forward(const cv::Mat&, const std::function<void(const cv::Mat&)>& read) override
    {
        const int shape[] = {1, 3, 1024, 1024};
        // Half floats hold 0 and 1 exactly, so the 16-bit output brings no rounding of its own
        // into the fade.
        cv::Mat output(4, shape, CV_16F, cv::Scalar(calls++ == 0 ? 0.0 : 1.0));
        read(output);
    }
    int calls = 0;
};

TEST_F(UpscaleTest, TheSecondTileFadesInOverColumns864To927)
{
    QImage source(300, 10, QImage::Format_RGBA8888);
    source.fill(Qt::white);
    QImage result(1200, 40, QImage::Format_RGBA8888);
    // The result starts white, so the 0 at column 863 shows that the first tile replaced what was
    // there. enlargeInTiles() is called directly: back-projection would pull the levels back
    // towards the white source.
    result.fill(Qt::white);
    LevelNetwork levels;
    enlargeInTiles(source, result, levels, u"shot.png"_s, ignoring(), never());
    const auto red = [&](int x) { return qRed(result.pixel(x, 20)); };
    EXPECT_EQ(red(863), 0);
    // The second tile's weight is (x − 864) / 64. It is 0 at column 864, where the first tile's 0
    // still stands; at 896 it is a half, 127.5, rounded to 128; at 927 it is 63/64, giving 251.
    // From 928 on the second tile lies alone.
    for (int x = 864; x < 928; ++x)
        EXPECT_EQ(red(x), qRound(255.0 * (x - 864) / 64)) << x;
    EXPECT_EQ(red(927), 251);
    EXPECT_EQ(red(928), 255);
    EXPECT_EQ(qAlpha(result.pixel(100, 20)), 255);
}

// Each tile answers seeded noise of values in and beyond 0 … 1, with the
// awkward ones sprinkled in (not a number, the infinities, signed zeros,
// the tiniest, exact halves of a level); it keeps what it answered.
class NoiseNetwork final : public UpscaleNetwork {
public:
    // `depth` is CV_32F or CV_16F, the type of the values handed to the reader.
    explicit NoiseNetwork(int depth) : depth_(depth) {}

    void forward(const cv::Mat&, const std::function<void(const cv::Mat&)>& read) override
    {
        const int shape[] = {1, 3, 1024, 1024};
        cv::Mat output(4, shape, CV_32F);
        // The seed grows with the tiles already answered, so tiles differ from each other while a
        // new network repeats the same series for the next lane width.
        QRandomGenerator random(quint32(outputs.size()) + 11);
        const float awkward[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity(), 0.0f, -0.0f, 1.0f,
                                 std::numeric_limits<float>::denorm_min(), 2.5f / 255.0f, 254.5f / 255.0f,
                                 -0.5f / 255.0f, 1e30f, -1e30f};
        float* values = output.ptr<float>();
        // About one value in eight is an awkward one; the rest lie from −0.2 up to 1.2, so both
        // clamps are reached.
        for (std::size_t i = 0; i < output.total(); ++i)
            values[i] = random.bounded(8) == 0 ? awkward[random.bounded(int(std::size(awkward)))]
                                               : float(random.generateDouble() * 1.4 - 0.2);
        // In 16 bits 1e30 becomes infinity and the tiniest float becomes 0. The output is kept
        // after this step, so the expected bytes are worked out from what the reader really saw.
        if (depth_ == CV_16F)
            output.convertTo(output, CV_16F);
        outputs.push_back(output);
        read(output);
    }

    std::vector<cv::Mat> outputs;

private:
    int depth_;
};

// What a tile's value makes of a result byte, written plainly: a level
// 0 … 255 from the value, set where the tile lies alone, else weighed in
// doubles against what lies there.
uchar plainTileByte(float value, double weight, uchar below, bool faded)
{
    // The comparison is negated so that a value that is not a number, for which every comparison
    // is false, lands on 255 like the too large ones.
    if (!faded)
        return !(value * 255.0f < 255.0f) ? 255 : value * 255.0f < 0.0f ? 0 : uchar(int(value * 255.0f + 0.5f));
    // The level is not rounded before it is weighed. A value of 0.5 at weight 0.25 over a byte of
    // 100 gives 31.875 + 75 = 106.875, so 107; only the sum is rounded, half up.
    const double level = !(value < 1.0f) ? 255.0 : value < 0.0f ? 0.0 : double(value * 255.0f);
    return uchar(int(level * weight + (1.0 - weight) * below + 0.5));
}

// The fast lanes of the blend and of the plain writing must agree with the
// plain sums on every awkward value, in 32- and 16-bit outputs, over four
// tiles meeting at a corner.
TEST_F(UpscaleTest, TilesWriteAndFadeExactlyAsThePlainSumsDo)
{
    test::forEachLaneWidth([&](const char* lanes) {
        for (const int depth : {CV_32F, CV_16F}) {
            const QImage source = noise(230, 230).convertToFormat(QImage::Format_RGBA8888);
            // The result starts as noise, so a pixel that no tile writes, or one that is blended
            // where it should be set, differs from the plain sums.
            QImage result = noise(920, 920).convertToFormat(QImage::Format_RGBA8888);
            QImage plain = result.copy();
            NoiseNetwork answers(depth);
            enlargeInTiles(source, result, answers, u"shot.png"_s, ignoring(), never());
            ASSERT_EQ(answers.outputs.size(), 4u);
            // The tiles must be replayed in the order they were answered, since a fading tile
            // weighs itself against bytes the earlier ones have left.
            for (int t = 0; t < 4; ++t) {
                const int tx = t % 2;
                const int ty = t / 2;
                cv::Mat values;
                answers.outputs[t].convertTo(values, CV_32F);
                // A later tile starts 32 result pixels before its own multiple of 896 and ends 32
                // after the next one, cut at the picture's 920. The second tile thus covers 864 to
                // 919.
                for (int y = ty == 0 ? 0 : ty * 896 - 32; y < std::min(ty * 896 + 928, 920); ++y)
                    for (int x = tx == 0 ? 0 : tx * 896 - 32; x < std::min(tx * 896 + 928, 920); ++x) {
                        // The weights across and down are multiplied where four tiles meet: at x =
                        // 896, y = 880 they are 0.5 and 0.25, so the last tile counts for 0.125.
                        const double across = tx > 0 && x < tx * 896 + 32 ? (x - (tx * 896 - 32)) / 64.0 : 1.0;
                        const double down = ty > 0 && y < ty * 896 + 32 ? (y - (ty * 896 - 32)) / 64.0 : 1.0;
                        uchar* pixel = plain.scanLine(y) + x * 4;
                        // A tile's output starts 64 result pixels, four times the 16-pixel margin,
                        // before its multiple of 896. The first tile's result column 0 is
                        // therefore output column 64, and the second tile's column 864 is output
                        // column 32.
                        for (int c = 0; c < 3; ++c)
                            pixel[c] = plainTileByte(values.ptr<float>(0, c, y - (ty * 896 - 64))[x - (tx * 896 - 64)],
                                                     across * down, pixel[c], across < 1.0 || down < 1.0);
                        pixel[3] = 255;
                    }
            }
            EXPECT_EQ(result, plain) << (depth == CV_16F ? "16-bit, " : "32-bit, ") << lanes;
        }
    });
}

TEST_F(UpscaleTest, TheLimitsStandAtTheirEdgesAndNameTheEnlargedSize)
{
    // A picture within the limits gets as far as asking for its network and fails there. The "no
    // model" text thus proves that the size was accepted, without enlarging anything.
    const Backend absent = [](const QString&) -> std::shared_ptr<UpscaleNetwork> { throw Failure::noModel(); };
    const QString noModel = Failure::noModel().message();
    struct Case {
        int width, height, factor;
        QString expected;
    };
    const Case cases[] = {
        {3000, 3125, 4, noModel},
        {3001, 3125, 4, u"“shot.png” would become 12004 × 12500 — too large. Try ×2, or a smaller picture."_s},
        {3000, 3126, 4, u"“shot.png” would become 12000 × 12504 — too large. Try ×2, or a smaller picture."_s},
        {5000, 3750, 2, noModel},
        {5001, 3750, 2, u"“shot.png” would become 10002 × 7500 — too large. Try ×2, or a smaller picture."_s},
    };
    for (const Case& c : cases) {
        // One byte a pixel keeps these large sources small in memory.
        QImage picture(c.width, c.height, QImage::Format_Grayscale8);
        picture.fill(0);
        EXPECT_EQ(message(picture, c.factor, absent), c.expected) << c.width << "×" << c.height;
    }
}

TEST_F(UpscaleTest, AFactorOtherThanTwoOrFourFailsBeforeTheNetworkIsSought)
{
    int sought = 0;
    const Backend counting = [&](const QString&) -> std::shared_ptr<UpscaleNetwork> {
        // Counted before the throw, so a request would show even though it fails.
        ++sought;
        throw Failure::noModel();
    };
    EXPECT_EQ(message(noise(20, 20), 3, counting), u"Upscaling “shot.png” failed."_s);
    EXPECT_EQ(sought, 0);
}

TEST_F(UpscaleTest, TransparencyIsScaledAndAnOpaquePictureHasNone)
{
    QImage clear(40, 30, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    const QImage none = run(clear, 4);
    EXPECT_TRUE(none.hasAlphaChannel());
    // All four bytes of each pixel must be 0, not just alpha: no colour may be left under full
    // transparency.
    for (qsizetype i = 0; i < none.sizeInBytes(); ++i)
        ASSERT_EQ(none.constBits()[i], 0) << i;

    const QImage opaque = run(noise(40, 30), 2);
    EXPECT_FALSE(opaque.hasAlphaChannel());
    // The fourth byte of each pixel is still there in a picture without an alpha channel, and it
    // must hold 255.
    for (int y = 0; y < opaque.height(); ++y)
        for (int x = 0; x < opaque.width(); ++x)
            ASSERT_EQ(opaque.constScanLine(y)[x * 4 + 3], 255);

    // Half-covered red keeps its colour under its alpha.
    QImage half(8, 8, QImage::Format_ARGB32);
    half.fill(QColor(255, 0, 0, 128));
    const QImage enlarged = run(half, 4);
    // Result pixel (16, 16) comes from source pixel (4, 4). Red stays 255 rather than about 128,
    // so the colour is not multiplied by its alpha.
    EXPECT_EQ(enlarged.pixelColor(16, 16), QColor(255, 0, 0, 128));
}

TEST_F(UpscaleTest, TheResultKeepsTheSourcesColourSpace)
{
    QImage wide = noise(20, 20);
    wide.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
    EXPECT_EQ(run(wide, 4).colorSpace(), QColorSpace(QColorSpace::DisplayP3));
    // A source that names no colour space gives a result marked sRGB.
    EXPECT_EQ(run(noise(20, 20), 4).colorSpace(), QColorSpace(QColorSpace::SRgb));
}

TEST_F(UpscaleTest, AStopIsHeardBeforeTheNextTileAfterTheProgressOfTheLast)
{
    std::vector<double> shares;
    // Turns true as soon as one share is recorded, so the stop can only be heard between the first
    // tile and the second.
    const auto stopAfterOne = [&] { return !shares.empty(); };
    const auto record = [&](double share) { shares.push_back(share); };
    try {
        upscale(noise(500, 300), 4, Mode::photo, Denoise::medium, u"shot.png"_s, record, stopAfterOne,
                [this](const QString&) { return std::shared_ptr<UpscaleNetwork>(&network, [](UpscaleNetwork*) {}); });
        FAIL() << "not stopped";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.message(), u"Stopped."_s);
    }
    // The share is the part of the tiles done: one of six here, and one then two of two for the
    // 300-pixel picture below. The stopped run reports nothing after its first tile.
    EXPECT_EQ(shares, std::vector<double>{1.0 / 6});
    EXPECT_EQ(network.windows.size(), 1u);

    shares.clear();
    upscale(noise(300, 10), 4, Mode::photo, Denoise::medium, u"shot.png"_s, record, never(),
            [this](const QString&) { return std::shared_ptr<UpscaleNetwork>(&network, [](UpscaleNetwork*) {}); });
    EXPECT_EQ(shares, (std::vector<double>{0.5, 1.0}));
}

TEST_F(UpscaleTest, TheNoiseLevelPicksTheFastModesNetworkOnly)
{
    run(noise(10, 10), 4, Mode::fast);
    // run() always passes medium noise, so these two calls go to upscale() directly to pass high.
    upscale(noise(10, 10), 4, Mode::fast, Denoise::high, u"shot.png"_s, ignoring(), never(),
            [this](const QString& name) {
                asked.append(name);
                return std::shared_ptr<UpscaleNetwork>(&network, [](UpscaleNetwork*) {});
            });
    upscale(noise(10, 10), 4, Mode::graphics, Denoise::high, u"shot.png"_s, ignoring(), never(),
            [this](const QString& name) {
                asked.append(name);
                return std::shared_ptr<UpscaleNetwork>(&network, [](UpscaleNetwork*) {});
            });
    // Medium adds nothing to the fast name, high and low add their word. Graphics is asked with
    // high and accurate with low, yet neither name changes.
    EXPECT_EQ(asked, (QStringList{u"RealESRGANGeneral"_s, u"RealESRGANGeneralHigh"_s, u"RealESRGANx4Anime"_s}));
    EXPECT_EQ(networkName(Mode::fast, Denoise::low), u"RealESRGANGeneralLow"_s);
    EXPECT_EQ(networkName(Mode::accurate, Denoise::low), u"SwinIRRealx4"_s);
}

// A network that answers with fewer than four dimensions.
class FlatNetwork final : public UpscaleNetwork {
public:
    void forward(const cv::Mat&, const std::function<void(const cv::Mat&)>& read) override
    {
        // The reader expects 1 × 3 × 1024 × 1024; this output has only rows and columns, and the
        // upscale must end in a Failure with a readable message.
        read(cv::Mat(1024, 1024, CV_32F, cv::Scalar(0.5)));
    }
};

TEST_F(UpscaleTest, AnOutputThatCannotBeReadFails)
{
    EXPECT_EQ(message(noise(10, 10), 4, [](const QString&) { return std::make_shared<FlatNetwork>(); }),
              u"Upscaling “shot.png” failed."_s);
}

// These tests pass no backend of their own, so networks are loaded as "name.onnx" from the folder
// that VELLORAN_MODELS names. Each test fills a temporary folder with just the files it needs.
class UpscaleNetworkTest : public test::TempFolderTest {
protected:
    QString tinyNetwork() const { return QStringLiteral(TARNWICK_TEST_SOURCE_DIR "/upscaler/data/tiny-x4.onnx"); }
    test::ScopedEnvironment environment;
};

TEST_F(UpscaleNetworkTest, TheInstalledNetworkEnlargesThePicture)
{
    const QString models = temp.folder(u"models"_s);
    ASSERT_TRUE(QFile::copy(tinyNetwork(), models + u"/RealESRGANx4.onnx"_s));
    environment.set("VELLORAN_MODELS", models.toUtf8());
    const QImage picture = noise(300, 250);
    expectRepeated(picture, upscale(picture, 4, Mode::photo, Denoise::medium, u"shot.png"_s, ignoring(), never()), 4);
}

TEST_F(UpscaleNetworkTest, TwoCallersAtOnceGetTheOneLoadedNetwork)
{
    const QString models = temp.folder(u"models"_s);
    ASSERT_TRUE(QFile::copy(tinyNetwork(), models + u"/RealESRGANx4Anime.onnx"_s));
    environment.set("VELLORAN_MODELS", models.toUtf8());
    // The async policy starts a thread for each call; with the default one, a call might wait
    // until get() and the two would run one after the other. Equal pointers mean one shared
    // network.
    auto first = std::async(std::launch::async, [] { return loadModel(u"RealESRGANx4Anime"_s); });
    auto second = std::async(std::launch::async, [] { return loadModel(u"RealESRGANx4Anime"_s); });
    const auto one = first.get();
    EXPECT_EQ(one, second.get());
    EXPECT_EQ(loadModel(u"RealESRGANx4Anime"_s), one) << "the same file is not loaded again";
}

TEST_F(UpscaleNetworkTest, ANetworkRemovedOrReplacedOnTheDiskIsNotAnsweredFromMemory)
{
    const QString models = temp.folder(u"models"_s);
    const QString file = models + u"/RealESRGANx4Anime.onnx"_s;
    ASSERT_TRUE(QFile::copy(tinyNetwork(), file));
    environment.set("VELLORAN_MODELS", models.toUtf8());
    const auto first = loadModel(u"RealESRGANx4Anime"_s);
    ASSERT_TRUE(QFile::remove(file));
    // `first` still holds the loaded network here, yet the missing file decides.
    EXPECT_THROW(loadModel(u"RealESRGANx4Anime"_s), Failure) << "as the installed check says";
    ASSERT_TRUE(QFile::copy(tinyNetwork(), file));
    const auto replaced = loadModel(u"RealESRGANx4Anime"_s);
    // The file has the same name and content as before but must be loaded anew. As `first` is
    // still alive, the new network cannot have its address, so unequal pointers do prove a second
    // load.
    EXPECT_NE(replaced, first);
    EXPECT_EQ(loadModel(u"RealESRGANx4Anime"_s), replaced);
}

TEST_F(UpscaleNetworkTest, AMissingNetworkIsSoughtAgainNextTime)
{
    const QString models = temp.folder(u"models"_s);
    environment.set("VELLORAN_MODELS", models.toUtf8());
    // The failure must not be remembered: once the file is there, the same name loads.
    EXPECT_THROW(loadModel(u"SwinIRRealx4"_s), Failure);
    ASSERT_TRUE(QFile::copy(tinyNetwork(), models + u"/SwinIRRealx4.onnx"_s));
    EXPECT_NE(loadModel(u"SwinIRRealx4"_s), nullptr);
}

TEST_F(UpscaleNetworkTest, AFileThatIsNoNetworkGivesTheRuntimesError)
{
    const QString models = temp.folder(u"models"_s);
    temp.file(u"models/RealESRGANGeneralHigh.onnx"_s, "not a network");
    environment.set("VELLORAN_MODELS", models.toUtf8());
    // A damaged file gives OpenCV's own exception, not the Failure that a missing one gives, so
    // callers of loadModel() meet two kinds of error.
    EXPECT_THROW(loadModel(u"RealESRGANGeneralHigh"_s), cv::Exception);
}

} // namespace
} // namespace tarnwick::Upscaler
