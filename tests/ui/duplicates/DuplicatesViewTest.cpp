/*
 * Drives the duplicates view with clicks, menus and direct calls, then checks its labels and
 * marks, the files on disk, the posted notices and the journal. Many tests write real files with a
 * fixed modification date, open the view on their folder, and spin the event loop until the search
 * ends, because groups and marks are filled only then. Others swap the search for one that is held
 * back or returns a ready list, which fixes its timing or its result. Order matters: a held search
 * is set up before the view is opened, and a scripted answer before the button that asks is
 * clicked. The last tests of folder texts and row layout need no search at all where they call
 * static functions.
 */
#include "ui/duplicates/DuplicatesView.h"

#include "core/journal/OperationJournal.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "core/theme/ThemeRoles.h"
#include "platform/files/NativePath.h"
#include "state/AppState.h"
#include "state/opening/ViewHandlers.h"
#include "state/tools/ToolTabs.h"
#include "ui/PaneFixture.h"
#include "ui/duplicates/DuplicateGroupList.h"
#include "ui/duplicates/DuplicateListDelegate.h"
#include "ui/duplicates/DuplicateListModel.h"
#include "ui/duplicates/HeldSearches.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ToolEmptyState.h"
#include "ui/menus/MenuModel.h"
#include "ui/menus/ThemedMenu.h"
#include "ui/menus/ThemedMenuButton.h"
#include "ui/kit/Mono.h"
#include "ui/tools/ToolHero.h"
#include "ui/tools/ToolLauncher.h"
#include "ui/tools/ToolTabView.h"

#include "support/EventLoop.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// Times are counted in nanoseconds so that one division by this value gives the seconds of a
// timespec and the remainder gives its nanoseconds.
constexpr qint64 kSecond = 1'000'000'000;
constexpr qint64 kBase = 1'700'000'000 * kSecond;

