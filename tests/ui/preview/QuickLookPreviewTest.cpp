#include "ui/preview/QuickLookPreview.h"

#include "platform/threads/WorkPool.h"
#include "support/EventLoop.h"
#include "support/TempFolder.h"
#include "ui/fileviews/CellFixture.h"

#include <QImage>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <thread>

namespace tarnwick::test {
namespace {

using namespace std::chrono_literals;

class QuickLookPreviewTest : public ::testing::Test {
protected:
    QUrl picture(const QString& name) const
    {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = temp / name;
        EXPECT_TRUE(image.save(path, "PNG"));
        return QUrl::fromLocalFile(path);
    }

    TempFolder temp;
    std::shared_ptr<CountedGenerator> generator = std::make_shared<CountedGenerator>();
};

// Held down, the keys pass files by faster than a decoding helper starts:
// only the file the view comes to rest on is read.
TEST_F(QuickLookPreviewTest, FilesTheKeysRunPastAreNotRead)
{
    const QUrl a = picture("a.png");
    const QUrl b = picture("b.png");
    const QUrl c = picture("c.png");
    const QUrl d = picture("d.png");
    QuickLookPreview view(generator);

    // After a pause, a change reads at once, with no turn of the event loop.
    view.setUrl(a);
    workPool().waitForDone();
    EXPECT_EQ(generator->asked, 1);

    // Right after it, changes wait for the view to rest.
    view.setUrl(b);
    view.setUrl(c);
    workPool().waitForDone();
    EXPECT_EQ(generator->asked, 1);
    EXPECT_TRUE(view.isLoading());
    ASSERT_TRUE(spinUntil([&] { return !view.isLoading(); }));
    EXPECT_EQ(generator->asked, 2);
    EXPECT_EQ(view.url(), std::optional(c));
    EXPECT_EQ(view.shown(), QuickLookContent::Kind::picture);

    // A change after a pause is read at once again.
    std::this_thread::sleep_for(QuickLookPreview::kRapidChange * 2);
    view.setUrl(d);
    workPool().waitForDone();
    EXPECT_EQ(generator->asked, 3);
    ASSERT_TRUE(spinUntil([&] { return !view.isLoading(); }));
    EXPECT_EQ(view.url(), std::optional(d));

    // No file while a read waits: nothing is read.
    std::this_thread::sleep_for(QuickLookPreview::kRapidChange * 2);
    view.setUrl(a);
    view.setUrl(b);
    view.setUrl(std::nullopt);
    runEventLoop(QuickLookPreview::kRapidChange * 3);
    workPool().waitForDone();
    EXPECT_EQ(generator->asked, 4);
    EXPECT_FALSE(view.isLoading());
    EXPECT_EQ(view.shown(), std::nullopt);
}

} // namespace
} // namespace tarnwick::test
