/*
 * Drives the journal pane as a user would: entries go into an OperationJournal on disk, the pane's
 * tool is set to the journal, and the tests type searches, click rows and press strip buttons.
 * What follows is read back from the list model, the real files and the notices, which a signal
 * handler copies into a list as they are posted. Show, undo and clear are not expected to be done
 * when the click returns, so their outcomes are awaited with spinUntil. Grouping by day and the
 * limits on path lines are also checked straight on JournalRows, without a widget.
 */
#include "core/fileops/FileOpsTrash.h"
#include "core/journal/OperationJournal.h"
#include "core/undo/SyncUndo.h"
#include "core/panes/PaneModel.h"
#include "core/panes/PaneTool.h"
#include "support/ScriptedPrompter.h"
#include "ui/PaneFixture.h"
#include "ui/journal/JournalListModel.h"
#include "ui/journal/JournalRows.h"
#include "ui/journal/JournalView.h"
#include "ui/panes/PaneEmptyState.h"
#include "ui/panes/PaneToolView.h"
#include "ui/strips/StripButton.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTest>

namespace tarnwick {
namespace {

using namespace std::chrono_literals;

// The default date is evaluated at each call, so an entry made without a date falls under the
// "Today" heading that the search test expects. Tests keep the returned object because they find
// its row later by its id.
JournalEntry copyEntry(const QString& from, const QString& to, QDateTime date = QDateTime::currentDateTimeUtc())
{
    return JournalEntry{.date = date, .kind = JournalEntry::Kind::copy, .items = {{from, to}}};
}

// The journal of a real file in a pane's tool view over real folders, with
// a scripted prompter and the notices kept as posted.
class JournalViewTest : public test::PaneWidgetTest {
protected:
    // The state gets its journal and prompter before the tool view is built from it, and notices
    // are connected before a test can cause one.
    void SetUp() override
    {
        state().setJournal(journal);
        state().setPrompter(&prompter);
        // A change that leaves no notice is skipped, so the size of the list counts posted notices
        // and does not shrink when one goes away.
        QObject::connect(&state(), &AppState::noticeChanged, [this] {
            if (const std::optional<AppNotice>& notice = state().notice())
                notices.append({notice->title, notice->text, notice->failed});
        });
        list(PaneSide::left, "Start");
        // Closing runs in a circle: the callback clears the pane's tool, the pane emits
        // toolChanged, and the connection below passes the empty tool back to this view. The
        // callback therefore never touches the view itself.
        tools = new PaneToolView(state(), pane(), PaneSide::left, [this] { pane().setTool(std::nullopt); }, &window);
        tools->setGeometry(0, 0, 800, 500);
        QObject::connect(&pane(), &PaneModel::toolChanged, tools, [this] { tools->setTool(pane().tool()); });
        showWindow(800, 500);
    }

    PaneModel& pane() { return state().pane(PaneSide::left); }

    // Needs a settled event loop before the view is fetched. A test that closes the journal must
    // call this again and use the new reference, not the one from before. The null check is an
    // EXPECT because gtest's ASSERT macros need a function returning void.
    JournalView& open()
    {
        pane().setTool(PaneTool::journal());
        settle();
        EXPECT_NE(tools->journal(), nullptr);
        return *tools->journal();
    }

    // The entry rows' summaries in list order, headings as "# title".
    QStringList rows(const JournalView& view) const
    {
        QStringList shown;
        for (int row = 0; row < view.model().rowCount(); ++row) {
            const JournalListModel::Row& each = view.model().row(row);
            shown.append(each.heading ? "# " + each.title : each.title);
        }
        return shown;
    }

    // The button is passed as a member function, such as &JournalView::undoButton, so one helper
    // serves both show and undo. Hovering comes first because the strip's buttons act on the
    // hovered entry. A failed ASSERT leaves this helper but not the calling test.
    void hoverAndPress(JournalView& view, const JournalEntry& entry, StripButton& (JournalView::*button)() const)
    {
        view.setHovered(entry.id);
        ASSERT_TRUE(view.rowButtons().isVisible());
        ASSERT_TRUE((view.*button)().isVisible());
        QTest::mouseClick(&(view.*button)(), Qt::LeftButton);
    }

