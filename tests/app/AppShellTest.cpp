/*
 * Checks what the program does as a whole, working on the main window and menu commands that the
 * fixture provides: the single About window, the end of the program when its window closes, and
 * the work done at launch. The end is counted in ends and the appearance is caught by a callback,
 * so a case can look on after either. Settings must be stored before the step that reads them, and
 * results that arrive later are waited for with settle or spinUntil. The launch cases run in a
 * process of their own, because what they start is shared by the whole program.
 */
#include "MenuBarFixture.h"
#include "app/LaunchSequence.h"
#include "capture/recorder/ScreenRecorder.h"
#include "llm/clients/OllamaClient.h"
#include "remote/transfers/DirectTransferCenter.h"
#include "search/indexer/BackgroundIndexer.h"
#include "state/QuitCoordinator.h"
#include "support/CaseCopy.h"
#include "support/EventLoop.h"
#include "support/LoopbackHttpServer.h"
#include "ui/about/AboutWindow.h"

#include <QLabel>
#include <QRegularExpression>

namespace tarnwick {
namespace {

using Command = CommandTable::Command;
using Phase = ScreenRecorder::Phase;

class AppShellTest : public test::MenuBarTest {
protected:
    // Hidden windows count as well, so a second About window is noticed even when shown() returns
    // the first.
    static int aboutWindows()
    {
        int count = 0;
        for (const QWidget* window : QApplication::topLevelWidgets())
            count += qobject_cast<const AboutWindow*>(window) != nullptr;
        return count;
    }
    // The order of the labels is kept, since the count of acknowledgements below depends on their
    // places.
    static QStringList lines(const QWidget& window)
    {
        QStringList texts;
        for (const QLabel* label : window.findChildren<QLabel*>())
            if (!label->text().isEmpty())
                texts.append(label->text());
        return texts;
    }
};

TEST_F(AppShellTest, AboutOpensOneWindowThatEscapeHidesAndTheItemShowsAgainWhereItWas)
{
    action(Command::about).trigger();
    AboutWindow* about = AboutWindow::shown();
    ASSERT_TRUE(about);
    // Sizes and positions are compared only once the window is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(about, int(test::kEventWait.count())));
    action(Command::about).trigger();
    EXPECT_EQ(AboutWindow::shown(), about);
    EXPECT_EQ(aboutWindows(), 1);
    EXPECT_EQ(about->size(), AboutWindow::kSize);
    EXPECT_EQ(about->minimumSize(), about->maximumSize()) << "the window can be resized";

    // Moved away from where it opened, so that a window put back at its first place would fail the
    // comparison below.
    about->move(about->pos() + QPoint(40, 30));
    const QPoint left = about->pos();
    QTest::keyClick(about, Qt::Key_Escape);
    EXPECT_FALSE(about->isVisible());
    action(Command::about).trigger();
    EXPECT_EQ(AboutWindow::shown(), about);
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(about->pos(), left);
    EXPECT_EQ(aboutWindows(), 1);
    // Closed so that the next case does not start with this window open.
    about->close();
}

TEST_F(AppShellTest, TheAboutWindowTellsTheVersionOrADashAndTheOwnersLines)
{
    action(Command::about).trigger();
    const QStringList shown = lines(*AboutWindow::shown());
    const QString version = QCoreApplication::applicationVersion();
    EXPECT_TRUE(shown.contains(version.isEmpty() ? "Version —" : "Version " + version)) << shown.join(" | ").toStdString();
    EXPECT_TRUE(shown.contains("Idea, Development & Design"));
    EXPECT_TRUE(shown.contains("Thanks to"));
    EXPECT_TRUE(shown.contains("Geist by Vercel — SIL Open Font License 1.1"));
    EXPECT_TRUE(std::ranges::any_of(shown, [](const QString& line) { return line.startsWith("© 2026 "); }));
    EXPECT_FALSE(std::ranges::any_of(shown, [](const QString& line) { return line.contains("Mac"); }))
        << "a line still names the other platform";
    const qsizetype thanks = shown.indexOf("Thanks to");
    // The expression has to match a whole label, hence the ".+" for the rest of the line.
    const qsizetype rights = shown.indexOf(QRegularExpression("© 2026 .+"));
    // Counts the labels strictly between the two: with places 4 and 15, for example, 15 - 4 - 1 is
    // 10.
    EXPECT_EQ(rights - thanks - 1, 10) << "ten acknowledgements";
    AboutWindow::shown()->close();
}

TEST_F(AppShellTest, ClosingTheWindowEndsTheProgramAndWaitsWhileARecordingIsSaved)
{
    main->close();
    EXPECT_EQ(ends, 1);

    // The phase is set by hand, so no real recording has to run.
    state().recorder().setPhase(Phase::of(Phase::recording));
    // This close only starts the saving: the window stays and ends keeps its count until settle()
    // has let the saving finish.
    main->close();
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(main->isVisible()) << "the window went while the recording was saved";
    EXPECT_EQ(state().recorder().phase().kind, Phase::saving);
    settle();
    EXPECT_EQ(ends, 2);
}

// The launch starts what the program has once (the transfer centre's
// listening, the indexer's launch wait, the models last seen): each case of
// it runs in a fresh copy of the program, as a launch does.
TEST_F(AppShellTest, TheLaunchHandsOverThePrompterAndLooksAtTheModelServerOnce)
{
    // True means that the case has been run in its own copy, so there is nothing left to do here;
    // in the copy the body below goes on.
    if (test::ranInFreshCopy())
        return;
    test::LoopbackHttpServer server;
    server.answer("/api/tags", test::LoopbackHttpServer::Answer::json(R"({"models":[{"name":"launch-model:1b"}]})"));
    server.answer("/api/version", test::LoopbackHttpServer::Answer::json(R"({"version":"0.9.0"})"));
    defaults.set(QString::fromLatin1(OllamaClient::kBaseKey), server.base().toString());
    defaults.set(QStringLiteral("appearanceMode"), QStringLiteral("dark"));
    // Cleared first, so that finding the main window's prompter afterwards proves that the launch
    // handed it over.
    state().setPrompter(nullptr);
    QList<AppearanceMode> applied;
    LaunchSequence launch(*main, [&](AppearanceMode mode) { applied.append(mode); });
    launch.run();
    EXPECT_EQ(&state().prompter(), &main->prompter());
    EXPECT_EQ(applied, QList<AppearanceMode>{AppearanceMode::dark});
    EXPECT_TRUE(BackgroundIndexer::shared().launchWait()) << "background indexing waits out the launch";
    // The server's answer arrives after run() has returned, so the list of models is waited for.
    EXPECT_TRUE(test::spinUntil([] {
        return OllamaClient::lastKnownModels() && OllamaClient::lastKnownModels()->contains("launch-model:1b");
    }));
    launch.run();
    settle();
    EXPECT_EQ(applied.size(), 1) << "a second run did the work again";
    // One request for the models and one for the version; a second round of work would have made
    // it four.
    EXPECT_EQ(server.requests().size(), 2);
    EXPECT_EQ(DirectTransferCenter::shared().node(), nullptr) << "listening was never turned on";
}

TEST_F(AppShellTest, TheLaunchListensForTransfersOnceTheyWereTurnedOn)
{
    if (test::ranInFreshCopy())
        return;
    defaults.set(QStringLiteral("directTransfer.enabled"), true);
    // The appearance callback is left empty, as this case looks at the transfers alone.
    LaunchSequence launch(*main, {});
    launch.run();
    EXPECT_TRUE(test::spinUntil([] { return DirectTransferCenter::shared().node() != nullptr; }));
}

TEST_F(AppShellTest, AWindowThatTakesTheFocusGetsTheAppearanceStoredAtThatMoment)
{
    if (test::ranInFreshCopy())
        return;
    QList<AppearanceMode> applied;
    LaunchSequence launch(*main, [&](AppearanceMode mode) { applied.append(mode); });
    launch.run();
    // Forgets what the launch itself applied, so that whatever is collected from here on comes
    // from the change of focus.
    applied.clear();
    // Stored after the launch, so a value remembered from then would not pass.
    defaults.set(QStringLiteral("appearanceMode"), QStringLiteral("light"));
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other, int(test::kEventWait.count())));
    // The event loop is turned inside the condition because the appearance may follow the focus
    // with a delay.
    EXPECT_TRUE(test::spinUntil([&] {
        settle();
        return applied.contains(AppearanceMode::light);
    }));
    EXPECT_FALSE(applied.contains(AppearanceMode::dark));
}

} // namespace
} // namespace tarnwick
