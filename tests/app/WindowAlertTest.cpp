#include "MainWindowFixture.h"
#include "platform/files/NativePath.h"
#include "platform/store/AppFolders.h"
#include "state/disks/Disks.h"
#include "support/AlertDriver.h"
#include "support/EventLoop.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>

namespace tarnwick {
namespace {

// The window's alert for what the state's commands report.
class WindowAlertTest : public test::MainWindowTest {
protected:
    // The alert over the window, if one is up.
    QMessageBox* alertNow() const
    {
        for (QMessageBox* box : main->findChildren<QMessageBox*>())
            if (box->isVisible())
                return box;
        return nullptr;
    }

    // The alert on screen once one is up, else none.
    QMessageBox* shownAlert() const
    {
        static_cast<void>(test::spinUntil([&] { return alertNow(); }));
        return alertNow();
    }

    // Presses the alert's OK and lets it go.
    static void answer(QMessageBox& box)
    {
        QAbstractButton* ok = test::buttonTitled(box, "OK");
        ASSERT_TRUE(ok);
        QTest::mouseClick(ok, Qt::LeftButton);
        settle();
    }
};

// The eject of a place that is no longer a volume fails in udisksctl's
// stead; a stand-in for it in the tool folder shows that nothing was asked
// of the disk that holds the place.
TEST_F(WindowAlertTest, AFailedEjectIsShownAsTheWindowsAlertAndOkClearsIt)
{
    const QString record = temp / "udisksctl.txt";
    const QString tool = AppFolders::applicationDataPath() + "/bin/udisksctl";
    QDir().mkpath(AppFolders::applicationDataPath() + "/bin");
    QFile script(tool);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\necho \"$*\" >> '" + record.toUtf8() + "'\n");
    script.close();
    QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QCoro::Task<> ejecting = state().disks().eject(fileURL(temp / "Right"));
    QMessageBox* box = shownAlert();
    ASSERT_TRUE(box) << "no alert within a second";
    EXPECT_EQ(box->text(), "Could not eject Right: It is no longer mounted.");
    EXPECT_EQ(box->text(), state().alertText().value_or(QString()));
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    EXPECT_EQ(box->parentWidget(), main.get());
    EXPECT_EQ(QApplication::activeModalWidget(), box);
    EXPECT_FALSE(QFile::exists(record)) << "udisksctl was run on the disk that holds the folder";

    const QPointer<QMessageBox> held = box;
    answer(*box);
    EXPECT_EQ(state().alertText(), std::nullopt);
    EXPECT_TRUE(test::spinUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return held.isNull();
    }));
    EXPECT_EQ(alertNow(), nullptr);
}

TEST_F(WindowAlertTest, TextsSetWhileAnAlertIsUpAreShownOneAtATime)
{
    state().setAlertText(QStringLiteral("first"));
    QMessageBox* first = shownAlert();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->text(), "first");

    state().setAlertText(QStringLiteral("second"));
    settle();
    EXPECT_EQ(alertNow(), first);
    EXPECT_EQ(first->text(), "first");
    EXPECT_EQ(main->findChildren<QMessageBox*>().size(), 1) << "one alert at a time";

    answer(*first);
    EXPECT_EQ(state().alertText(), "second") << "the first OK cleared the text the alert did not show";
    QMessageBox* second = shownAlert();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->text(), "second");
    answer(*second);
    EXPECT_EQ(state().alertText(), std::nullopt);
    EXPECT_EQ(alertNow(), nullptr);

    // The same text again is a new report: it shows again.
    state().setAlertText(QStringLiteral("second"));
    ASSERT_TRUE(shownAlert());
}

TEST_F(WindowAlertTest, ATextClearedElsewhereTakesTheAlertAway)
{
    state().setAlertText(QStringLiteral("Could not open the recording controls."));
    ASSERT_TRUE(shownAlert());
    state().setAlertText(std::nullopt);
    settle();
    EXPECT_EQ(alertNow(), nullptr);
    EXPECT_EQ(state().alertText(), std::nullopt);
}

// The alert's words stand apart from its ground in either appearance.
TEST_F(WindowAlertTest, TheAlertReadsInLightAndDark)
{
    for (const AppearanceMode mode : {AppearanceMode::light, AppearanceMode::dark}) {
        SCOPED_TRACE(int(mode));
        appear(mode);
        state().setAlertText(QStringLiteral("Could not eject Image: the device is busy"));
        QMessageBox* box = shownAlert();
        ASSERT_TRUE(box);
        QLabel* words = nullptr;
        for (QLabel* label : box->findChildren<QLabel*>())
            if (label->text() == box->text())
                words = label;
        ASSERT_TRUE(words);
        const QImage picture = box->grab().toImage();
        const QRect area(words->mapTo(box, QPoint(0, 0)) * box->devicePixelRatio(), words->size() * box->devicePixelRatio());
        const QColor ground = picture.pixelColor(area.topLeft() + QPoint(0, 0));
        EXPECT_GT(inkContrast(picture, area, ground), 100);
        answer(*box);
    }
}

} // namespace
} // namespace tarnwick
