/*
 * Checks how ThumbView loads, keeps and paints the picture of a file. A view asks the
 * ThumbnailCache, which turns to a CountedGenerator; its count shows whether a request was
 * answered from the cache, and its hold and release let a test decide when a slow answer arrives.
 * Answers reach the view through the event loop and are announced by its changed signal, so tests
 * wait for that signal before they look at pixels or keys.
 */
#include "ui/fileviews/ThumbView.h"

#include "core/artwork/IconCache.h"
#include "core/panes/PaneFocus.h"
#include "support/EventLoop.h"
#include "ui/fileviews/CellFixture.h"

#include <QDir>
#include <QFile>
#include <QPainter>

#include <gtest/gtest.h>

#include <utime.h>

namespace tarnwick {
namespace {

using namespace tarnwick::test;

class ThumbViewTest : public TempFolderTest {
protected:
    // Declared before the cache, which is built from it; members are initialised in this order.
    // Each test gets a new pair, so the count starts afresh.
    std::shared_ptr<CountedGenerator> generator = std::make_shared<CountedGenerator>();
    ThumbnailCache cache{generator};

    // Shows the item and waits for the view's load to answer.
    static bool loaded(ThumbView& view, const FileItem& item, double size, bool fill = false)
    {
        // The call to show is passed in as an action, so that listening can begin before the load
        // does.
        return signalledBy(&view, &ThumbView::changed, [&] { view.show(item, size, fill); });
    }

