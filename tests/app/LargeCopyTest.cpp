/*
 * Copies a 300 MiB file between the two panes of the real window and cancels it midway. SlowWrites
 * stretches the copy, so the progress strip comes up before the work is done and its Cancel button
 * can be clicked. The test then follows the cancellation to its end: first the request, then the
 * stop, and last the folders, where the source must remain and the target must hold just its
 * earlier files.
 */
#include "MainWindowFixture.h"
#include "core/jobs/OperationProgress.h"
#include "platform/files/FileSystem.h"
#include "platform/files/FileSystemFaults.h"
#include "support/EventLoop.h"
#include "ui/strips/NoticeStrip.h"
#include "ui/strips/StatusBar.h"
#include "ui/strips/StatusProgress.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QThread>

namespace tarnwick {
namespace {

// Lets a copy move at most 1 MiB per write and waits a little before each,
// so a big copy lasts long enough to be seen and stopped.
class SlowWrites : public FileSystemFaults {
public:
    int error(Call call, const QString&) override
    {
        if (call == Call::write)
            QThread::msleep(4);
        return 0;
    }
    // At 1 MiB a write the file needs at least 300 writes, and 300 waits of 4 ms add up to 1.2
    // seconds or more.
    qint64 transferLimit(const QString&) override { return 1 << 20; }
};

class LargeCopyTest : public test::MainWindowTest {};

TEST_F(LargeCopyTest, AThreeHundredMegabyteCopyShowsItsProgressAndCancelLeavesNothingHalfCopied)
{
    {
        // The inner block closes the file, and so flushes it, before the list is read.
        QFile big(temp / "Left/big.bin");
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        const QByteArray block(1 << 20, 'x');
        for (int megabyte = 0; megabyte < 300; ++megabyte)
            ASSERT_EQ(big.write(block), block.size());
    }
    list(PaneSide::left, "Left", {"big.bin"});
    table(PaneSide::left)->setFocus();
    SlowWrites slow;

    press(Qt::Key_F5);
    StatusBar& bar = main->statusStrip();
    ASSERT_TRUE(test::spinUntil([&] {
        settle();
        return bar.showsProgress() && bar.progressStrip().isVisible();
    }));
    const OperationProgress& progress = state().progress();
    EXPECT_FALSE(progress.title().isEmpty());
    EXPECT_TRUE(main->noticeStrip().isHidden());

    QPushButton* cancel = nullptr;
    for (QPushButton* button : bar.progressStrip().findChildren<QPushButton*>()) {
        if (button->isVisible() && button->text() == "Cancel")
            cancel = button;
    }
    ASSERT_NE(cancel, nullptr);
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_TRUE(progress.cancelled());
    // Cancelling is only a request at first; the folders can be judged once the job has stopped
    // running.
    ASSERT_TRUE(test::spinUntil([&] { return !progress.isRunning(); }));
    settle();
    EXPECT_FALSE(entryExists(url("Right/big.bin")));
    EXPECT_EQ(QDir(temp / "Right").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
              (QStringList{"cherry.txt", "date.txt"}))
        << "nothing half-copied is left";
    EXPECT_TRUE(entryExists(url("Left/big.bin")));
    EXPECT_FALSE(bar.showsProgress());
    QFile::remove(temp / "Left/big.bin");
}

} // namespace
} // namespace tarnwick
