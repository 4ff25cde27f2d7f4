/*
 * Checks when the quick look view reads a file, when it holds back, and what it shows meanwhile.
 * The first part drives the view with a manual clock and a generator that counts requests, so the
 * pause between quick changes can be tested without real waiting. The second part uses the
 * installed LibreOffice to make documents and convert their first page, and follows the processes
 * it starts. Results arrive through the event loop, so waiting for the work pool alone does not
 * update the view.
 */
#include "ui/preview/QuickLookPreview.h"

#include "media/documents/AppRoute.h"
#include "media/previews/OfficeFirstPage.h"
#include "platform/files/NativePath.h"
#include "platform/threads/WorkPool.h"
#include "support/EventLoop.h"
#include "support/ManualClock.h"
#include "support/OfficeRuns.h"
#include "support/TempFolder.h"
#include "support/TempHome.h"
#include "ui/fileviews/CellFixture.h"

#include <QDir>
#include <QImage>
#include <QThreadPool>

#include <gtest/gtest.h>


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
        // The check is an EXPECT because the ASSERT macros return without a value and cannot be
        // used in a function that returns one.
        EXPECT_TRUE(image.save(path, "PNG"));
        return QUrl::fromLocalFile(path);
    }

    TempFolder temp;
    // Shared with the view, so the test can read the count of requests while the view uses it.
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
    auto clock = std::make_shared<ManualClock>();
    QuickLookPreview view(generator);
    view.setClock(clock);

    // After a pause, a change reads at once, with no turn of the event loop.
    view.setUrl(a);
    // The pool is awaited without running the event loop, so a read that was put off to a timer
    // would not be counted here.
    workPool().waitForDone();
    EXPECT_EQ(generator->asked, 1);

    // Right after it, changes wait for the view to rest, however long the
    // reading took.
    view.setUrl(b);
    clock->advance(QuickLookPreview::kRapidChange / 2);
    view.setUrl(c);
    // A whole kRapidChange has now passed since b but only half since c. Nothing may be read yet,
    // because each change starts the wait again.
    clock->advance(QuickLookPreview::kRapidChange / 2);
    runEventLoop(5ms);
    workPool().waitForDone();
    EXPECT_EQ(generator->asked, 1) << "the view has not rested since c";
    EXPECT_TRUE(view.isLoading());
    clock->advance(QuickLookPreview::kRapidChange / 2);
    ASSERT_TRUE(spinUntil([&] { return !view.isLoading(); }));
    // The two requests are for a and c; b was passed over.
    EXPECT_EQ(generator->asked, 2);
    EXPECT_EQ(view.url(), std::optional(c));
    EXPECT_EQ(view.shown(), QuickLookContent::Kind::picture);

    // A change after a pause is read at once again.
    clock->advance(QuickLookPreview::kRapidChange * 2);
    view.setUrl(d);
    workPool().waitForDone();
    EXPECT_EQ(generator->asked, 3);
    ASSERT_TRUE(spinUntil([&] { return !view.isLoading(); }));
    EXPECT_EQ(view.url(), std::optional(d));

    // No file while a read waits: nothing is read.
    clock->advance(QuickLookPreview::kRapidChange * 2);
    view.setUrl(a);
    view.setUrl(b);
    // By now a has been read at once and b is waiting. Clearing the URL has to cancel that wait,
    // so the count ends at 4 and not at 5.
    view.setUrl(std::nullopt);
    clock->advance(QuickLookPreview::kRapidChange * 3);
    runEventLoop(5ms);
    workPool().waitForDone();
    EXPECT_EQ(generator->asked, 4);
    EXPECT_FALSE(view.isLoading());
    EXPECT_EQ(view.shown(), std::nullopt);
}

// The real LibreOffice makes the documents and converts their first pages.
class QuickLookOfficeTest : public QuickLookPreviewTest {
protected:
    void SetUp() override
    {
        if (!DocumentConvert::isInstalled(QStringLiteral("soffice")))
            GTEST_SKIP() << "LibreOffice is not installed";
    }
    QUrl document(const QString& name, int lines)
    {
        QByteArray text;
        for (int line = 1; line <= lines; ++line)
            text += "Line " + QByteArray::number(line) + " of the letter.\n";
        const std::optional<QString> made = madeByOffice(temp.path(), name, text, QStringLiteral("odt"));
        EXPECT_TRUE(made);
        // If the document could not be made, the failed check above is reported and an empty path
        // returned, rather than an empty optional being dereferenced.
        return QUrl::fromLocalFile(made.value_or(QString()));
    }

    TempHome home;
};

TEST_F(QuickLookOfficeTest, AnOfficeDocumentShowsItsCardThenItsFirstPage)
{
    const QUrl letter = document(QStringLiteral("letter"), 20);
    QuickLookPreview view(ThumbnailGenerator::system());
    view.setUrl(letter);
    ASSERT_TRUE(spinUntil([&] { return view.shown().has_value(); }));
    EXPECT_EQ(view.shown(), QuickLookContent::Kind::card) << "the card shows while LibreOffice works";
    EXPECT_EQ(view.cardName(), QStringLiteral("letter.odt"));
    ASSERT_TRUE(spinUntil([&] { return view.shown() == QuickLookContent::Kind::picture; }));
    // The page is upright, so its picture must be narrower than high.
    EXPECT_LT(view.picture().width(), view.picture().height());
    EXPECT_FALSE(view.isLoading());
}

TEST_F(QuickLookOfficeTest, MovingToAnotherFileStopsTheConversion)
{
    // Four thousand lines keep the conversion busy long enough to be caught running.
    const QUrl letter = document(QStringLiteral("long letter"), 4000);
    const QUrl other = picture(QStringLiteral("other.png"));
    QuickLookPreview view(ThumbnailGenerator::system());
    view.setUrl(letter);
    ASSERT_TRUE(spinUntil([&] { return !processesMentioning(nativePath(letter)).isEmpty(); }));
    // The process ids are taken while the conversion runs, so the loop below can follow the same
    // processes to their end.
    const QList<pid_t> office = processesMentioning(nativePath(letter));
    view.setUrl(other);
    ASSERT_TRUE(spinUntil([&] { return view.shown() == QuickLookContent::Kind::picture; }));
    EXPECT_EQ(view.url(), std::optional(other));
    for (const pid_t pid : office)
        EXPECT_TRUE(spinUntil([&] { return !isRunning(pid); })) << pid;
    // A conversion that was stopped must leave no PDF in the cache, where it could later pass for
    // a finished page.
    EXPECT_EQ(QDir(OfficeFirstPage::cacheFolder()).entryList({QStringLiteral("*.pdf")}, QDir::Files), QStringList());
}

} // namespace
} // namespace tarnwick::test