// A duplicates view over real folders in a shown window, with the state's
// notices kept as they are posted and a scripted prompter.
class DuplicatesViewTest : public test::PaneWidgetTest {
protected:
    void SetUp() override
    {
        // A default-constructed QLocale takes this default, so the date texts compared below do
        // not depend on the locale of the machine. TearDown sets the C locale again for whatever
        // runs next in the process.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        state().setJournal(journal);
        state().setPrompter(&prompter);
        // The signal may also fire with no notice set. Those changes are skipped, so an index into
        // the list counts posted notices only, and a notice stays readable after the state has
        // replaced it.
        QObject::connect(&state(), &AppState::noticeChanged, [this] {
            if (const std::optional<AppNotice>& notice = state().notice())
                notices.append(*notice);
        });
        // The layout belongs to the window and open() adds the view to it, so it has to exist
        // before the first open().
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // A file of the contents with its modification date `offset` after
    // the base date.
    QString file(const QString& relative, const QByteArray& contents, qint64 offset = 0)
    {
        // Writing the contents gives the file the current time, so the date is set afterwards; the
        // other order would lose it.
        const QString path = temp.file(relative, contents);
        dated(path, offset);
        return path;
    }
    // Returns void because ASSERT_EQ leaves the function with a plain return, which would not
    // compile in file(). A failure therefore ends only this helper, while the calling test runs
    // on.
    static void dated(const QString& path, qint64 offset)
    {
        // An offset of 2 * kSecond gives 1'700'000'002 seconds and 0 nanoseconds. The first entry
        // of the array is the access time and the second the modification time; both get the same
        // value.
        const qint64 when = kBase + offset;
        const timespec times[2] = {{when / kSecond, when % kSecond}, {when / kSecond, when % kSecond}};
        ASSERT_EQ(::utimensat(AT_FDCWD, nativePath(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
    }

    // The view starts its search while it is being opened, so anything the search depends on must
    // be in place before this call. The callback reads tabOpen each time it is asked, which lets a
    // test close the tab later by changing the member.
    DuplicatesView& open(const QStringList& roots, DuplicatesModel::Setup setup = {})
    {
        QList<QUrl> urls;
        for (const QString& root : roots)
            urls.append(url(root));
        view = new DuplicatesView(state(), urls, PaneSide::left, [this] { return tabOpen; }, std::move(setup));
        // Adding the view to the window's layout makes the window its parent and owner; the member
        // is a plain pointer to it. A test that opens a second view deletes the first one itself.
        window.layout()->addWidget(view);
        showWindow(900, 700);
        return *view;
    }
    // Opens the view and waits for its first search.
    DuplicatesView& searched(const QStringList& roots)
    {
        DuplicatesView& shown = open(roots);
        // An EXPECT, not an ASSERT, because this function has to return a reference. After a
        // timeout the test goes on, so callers check the group count before they index into the
        // groups.
        EXPECT_TRUE(test::spinUntil([&] { return !shown.model().scanning(); }));
        settle();
        return shown;
    }
    QList<QUrl> urls(const QStringList& paths) const
    {
        QList<QUrl> out;
        for (const QString& path : paths)
            out.append(url(path));
        return out;
    }
    // Waits for at least this many notices, counted from the start of the test or the last
    // clear(), not for that many new ones.
    bool waitForNotices(qsizetype count)
    {
        return test::spinUntil([&] { return notices.size() >= count; });
    }
    // The path follows the freedesktop.org trash layout below the test's home folder. The name has
    // to be the one the file has inside the trash.
    QString trashed(const QString& name) const
    {
        return QDir(home.path()).filePath(u".local/share/Trash/files/"_s + name);
    }

    // Built from temp, which comes from the base class and so exists before this member is
    // initialized.
    OperationJournal journal{temp / "journal.json"};
    test::ScriptedPrompter prompter;
    QList<AppNotice> notices;
    DuplicatesView* view = nullptr;
    bool tabOpen = true;
};

TEST_F(DuplicatesViewTest, AFreshViewSearchesAtOnceScanningInOrangeThenReadyInDim)
{
    test::HeldSearches held;
    // Held before the view opens, since opening starts the search. The search stays pending until
    // finish(), which makes the scanning state last long enough to be checked.
    const auto search = held.next();
    search->result = {{u"id"_s, 4, {{url(u"P/a.jpg"_s), {}, {}}, {url(u"P/b.jpg"_s), {}, {}}}}};
    DuplicatesView& shown = open({u"P"_s}, held.setup());
    EXPECT_TRUE(shown.model().scanning());
    EXPECT_EQ(shown.hero().stateLabel().text(), u"SCANNING"_s);
    EXPECT_EQ(shown.hero().stateColor(), signalOrange());
    EXPECT_TRUE(shown.stopButton().isVisible());
    EXPECT_FALSE(shown.rescanButton().isEnabled());
    EXPECT_FALSE(shown.keepButton().isVisible());
    EXPECT_FALSE(shown.footer().isVisible()) << "no footer while searching";
    // The label sits inside a page of the stack, so it is the label's parent that is the current
    // widget.
    EXPECT_EQ(shown.content().currentWidget(), shown.statusLabel().parentWidget());
    EXPECT_EQ(shown.statusLabel().text(), u"Scanning…"_s);

    test::HeldSearches::finish(*search);
    settle();
    EXPECT_EQ(shown.hero().stateLabel().text(), u"READY"_s);
    EXPECT_EQ(shown.hero().stateColor(), Theme::textDim().resolve());
    EXPECT_FALSE(shown.stopButton().isVisible());
    EXPECT_TRUE(shown.rescanButton().isEnabled());
    EXPECT_TRUE(shown.keepButton().isVisible());
    EXPECT_EQ(shown.content().currentWidget(), &shown.list());
    EXPECT_TRUE(shown.footer().isVisible());
    // Of two copies of 4 bytes one is kept, so (2 - 1) × 4 = 4 bytes can be freed.
    EXPECT_EQ(shown.summary().text(), u"1 group · 4 B can be freed"_s);
}

TEST_F(DuplicatesViewTest, HidingStopsTheSearchAndShowingAgainWaitsForRescan)
{
    test::HeldSearches held;
    const auto first = held.next();
    first->result = {{u"id"_s, 4, {{url(u"P/a.jpg"_s), {}, {}}, {url(u"P/b.jpg"_s), {}, {}}}}};
    DuplicatesView& shown = open({u"P"_s}, held.setup());
    ASSERT_TRUE(shown.model().scanning());
    shown.hide();
    EXPECT_TRUE(shown.model().stopped());
    // The stopped search has a pair in its result. That the group list is still empty further down
    // shows that a result finishing after the stop is not taken over.
    test::HeldSearches::finish(*first);
    shown.show();
    settle();
    EXPECT_FALSE(shown.model().scanning()) << "shown again, it starts nothing by itself";
    EXPECT_EQ(shown.content().currentWidget(), &shown.stoppedState());
    EXPECT_EQ(shown.stoppedState().title().text(), u"Stopped"_s);
    EXPECT_EQ(shown.stoppedState().description().text(), u"The search was stopped. Press Rescan to start again."_s);
    EXPECT_TRUE(shown.model().groups().isEmpty());

    // No result is filled in for this search, so the rescan ends in the empty state. That also
    // tells it apart from the stopped state shown before.
    const auto second = held.next();
    QTest::mouseClick(&shown.rescanButton(), Qt::LeftButton);
    EXPECT_TRUE(shown.model().scanning());
    test::HeldSearches::finish(*second);
    settle();
    EXPECT_EQ(shown.content().currentWidget(), &shown.emptyState());
}

TEST_F(DuplicatesViewTest, NothingFoundNamesTheRootsAndTheRootFolderReadsAsASlash)
{
    // Both contents are three bytes long, so equal size alone must not make the two files
    // duplicates.
    file(u"Photos/a.jpg"_s, "one");
    file(u"Work/b.txt"_s, "two");
    DuplicatesView& shown = searched({u"Photos"_s, u"Work"_s});
    EXPECT_EQ(shown.content().currentWidget(), &shown.emptyState());
    EXPECT_EQ(shown.emptyState().title().text(), u"No duplicates"_s);
    EXPECT_EQ(shown.emptyState().description().text(), u"No identical files in Photos, Work."_s);
    EXPECT_EQ(shown.hero().eyebrowLabel().text(), u"DUPLICATES / PHOTOS, WORK"_s);
    EXPECT_FALSE(shown.footer().isVisible());
    EXPECT_EQ(shown.summary().text(), QString());

    // A path that ends in a slash still yields its last folder name, while the root folder has no
    // name to show and reads as the slash itself.
    EXPECT_EQ(DuplicatesView::rootsText({QUrl::fromLocalFile(u"/"_s), QUrl::fromLocalFile(u"/media/Card/"_s)}),
              u"/, Card"_s);
}

TEST_F(DuplicatesViewTest, TheFooterCountsTheMarksAndAFullyMarkedGroupDisablesTheMove)
{
    // Four copies of 2,000,000 bytes with one kept leave three marked, and 3 × 2 MB gives the 6 MB
    // on the button. Sizes are counted in decimal units.
    const QByteArray twoMB(2'000'000, 'x');
    for (const char* name : {"a", "b", "c", "d"})
        file(u"P/"_s + QString::fromLatin1(name) + u".mov"_s, twoMB);
    DuplicatesView& shown = searched({u"P"_s});
    ASSERT_EQ(shown.model().groups().size(), 1);
    EXPECT_EQ(shown.markedLabel().text(), u"3 marked"_s);
    EXPECT_EQ(shown.moveButton().text(), u"Move to Trash (6 MB)"_s);
    EXPECT_TRUE(shown.moveButton().isEnabled());
    EXPECT_EQ(shown.moveButton().toolTip(), u"Move the marked files to the Trash"_s);

    // Ticking the one kept copy by its check box.
    DuplicateGroupList& list = shown.list();
    int kept = -1;
    // file() gives null for a row that is not a copy. Such a row is not marked either, so without
    // the first condition it could be taken for the kept copy.
    for (int row = 0; row < list.rows().rowCount(); ++row) {
        if (list.rows().file(row) && !list.rows().isMarked(row))
            kept = row;
    }
    ASSERT_GE(kept, 0);
    // The click goes to a position in the viewport, so the row has to be scrolled into view before
    // its check box rectangle is asked for.
    list.scrollTo(list.rows().index(kept));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.checkBoxRect(kept).center());
    EXPECT_TRUE(list.rows().isMarked(kept));
    EXPECT_FALSE(shown.moveButton().isEnabled());
    EXPECT_EQ(shown.moveButton().toolTip(), u"Keep at least one copy in each group"_s);
    // The size follows the marks even while the move is disabled: 4 × 2 MB = 8 MB.
    EXPECT_EQ(shown.moveButton().text(), u"Move to Trash (8 MB)"_s);

    // A click on the row beside the box changes nothing.
    const QRect box = list.checkBoxRect(kept);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, box.center() + QPoint(200, 0));
    EXPECT_TRUE(list.rows().isMarked(kept));
    // Nor does the move, asked for anyway.
    QCoro::Task<> move = shown.moveMarkedToTrash();
    settle();
    EXPECT_TRUE(notices.isEmpty());
    EXPECT_TRUE(QFile::exists(temp / "P/b.mov"));
}

TEST_F(DuplicatesViewTest, ConfirmingMovesUnchangedCopiesLeavesAGrownOneAndUndoPutsThemBack)
{
    file(u"P/a.mov"_s, "frames");
    file(u"P/b.mov"_s, "frames");
    file(u"P/c.mov"_s, "frames");
    file(u"P/d.mov"_s, "frames");
    DuplicatesView& shown = searched({u"P"_s});
    ASSERT_EQ(shown.model().groups().size(), 1);
    // The first file of a group is the kept one here. Its address is copied out of the model,
    // because the move changes the groups and the checks afterwards still need it.
    const QUrl keeper = shown.model().groups()[0].files[0].url;
    ASSERT_EQ(shown.model().marks().size(), 3);
    QStringList marked;
    for (const DuplicateFile& copy : shown.model().groups()[0].files) {
        if (copy.url != keeper)
            marked.append(localPath(copy.url));
    }
    // The last marked copy grows after the search.
    temp.file(QDir(temp.path()).relativeFilePath(marked[2]), "frames and more");

    // The answer has to be queued before the click, since the click is what leads to the question.
    prompter.confirms = {true};
    QTest::mouseClick(&shown.moveButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForNotices(1));
    ASSERT_EQ(prompter.confirmations.size(), 1u);
    EXPECT_EQ(prompter.confirmations[0].message, u"Move 3 files to the Trash?"_s);
    // The question goes by the marks as the search left them: 3 copies × 6 bytes = 18 B. The grown
    // copy is still counted here and drops out only in the notice, which reports 2 moved and 1
    // left alone.
    EXPECT_EQ(prompter.confirmations[0].informativeText,
              u"18 B will be freed. One copy of every file stays where it is; you can put the rest back from the "
              "Operation Journal."_s);
    EXPECT_EQ(notices[0].title, u"Duplicates"_s);
    EXPECT_EQ(notices[0].text, u"2 files moved to the Trash. Left alone, changed after the search: 1 file."_s);
    EXPECT_FALSE(notices[0].failed);
    ASSERT_TRUE(notices[0].action);
    EXPECT_EQ(notices[0].action->title, u"Undo"_s);
    EXPECT_FALSE(QFile::exists(marked[0]));
    EXPECT_FALSE(QFile::exists(marked[1]));
    EXPECT_TRUE(QFile::exists(marked[2])) << "the grown copy stays";
    EXPECT_TRUE(QFile::exists(localPath(keeper)));
    EXPECT_TRUE(QFile::exists(trashed(QFileInfo(marked[0]).fileName())));
    // Both moved files share a single journal entry, so one undo brings back the two of them.
    ASSERT_EQ(journal.entries().size(), 1);
    // The group keeps the kept and the grown copy, still marked.
    ASSERT_EQ(shown.model().groups().size(), 1);
    EXPECT_EQ(shown.model().groups()[0].files.size(), 2);
    EXPECT_EQ(shown.model().marks(), QSet<QUrl>{fileURL(marked[2])});

    // The run number rises with a new search, so it is noted before the undo for comparison.
    const int run = shown.model().run();
    notices[0].action->run();
    ASSERT_TRUE(waitForNotices(2));
    EXPECT_EQ(notices[1].title, u"Undone"_s);
    EXPECT_FALSE(notices[1].failed);
    EXPECT_EQ(notices[1].text, u"Moved 2 items to the Trash"_s);
    EXPECT_TRUE(QFile::exists(marked[0]));
    EXPECT_TRUE(QFile::exists(marked[1]));
    EXPECT_GT(shown.model().run(), run) << "the open tool searches again";
    ASSERT_TRUE(test::spinUntil([&] { return !shown.model().scanning(); }));
    EXPECT_EQ(shown.model().groups().size(), 1);
    // The kept copy and the two restored ones match again. The grown copy has other contents now
    // and no longer belongs to the group.
    EXPECT_EQ(shown.model().groups()[0].files.size(), 3);

    // The undo is spent: pressing it again does nothing.
    notices[0].action->run();
    settle();
    // One entry stands for the move and one for the single undo. The 200 ms of event loop after
    // that give a wrongly repeated undo time to post its notice before the count is checked.
    EXPECT_TRUE(test::spinUntil([&] { return journal.entries().size() == 2; }));
    test::runEventLoop(std::chrono::milliseconds(200));
    EXPECT_EQ(notices.size(), 2);
}

TEST_F(DuplicatesViewTest, AnEmptiedGroupGoesAndUndoWithTheTabClosedOnlyRestores)
{
    file(u"P/a.mov"_s, "frames");
    file(u"P/b.mov"_s, "frames");
    file(u"P/x.txt"_s, "other");
    file(u"P/y.txt"_s, "other");
    DuplicatesView& shown = searched({u"P"_s});
    ASSERT_EQ(shown.model().groups().size(), 2);
    // One marked copy in all: only the first group's.
    const DuplicateGroup first = shown.model().groups()[0];
    const QUrl kept = first.files[0].url;
    const QUrl gone = first.files[1].url;
    // Replaces the marks of both groups, so the second group has none. A group without marks is
    // allowed and stays untouched by the move.
    shown.model().setMarks({gone});

    prompter.confirms = {true};
    QTest::mouseClick(&shown.moveButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForNotices(1));
    EXPECT_EQ(prompter.confirmations[0].message, u"Move 1 file to the Trash?"_s);
    EXPECT_EQ(notices[0].text, u"1 file moved to the Trash."_s);
    ASSERT_EQ(shown.model().groups().size(), 1) << "the emptied group left the list";
    EXPECT_NE(shown.model().groups()[0].id, first.id);
    // The remaining group takes three rows, two for its copies and one that is not a copy.
    EXPECT_EQ(shown.list().rows().rowCount(), 3);

    // Changed only after the move, so it is the undo that finds the tab closed. The file comes
    // back on disk, but the list keeps its one group because no search runs.
    tabOpen = false;
    const int run = shown.model().run();
    notices[0].action->run();
    ASSERT_TRUE(waitForNotices(2));
    EXPECT_EQ(notices[1].title, u"Undone"_s);
    EXPECT_TRUE(QFile::exists(localPath(gone)));
    EXPECT_TRUE(QFile::exists(localPath(kept)));
    EXPECT_EQ(shown.model().run(), run) << "a closed tool does not search again";
    EXPECT_EQ(shown.model().groups().size(), 1);
}

TEST_F(DuplicatesViewTest, TheDiskIsLookedAtAgainBeforeAnythingMoves)
{
    // Each row changes one file between the search and the move. A kept copy whose date shifts by
    // one second still counts as unchanged, while two seconds block the move. If the kept copy
    // fails the check, its marked twin must stay, or no verified copy would be left.
    const struct {
        const char* change;
        const char16_t* notice; // none: the marked copy moves
    } cases[] = {
        {"kept +2s", u"Nothing was moved: no unchanged copy of “a.mov” would be left. The files changed after the "
                     u"search — search again."},
        {"kept +1s", nullptr},
        {"kept edited, date put back",
         u"Nothing was moved: no unchanged copy of “a.mov” would be left. The files changed after the search — "
         u"search again."},
        {"marked grew", u"Nothing was moved: the marked files changed after the search. Search again."},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.change);
        notices.clear();
        // Gives each case its own folder, so that files left by an earlier case cannot join the
        // group. For "kept +2s" the name begins with "kept_+2s", followed by a hash of the whole
        // text.
        const QString folder = QString::fromLatin1(row.change).section(u' ', 0, 1).replace(u' ', u'_') +
                               QString::number(qHash(QString::fromLatin1(row.change)));
        const QString a = file(folder + u"/a.mov"_s, "frames");
        const QString b = file(folder + u"/b.mov"_s, "frames");
        // On the first pass the pointer is null and the delete does nothing. Later it takes the
        // previous view out of the window before searched() stores the new one.
        delete view;
        DuplicatesView& shown = searched({folder});
        ASSERT_EQ(shown.model().groups().size(), 1);
        ASSERT_EQ(shown.model().groups()[0].files[0].url, fileURL(a)) << "the older copy is kept";
        const QString change = QString::fromLatin1(row.change);
        if (change == u"kept +2s") {
            dated(a, 2 * kSecond);
        } else if (change == u"kept +1s") {
            dated(a, kSecond);
        } else if (change == u"marked grew") {
            temp.file(folder + u"/b.mov"_s, "frames!");
        } else {
            // The new contents have the same length, and the date is put back after the write, so
            // neither size nor modification date gives the edit away.
            temp.file(folder + u"/a.mov"_s, "FRAMES");
            dated(a, 0);
        }
        QCoro::Task<> move = shown.moveMarkedToTrash();
        ASSERT_TRUE(waitForNotices(1));
        if (row.notice) {
            EXPECT_EQ(notices[0].text, QString::fromUtf16(row.notice));
            EXPECT_TRUE(notices[0].failed);
            // Nothing moved, so there is nothing to undo and the notice carries no action.
            EXPECT_FALSE(notices[0].action);
            EXPECT_TRUE(QFile::exists(b));
            EXPECT_EQ(shown.model().groups().size(), 1) << "the model stays as it was";
        } else {
            EXPECT_EQ(notices[0].text, u"1 file moved to the Trash."_s);
            EXPECT_FALSE(QFile::exists(b));
        }
        EXPECT_TRUE(QFile::exists(a));
    }
}

TEST_F(DuplicatesViewTest, TheKeepMenuReplacesEveryMarkAndUnmarkAllClearsThem)
{
    const auto at = [](int year) { return QDateTime(QDate(year, 1, 1), QTime(0, 0), Qt::UTC); };
    // Creation and modification date are the same here, so this test does not depend on which of
    // the two the menu compares.
    const auto copy = [&](const QString& path, int year) {
        return DuplicateFile{QUrl::fromLocalFile(path), at(year), at(year)};
    };
    const DuplicateGroup dated{u"dated"_s, 10, {copy(u"/x/2020.jpg"_s, 2020), copy(u"/x/2023.jpg"_s, 2023)}};
    const DuplicateGroup sameInstant{u"same"_s, 10, {copy(u"/Volumes/a/x"_s, 2021), copy(u"/Volumes/B/x"_s, 2021)}};
    const DuplicateGroup characters{u"chars"_s, 10, {copy(u"/x/ab.jpg"_s, 2021), copy(u"/x/é.jpg"_s, 2022)}};
    const QList<DuplicateGroup> found{dated, sameInstant, characters};
    // The scan hands back the ready list and ignores its arguments, so the paths need not exist.
    // The list is captured by value, which keeps it valid for as long as the view holds the
    // function.
    DuplicatesView& shown = open({u"P"_s}, {.clock = Clock::system(),
                                            .scan = [found](const QList<QUrl>&, bool, qint64,
                                                            const DuplicateFinder::ScanProgress&,
                                                            const std::function<bool()>&) { return found; }});
    ASSERT_TRUE(test::spinUntil([&] { return !shown.model().scanning(); }));
    const auto u = [](const char16_t* path) { return QUrl::fromLocalFile(QString::fromUtf16(path)); };
    // After the search: the oldest of each, and for the same instant the
    // path that sorts first (upper case before lower case).
    EXPECT_EQ(shown.model().marks(), (QSet<QUrl>{u(u"/x/2023.jpg"), u(u"/Volumes/a/x"), u(u"/x/é.jpg")}));
    // Marks the kept copy as well, so the first group is fully marked. The next menu choice must
    // replace that mark, not add to it.
    shown.model().toggle(u(u"/x/2020.jpg"));

    // Opens the real menu to check its titles, then dismisses it and runs the chosen action by
    // hand. The shared pointer keeps the entry alive after the menu has closed. A failed ASSERT in
    // here leaves only the lambda, not the test.
    const auto choose = [&](const QString& title) {
        QTest::mouseClick(&shown.keepButton(), Qt::LeftButton);
        settle();
        ThemedMenu& menu = ThemedMenu::shared();
        ASSERT_TRUE(menu.isOpen());
        QStringList titles;
        std::shared_ptr<MenuEntry> picked;
        for (const auto& entry : menu.levels().front().model->entries()) {
            titles.append(entry->title);
            if (entry->title == title)
                picked = entry;
        }
        EXPECT_EQ(titles, (QStringList{u"Oldest"_s, u"Newest"_s, u"Shortest path"_s, QString(), u"Unmark all"_s}));
        menu.dismiss();
        ASSERT_TRUE(picked);
        picked->action()();
    };
    choose(u"Newest"_s);
    // Newest keeps 2023.jpg and é.jpg, so 2020.jpg and ab.jpg are marked. In the group with equal
    // dates the path that sorts first is kept, as with Oldest.
    EXPECT_EQ(shown.model().marks(), (QSet<QUrl>{u(u"/x/2020.jpg"), u(u"/Volumes/a/x"), u(u"/x/ab.jpg")}))
        << "the hand-made mark is gone too";
    // Counted in bytes, é.jpg and ab.jpg would tie at 9 and ab.jpg would be kept as the first in
    // order, so the result shows that characters are counted. The paths of 2020.jpg and 2023.jpg
    // tie at 11, and 2020.jpg stays.
    choose(u"Shortest path"_s);
    // /x/é.jpg has 8 characters (9 bytes), /x/ab.jpg 9; equal counts keep
    // the path that sorts first.
    EXPECT_EQ(shown.model().marks(), (QSet<QUrl>{u(u"/x/2023.jpg"), u(u"/Volumes/a/x"), u(u"/x/ab.jpg")}));
    choose(u"Oldest"_s);
    EXPECT_EQ(shown.model().marks(), (QSet<QUrl>{u(u"/x/2023.jpg"), u(u"/Volumes/a/x"), u(u"/x/é.jpg")}));
    choose(u"Unmark all"_s);
    EXPECT_TRUE(shown.model().marks().isEmpty());
    for (int row = 0; row < shown.list().rows().rowCount(); ++row)
        EXPECT_FALSE(shown.list().rows().isMarked(row));
}

TEST(DuplicatesRelativeFolder, BelowTheFirstRootThatHoldsItElseFromHome)
{
    const QString home = u"/Users/me"_s;
    const auto file = [](const char* path) { return QUrl::fromLocalFile(QString::fromUtf8(path)); };
    const auto roots = [](std::initializer_list<const char*> paths) {
        QList<QUrl> urls;
        for (const char* path : paths)
            urls.append(QUrl::fromLocalFile(QString::fromUtf8(path)));
        return urls;
    };
    // The text starts with the root's own name, and the first matching root wins even if a later
    // one is deeper: with /Users/me before /Users/me/Photos it reads me/Photos/x. Roots match by
    // whole folder names, so Photos2 is not below Photos and falls back to the home form. A
    // trailing slash or a dot in the root makes no difference, and a folder outside both roots and
    // home is shown in full.
    const struct {
        const char* file;
        QList<QUrl> roots;
        const char* shown;
    } cases[] = {
        {"/Users/me/Photos/a.jpg", roots({"/Users/me/Photos"}), "Photos"},
        {"/Users/me/Photos/2024/Trip/a.jpg", roots({"/Users/me/Photos"}), "Photos/2024/Trip"},
        {"/Users/me/Photos2/a.jpg", roots({"/Users/me/Photos"}), "~/Photos2"},
        {"/Users/me/Photos/x/a.jpg", roots({"/Users/me", "/Users/me/Photos"}), "me/Photos/x"},
        {"/Users/me/Photos/x/a.jpg", roots({"/Users/me/Photos/"}), "Photos/x"},
        {"/Users/me/Photos/a.jpg", roots({"/Users/me/./Photos/"}), "Photos"},
        {"/srv/share/a.jpg", roots({"/Users/me/Photos"}), "/srv/share"},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(DuplicatesView::relativeFolder(file(row.file), row.roots, home), QString::fromUtf8(row.shown))
            << row.file;
    }
}

TEST_F(DuplicatesViewTest, ShowInPaneClosesTheSizeMapListsTheFolderAndSelectsTheCopy)
{
    file(u"P/deep/a.mov"_s, "frames");
    file(u"P/b.mov"_s, "frames");
    list(PaneSide::left, u"Start"_s);
    list(PaneSide::right, u"Other"_s);
    // The other side is made active first, so the check at the end proves that showing the copy
    // switches to the left pane.
    state().setActiveSide(PaneSide::right);
    PaneModel& pane = state().pane(PaneSide::left);
    pane.setTool(PaneTool::sizeMap(url(u"Start"_s), PaneSide::left));
    DuplicatesView& shown = searched({u"P"_s});
    // From here on this name hides the fixture's list() function, so the panes have to be filled
    // before it.
    DuplicateGroupList& list = shown.list();
    int row = -1;
    for (int r = 0; r < list.rows().rowCount(); ++r) {
        if (const DuplicateFile* copy = list.rows().file(r); copy && copy->url == url(u"P/deep/a.mov"_s))
            row = r;
    }
    ASSERT_GE(row, 0);
    const QRect rect = list.visualRect(list.rows().index(row));
    // Clicks well to the right of the row's centre, away from the check box at its left end, so
    // the double click counts for the row and not for the mark.
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, rect.center() + QPoint(100, 0));
    settle();
    EXPECT_FALSE(pane.tool()) << "the size map closed";
    EXPECT_EQ(pane.activeTab()->url(), url(u"P/deep"_s));
    EXPECT_EQ(pane.activeTab()->selection(), QSet<QUrl>{url(u"P/deep/a.mov"_s)});
    EXPECT_EQ(state().activeSide(), PaneSide::left);
    EXPECT_TRUE(shown.isVisible()) << "the tool stays open";
}

