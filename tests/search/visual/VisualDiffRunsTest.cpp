/*
 * Checks the comparison runs behind the visual diff and the SheetState they fill. Two plain tests
 * cover the choice of kind and the summary lines; the fixture tests make real pictures, PDFs and
 * videos in a temporary folder, hand them to a run as a pair and wait for its coroutine to end.
 * Run and test share one SheetState: the run clears `working` and leaves results or an error
 * there, or neither when a single page cannot be drawn. The run also holds a guarded pointer to a
 * view and writes nothing more once that view is gone.
 */
#include "search/visual/VisualDiffRuns.h"

#include "platform/files/NativePath.h"
#include "support/MediaFixtures.h"
#include "support/PdfPages.h"
#include "support/RunTask.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QPainter>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tarnwick::VisualDiff {
namespace {

using namespace Qt::StringLiterals;

TEST(VisualDiffKindTest, TheFirstFileAloneDecidesByItsExtension)
{
    // Case does not matter, and whatever is neither PDF nor video counts as a picture: "/tmp/pdf"
    // has the letters but no extension, so it is an image.
    const struct {
        const char* first;
        Kind kind;
    } table[] = {
        {"/tmp/REPORT.PDF", Kind::pdf}, {"/tmp/a.pdf", Kind::pdf}, {"/tmp/clip.mp4", Kind::video},
        {"/tmp/clip.MOV", Kind::video}, {"/tmp/photo.png", Kind::image}, {"/tmp/pdf", Kind::image},
    };
    for (const auto& row : table)
        EXPECT_EQ(kindOf(fileURL(QString::fromUtf8(row.first))), row.kind) << row.first;
}

TEST(VisualDiffSummaryTest, LinesFollowTheKindAndJoinWithoutATrailingLineFeed)
{
    SheetState state;
    state.kind = Kind::video;
    EXPECT_TRUE(state.summaryLines().isEmpty());
    EXPECT_TRUE(state.showsModes());
    // Times are cut to whole seconds, not rounded: 59.99 reads 00:59 and 65.9 reads 01:05. Minutes
    // run on past the hour, so 3600 reads 60:00.
    state.ranges = {{0.4, 59.99}, {65.9, 3600}};
    EXPECT_EQ(state.summaryLines(), (QStringList{u"00:00–00:59 changed"_s, u"01:05–60:00 changed"_s}));

    state.kind = Kind::pdf;
    // Each entry is page number, changed share and count of text changes. Shares are rounded with
    // halves going up: 0.005 gives 1% and 0.125 gives 13%. A count of 0 leaves the text part out
    // of the line.
    state.pages = {{1, 0.1234, 0}, {4, 0.005, 2}, {5, 0.125, 1}};
    EXPECT_FALSE(state.showsModes());
    const QStringList pages = state.summaryLines();
    EXPECT_EQ(pages, (QStringList{u"Page 1 changed (12% pixels)"_s, u"Page 4 changed (1% pixels, 2 text lines)"_s,
                                  u"Page 5 changed (13% pixels, 1 text lines)"_s}));
    EXPECT_EQ(summaryText(pages), pages.join(u'\n'));
    EXPECT_EQ(summaryText(pages).count(u'\n'), 2);
    EXPECT_FALSE(summaryText(pages).endsWith(u'\n'));

    state.kind = Kind::image;
    EXPECT_TRUE(state.summaryLines().isEmpty());
    EXPECT_FALSE(state.showsModes());
    // For pictures the modes depend on there being a result, while a video shows them even before
    // its ranges are known. Both sizes are 10 × 10 here, so no size line takes the place of
    // "Identical".
    state.result = ImageResult{10, 10, 10, 10, 0, {}, {}, false};
    EXPECT_EQ(state.summaryLines(), QStringList{u"Identical"_s});
    EXPECT_TRUE(state.showsModes());
}

class VisualDiffRunsTest : public test::TempFolderTest {
protected:
    QUrl picture(const QString& name, QColor square)
    {
        // The square covers 10,000 of 120,000 pixels, about 8.3 %, which is why the picture run
        // can expect a changed share above 0.05.
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(Qt::white);
        // The painter is a temporary that ends with this statement, so painting is finished before
        // the image is saved.
        QPainter(&image).fillRect(50, 50, 100, 100, square);
        const QString path = temp / name;
        EXPECT_TRUE(image.save(path));
        return fileURL(path);
    }

    // `first` alters page 1 alone: a document made with it differs from a plain one on that page
    // and no other.
    QUrl pdf(const QString& name, int count, const QString& first = {})
    {
        test::writePdf(temp / name, test::numberedPages(count, first));
        return fileURL(temp / name);
    }

    // One page whose media box is a tenth of a point: it draws to nothing.
    QUrl speck(const QString& name)
    {
        return fileURL(temp.file(name, "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
                                       "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
                                       "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 0.1 0.1]>>endobj\n"
                                       "trailer<</Root 1 0 R>>\n%%EOF\n"));
    }

