/*
 * Converts CMYK inks to screen colours and checks the results by lightness, hue and agreement
 * between threads, not against fixed colours for each ink. The helpers turn a hex colour into a
 * lightness, lists of lightnesses into ranks, and two rank lists into one correlation, which is
 * then held against measured print data. The last test changes the process environment to steer
 * the profile search, so it converts on new threads and puts the environment back before its
 * checks. The tests rely on an installed CMYK profile.
 */
#include "platform/colour/ManagedColour.h"

#include "support/TempFolder.h"

#include <QColor>
#include <QFile>
#include <QStandardPaths>
#include <QTextStream>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace tarnwick::ManagedColour {
namespace {

// CIE L* of an sRGB hex, D65 white: enough to order colours by lightness.
double lightness(const QString& hex)
{
    const QColor color(hex);
    // Undoes the sRGB transfer curve, since the weights below apply to linear light. For #404040
    // each channel is about 0.251, which becomes 0.051 and ends as a lightness of about 27.
    const auto linear = [](double value) {
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    const double y = 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
    // Near black a straight line replaces the cube root; the two meet at a lightness of 8. White
    // gives y = 1 and so 100.
    return y > 216.0 / 24389 ? 116 * std::cbrt(y) - 16 : y * 24389.0 / 27;
}

// Gives each value its place in ascending order, counted from 0, in the order of the input. For
// {5, 7, 5} the sorted indices put both fives at places 0 and 1, so they get 0.5 each and the 7
// gets 2.
std::vector<double> ranks(const std::vector<double>& values)
{
    std::vector<size_t> order(values.size());
    std::iota(order.begin(), order.end(), 0);
    std::ranges::sort(order, [&](size_t a, size_t b) { return values[a] < values[b]; });
    std::vector<double> rank(values.size());
    for (size_t start = 0; start < order.size();) {
        size_t end = start;
        while (end + 1 < order.size() && values[order[end + 1]] == values[order[start]])
            ++end;
        // Tied values share the mean of their places.
        for (size_t index = start; index <= end; ++index)
            rank[order[index]] = (double(start) + double(end)) / 2;
        start = end + 1;
    }
    return rank;
}

// The ordinary correlation of the two rank lists: 1 for the same order, -1 for the reverse. Both
// lists must have the same length, and neither may consist of equal values only, or the divisor is
// 0.
double spearman(const std::vector<double>& first, const std::vector<double>& second)
{
    const std::vector<double> a = ranks(first);
    const std::vector<double> b = ranks(second);
    const double meanA = std::accumulate(a.begin(), a.end(), 0.0) / double(a.size());
    const double meanB = std::accumulate(b.begin(), b.end(), 0.0) / double(b.size());
    double cross = 0, squaresA = 0, squaresB = 0;
    for (size_t index = 0; index < a.size(); ++index) {
        cross += (a[index] - meanA) * (b[index] - meanB);
        squaresA += (a[index] - meanA) * (a[index] - meanA);
        squaresB += (b[index] - meanB) * (b[index] - meanB);
    }
    return cross / std::sqrt(squaresA * squaresB);
}

struct Patch {
    std::array<double, 4> cmyk;
    double measuredL = 0;
};

// Fogra's measured characterisation of offset print on coated paper:
// CMYK values and the Lab each printed.
std::vector<Patch> fogra39Patches()
{
    const QString path = QStandardPaths::locate(QStandardPaths::GenericDataLocation, u"color/icc/FOGRA39L.ti3"_s);
    QFile file(path);
    // An empty list stands for a file that cannot be found or opened; the caller's check of the
    // patch count turns that into a failure.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    std::vector<Patch> patches;
    bool inData = false;
    QTextStream lines(&file);
    while (!lines.atEnd()) {
        const QString line = lines.readLine().trimmed();
        if (line == u"BEGIN_DATA"_s) {
            inData = true;
            continue;
        }
        if (line == u"END_DATA"_s)
            break;
        // Skipping empty parts keeps repeated spaces from shifting the field numbers: 1 to 4 are
        // the inks and 8 is L.
        const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
        // SAMPLE_ID C M Y K X Y Z L a b
        if (!inData || fields.size() != 11)
            continue;
        patches.push_back({{fields[1].toDouble(), fields[2].toDouble(), fields[3].toDouble(), fields[4].toDouble()},
                           fields[8].toDouble()});
    }
    return patches;
}

// Runs `work` on a thread of its own, which makes its own transform.
template <typename Work>
auto onNewThread(Work work)
{
    // Declared before the work runs, so the result type must be default-constructible. The join
    // makes the thread's write visible before the return.
    decltype(work()) result;
    std::thread thread([&] { result = work(); });
    thread.join();
    return result;
}

TEST(ManagedColourTest, PaperBlackAndCyanLookAsPrinted)
{
    ASSERT_TRUE(cmykProfilePath()) << "default_cmyk.icc (libgs-common) is not installed";
    EXPECT_EQ(hex({0, 0, 0, 0}), u"#FFFFFF"_s);

    const std::optional<QString> black = hex({0, 0, 0, 100});
    ASSERT_TRUE(black);
    // Black ink alone prints a deep grey, never the naive formula's #000000
    // nor anything as light as #404040.
    EXPECT_LT(lightness(*black), lightness(u"#404040"_s)) << black->toStdString();
    EXPECT_NE(*black, u"#000000"_s);

    const std::optional<QString> cyan = hex({100, 0, 0, 0});
    ASSERT_TRUE(cyan);
    // In HSV pure cyan lies at 180 and pure blue at 240. A grey has the hue -1, so it fails the
    // lower bound.
    const int hue = QColor(*cyan).hsvHue();
    EXPECT_GE(hue, 180) << cyan->toStdString();
    EXPECT_LE(hue, 240) << cyan->toStdString();
    // Process cyan is duller and darker than the screen's #00FFFF.
    EXPECT_NE(*cyan, u"#00FFFF"_s);
}

TEST(ManagedColourTest, InkOutsideItsRangeIsClamped)
{
    // Below 0 counts as no ink, and 250 as the full 100.
    EXPECT_EQ(hex({-20, 0, 0, 0}), hex({0, 0, 0, 0}));
    EXPECT_EQ(hex({0, 0, 0, 250}), hex({0, 0, 0, 100}));
}

TEST(ManagedColourTest, LightnessOrderAgreesWithFograsMeasuredPatches)
{
    const std::vector<Patch> patches = fogra39Patches();
    ASSERT_EQ(patches.size(), 1617u) << "FOGRA39L.ti3 (icc-profiles-free) is not installed";
    std::vector<double> measured;
    std::vector<double> shown;
    // 50 patches spread over the whole set: tints, overprints and blacks.
    for (size_t index = 0; index < 50; ++index) {
        // Integer steps that take in both ends: with 1617 patches, index 0 gives 0, index 1 gives
        // 1616 / 49 = 32, and index 49 gives 1616.
        const Patch& patch = patches[index * (patches.size() - 1) / 49];
        const std::optional<QString> colour = hex(patch.cmyk);
        ASSERT_TRUE(colour);
        measured.push_back(patch.measuredL);
        shown.push_back(lightness(*colour));
    }
    // Ranks are compared because the conversion need not reproduce the measured lightness, only
    // its order from dark to light.
    EXPECT_GE(spearman(measured, shown), 0.95);
}

TEST(ManagedColourTest, EveryThreadConvertsAlike)
{
    const std::optional<QString> here = hex({60, 20, 0, 10});
    ASSERT_TRUE(here);
    // Four slots made up front, since each thread writes through a reference to its own.
    std::vector<std::optional<QString>> there(4);
    std::vector<std::thread> threads;
    for (auto& result : there) {
        threads.emplace_back([&result] {
            for (int round = 0; round < 500; ++round)
                result = hex({60, 20, 0, 10});
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (const auto& result : there)
        EXPECT_EQ(result, here);
}

TEST(ManagedColourTest, TheProfileIsFoundInTheDataFoldersOrNotAtAll)
{
    // Looked up before the environment changes, because this file is the source of the copy below.
    const std::optional<QString> installed = cmykProfilePath();
    ASSERT_TRUE(installed);
    test::TempFolder empty;
    test::TempFolder own;
    QFile::copy(*installed, own.folder(u"color/icc/ghostscript"_s) + u"/default_cmyk.icc"_s);
    const QByteArray dataDirs = qgetenv("XDG_DATA_DIRS");
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    // Stays on the empty folder for both lookups, so a profile in the user's own data folder
    // cannot be found and XDG_DATA_DIRS alone decides.
    qputenv("XDG_DATA_HOME", empty.path().toUtf8());

    qputenv("XDG_DATA_DIRS", empty.path().toUtf8());
    // A new thread is needed for each lookup, as a transform this thread has already made would
    // not show the changed folders.
    const auto missing = onNewThread([] { return std::pair(cmykProfilePath(), hex({0, 0, 0, 100})); });
    qputenv("XDG_DATA_DIRS", own.path().toUtf8());
    const auto found = onNewThread([] { return std::pair(cmykProfilePath(), hex({0, 0, 0, 100})); });

    // Put back before the checks, the last of which converts on this thread.
    qputenv("XDG_DATA_DIRS", dataDirs);
    // A null value means the variable was not set at all, which differs from set but empty, so it
    // is removed again.
    if (dataHome.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", dataHome);

    EXPECT_EQ(missing.first, std::nullopt);
    EXPECT_EQ(missing.second, std::nullopt);
    EXPECT_EQ(found.first, own / u"color/icc/ghostscript/default_cmyk.icc"_s);
    EXPECT_EQ(found.second, hex({0, 0, 0, 100}));
}

} // namespace
} // namespace tarnwick::ManagedColour
