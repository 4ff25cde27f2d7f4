/*
 * Sends typed commands from the window's command field through planning, confirmation, running and
 * undo, against plans scripted on a loopback server. The session's phase is the thread through
 * each test: Return starts the planning, and on a shown plan it either runs it or, when a step
 * asks for confirmation, only beeps. Results are checked on disk, in the pane's list, and in the
 * history and undo files. Waits go through the event loop, because answers and file work finish
 * later than the key press.
 */
#include "CommandRoadFixture.h"

#include "agent/run/AgentHistory.h"
#include "agent/run/AgentUndo.h"
#include "platform/files/NativePath.h"
#include "support/EventLoop.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Kind = VoiceSession::Phase::Kind;

// The window's command field in front of a loopback server that answers
// like the local model server with the plans the test scripts.
class CommandFieldRoadTest : public test::CommandRoadTest {
protected:
    void type(const QString& text)
    {
        field().setFocus();
        QTest::keyClicks(&field(), text);
        settle();
    }
    void returnKey()
    {
        QTest::keyClick(&field(), Qt::Key_Return);
    }
    // Asks the left pane's own list, not the disk, so it tells whether the pane has caught up with
    // a change.
    bool listed(const QString& name)
    {
        for (const FileItem& item : tab(PaneSide::left).fileItems())
            if (item.name == name)
                return true;
        return false;
    }
    // Reads the log back from its file on every call. A file that cannot be opened or decoded
    // gives an empty list, which then fails the size checks of the callers.
    QList<AgentHistory::Item> history() const
    {
        QFile file(localPath(AgentHistory::fileURL()));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return AgentHistory::decoded(file.readAll()).value_or(QList<AgentHistory::Item>());
    }
};

TEST_F(CommandFieldRoadTest, ATypedCommandIsPlannedShownRunOnReturnAndUndoneFromTheMenu)
{
    answerPlan(R"({"steps":[{"tool":"create_folders","folders":["Archive"]},)"
               R"({"tool":"move","kinds":["pdf"],"inside":"Archive"}]})");
    type(u"move the PDFs to Archive"_s);
    ASSERT_NE(session(), nullptr);
    returnKey();
    // Checked straight after the key, before any events are processed, as the phase may move on
    // once the answer is read.
    EXPECT_EQ(session()->phase().kind, Kind::thinking);
    // Waits for the end of thinking and not for the plan itself, so a failed request ends the wait
    // at once and the next assertion prints the phase's text.
    ASSERT_TRUE(test::spinUntil([&] { return session()->phase().kind != Kind::thinking; }));

    ASSERT_EQ(session()->phase().kind, Kind::plan) << session()->phase().text.toStdString();
    const QList<Agent::Preview> previews = session()->phase().previews;
    const auto move = std::find_if(previews.begin(), previews.end(),
                                   [](const Agent::Preview& each) { return each.step.tool == Agent::Tool::move; });
    ASSERT_NE(move, previews.end());
    // Compared as sets, since the order in which the two files are gathered does not matter here.
    EXPECT_EQ(QSet<QUrl>(move->targets.begin(), move->targets.end()),
              (QSet<QUrl>{fileURL(temp / "Left/report.pdf"), fileURL(temp / "Left/invoice.pdf")}));
    EXPECT_EQ(move->destination, fileURL(temp / "Left/Archive/"));
    // A shown plan must not have touched the disk: the move already names Archive as its
    // destination, but the folder does not exist yet.
    EXPECT_FALSE(QFileInfo::exists(temp / "Left/Archive"));

    returnKey();
    EXPECT_EQ(session()->phase().kind, Kind::running);
    ASSERT_TRUE(test::spinUntil([&] { return session()->phase().kind == Kind::done; }));
    EXPECT_TRUE(QFileInfo(temp / "Left/Archive").isDir());
    EXPECT_TRUE(QFileInfo::exists(temp / "Left/Archive/report.pdf"));
    EXPECT_TRUE(QFileInfo::exists(temp / "Left/Archive/invoice.pdf"));
    EXPECT_FALSE(QFileInfo::exists(temp / "Left/report.pdf"));
    EXPECT_FALSE(QFileInfo::exists(temp / "Left/invoice.pdf"));
    EXPECT_TRUE(test::spinUntil([&] { return listed(u"Archive"_s); })) << "the pane shows what the run made";
    const QList<AgentHistory::Item> logged = history();
    // Planning and running each leave an entry, newest first: entry 0 is the run, entry 1 the plan
    // shown before it.
    ASSERT_EQ(logged.size(), 2);
    EXPECT_EQ(logged[0].ran, true);
    EXPECT_EQ(logged[1].ran, false);
    EXPECT_EQ(logged[1].command, u"move the PDFs to Archive"_s);
    const std::optional<AgentUndo::Saved> saved = AgentUndo::read(AgentUndo::fileURL());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->command, u"move the PDFs to Archive"_s);

    QAction& undo = action(Command::undoLastCommand);
    // Stands in for the user opening the Edit menu. The item's state is brought up to date after
    // this signal and not necessarily within it, so the test waits before it triggers the action.
    Q_EMIT menus().editMenu().aboutToShow();
    ASSERT_TRUE(test::spinUntil([&] { return undo.isEnabled(); }));
    undo.trigger();
    ASSERT_TRUE(test::spinUntil([&] { return state().notice().has_value(); }));
    EXPECT_EQ(state().notice()->text, u"“move the PDFs to Archive” — undone."_s);
    EXPECT_FALSE(QFileInfo::exists(temp / "Left/Archive"));
    EXPECT_TRUE(QFileInfo::exists(temp / "Left/report.pdf"));
    EXPECT_TRUE(QFileInfo::exists(temp / "Left/invoice.pdf"));
    // The undo file goes once it has been used, which is why the menu item turns disabled when the
    // menu is opened again below.
    EXPECT_FALSE(QFileInfo::exists(localPath(AgentUndo::fileURL())));
    EXPECT_TRUE(test::spinUntil([&] { return !listed(u"Archive"_s); }));
    Q_EMIT menus().editMenu().aboutToShow();
    EXPECT_TRUE(test::spinUntil([&] { return !undo.isEnabled(); }));
    EXPECT_EQ(beeps, 0);
}

TEST_F(CommandFieldRoadTest, APlanThatAsksForConfirmationBeepsOnReturnAndTrashesNothing)
{
    answerPlan(R"({"steps":[{"tool":"trash"}]})");
    type(u"trash everything here"_s);
    returnKey();
    ASSERT_TRUE(test::spinUntil([&] { return session()->phase().kind != Kind::thinking; }));
    ASSERT_EQ(session()->phase().kind, Kind::plan) << session()->phase().text.toStdString();
    ASSERT_TRUE(session()->phase().previews.first().confirm) << "a trash of everything names what goes";

    returnKey();
    settle();
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(session()->phase().kind, Kind::plan);
    // Gives a run that was started by mistake time to reach the files, so that their presence
    // afterwards means something.
    test::runEventLoop(std::chrono::milliseconds(50));
    EXPECT_TRUE(QFileInfo::exists(temp / "Left/report.pdf"));
    EXPECT_EQ(history().size(), 1) << "planned only";

    // Calling run() directly starts the plan that Return refused, so the refusal belongs to the
    // key's handling and not to the plan.
    session()->run();
    EXPECT_EQ(session()->phase().kind, Kind::running);
    ASSERT_TRUE(test::spinUntil([&] { return session()->phase().kind == Kind::done; }));
    EXPECT_EQ(history().first().ran, true);
}

} // namespace
} // namespace tarnwick