    // Grey at one frame a second, red in the whole seconds `red` holds.
    QUrl video(const QString& name, double seconds, const QList<int>& red = {}, int rate = 1)
    {
        QStringList changed;
        // Each second becomes one term and the terms are added, so {4, 6} gives
        // eq(floor(t),4)+eq(floor(t),6). The sum is not zero in either second, and that switches
        // the box on; it covers the whole 32 × 18 frame.
        for (int second : red)
            changed << u"eq(floor(t),%1)"_s.arg(second);
        const QString filter = red.isEmpty()
                                   ? u"null"_s
                                   : u"drawbox=x=0:y=0:w=32:h=18:color=red:t=fill:enable='%1'"_s.arg(changed.join(u'+'));
        const QString path = temp / name;
        // A group length of 10 puts a key frame at least every ten frames, so a seek to a sample
        // has little to decode, even in a video of 600 seconds.
        EXPECT_TRUE(test::makeWithFfmpeg(
            path, {"-f", "lavfi", "-i", u"color=c=gray:s=32x18:r=%1:d=%2"_s.arg(rate).arg(seconds), "-vf", filter,
                   "-c:v", "libx264", "-g", "10", "-pix_fmt", "yuv420p"}));
        return fileURL(path);
    }

    // A run as the sheet starts it: `working` already on.
    template <typename Run, typename... Extra>
    void run(Run start, const FilePair& pair, Extra... extra)
    {
        // Set by hand because the tests read `working` afterwards as the sign that the run
        // finished. `state` is looked up at each call, so a test may put a fresh one in its place
        // between two runs.
        state->working = true;
        test::runTask(start(state, QPointer<QObject>(&view), pair, extra...));
    }