    // A copy of a notice's fields, since the state holds at most one notice and a later one would
    // take its place.
    struct Shown {
        QString title;
        QString text;
        bool failed;
    };

    OperationJournal journal{temp / "journal.json"};
    test::ScriptedPrompter prompter;
    PaneToolView* tools = nullptr;
    QList<Shown> notices;
};

TEST_F(JournalViewTest, AnEmptyJournalSaysSoAndCannotBeCleared)
{
    JournalView& view = open();
    EXPECT_EQ(view.countLabel().text(), "0 operations");
    EXPECT_FALSE(view.clearButton().isEnabled());
    ASSERT_TRUE(view.emptyState().content());
    EXPECT_EQ(view.emptyState().content()->title, "No operations yet");

    // Two blanks are enough to change the message from "No operations yet" to "No matches", and
    // the description quotes them untrimmed.
    QTest::keyClicks(&view.searchField(), "  ");
    ASSERT_TRUE(view.emptyState().content());
    EXPECT_EQ(view.emptyState().content()->title, "No matches");
    EXPECT_EQ(view.emptyState().content()->description, QStringLiteral("Nothing in the journal matches “  ”."));
}

TEST_F(JournalViewTest, SearchMatchesSummariesAndFullPathsButNeverTheHomeShorthand)
{
    const QString home = QDir::homePath();
    journal.add(copyEntry(home + "/Briefs/Client/logo.svg", home + "/Out/logo.svg"));
    journal.add(copyEntry("/srv/renders/shot.exr", "/srv/final/shot.exr"));
    JournalView& view = open();
    EXPECT_EQ(view.countLabel().text(), "2 operations");

    // The summary reads "Copied logo.svg to Out", so the match can only come from the
    // Briefs/Client part of the source path, and without regard to case.
    QTest::keyClicks(&view.searchField(), "CLIENT");
    EXPECT_EQ(rows(view), (QStringList{"# Today", "Copied logo.svg to Out"})) << "a folder only in a path";
    // setText replaces the earlier query, where keyClicks would add to it. The tab and the blanks
    // around the word must be trimmed for it to match.
    view.searchField().setText(" \tfinal ");
    EXPECT_EQ(rows(view), (QStringList{"# Today", "Copied shot.exr to final"}));
    view.searchField().setText("~/Briefs");
    EXPECT_TRUE(rows(view).isEmpty()) << "paths are searched in full";
    EXPECT_EQ(view.countLabel().text(), "2 operations") << "the count is of the whole journal";
    view.searchField().setText("   ");
    // A blank query filters nothing: one heading and two entries make three rows.
    EXPECT_EQ(rows(view).size(), 3);

    // The shown path line abbreviates the home folder.
    const JournalEntry entry = copyEntry(home + "/a.txt", "/tmp/b.txt");
    EXPECT_EQ(JournalRows::pathLines(entry, home), QStringList{QStringLiteral("~/a.txt → /tmp/b.txt")});
}

TEST_F(JournalViewTest, DaysAreGroupedAsTodayYesterdayOrTheDateAndARecurringDayStartsAgain)
{
    // A fixed day is passed in as today, so the titles do not depend on the clock.
    const QDate today(2026, 12, 19);
    // Noon is local time, then stored as UTC. In a zone 13 hours ahead, noon on the 19th is 23:00
    // on the 18th in UTC, so the groups come out right only if the day is taken in local time.
    const auto at = [](QDate day) { return QDateTime(day, QTime(12, 0)).toUTC(); };
    const QList<JournalEntry> entries{copyEntry("/a/1", "/b/1", at(today)),
                                      copyEntry("/a/2", "/b/2", at(today.addDays(-1))),
                                      copyEntry("/a/3", "/b/3", at(today.addDays(-3))),
                                      copyEntry("/a/4", "/b/4", at(today))};
    const QList<JournalRows::DayGroup> groups = JournalRows::groups(entries, QString(), today);
    // Four entries on three different days give four groups, because only neighbours in the list
    // share one. The last entry is from today again but follows an older day.
    ASSERT_EQ(groups.size(), 4);
    EXPECT_EQ(groups[0].title, "Today");
    EXPECT_EQ(groups[1].title, "Yesterday");
    EXPECT_EQ(groups[2].title, QLocale().toString(today.addDays(-3), QLocale::ShortFormat));
    EXPECT_EQ(groups[3].title, "Today") << "out of date order, a second group";
}

TEST_F(JournalViewTest, ARowShowsTwoPathLinesUntilAClickExpandsItToTwoHundred)
{
    JournalEntry many{.kind = JournalEntry::Kind::copy};
    for (int item = 0; item < 250; ++item)
        many.items.append({QStringLiteral("/in/f%1").arg(item), QStringLiteral("/out/f%1").arg(item)});
    // The item has neither a source nor a target, so the 251 items yield 250 path lines.
    many.items.append(JournalEntry::Item{});
    journal.add(many);
    EXPECT_EQ(JournalRows::pathLines(many, QString()).size(), 250) << "an item without paths adds no line";
    EXPECT_EQ(JournalRows::shownLines(250, false), 2);
    EXPECT_EQ(JournalRows::shownLines(250, true), 200);
    // The limits are upper bounds: an entry with one line stays at one, even when expanded.
    EXPECT_EQ(JournalRows::shownLines(1, true), 1);

    const JournalEntry three{.kind = JournalEntry::Kind::copy,
                             .items = {{"/in/a", "/out/a"}, {"/in/b", "/out/b"}, {"/in/c", "/out/c"}}};
    const JournalEntry one = copyEntry("/in/a", "/out/a");
    journal.add(three);
    journal.add(one);

    JournalView& view = open();
    // The row is looked up by id and measured anew at each call, so the same lambda serves before
    // and after a click.
    const auto height = [&](const JournalEntry& entry) {
        return view.list().visualRect(view.model().index(view.model().rowOf(entry.id))).height();
    };
    const auto click = [&](const JournalEntry& entry) {
        const QRect row = view.list().visualRect(view.model().index(view.model().rowOf(entry.id)));
        // Mouse events of an item view go to its viewport, and visualRect is in viewport
        // coordinates. Five pixels below the row's top also hits a collapsed row.
        QTest::mouseClick(view.list().viewport(), Qt::LeftButton, {}, row.topLeft() + QPoint(200, 5));
    };
    // Collapsed, three lines show two and "+1 more": two lines more than one.
    const int line = (height(three) - height(one)) / 2;
    ASSERT_GT(line, 0);
    // However many lines are hidden, a collapsed row takes two path lines and one more-line, so
    // 250 lines stand as high as three.
    const int collapsed = height(many);
    EXPECT_EQ(collapsed, height(three));
    click(three);
    EXPECT_TRUE(view.model().isExpanded(three.id));
    EXPECT_EQ(height(three), collapsed) << "all three lines and no more-line";

    click(many);
    EXPECT_TRUE(view.model().isExpanded(many.id));
    // Collapsed, the row has 2 + 1 = 3 lines; expanded, it has 200 + 1 = 201. The difference is
    // 198 lines.
    EXPECT_EQ(height(many) - collapsed, 198 * line) << "200 lines and \"+50 more\"";
    click(many);
    EXPECT_FALSE(view.model().isExpanded(many.id));
    EXPECT_EQ(height(many), collapsed);
}

TEST_F(JournalViewTest, ShowSelectsTheItemOrOpensItsFolderOrSaysItIsGone)
{
    // The three entries differ in what exists on disk: Out/logo.svg is there, Gone is a folder
    // without a.txt, and Nowhere is never created.
    temp.file("Out/logo.svg", "svg");
    temp.folder("Gone");
    const JournalEntry present = copyEntry(temp / "In/logo.svg", temp / "Out/logo.svg");
    const JournalEntry folderOnly = copyEntry(temp / "Nowhere/a.txt", temp / "Gone/a.txt");
    const JournalEntry vanished = copyEntry(temp / "Nowhere/a.txt", temp / "Nowhere/b.txt");
    for (const JournalEntry& entry : {present, folderOnly, vanished})
        journal.add(entry);

    // A pointer, because the journal is closed and opened again below and must then be taken anew.
    JournalView* view = &open();
    // The vanished entry goes first since its failure leaves the journal open for the next press.
    hoverAndPress(*view, vanished, &JournalView::showButton);
    ASSERT_TRUE(test::spinUntil([&] { return !notices.isEmpty(); }));
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0].title, "Show");
    EXPECT_EQ(notices[0].text, "These files are no longer there.");
    EXPECT_TRUE(notices[0].failed);
    EXPECT_TRUE(pane().tool()) << "the journal stays";

