/*
 * Tests the resize logic that needs no picture files: reading a size from a typed command in
 * several languages, telling a resize from a search, fitting a size, and naming and describing
 * copies. Most cases stand in tables of input and expected result. A ResizeSpec holds width,
 * height and long side in that order, with 0 for a part not given, and the four small helpers
 * build the forms the tables use.
 */
#include "agent/resize/ResizeCopies.h"
#include "agent/resize/ResizeRequests.h"
#include "platform/text/IcuRegex.h"

#include <gtest/gtest.h>

namespace tarnwick::Agent {
namespace {

ResizeSpec width(qint64 n) { return {n, 0, 0}; }
ResizeSpec height(qint64 n) { return {0, n, 0}; }
ResizeSpec longSide(qint64 n) { return {0, 0, n}; }
// Width and height together mean a frame to fit into, not an exact size; the proportions are kept.
ResizeSpec box(qint64 w, qint64 h) { return {w, h, 0}; }

TEST(ResizeRequestsTest, SizesAreReadFromTheWords)
{
    // A bare number counts after “resize to”, but “сделай размер 1080” needs a unit to be read as
    // a size. One-digit sizes such as “5 px” and “width 7” give no spec.
    const struct {
        const char* command;
        std::optional<ResizeSpec> spec;
    } table[] = {
        {"сделай все картинки 1080 по ширине", width(1080)},
        {"высотой 500", height(500)},
        {"resize to 1920x1080", box(1920, 1080)},
        {"1920 × 1080", box(1920, 1080)},
        {"1920х1080", box(1920, 1080)},  // Cyrillic х
        {"1920*1080", box(1920, 1080)},
        {"2000 px", longSide(2000)},
        {"1200 по длинной стороне", longSide(1200)},
        {"resize to 800", longSide(800)},
        {"resize 20 photos to 1080", longSide(20)},  // the whole match's first number
        {"width of 640", width(640)},
        {"šířka 720", width(720)},
        {"800 pixels tall", height(800)},
        {"5 px", std::nullopt},
        {"width 7", std::nullopt},
        {"сделай размер 1080", std::nullopt},
        {"no numbers at all", std::nullopt},
    };
    for (const auto& row : table)
        EXPECT_EQ(resizeSpec(QString::fromUtf8(row.command)), row.spec) << row.command;
    // The number is taken from the matched text, and one that is too small is passed over: 7 is
    // ignored and 42 returned. With 7 and 4 nothing is left.
    static const IcuRegex anything(QStringLiteral("take \\S+ and \\S+"));
    EXPECT_EQ(firstNumber(anything, QStringLiteral("take 7 and 42")), 42);
    EXPECT_EQ(firstNumber(anything, QStringLiteral("take 7 and 4")), std::nullopt);
}

TEST(ResizeRequestsTest, AResizeIsToldFromFiltersAndLookingAround)
{
    // A size alone does not decide. Words for finding, showing or comparing (“wider than”, “over”,
    // “покажи”) make it a filter, while “сделай размер” needs the px to count as a resize.
    const struct {
        const char* command;
        bool resize;
    } table[] = {
        {"find pictures wider than 1000 px", false},
        {"покажи картинки 1080 px", false},
        {"сделай размер 1080 px", true},
        {"сделай размер 1080", false},
        {"photos 1920x1080", true},
        {"select the shots and scale them to 800 px", true},
        {"pictures over 2000 px", false},
        {"compress everything", false},
    };
    for (const auto& row : table)
        EXPECT_EQ(asksToResize(QString::fromUtf8(row.command)), row.resize) << row.command;
}

TEST(ResizeRequestsTest, PicturesAreFittedByOneScale)
{
    // A frame uses the smaller of its two scales. For 4000 × 3000 in 1920 × 1080 these are 0.48
    // and 0.36, so 0.36 gives 1440 × 1080. A single side may also enlarge: 500 × 400 at width 1000
    // doubles to 1000 × 800.
    const struct {
        ResizeSpec spec;
        qint64 w, h;
        ResizeSpec::Size fitted;
    } table[] = {
        {box(1920, 1080), 4000, 3000, {1440, 1080}},
        {longSide(1000), 4000, 3000, {1000, 750}},
        {longSide(1000), 3000, 4000, {750, 1000}},
        {width(1000), 500, 400, {1000, 800}},     // enlarged
        {width(1), 3, 1, {1, 1}},                 // 0.33 raised to 1
        {height(500), 1000, 2000, {250, 500}},
        {width(3), 2, 1, {3, 2}},                 // 1.5 rounds away from zero
        {box(100, 100), 0, 50, {0, 50}},          // no pixels: unchanged
    };
    for (const auto& row : table)
        EXPECT_EQ(row.spec.fittedSize(row.w, row.h), row.fitted) << row.w << "x" << row.h;
}

TEST(ResizeRequestsTest, CopiesAreNamedAndDescribedBySize)
{
    // The suffix goes into file names and uses a plain letter x; the summary is for reading and
    // uses the × sign.
    const struct {
        ResizeSpec spec;
        const char* suffix;
        const char* summary;
    } table[] = {
        {box(1920, 1080), "1920x1080", "within 1920 × 1080 px"},
        {width(1080), "1080w", "1080 px wide"},
        {height(500), "500h", "500 px tall"},
        {longSide(2000), "2000px", "2000 px on the long side"},
    };
    for (const auto& row : table) {
        EXPECT_EQ(row.spec.fileSuffix(), QString::fromUtf8(row.suffix));
        EXPECT_EQ(row.spec.summary(), QString::fromUtf8(row.summary));
    }

    // A kept format retains its extension exactly, as in .HEIC and .Jpeg. PSD, GIF, EXR and names
    // without an extension become .png, and only the last dot starts the extension, so “v1.2
    // final” survives whole.
    const struct {
        const char* source;
        ResizeSpec spec;
        const char* copy;
        ImageFormat format;
    } names[] = {
        {"/p/IMG_0042.HEIC", width(1080), "/p/IMG_0042 1080w.HEIC", ImageFormat::heic},
        {"/p/logo.psd", box(512, 512), "/p/logo 512x512.png", ImageFormat::png},
        {"/p/scan.tif", height(500), "/p/scan 500h.tif", ImageFormat::tiff},
        {"/p/anim.gif", width(100), "/p/anim 100w.png", ImageFormat::png},
        {"/p/plate.exr", width(100), "/p/plate 100w.png", ImageFormat::png},
        {"/p/shot.Jpeg", longSide(800), "/p/shot 800px.Jpeg", ImageFormat::jpeg},
        {"/p/v1.2 final.webp", width(64), "/p/v1.2 final 64w.webp", ImageFormat::webp},
        {"/p/noext", width(64), "/p/noext 64w.png", ImageFormat::png},
    };
    for (const auto& row : names) {
        const QUrl source = QUrl::fromLocalFile(QString::fromUtf8(row.source));
        EXPECT_EQ(resizedURL(source, row.spec), QUrl::fromLocalFile(QString::fromUtf8(row.copy))) << row.source;
        // The format is chosen separately from the name, so both are checked on the same source; a
        // mismatch would put one format's bytes under another's extension.
        EXPECT_EQ(resizeOutputFormat(source).format, row.format) << row.source;
    }
}

} // namespace
} // namespace tarnwick::Agent