TEST_F(DuplicatesViewTest, TheToolTabBuildsTheViewOverItsSourcesAndTheToolsMenuOffersIt)
{
    EXPECT_TRUE(ToolLauncher::builtKind(ToolTab::Kind::duplicates));
    file(u"W/a.mov"_s, "frames");
    file(u"W/b.mov"_s, "frames");
    ASSERT_TRUE(state().toolTabs().openToolTab(ToolTab::Kind::duplicates, QList<QUrl>{url(u"W"_s)}, PaneSide::left));
    settle();
    TabModel* tab = state().pane(PaneSide::left).activeTab();
    ASSERT_TRUE(tab->toolTab());
    QList<bool> busy;
    // Connected before the page is built, since building it starts the search and the first change
    // to busy would otherwise be missed.
    QObject::connect(tab->toolTab().get(), &ToolTab::busyChanged, [&] { busy.append(tab->toolTab()->busy()); });
    auto* page = new ToolTabView(state(), *tab, &window);
    window.layout()->addWidget(page);
    showWindow(900, 700);
    // body() returns a more general type; the cast gives null if the page was built over some
    // other tool.
    auto* tool = dynamic_cast<DuplicatesView*>(page->body());
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->roots(), QList<QUrl>{url(u"W"_s)});
    ASSERT_TRUE(test::spinUntil([&] { return !tool->model().scanning(); }));
    EXPECT_EQ(busy, (QList<bool>{true, false})) << "the tab is busy while the search runs";
    EXPECT_EQ(tool->model().groups().size(), 1);

    // The tab's stop action reaches the search.
    tool->rescanButton().click();
    ASSERT_TRUE(tab->toolTab()->busy());
    // onStop() returns the stored function and the second pair of parentheses calls it.
    tab->toolTab()->onStop()();
    EXPECT_TRUE(tool->model().stopped());
    EXPECT_FALSE(tab->toolTab()->busy());
}

