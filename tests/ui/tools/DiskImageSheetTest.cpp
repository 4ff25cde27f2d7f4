/*
 * Runs the disk image tool over real files, as a sheet of the window and as a tab in the left
 * pane. The sheet takes its sources from the pane's selection, the tab from the list it was opened
 * with. create() starts the work and returns; the tests then wait with finished() for the run to
 * end and with selects() for the new image to be selected. Most images are made by the real
 * xorriso, while small scripts take its place where a failure or a slow run is needed. Dismissing
 * is merely counted, so a sheet stays usable after it has finished.
 */
#include "ui/tools/DiskImageSheet.h"

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "core/theme/ThemeRoles.h"
#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"
#include "state/AppState.h"
#include "state/tools/ToolTabs.h"
#include "support/EventLoop.h"
#include "support/ScopedEnvironment.h"
#include "ui/PaneFixture.h"
#include "ui/deck/DeckMainButton.h"
#include "ui/deck/DeckOptionCard.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/deck/DeckSourceCard.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/sheets/SheetRouter.h"
#include "ui/tools/ToolContextKey.h"
#include "ui/tools/ToolTabContent.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Format = DiskImage::Format;

// The disk image tool over real folders in real panes: the sources in "v",
// the tool as the window's sheet or in a tool tab of the left pane.
class DiskImageSheetTest : public test::PaneWidgetTest {
protected:
    // The window gets its layout here because both open functions add the tool to it. The sources
    // are a plain file, a file with a double ending and a folder, so naming and staging have
    // different kinds to deal with.
    void SetUp() override
    {
        ViewEnvironment::set<SheetDismissKey>(window, [this] { ++dismissed; });
        new QVBoxLayout(&window);
        temp.file(u"v/Holiday.mov"_s, "film");
        temp.file(u"v/backup.tar.gz"_s, "tar");
        temp.file(u"v/Project X/plan.txt"_s, "plan");
    }

    // The null tool tab is what makes this the sheet form. The layout hands the widget to the
    // window, which owns it; the fixture keeps a QPointer that turns null on deletion.
    DiskImageSheet& openSheet(const QStringList& selected, const QString& tool = DiskImage::kTool)
    {
        list(PaneSide::left, u"v"_s, selected);
        auto* made = new DiskImageSheet(state(), nullptr, tool);
        sheet = made;
        window.layout()->addWidget(made);
        showWindow(600, 500);
        return *made;
    }

    DiskImageSheet& openTab(const QStringList& files, const QString& tool = DiskImage::kTool)
    {
        // Nothing is selected here: the sources go to the tab as a list, so a test can tell them
        // apart from the selection made after a run.
        source = &list(PaneSide::left, u"v"_s);
        QList<QUrl> sources;
        for (const QString& name : files)
            sources.append(url(u"v/"_s + name));
        EXPECT_TRUE(state().toolTabs().openToolTab(ToolTab::Kind::diskImage, sources, PaneSide::left));
        toolTab = state().pane(PaneSide::left).activeTab();
        // The parameter hides the member of the same name: this->tool is the tool tab, plain tool
        // the path of the program to run.
        this->tool = toolTab->toolTab().get();
        ViewEnvironment::set<ToolContextKey>(window, QPointer<ToolTab>(this->tool));
        auto* made = new DiskImageSheet(state(), this->tool, tool);
        sheet = made;
        window.layout()->addWidget(made);
        showWindow(900, 800);
        return *made;
    }

    // A stand-in for xorriso named like it, running `body`.
    QString fakeTool(const QString& body) const
    {
        // The file name counts, since the failure text expected later is “xorriso failed”. Mode
        // 0755 lets the script be started as a program.
        const QString path = temp.file(u"bin/xorriso"_s, "#!/bin/sh\n" + body.toUtf8() + "\n");
        ::chmod(QFile::encodeName(path).constData(), 0755);
        return path;
    }

    // A deleted sheet counts as finished too, so the wait does not touch a dead widget. Each pass
    // settles first, so results that have come in are applied before running() is asked.
    bool finished() const
    {
        return test::spinUntil([this] {
            settle();
            return !sheet || !sheet->running();
        });
    }

    // The selection must be exactly the one file, and it follows some time after the run has
    // ended, so it is waited for on its own.
    bool selects(TabModel& tab, const QString& name) const
    {
        return test::spinUntil([&] {
            settle();
            return tab.selection() == QSet<QUrl>{url(u"v/"_s + name)};
        });
    }