    hoverAndPress(*view, present, &JournalView::showButton);
    EXPECT_TRUE(test::spinUntil([&] { return !pane().tool(); })) << "the journal gives way to the place";
    TabModel& tab = *pane().activeTab();
    // Waiting for the loading alone would not do, as the selection is checked next and may arrive
    // separately.
    ASSERT_TRUE(test::spinUntil([&] { return !tab.isLoading() && !tab.selection().isEmpty(); }));
    EXPECT_EQ(tab.url(), url("Out"));
    EXPECT_EQ(tab.selection(), QSet<QUrl>{url("Out/logo.svg")});

    view = &open();
    // With the file missing but its folder present, the folder opens and nothing is selected, and
    // that is no failure.
    hoverAndPress(*view, folderOnly, &JournalView::showButton);
    EXPECT_TRUE(test::spinUntil([&] { return !pane().tool(); })) << "the journal gives way to the place";
    ASSERT_TRUE(test::spinUntil([&] { return !tab.isLoading(); }));
    EXPECT_EQ(tab.url(), url("Gone"));
    EXPECT_TRUE(tab.selection().isEmpty());
}

TEST_F(JournalViewTest, UndoAndPutBackTakeRealFilesBackAndARefusalIsTold)
{
    temp.file("In/a.txt", "a");
    // No copy is run here: both files are laid out as a finished copy would leave them, and the
    // entry is written by hand.
    temp.file("Out/a.txt", "a");
    const JournalEntry copied = copyEntry(temp / "In/a.txt", temp / "Out/a.txt");
    journal.add(copied);
    temp.file("Desk/old.psd", "layers");
    // The trash operation gets the journal and returns the entry it recorded, whose id the test
    // needs to find the row.
    const FileOps::TrashOutcome trashed =
        FileOps::moveToTrash({url("Desk/old.psd")}, true, &FileOps::trashWithOwnerWrite, journal);
    ASSERT_TRUE(trashed.recorded);
    ASSERT_FALSE(QFile::exists(temp / "Desk/old.psd"));
    // Neither path exists, so this undo has to be refused, and the notice must name the file.
    const JournalEntry moved{.kind = JournalEntry::Kind::move, .items = {{temp / "Was/x.txt", temp / "Now/x.txt"}}};
    journal.add(moved);

    JournalView& view = open();
    hoverAndPress(view, *trashed.recorded, &JournalView::undoButton);
    EXPECT_EQ(view.undoButton().text(), StripButton::label("Put Back"));
    ASSERT_TRUE(test::spinUntil([&] { return !notices.isEmpty(); }));
    EXPECT_EQ(notices.last().title, "Undone");
    // The text is the summary of the entry that was undone, not a description of the undo.
    EXPECT_EQ(notices.last().text, "Moved old.psd to the Trash");
    EXPECT_TRUE(QFile::exists(temp / "Desk/old.psd"));

    hoverAndPress(view, copied, &JournalView::undoButton);
    // The count goes up by one for each undo, so waiting for the exact size makes sure last()
    // belongs to this press.
    ASSERT_TRUE(test::spinUntil([&] { return notices.size() == 2; }));
    EXPECT_EQ(notices.last().title, "Undone");
    EXPECT_FALSE(QFile::exists(temp / "Out/a.txt")) << "the copy went to the Trash";
    EXPECT_TRUE(QFile::exists(temp / "In/a.txt"));
    EXPECT_TRUE(journal.entries().first().kind == JournalEntry::Kind::undo) << "a new undo entry at the top";

    hoverAndPress(view, moved, &JournalView::undoButton);
    ASSERT_TRUE(test::spinUntil([&] { return notices.size() == 3; }));
    EXPECT_EQ(notices.last().title, "Couldn't undo");
    EXPECT_TRUE(notices.last().failed);
    EXPECT_TRUE(notices.last().text.contains("x.txt")) << notices.last().text.toStdString();

    // An undone entry offers no undo.
    view.setHovered(copied.id);
    EXPECT_FALSE(view.undoButton().isVisible());
}

