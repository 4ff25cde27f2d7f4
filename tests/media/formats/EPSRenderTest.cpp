/*
 * Runs the real Ghostscript on small generated pages and checks the images that render() returns
 * and the files it keeps in the cache. The fixture puts a wrapper script in front of Ghostscript
 * that logs each start, so tests can tell a fresh run from a cached answer through runs() and
 * inspect the cache folder through cached(). Besides size and transparency, the tests cover saved
 * changes, time limits, cancelling, failing or nosy PostScript, and two requests at once.
 */
#include "media/formats/EPSRender.h"

#include "core/jobs/CancelFlag.h"
#include "media/scene/SceneCache.h"
#include "platform/files/NativePath.h"
#include "platform/store/AppFolders.h"
#include "support/ScopedEnvironment.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <thread>

using namespace Qt::StringLiterals;

namespace tarnwick::EPSPreview {
namespace {

// A page of `width` × `height` points filled blue, with a transparent
// margin of a tenth.
QByteArray page(double width, double height, const QByteArray& extra = {})
{
    // Six significant digits are written, enough for the sizes used here; 10000 stays 10000 and
    // gets no exponent.
    const QByteArray w = QByteArray::number(width);
    const QByteArray h = QByteArray::number(height);
    // The extra code runs after the page is drawn but before showpage, so a loop or an error in it
    // strikes before the page is finished.
    return "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 " + w + ' ' + h + "\n%%EndComments\n0 0 1 setrgbcolor " +
           QByteArray::number(width / 10) + ' ' + QByteArray::number(height / 10) + ' ' +
           QByteArray::number(width * 0.8) + ' ' + QByteArray::number(height * 0.8) + " rectfill\n" + extra +
           "showpage\n%%EOF\n";
}

// The wrapper writes its log next to itself and then replaces itself with Ghostscript through
// exec, so the process that render() started is Ghostscript and not a shell waiting for it.
class EPSRenderTest : public test::TempHomeTest {
protected:
    void SetUp() override
    {
        const std::optional<QUrl> real = ghostscriptURL({u"/usr/local/bin"_s, u"/usr/bin"_s});
        // A fatal failure in SetUp keeps the test body from running, so a missing Ghostscript is
        // reported once with its cause.
        ASSERT_TRUE(real) << "Ghostscript (scripts/install-deps) is missing";
        // Ghostscript itself, behind a wrapper that counts its runs.
        const QString wrapper = temp.file(u"tools/gs"_s, "#!/bin/sh\necho run >> \"$(dirname \"$0\")/runs.log\"\nexec " +
                                                             nativePath(*real) + " \"$@\"\n");
        // Without the execute bit ghostscriptURL() would pass the wrapper over.
        QFile::setPermissions(wrapper, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Names only the wrapper's folder, so that the runs these tests start are counted.
    RenderRequest request() const { return {.toolFolders = {temp / u"tools"_s}}; }

    int runs() const
    {
        // The log appears with the first run, so a missing file means none.
        QFile log(temp / u"tools/runs.log"_s);
        return log.open(QIODevice::ReadOnly) ? int(log.readAll().count('\n')) : 0;
    }

    static QStringList cached()
    {
        return QDir(SceneConverter::cacheRoot()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    }
};

// The file in the first folder has the right name but no execute bit, so the search goes on; with
// nothing usable in the last folder either, there is no answer.
TEST_F(EPSRenderTest, GhostscriptIsTheFirstInTheFolders)
{
    const QString found = temp.file(u"second/gs"_s, "#!/bin/sh\n");
    QFile::setPermissions(found, QFile::ReadOwner | QFile::ExeOwner);
    temp.file(u"first/gs"_s, "not executable");
    EXPECT_EQ(ghostscriptURL({temp / u"first"_s, temp / u"second"_s}), fileURL(found));
    EXPECT_EQ(ghostscriptURL({temp / u"first"_s, temp / u"none"_s}), std::nullopt);
}

// The rows fit 2400 × 72 divided by the longer side, rounded and kept between 36 and 600: 792
// points give 218.18, so 218, while 100 points would need 1728 and get 600. A missing size or one
// that is not positive gives 150.
TEST_F(EPSRenderTest, TheResolutionAimsAtTheTargetWithinItsBounds)
{
    const struct {
        std::optional<QSizeF> size;
        int dpi;
    } cases[] = {
        {std::nullopt, 150},         {QSizeF(0, 0), 150},           {QSizeF(-5, 0), 150},
        {QSizeF(2400, 1000), 72},    {QSizeF(10'000, 10'000), 36},  {QSizeF(100, 40), 600},
        {QSizeF(612, 792), 218},     {QSizeF(288, 100), 600},       {QSizeF(4800, 10), 36},
        {QSizeF(345.6, 1), 500},
    };
    for (const auto& c : cases)
        EXPECT_EQ(renderResolution(c.size, kTargetPixels), c.dpi)
            << (c.size ? c.size->width() : -1) << "x" << (c.size ? c.size->height() : -1);
}

TEST_F(EPSRenderTest, GhostscriptRendersThePageAtThatResolution)
{
    const struct {
        double width, height;
        QSize pixels;
    } cases[] = {
        {2400, 1000, QSize(2400, 1000)},
        {100, 40, QSize(833, 333)},
        {10'000, 10'000, QSize(5000, 5000)},
    };
    for (const auto& c : cases) {
        const QUrl source = fileURL(temp.file(u"pages/%1x%2.eps"_s.arg(c.width).arg(c.height), page(c.width, c.height)));
        const std::optional<QImage> image = render(source, QSizeF(c.width, c.height), request());
        ASSERT_TRUE(image) << c.width;
        // The size is points × dpi / 72, so 100 × 40 at 600 dpi is 833.3 × 333.3 pixels; one pixel
        // of play allows for either rounding.
        EXPECT_NEAR(image->width(), c.pixels.width(), 1) << c.width;
        EXPECT_NEAR(image->height(), c.pixels.height(), 1) << c.width;
        EXPECT_TRUE(image->hasAlphaChannel());
        EXPECT_EQ(qAlpha(image->pixel(1, 1)), 0) << "the margin is transparent";
        EXPECT_EQ(image->pixelColor(image->width() / 2, image->height() / 2), QColor(Qt::blue));
        EXPECT_TRUE(QFile::exists(localPath(renderURL(source))));
    }
}

// Ghostscript reads %d in an output name as the page number, so a plain path with that text would
// send the page to a differently named folder.
TEST_F(EPSRenderTest, APercentSignInTheCacheFoldersPathIsNoPageNumber)
{
    test::ScopedEnvironment environment;
    environment.set("XDG_CACHE_HOME", nativePath(temp.folder(u"100%d cache"_s)));
    const QUrl source = fileURL(temp.file(u"50% off.eps"_s, page(50, 20)));
    const std::optional<QImage> image = render(source, QSizeF(50, 20), request());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelColor(image->width() / 2, image->height() / 2), QColor(Qt::blue));
    EXPECT_TRUE(localPath(renderURL(source)).startsWith(temp / u"100%d cache/"_s));
    EXPECT_TRUE(QFile::exists(localPath(renderURL(source))));
    // Lists the whole home to show that no file or folder with an expanded name has appeared
    // beside the real one.
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{u"100%d cache"_s, u"50% off.eps"_s, u"tools"_s}));
}

TEST_F(EPSRenderTest, AVersionIsRenderedOnceAndASavedOneAgain)
{
    const QString path = temp.file(u"logo.eps"_s, page(50, 20));
    const QUrl source = fileURL(path);
    const QString first = localPath(renderURL(source));
    EXPECT_EQ(QFileInfo(first).fileName(), u"eps-"_s + SceneConverter::cacheKey(source) + u".png"_s);
    const std::optional<QImage> image = render(source, QSizeF(50, 20), request());
    ASSERT_TRUE(image);
    // The image equals the first one and the count below stays at 1, so it came from the cache.
    EXPECT_EQ(render(source, QSizeF(50, 20), request()), image);
    EXPECT_EQ(runs(), 1);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    // A PostScript comment leaves the picture as it was but changes the file, which is enough to
    // make it a new version.
    file.write("% saved again\n");
    // Closing writes the buffered text out, so the next render sees the changed file.
    file.close();
    ASSERT_TRUE(render(source, QSizeF(50, 20), request()));
    EXPECT_EQ(runs(), 2);
    EXPECT_NE(localPath(renderURL(source)), first);
    // The page of the earlier version is left in place, which is why two entries are counted
    // below.
    EXPECT_TRUE(QFile::exists(first));
    EXPECT_EQ(cached().size(), 2);
}

TEST_F(EPSRenderTest, WithoutGhostscriptNothingIsAnsweredNotEvenTheCachedPage)
{
    const QUrl source = fileURL(temp.file(u"logo.eps"_s, page(50, 20)));
    ASSERT_TRUE(render(source, std::nullopt, request()));
    // The page is cached by the call above, so this answer shows that the tool is looked for
    // before the cache is used.
    EXPECT_EQ(render(source, std::nullopt, {.toolFolders = {temp.folder(u"empty"_s)}}), std::nullopt);
}

TEST_F(EPSRenderTest, APageThatRunsPastTheLimitGivesNothingAndLeavesNothing)
{
    // Draws, then never ends.
    const QUrl source = fileURL(temp.file(u"endless.eps"_s, page(100, 100, "{ } loop\n")));
    RenderRequest limited = request();
    limited.timeout = 1;
    EXPECT_EQ(render(source, QSizeF(100, 100), limited), std::nullopt);
    // Looks at the whole folder and not just at finished images, so a half-written file left by
    // the stopped run would fail here as well.
    EXPECT_EQ(cached(), QStringList{});
}

TEST_F(EPSRenderTest, FailingPostScriptGivesNothing)
{
    const QUrl source = fileURL(temp.file(u"broken.eps"_s, "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\nundefinedword\n"));
    EXPECT_EQ(render(source, QSizeF(10, 10), request()), std::nullopt);
    // Only images are ruled out here; entries of other kinds would pass.
    EXPECT_EQ(cached().filter(u".png"_s), QStringList{});
}

TEST_F(EPSRenderTest, SafeModeKeepsThePageFromOtherFiles)
{
    const QString secret = temp.file(u"secret.txt"_s, "secret");
    // Opening for writing empties a file at once, so the text found intact below shows that the
    // open itself was refused.
    const QByteArray reads = "(" + nativePath(secret) + ") (w) file closefile\n";
    const QUrl source = fileURL(temp.file(u"nosy.eps"_s, page(10, 10, reads)));
    EXPECT_EQ(render(source, QSizeF(10, 10), request()), std::nullopt);
    QFile file(secret);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "secret");
}

TEST_F(EPSRenderTest, TwoRequestsOfOneVersionShareOneRun)
{
    const QUrl source = fileURL(temp.file(u"shared.eps"_s, page(600, 600)));
    std::optional<QImage> first;
    // Both calls may start in either order. The run count of 1 holds whether the later one waits
    // for the other or finds its finished page.
    std::thread other([&] { first = render(source, QSizeF(600, 600), request()); });
    const std::optional<QImage> second = render(source, QSizeF(600, 600), request());
    // The thread writes to first, so it must not be read before the join.
    other.join();
    ASSERT_TRUE(first);
    EXPECT_EQ(second, first);
    EXPECT_EQ(runs(), 1);
}

TEST_F(EPSRenderTest, ACancelStopsGhostscript)
{
    auto cancel = std::make_shared<CancelFlag>();
    // Set before render() is called, so the outcome does not depend on timing.
    cancel->cancel();
    RenderRequest cancelled = request();
    cancelled.cancel = cancel;
    const QUrl source = fileURL(temp.file(u"logo.eps"_s, page(50, 20)));
    EXPECT_EQ(render(source, QSizeF(50, 20), cancelled), std::nullopt);
    EXPECT_EQ(cached().filter(u".png"_s), QStringList{});
}

} // namespace
} // namespace tarnwick::EPSPreview