TEST_F(DuplicatesViewTest, QuickLookHandsTheCopyToTheHandlerAndRowsShowTheModificationDate)
{
    // The two dates lie years apart, so the text in the row shows which of them is used.
    const DuplicateFile first{QUrl::fromLocalFile(u"/x/a.jpg"_s), QDateTime(QDate(2020, 1, 1), QTime(9, 0), Qt::UTC),
                              QDateTime(QDate(2023, 5, 6), QTime(9, 0), Qt::UTC)};
    const DuplicateFile second{QUrl::fromLocalFile(u"/x/b.jpg"_s), first.created, first.modified};
    const QList<DuplicateGroup> found{{u"g"_s, 10, {first, second}}};
    QList<QList<QUrl>> looked;
    state().handlers().setQuickLookHandler([&](const QList<QUrl>& urls) { looked.append(urls); });
    DuplicatesView& shown = open({u"P"_s}, {.clock = Clock::system(),
                                            .scan = [found](const QList<QUrl>&, bool, qint64,
                                                            const DuplicateFinder::ScanProgress&,
                                                            const std::function<bool()>&) { return found; }});
    ASSERT_TRUE(test::spinUntil([&] { return !shown.model().scanning(); }));
    settle();
    DuplicateGroupList& list = shown.list();
    // Row 0 is not a copy, so row 1 holds the first file of the group, whose address the handler
    // should receive.
    const QRect row = list.visualRect(list.rows().index(1));
    // The event is sent straight to the viewport and needs the position twice, once in the
    // viewport's own coordinates and once on the screen.
    QContextMenuEvent click(QContextMenuEvent::Mouse, row.center(), list.viewport()->mapToGlobal(row.center()));
    QCoreApplication::sendEvent(list.viewport(), &click);
    settle();
    ThemedMenu& menu = ThemedMenu::shared();
    ASSERT_TRUE(menu.isOpen());
    // Copied before the menu is dismissed, so the entry can still be run afterwards.
    const auto entries = menu.levels().front().model->entries();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0]->title, u"Show in Pane"_s);
    EXPECT_EQ(entries[1]->title, u"Quick Look"_s);
    menu.dismiss();
    entries[1]->action()();
    EXPECT_EQ(looked, QList<QList<QUrl>>{{first.url}});

    // The row shows the modification date, not the creation date, and
    // the folder below the root.
    const DuplicateListDelegate::RowLayout wide = list.delegate().layoutFor(row, list.rows().index(1));
    EXPECT_EQ(wide.dateText, QLocale().toString(first.modified.toLocalTime(), QLocale::ShortFormat));
    EXPECT_NE(wide.dateText, QLocale().toString(first.created.toLocalTime(), QLocale::ShortFormat));
    // This folder lies neither below the root nor in the home folder, so it is shown as a full
    // path.
    EXPECT_EQ(wide.folderText, u"/x"_s);
}