    // Sorted by name, and a space sorts before a full stop: Holiday 2.iso comes before
    // Holiday.iso.
    QStringList images() const { return QDir(temp / u"v"_s).entryList({u"*.iso"_s}, QDir::Files, QDir::Name); }

    // Lists the files inside an image by asking the real xorriso, so the contents are checked
    // apart from the code that made them. Folders do not appear by themselves.
    static QStringList members(const QString& image)
    {
        const auto listed =
            ProcessRunner::run(u"/usr/bin/xorriso"_s, {u"-indev"_s, image, u"-find"_s, u"/"_s, u"-type"_s, u"f"_s}, {});
        QStringList names;
        // The paths are printed in quotes, so the first and last characters are cut off: 14
        // characters for Holiday.mov become the 12 of /Holiday.mov.
        for (const QString& line : QString::fromUtf8(listed.stdout).split(u'\n', Qt::SkipEmptyParts))
            names.append(line.mid(1, line.size() - 2));
        names.sort();
        return names;
    }

    QPointer<DiskImageSheet> sheet;
    TabModel* source = nullptr;
    TabModel* toolTab = nullptr;
    ToolTab* tool = nullptr;
    int dismissed = 0;
    test::ScopedEnvironment environment;
};

TEST_F(DiskImageSheetTest, ALoneFileInAToolTabIsImagedInPlaceSelectedAndTheToolCloses)
{
    DiskImageSheet& shown = openTab({u"Holiday.mov"_s});
    // The suggested name is the file's name without its ending.
    EXPECT_EQ(shown.name(), u"Holiday"_s);
    EXPECT_EQ(shown.destinationTab(), source);
    EXPECT_EQ(shown.sourceCard()->title().text(), u"Holiday.mov"_s);
    EXPECT_EQ(shown.sourceCard()->note().text(), u"Source"_s);
    EXPECT_EQ(shown.scaffold()->head().subtitle, u"From Holiday.mov · v"_s);
    EXPECT_EQ(shown.footerText()->text(), u"Saves to v"_s);
    EXPECT_TRUE(shown.mainButton()->actionEnabled());

    shown.create();
    // These checks come before any turn of the event loop, so they see the state that create()
    // itself sets: the tool tab is busy and the controls are locked.
    EXPECT_TRUE(shown.running());
    EXPECT_TRUE(tool->busy());
    EXPECT_EQ(shown.scaffold()->head().state, u"CREATING"_s);
    EXPECT_EQ(shown.scaffold()->head().stateColor, signalOrange());
    EXPECT_FALSE(shown.mainButton()->actionEnabled());
    EXPECT_FALSE(shown.formatCards().first()->isEnabled());
    ASSERT_TRUE(finished());
    EXPECT_TRUE(selects(*source, u"Holiday.iso"_s));
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(tool->busy());
    EXPECT_EQ(members(temp / u"v/Holiday.iso"_s), QStringList{u"/Holiday.mov"_s});

    // Again: a new name each time, the images before untouched.
    shown.create();
    ASSERT_TRUE(finished());
    EXPECT_TRUE(selects(*source, u"Holiday 2.iso"_s));
    // The read-only format writes an .iso as well, so it shares the numbering and gets the next
    // free name, 3.
    shown.setFormat(Format::readOnly);
    shown.create();
    ASSERT_TRUE(finished());
    EXPECT_TRUE(selects(*source, u"Holiday 3.iso"_s));
    EXPECT_EQ(images(), (QStringList{u"Holiday 2.iso"_s, u"Holiday 3.iso"_s, u"Holiday.iso"_s}));
}