TEST_F(JournalViewTest, UndoOfASyncEntryTakesTheSynchronisationBack)
{
    const QString made = temp.file("Synced/new.txt", "copied");
    // The size and modification time are read from the real file, so the recorded operation
    // matches what is on disk when the undo runs.
    const std::optional<SyncUndo::Fingerprint> stamp = SyncUndo::fingerprint(QUrl::fromLocalFile(made));
    ASSERT_TRUE(stamp);
    const JournalEntry synced{
        .kind = JournalEntry::Kind::sync,
        .items = {{std::nullopt, made}},
        .note = "Left → Right: a ↔ b",
        .syncOps = QList<SyncOp>{{.kind = SyncOp::Kind::created, .path = made, .size = stamp->size,
                                  .mtimeNs = stamp->mtimeNs}}};
    journal.add(synced);

    JournalView& view = open();
    view.setHovered(synced.id);
    ASSERT_TRUE(view.undoButton().isVisible());
    EXPECT_TRUE(view.undoButton().isEnabled());
    hoverAndPress(view, synced, &JournalView::undoButton);
    // Read straight after the click, before the event loop is spun again, while the undo is still
    // under way.
    EXPECT_FALSE(view.undoButton().isEnabled()) << "once at a time";
    ASSERT_TRUE(test::spinUntil([&] { return !notices.isEmpty(); }));
    EXPECT_EQ(notices.last().title, "Undone");
    EXPECT_FALSE(QFile::exists(made));
    settle();
    view.setHovered(synced.id);
    EXPECT_FALSE(view.undoButton().isVisible()) << "spent";
}