TEST_F(DuplicatesViewTest, ANarrowRowDropsTheDateThenTheFolderAndCutsTheNameInTheMiddle)
{
    const QString name = u"holiday-in-the-mountains-2024.jpg"_s;
    const QString folder = u"Photos/2024/Trip"_s;
    const QString date = u"5/6/23, 9:00 AM"_s;
    // Widths are measured with the delegate's own fonts, so the limits below hold for whatever
    // font the machine provides.
    const QFontMetrics names(DuplicateListDelegate::nameFont());
    const QFontMetrics details(DuplicateListDelegate::detailFont());
    // Before the text: 36 of inset, the 16-point box and 8; after it 24.
    const int around = 36 + DuplicateListDelegate::kCheckBox + 8 + 24;
    const int nameAndFolder = names.horizontalAdvance(name) + 8 + details.horizontalAdvance(folder);
    const int everything = nameAndFolder + 8 + 8 + details.horizontalAdvance(date);
    // Each limit is tried at the exact fit and one pixel below it. One pixel short of everything
    // loses the date, one short of name and folder loses the folder too, and the name is cut only
    // when it does not fit by itself.
    const struct {
        int width;
        bool folder;
        bool date;
        bool cut;
    } cases[] = {
        {around + everything, true, true, false},
        {around + everything - 1, true, false, false},
        {around + nameAndFolder, true, false, false},
        {around + nameAndFolder - 1, false, false, false},
        {around + names.horizontalAdvance(name) - 1, false, false, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.width);
        const auto layout = DuplicateListDelegate::rowLayout(QRect(0, 0, row.width, 28), name, folder, date);
        EXPECT_EQ(bool(layout.folder), row.folder);
        EXPECT_EQ(bool(layout.date), row.date);
        EXPECT_EQ(layout.nameText != name, row.cut);
        if (row.cut) {
            // Cutting in the middle keeps the start of the name and its extension, the parts that
            // tell similar files apart.
            EXPECT_TRUE(layout.nameText.startsWith(u"holi"_s)) << layout.nameText.toStdString();
            EXPECT_TRUE(layout.nameText.endsWith(u".jpg"_s)) << layout.nameText.toStdString();
        }
    }
}

} // namespace
} // namespace tarnwick