    static QImage drawn(const ThumbView& view, int side, const RowContext& row = {})
    {
        QImage canvas(side, side, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        view.paint(painter, QRectF(0, 0, side, side), row);
        painter.end();
        return canvas;
    }
};

TEST_F(ThumbViewTest, TheLoadKeyIsPathBucketAndShortestModificationTime)
{
    FileItem item;
    item.url = QUrl::fromLocalFile("/photos/a.jpg");
    item.dateModified = QDateTime::fromMSecsSinceEpoch(1'700'000'000'250);
    // The size 60 goes up to the bucket 64, and 250 milliseconds become .25 without a trailing
    // zero. A whole second has no decimal point, and 600 stops at the largest bucket, 512.
    EXPECT_EQ(ThumbView::loadKey(item, 60), "/photos/a.jpg|64|1700000000.25");
    item.dateModified = QDateTime::fromSecsSinceEpoch(1'700'000'000);
    EXPECT_EQ(ThumbView::loadKey(item, 600), "/photos/a.jpg|512|1700000000");
}

TEST_F(ThumbViewTest, AFolderOrAPackageShowsItsIconHighlightedOnlyWhenSelectedInTheFocusedPaneAndNeverAThumbnail)
{
    QDir(temp.path()).mkpath("Shoot");
    QDir(temp.path()).mkpath("Tool.app");
    PaneFocus unfocused(false);
    for (const QString name : {"Shoot", "Tool.app"}) {
        const FileItem item = itemAt(temp / name);
        ThumbView view(cache);
        ASSERT_TRUE(loaded(view, item, 64)) << name.toStdString();
        EXPECT_TRUE(view.picture().isNull());
        IconCache& icons = IconCache::shared();
        // Equal cache keys mean the very same cached image data, not just pictures that look
        // alike.
        const qint64 plain = icons.icon(item, false, 64).cacheKey();
        const qint64 lit = icons.icon(item, true, 64).cacheKey();
        EXPECT_EQ(view.icon(rowOf(false)).cacheKey(), plain);
        // Selected, but in a pane without focus: the icon stays plain.
        EXPECT_EQ(view.icon(rowOf(true, &unfocused)).cacheKey(), plain);
        EXPECT_EQ(view.icon(rowOf(true)).cacheKey(), lit);
    }
    // Neither the folder nor the package may reach the generator, even though both views announced
    // a change.
    EXPECT_EQ(generator->asked, 0);
}

TEST_F(ThumbViewTest, SizesInOneBucketShareOneLoadAndTheNextBucketMakesANewOne)
{
    const FileItem item = itemAt(pictureFile(temp, "beach.jpg", 400, 300, Qt::blue));
    ThumbView first(cache);
    ASSERT_TRUE(loaded(first, item, 60));
    EXPECT_FALSE(first.image().isNull());
    EXPECT_EQ(generator->asked, 1);

    ThumbView second(cache);
    ASSERT_TRUE(loaded(second, item, 64));
    EXPECT_EQ(generator->asked, 1) << "60 and 64 both take the bucket 64";
    EXPECT_EQ(second.image().cacheKey(), first.image().cacheKey());

    // Inside the bucket the key stays and nothing loads.
    const QString key = second.key();
    // 50 still belongs to the bucket 64, so the load key does not change.
    second.show(item, 50, false);
    EXPECT_EQ(second.key(), key);

    ThumbView third(cache);
    // One point past 64 is enough to need the next bucket, 96, and with it a second request.
    ASSERT_TRUE(loaded(third, item, 65));
    EXPECT_EQ(generator->asked, 2);
    EXPECT_EQ(ThumbnailCache::key(item, 65).bucket, 96);
}

TEST_F(ThumbViewTest, AModifiedFileLoadsAgainWhileItsOldPictureStays)
{
    const QString path = pictureFile(temp, "cover.png", 200, 200, Qt::red);
    ThumbView view(cache);
    ASSERT_TRUE(loaded(view, itemAt(path), 96));
    EXPECT_TRUE(near(drawn(view, 96).pixelColor(48, 48), Qt::red));

    pictureFile(temp, "cover.png", 200, 200, Qt::green);
    // The load key contains the modification time. Setting it outright makes the key differ even
    // if both writes fall within one tick of the file system's clock.
    const struct utimbuf later{1'800'000'000, 1'800'000'000};
    ASSERT_EQ(utime(QFile::encodeName(path).constData(), &later), 0);
    const FileItem changed = itemAt(path);
    // Held before show is called, so the new picture cannot arrive while the old one is being
    // checked.
    generator->hold(path);
    view.show(changed, 96, false);
    runEventLoop(std::chrono::milliseconds(50));
    EXPECT_TRUE(near(drawn(view, 96).pixelColor(48, 48), Qt::red)) << "the old picture stays meanwhile";

    generator->release(path);
    ASSERT_TRUE(waitForSignal(&view, &ThumbView::changed));
    EXPECT_EQ(generator->asked, 2);
    EXPECT_TRUE(near(drawn(view, 96).pixelColor(48, 48), Qt::green));
}

TEST_F(ThumbViewTest, SizesAbove512Use512ScaledUpToTheFrame)
{
    const FileItem item = itemAt(pictureFile(temp, "poster.jpg", 800, 800, Qt::yellow));
    ThumbView view(cache);
    ASSERT_TRUE(loaded(view, item, 700));
    EXPECT_EQ(ThumbnailCache::key(item, 700).bucket, 512);
    EXPECT_TRUE(cache.cachedImage(item, 512));
    const QImage canvas = drawn(view, 700);
    // Pixels this close to the corners are painted only if the picture is scaled up. At its own
    // 512 points, centred, it would leave (700 - 512) / 2 = 94 empty on each side.
    EXPECT_TRUE(near(canvas.pixelColor(2, 2), Qt::yellow));
    EXPECT_TRUE(near(canvas.pixelColor(697, 697), Qt::yellow));
}

TEST_F(ThumbViewTest, FillCutsTheSidesOfAWidePictureAndFitShowsBandsAboveAndBelow)
{
    // A wide picture: red left third, blue middle, red right third.
    QImage wide(300, 100, QImage::Format_RGB32);
    wide.fill(Qt::red);
    // The temporary painter is gone at the end of this statement, so the image is free to be
    // saved.
    QPainter(&wide).fillRect(100, 0, 100, 100, Qt::blue);
    ASSERT_TRUE(wide.save(temp / "pano.png"));
    const FileItem item = itemAt(temp / "pano.png");

    ThumbView filled(cache);
    ASSERT_TRUE(loaded(filled, item, 90, true));
    // Filling scales 300 x 100 by 0.9 to 270 x 90. Cutting 90 from each side leaves exactly the
    // blue third.
    const QImage cover = drawn(filled, 90);
    EXPECT_TRUE(near(cover.pixelColor(2, 2), Qt::blue)) << "the red sides are cut off";
    EXPECT_TRUE(near(cover.pixelColor(87, 87), Qt::blue));

    ThumbView fitted(cache);
    ASSERT_TRUE(loaded(fitted, item, 90, false));
    // Fitting scales by 0.3 to 90 x 30, which leaves bands of 30 above and below. The picture
    // covers rows 30 to 59, and each colour is 30 wide.
    const QImage whole = drawn(fitted, 90);
    EXPECT_EQ(whole.pixelColor(45, 5).alpha(), 0) << "an empty band above";
    EXPECT_EQ(whole.pixelColor(45, 85).alpha(), 0) << "and below";
    EXPECT_TRUE(near(whole.pixelColor(5, 45), Qt::red));
    EXPECT_TRUE(near(whole.pixelColor(45, 45), Qt::blue));
}

TEST_F(ThumbViewTest, AFileWithOnlyAnIconIsNotAskedForAgain)
{
    const FileItem item = itemAt(temp.file("notes.txt", "plain words"));
    ThumbView first(cache);
    ASSERT_TRUE(loaded(first, item, 64));
    EXPECT_TRUE(first.picture().isNull());
    EXPECT_FALSE(drawn(first, 64).isNull());
    ThumbView second(cache);
    ASSERT_TRUE(loaded(second, item, 64));
    // The cache remembers that there was no picture, so the second view gets its answer without
    // another request.
    EXPECT_EQ(generator->asked, 1);
    EXPECT_TRUE(second.picture().isNull());
}

TEST_F(ThumbViewTest, ALateAnswerForAFileTheViewNoLongerShowsIsDropped)
{
    const QString slow = pictureFile(temp, "slow.jpg", 120, 120, Qt::red);
    const QString quick = pictureFile(temp, "quick.jpg", 120, 120, Qt::blue);
    ThumbView view(cache);
    generator->hold(slow);
    view.show(itemAt(slow), 64, false);
    ASSERT_TRUE(loaded(view, itemAt(quick), 64));
    EXPECT_TRUE(near(drawn(view, 64).pixelColor(32, 32), Qt::blue));

    int applied = 0;
    // Connected only after the quick picture has arrived, so any signal counted here comes from
    // the late answer.
    QObject::connect(&view, &ThumbView::changed, [&] { ++applied; });
    generator->release(slow);
    // The slow picture still reaches the cache for the next view that asks.
    for (int round = 0; round < 200 && !cache.cachedImage(itemAt(slow), 64); ++round)
        runEventLoop(std::chrono::milliseconds(10));
    ASSERT_TRUE(cache.cachedImage(itemAt(slow), 64));
    // The picture being in the cache does not prove that the view has been told, so a wrongly
    // delivered answer gets a little more time to show up.
    runEventLoop(std::chrono::milliseconds(20));
    EXPECT_EQ(applied, 0);
    EXPECT_TRUE(near(drawn(view, 64).pixelColor(32, 32), Qt::blue));
}

TEST_F(ThumbViewTest, AnAnswerAfterTheViewWentIsDropped)
{
    const QString path = pictureFile(temp, "gone.jpg", 120, 120, Qt::red);
    generator->hold(path);
    {
        // The view is destroyed at the end of this block with its request still held. The cache
        // belongs to the fixture and lives on to take the answer.
        ThumbView view(cache);
        view.show(itemAt(path), 64, false);
    }
    generator->release(path);
    for (int round = 0; round < 200 && !cache.cachedImage(itemAt(path), 64); ++round)
        runEventLoop(std::chrono::milliseconds(10));
    EXPECT_TRUE(cache.cachedImage(itemAt(path), 64));
}

} // namespace
} // namespace tarnwick