// Several sources have no common name, so the image is called Archive and the items are gathered
// in a staging folder first.
TEST_F(DiskImageSheetTest, ThreeSelectedItemsAreStagedAsArchiveInTheFolderThatHoldsThem)
{
    // Temporary files go to a folder of the test's own, set before the run starts, so the last
    // check can tell whether the staging was cleared away.
    environment.set("TMPDIR", QFile::encodeName(temp.folder(u"tmp"_s)));
    DiskImageSheet& shown = openSheet({u"Holiday.mov"_s, u"backup.tar.gz"_s, u"Project X"_s});
    EXPECT_EQ(shown.name(), u"Archive"_s);
    EXPECT_EQ(shown.nameField()->text(), u"Archive"_s);
    EXPECT_EQ(shown.sourceText()->text(), u"From 3 items"_s);
    ASSERT_TRUE(shown.createButton()->isEnabled());
    shown.createButton()->click();
    EXPECT_FALSE(shown.createButton()->isEnabled());
    ASSERT_TRUE(finished());
    EXPECT_TRUE(selects(*state().pane(PaneSide::left).activeTab(), u"Archive.iso"_s));
    EXPECT_EQ(dismissed, 1);
    // The folder keeps its place in the image, as the path of plan.txt shows. Upper case sorts
    // before lower case, which puts backup.tar.gz last.
    EXPECT_EQ(members(temp / u"v/Archive.iso"_s),
              (QStringList{u"/Holiday.mov"_s, u"/Project X/plan.txt"_s, u"/backup.tar.gz"_s}));
    EXPECT_TRUE(QDir(temp / u"tmp"_s).isEmpty());
}

TEST_F(DiskImageSheetTest, CreateNeedsANameAndASourceAndSpacesAreAName)
{
    DiskImageSheet& none = openSheet({});
    EXPECT_EQ(none.name(), u"Archive"_s);
    EXPECT_EQ(none.sourceText()->text(), u"From 0 items"_s);
    EXPECT_FALSE(none.createButton()->isEnabled());
    // The first sheet has to go before the second is opened, or the window would hold both.
    window.layout()->removeWidget(&none);
    delete &none;

    DiskImageSheet& shown = openSheet({u"Holiday.mov"_s});
    EXPECT_EQ(shown.sourceText()->text(), u"From Holiday.mov"_s);
    shown.nameField()->selectAll();
    QTest::keyClick(shown.nameField(), Qt::Key_Backspace);
    // A cleared field stays empty and does not fall back to the suggested name, which is why
    // Create is disabled.
    EXPECT_EQ(shown.name(), QString());
    EXPECT_FALSE(shown.createButton()->isEnabled());
    QTest::keyClicks(shown.nameField(), u"  "_s);
    EXPECT_EQ(shown.name(), u"  "_s);
    EXPECT_TRUE(shown.createButton()->isEnabled());
    shown.create();
    ASSERT_TRUE(finished());
    // The name is used untrimmed: two spaces give a file called two spaces and .iso.
    EXPECT_EQ(images(), QStringList{u"  .iso"_s});
}

TEST_F(DiskImageSheetTest, AVirtualDestinationMakesNothingAndStartsNothing)
{
    DiskImageSheet& shown = openSheet({u"Holiday.mov"_s});
    // A tab with a virtual title shows results and not a folder, so there is nowhere to save.
    // create() then returns without starting and without an error.
    state().pane(PaneSide::left).activeTab()->setVirtualTitle(u"Search Results"_s);
    shown.create();
    EXPECT_FALSE(shown.running());
    EXPECT_FALSE(shown.error());
    // Gives a run that was started by mistake time to leave an image behind before the folder is
    // checked.
    test::runEventLoop(std::chrono::milliseconds(200));
    EXPECT_TRUE(images().isEmpty());
    EXPECT_EQ(dismissed, 0);
}

TEST_F(DiskImageSheetTest, AToolFailingSilentlyShowsItsNameFailedAndTheHeadSaysFailed)
{
    // The script prints nothing, so the error text falls back to the tool's name. Its short sleep
    // keeps the run going long enough for running() to be seen.
    DiskImageSheet& shown = openTab({u"Holiday.mov"_s}, fakeTool(u"sleep 0.2; exit 1"_s));
    shown.create();
    EXPECT_TRUE(shown.running());
    ASSERT_TRUE(finished());
    EXPECT_EQ(shown.error(), u"xorriso failed"_s);
    EXPECT_TRUE(shown.errorText().isVisible());
    EXPECT_EQ(shown.errorText().text(), u"xorriso failed"_s);
    EXPECT_EQ(shown.scaffold()->head().state, u"FAILED"_s);
    EXPECT_EQ(shown.scaffold()->head().stateColor, Theme::danger());
    EXPECT_TRUE(shown.footerCancel()->isVisible());
    // After a failure the tool stays open with its name kept and the button enabled, so the user
    // can try again.
    EXPECT_TRUE(shown.mainButton()->actionEnabled());
    EXPECT_EQ(shown.name(), u"Holiday"_s);
    EXPECT_EQ(dismissed, 0);
    EXPECT_TRUE(images().isEmpty());

    // Read-write keeps its card and says why it cannot be made here.
    shown.formatCards()[1]->click();
    EXPECT_EQ(shown.format(), Format::readWrite);
    EXPECT_TRUE(shown.formatCards()[1]->selected());
    // The refusal is worked out on the pool and can be back before create()
    // returns, so what counts is that the last run's failure is gone.
    shown.create();
    EXPECT_NE(shown.error(), u"xorriso failed"_s);
    ASSERT_TRUE(finished());
    EXPECT_EQ(shown.error(), u"Read-write disk images can't be made on this computer."_s);
}