    std::shared_ptr<SheetState> state = std::make_shared<SheetState>();
    QObject view;
};

TEST_F(VisualDiffRunsTest, ThePictureRunKeepsBothFullPicturesTheHeatAndTheResult)
{
    run(runPictures, {picture(u"a.png"_s, Qt::black), picture(u"b.png"_s, Qt::red)});
    EXPECT_FALSE(state->working);
    EXPECT_FALSE(state->error);
    ASSERT_TRUE(state->imageA && state->imageB && state->result);
    EXPECT_EQ(state->imageA->size(), QSize(400, 300));
    EXPECT_EQ(state->result->width, 400);
    EXPECT_GT(state->result->changedShare, 0.05);
    EXPECT_TRUE(state->heat);
}

TEST_F(VisualDiffRunsTest, AnUnreadableSecondPictureKeepsNothing)
{
    // The first picture is readable, yet it is not kept either: the run stores both pictures or
    // none.
    run(runPictures, {picture(u"a.png"_s, Qt::black), fileURL(temp.file(u"b.png"_s, "not a picture"))});
    EXPECT_FALSE(state->working);
    EXPECT_EQ(state->error, u"Cannot read both images"_s);
    EXPECT_FALSE(state->imageA);
    EXPECT_FALSE(state->imageB);
    EXPECT_FALSE(state->result);
}

TEST_F(VisualDiffRunsTest, ThePDFRunKeepsTheChangedPagesOfThoseBothHaveAndBothCounts)
{
    // Three pages against five: only pages 1 to 3 have a partner. The two extra pages are not
    // reported as changes and show up only in the counts {3, 5}.
    run(runPDFs, {pdf(u"three.pdf"_s, 3, u"Changed"_s), pdf(u"five.pdf"_s, 5)});
    EXPECT_FALSE(state->working);
    EXPECT_FALSE(state->error);
    ASSERT_EQ(state->pages.size(), 1);
    EXPECT_EQ(state->pages[0].page, 1);
    EXPECT_EQ(state->pages[0].textChanges, 2);
    EXPECT_EQ(state->pageCounts, (std::pair<qint64, qint64>{3, 5}));

    // A fresh state, so that the empty page list comes from this run and is not confused with the
    // page found above.
    state = std::make_shared<SheetState>();
    run(runPDFs, {pdf(u"one.pdf"_s, 4), pdf(u"other.pdf"_s, 4)});
    EXPECT_TRUE(state->pages.isEmpty());
    EXPECT_EQ(state->pageCounts, (std::pair<qint64, qint64>{4, 4}));

    run(runPDFs, {pdf(u"one.pdf"_s, 4), fileURL(temp.file(u"REPORT.PDF"_s, "no document"))});
    EXPECT_FALSE(state->working);
    EXPECT_EQ(state->error, u"Cannot read the PDFs"_s);
}

TEST_F(VisualDiffRunsTest, TheVideoRunRelaysEveryStepAndKeepsThePassagesAndDurations)
{
    // `step` is the expected distance between samples: 2 seconds for 600, 1 second for the short
    // ones. In the second row the sample at 4 ends its passage at 5, and 6 is one step later, so
    // both join to {4, 7}; from 5 to 7 is two steps, so the third row keeps two passages. The last
    // row differs only in length and gets the tail from 60 to 62.
    const struct {
        double first;
        double second;
        QList<int> red;
        double step;
        QList<TimeRange> ranges;
    } table[] = {
        {600, 600, {}, 2, {}},
        {90, 90, {4, 6}, 1, {{4, 7}}},
        {90, 90, {4, 7}, 1, {{4, 5}, {7, 8}}},
        {60, 62, {}, 1, {{60, 62}}},
    };
    int made = 0;
    for (const auto& row : table) {
        const QUrl first = video(u"a%1.mp4"_s.arg(made), row.first);
        const QUrl second = video(u"b%1.mp4"_s.arg(made++), row.second, row.red);
        QList<double> progress;
        QObject::connect(state.get(), &SheetState::changed, &view, [&] { progress.append(state->progress); });
        run(runVideos, {first, second});
        // The same state serves every row, while the lambda refers to this row's `progress`. Left
        // connected, it would write into a destroyed list when the next row runs.
        state->disconnect(&view);
        EXPECT_FALSE(state->working);
        EXPECT_FALSE(state->error);
        EXPECT_EQ(state->ranges, row.ranges);
        EXPECT_THAT(state->durations.second, testing::DoubleNear(row.second, 0.05));
        // One hop per sample, the closing 1, then the results.
        const double shorter = std::min(row.first, row.second);
        // For 600 seconds at a step of 2 that is 300 + 2 = 302 signals. The second one belongs to
        // the sample at 2 seconds, hence a progress of 2 / 600.
        ASSERT_EQ(progress.size(), int(std::ceil(shorter / row.step)) + 2);
        EXPECT_DOUBLE_EQ(progress[1], row.step / shorter);
        EXPECT_EQ(progress.last(), 1);
    }
}

TEST_F(VisualDiffRunsTest, VideosLessThanHalfASecondApartGetNoTail)
{
    // Five frames a second make 60.4 seconds exactly 302 frames; at one frame a second the extra
    // 0.4 could not be expressed.
    run(runVideos, {video(u"a.mp4"_s, 60, {}, 5), video(u"b.mp4"_s, 60.4, {}, 5)});
    EXPECT_FALSE(state->error);
    EXPECT_TRUE(state->ranges.isEmpty());
    EXPECT_THAT(state->durations.second, testing::DoubleNear(60.4, 0.05));
}

TEST_F(VisualDiffRunsTest, AVideoThatCannotBeOpenedEndsWithItsError)
{
    run(runVideos, {video(u"a.mp4"_s, 5), fileURL(temp.file(u"b.mp4"_s, "no video"))});
    EXPECT_FALSE(state->working);
    EXPECT_EQ(state->error, u"Cannot read the videos"_s);
    EXPECT_TRUE(state->ranges.isEmpty());
}

TEST_F(VisualDiffRunsTest, OnePageIsDrawnLargerAndComparedWithoutText)
{
    const QUrl first = pdf(u"a.pdf"_s, 2, u"Changed"_s), second = pdf(u"b.pdf"_s, 2);
    run(runPage, {first, second}, qint64(1));
    EXPECT_FALSE(state->working);
    ASSERT_TRUE(state->imageA && state->result);
    EXPECT_EQ(state->imageA->size(), QSize(400, 300));  // 200 × 150 points at 144 dpi
    // The text on page 1 does differ, and the PDF run counts it; this run compares pixels only.
    EXPECT_TRUE(state->result->textChanges.isEmpty());
    EXPECT_GT(state->result->changedShare, 0);

    // A page that does not draw, or is not there, only ends the work.
    const std::optional<ImageResult> before = state->result;
    // A tenth of a point at 144 dpi is 0.2 pixel, so the first pair has nothing to draw; the
    // second asks for page 3 of two. Neither is an error, and the picture and result of the
    // earlier run must stay as they were.
    for (const auto& [pair, page] : {std::pair{FilePair{speck(u"s.pdf"_s), speck(u"t.pdf"_s)}, qint64(1)},
                                     {FilePair{first, second}, qint64(3)}}) {
        run(runPage, pair, page);
        EXPECT_FALSE(state->working);
        EXPECT_FALSE(state->error);
        EXPECT_EQ(state->result, before);
        EXPECT_EQ(state->imageA->size(), QSize(400, 300));
    }
}

TEST_F(VisualDiffRunsTest, AViewGoneMidRunDropsTheResults)
{
    // This local view hides the fixture's member of the same name, because the test has to destroy
    // it while the run is under way.
    auto view = std::make_unique<QObject>();
    state->working = true;
    QCoro::Task<> running = runVideos(state, QPointer<QObject>(view.get()), {video(u"a.mp4"_s, 600),
                                                                                 video(u"b.mp4"_s, 700, {10})});
    // The timer cannot fire before runTask turns the event loop, so the run has already started
    // when the view goes.
    QTimer::singleShot(0, [&] { view.reset(); });
    test::runTask(std::move(running));
    // Even `working` stays on, as the run no longer touches the state. A finished run would have
    // found passages, the red sample at 10 and the tail from 600 to 700, so the empty list shows
    // that results were dropped.
    EXPECT_TRUE(state->working);
    EXPECT_TRUE(state->ranges.isEmpty());
    EXPECT_EQ(state->progress, 0);
}

} // namespace
} // namespace tarnwick::VisualDiff