TEST_F(JournalViewTest, ClearAsksAndEmptiesOnlyTheList)
{
    temp.file("Out/a.txt", "a");
    journal.add(copyEntry(temp / "In/a.txt", temp / "Out/a.txt"));
    JournalView& view = open();
    // The answers are used up in order: the first click is cancelled and the second confirmed.
    prompter.confirms = {false, true};
    QTest::mouseClick(&view.clearButton(), Qt::LeftButton);
    // One recorded question and one answer left of two show that the first was consumed. The
    // settle after it gives a mistaken clear time to happen before the entry is counted.
    ASSERT_TRUE(test::spinUntil([&] { return prompter.confirmations.size() == 1 && prompter.confirms.size() == 1; }));
    settle();
    EXPECT_EQ(journal.entries().size(), 1) << "Cancel keeps it";
    EXPECT_EQ(prompter.confirmations[0].message, "Clear the journal?");
    EXPECT_EQ(prompter.confirmations[0].informativeText, "Only the list is cleared. Your files stay as they are.");
    EXPECT_EQ(prompter.confirmations[0].confirmTitle, "Clear");

    QTest::mouseClick(&view.clearButton(), Qt::LeftButton);
    ASSERT_TRUE(test::spinUntil([&] { return journal.entries().isEmpty(); }));
    EXPECT_TRUE(QFile::exists(temp / "Out/a.txt"));
    ASSERT_TRUE(view.emptyState().content());
    EXPECT_EQ(view.emptyState().content()->title, "No operations yet");
}

TEST_F(JournalViewTest, EscapeClosesAndTheJournalOpensAgainAfresh)
{
    journal.add(copyEntry("/a/1", "/b/1"));
    JournalView* view = &open();
    // The query matches nothing, so a filter carried over to the next opening would show as
    // missing rows.
    QTest::keyClicks(&view->searchField(), "zzz");
    view->searchField().setFocus();
    QTest::keyClick(&view->searchField(), Qt::Key_Escape);
    EXPECT_TRUE(test::spinUntil([&] { return !pane().tool(); })) << "the journal gives way to the place";
    view = &open();
    EXPECT_TRUE(view->searchField().text().isEmpty());
    EXPECT_TRUE(view->model().expanded().isEmpty());
    // One heading and one entry.
    EXPECT_EQ(rows(*view).size(), 2);
}

} // namespace
} // namespace tarnwick