TEST_F(DiskImageSheetTest, CancelWhileRunningClosesAndTheImageIsStillSelected)
{
    // The delay leaves time to cancel before the real xorriso takes over with the same arguments,
    // so the image does get made in the end.
    DiskImageSheet& shown = openSheet({u"Holiday.mov"_s}, fakeTool(u"sleep 0.3; exec /usr/bin/xorriso \"$@\""_s));
    shown.create();
    shown.cancelButton()->click();
    EXPECT_EQ(dismissed, 1);
    // Deletes the sheet in the middle of the run. Finishing the image and selecting it must
    // therefore not depend on the sheet, and the count of dismissals stays at one.
    delete &shown;
    EXPECT_TRUE(selects(*state().pane(PaneSide::left).activeTab(), u"Holiday.iso"_s));
    EXPECT_EQ(dismissed, 1);
}

TEST_F(DiskImageSheetTest, AClosedSourceTabSavesIntoTheActivePanesTab)
{
    temp.folder(u"w"_s);
    DiskImageSheet& shown = openTab({u"Holiday.mov"_s});
    PaneModel& pane = state().pane(PaneSide::left);
    // From here on the source pointer must not be used: the tab is closed and then deleted. The
    // sheet has to notice this by itself and fall back to the tab of the active pane.
    pane.closeTab(source->id());
    deleteDroppedTabs();
    TabModel& active = list(PaneSide::right, u"w"_s);
    state().setActiveSide(PaneSide::right);
    shown.setName(u"Other"_s);
    EXPECT_EQ(shown.destinationTab(), &active);
    EXPECT_EQ(shown.footerText()->text(), u"Saves to w"_s);
}

TEST_F(DiskImageSheetTest, TheFormatCardsStandInOneColumnWhenCompactAndThePageStartsAt800)
{
    DiskImageSheet& shown = openTab({u"Holiday.mov"_s});
    // Never shown, so it has no measured width yet and reports the starting value of 800.
    DiskImageSheet unshown(state(), tool);
    EXPECT_EQ(unshown.paneWidth(), 800);
    EXPECT_NE(shown.paneWidth(), 800);
    // Gives the row and column of a card in the grid. With two columns card 2 stands at row 1,
    // column 0; in compact form the card's index is its row, so card 3 stands at row 3.
    const auto place = [&](int card) {
        int row = 0, column = 0, rows = 0, columns = 0;
        shown.formatGrid()->getItemPosition(shown.formatGrid()->indexOf(shown.formatCards()[card]), &row, &column,
                                            &rows, &columns);
        return std::pair(row, column);
    };
    EXPECT_EQ(place(1), std::pair(0, 1));
    EXPECT_EQ(place(2), std::pair(1, 0));
    ViewEnvironment::set<FormCompactKey>(window, true);
    settle();
    EXPECT_EQ(place(1), std::pair(1, 0));
    EXPECT_EQ(place(3), std::pair(3, 0));
}

TEST_F(DiskImageSheetTest, TheRouterAndTheToolTabBuildTheTool)
{
    EXPECT_TRUE(ToolViews::available(SheetKind::diskImage));
    EXPECT_TRUE(ToolTabContent::hasBody(ToolTab::Kind::diskImage));
    // The view is built without a parent, so the unique_ptr owns it and deletes it.
    std::unique_ptr<QWidget> view(SheetRouter::sheetContent(SheetKind::diskImage, state()));
    EXPECT_EQ(view->width(), DiskImageSheet::kSheetWidth);
}

} // namespace
} // namespace tarnwick
