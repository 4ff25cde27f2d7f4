/*
 * Drives Find Files with key presses and clicks over real folders, in two guises: a sheet built
 * without a tool tab, and a tab built on one. Both start and follow the one runner that the app
 * state hands out. The usual path is to list a folder in a pane, make the view, type a condition
 * and press Return. The test then spins the event loop until the runner is idle, and compares the
 * runner's results with the labels, the stack and the model of the view. From there the hits go on
 * to a pane, by being opened or fed to it. A search runs on between events, so what is expected of
 * its hits has to come after that wait.
 */
#include "ui/findfiles/FindFilesSheet.h"

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "search/files/FileSearchRunner.h"
#include "state/AppState.h"
#include "state/chrome/WindowBars.h"
#include "state/tools/ToolTabs.h"
#include "ui/PaneFixture.h"
#include "ui/deck/DeckExpandRow.h"
#include "ui/deck/DeckField.h"
#include "ui/findfiles/FindFilesFormRow.h"
#include "ui/findfiles/FindFilesResultsModel.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/FormWidth.h"
#include "ui/kit/SheetTextField.h"
#include "ui/kit/SmallCheck.h"
#include "ui/kit/SmallSwitch.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ToolEmptyState.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/tools/ToolTabHeader.h"
#include "core/files/FolderPaths.h"
#include "platform/files/NativePath.h"

#include "support/EventLoop.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// The refusal is compared word for word in two places, at the runner and in the sheet's error
// label, so both have to carry this same text.
const QString kEmptyQuery = u"Enter a name pattern or some text to look for."_s;

// Find Files over real folders in a shown window whose dismiss action the
// test counts.
class FindFilesSheetTest : public test::PaneWidgetTest {
protected:
    // Without margins the view gets the whole window, so the size given to the window can be
    // compared with the view's own. The dismiss action is set on the window and not on a view, so
    // it is in place before a view is made and outlives those that make() deletes.
    void SetUp() override
    {
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        ViewEnvironment::set<SheetDismissKey>(window, [this] { ++dismissed; });
    }

    // Replaces the view of an earlier call, so a reference from that call must not be used after
    // the next one. On the first call `view` is null, and deleting null does nothing. The layout
    // hands the new view to the window, which then owns it.
    FindFilesSheet& make(ToolTab* tool = nullptr)
    {
        delete view;
        view = new FindFilesSheet(state(), tool);
        window.layout()->addWidget(view);
        showWindow(tool ? 1000 : FindFilesSheet::kWidth, tool ? 800 : FindFilesSheet::kHeight);
        // A widget has the keyboard focus only in an active window, and the test of the fresh
        // sheet waits for the name field to get it.
        window.activateWindow();
        return *view;
    }

    // A tool tab of Find Files opened from the left pane's tab, which lists
    // `folder`; it lands on the right pane.
    ToolTab& openTool(const QString& folder)
    {
        // Both panes and the active left side have to be set before the tool opens, since the tool
        // is read from the right pane's active tab at the end.
        state().setDualPane(true);
        state().setActiveSide(PaneSide::left);
        list(PaneSide::left, folder);
        EXPECT_TRUE(state().toolTabs().openToolTab(ToolTab::Kind::findFiles));
        return *state().right().activeTab()->toolTab();
    }

    // The runner belongs to the app state and not to the view, so a search goes on when make() or
    // a test deletes the sheet that started it.
    FileSearchRunner& runner() { return state().search(); }
    // True as soon as the runner is idle, which it also is when no search was started. A test that
    // needs proof of a run therefore checks the results, isRunning() or the generation as well.
    bool finished() { return test::spinUntil([&] { return !runner().isRunning(); }); }
    // Looks in the view of the latest make(), so the same name reaches the tab's control once a
    // tab has replaced the sheet.
    QAbstractButton& option(const char* name) const
    {
        auto* found = view->findChild<QAbstractButton*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    // What a check box or switch of the form shows.
    bool isOn(const char* name) const
    {
        QAbstractButton& button = option(name);
        if (auto* check = qobject_cast<SmallCheck*>(&button))
            return check->isOn();
        // What is not a SmallCheck is taken for a SmallSwitch without a check, so the name has to
        // belong to one of these two kinds.
        return static_cast<SmallSwitch&>(button).isOn();
    }
    // The name has to be that of a line edit in the current view, as the pointer found is used
    // directly.
    QLineEdit& numberField(const char* name) const { return *view->findChild<QLineEdit*>(QString::fromLatin1(name)); }
    // Adds to the text already there, one key press for each character. Tests that want a new
    // pattern clear the editor first.
    void type(QLineEdit& editor, const QString& text) { QTest::keyClicks(&editor, text); }
    // A start is accepted or refused within this call: tests read the error text and isRunning()
    // right after it, with no event loop in between.
    void returnIn(QLineEdit& editor) { QTest::keyClick(&editor, Qt::Key_Return); }
    // Spreads the files over up to ten subfolders by the last digit of the index, so that a search
    // has several folders to walk. With folder Tree and stem f, index 23 gives Tree/3/f23.txt.
    void files(const QString& folder, int count, const QString& stem = u"f"_s)
    {
        for (int index = 0; index < count; ++index)
            temp.file(QStringLiteral("%1/%2/%3%4.txt").arg(folder).arg(index % 10).arg(stem).arg(index));
    }

    // A test that deletes the view by itself sets this back to null, because make() deletes
    // whatever it points to.
    FindFilesSheet* view = nullptr;
    // Goes up by one for each dismissal asked for. The action does nothing else, so a sheet stays
    // usable after it has asked to be closed.
    int dismissed = 0;
};

TEST_F(FindFilesSheetTest, AFreshSheetHoldsTheDefaultsAndReturnInTheEmptyNameIsRefused)
{
    list(PaneSide::left, u"Tree"_s);
    FindFilesSheet& sheet = make();
    EXPECT_EQ(sheet.size(), QSize(FindFilesSheet::kWidth, FindFilesSheet::kHeight));
    EXPECT_TRUE(sheet.nameEditor().text().isEmpty());
    EXPECT_TRUE(sheet.textEditor().text().isEmpty());
    EXPECT_FALSE(sheet.moreConditions().isOpen());
    const std::pair<const char*, bool> defaults[] = {{"includeSubfolders", true}, {"includeHidden", false},
                                                     {"searchInsidePackages", false}, {"foldersToo", true},
                                                     {"nameIsRegex", false}, {"invertContent", false}};
    for (const auto& [name, on] : defaults)
        EXPECT_EQ(isOn(name), on) << name;
    // The focus arrives through events, so it is waited for, at most two seconds, rather than read
    // once.
    EXPECT_TRUE(test::spinUntil([&] { return sheet.nameEditor().hasFocus(); }, std::chrono::seconds(2)));
    EXPECT_EQ(sheet.folderLabel().text(), temp / u"Tree"_s);

    returnIn(sheet.nameEditor());

    // A refused start must not look like a search without hits: no run begins, the message stands
    // in its own row, the status line stays empty and the idle page remains.
    EXPECT_FALSE(runner().isRunning());
    EXPECT_EQ(runner().errorText(), kEmptyQuery);
    EXPECT_EQ(sheet.errorLabel().text(), kEmptyQuery);
    EXPECT_FALSE(sheet.errorRow().isHidden());
    EXPECT_TRUE(sheet.statusLabel().text().isEmpty());
    EXPECT_FALSE(sheet.feedButton().isEnabled());
    EXPECT_EQ(sheet.resultsStack().currentWidget(), &sheet.idleState());
}

TEST_F(FindFilesSheetTest, ARowStacksWhenCaptionLeastFieldAndOptionsDoNotFitSide)
{
    FindFilesSheet& sheet = make();
    // In the sheet the name and the folder rows fit side by side; the text
    // row's four check boxes do not.
    EXPECT_TRUE(sheet.rows()[0]->wide());
    EXPECT_FALSE(sheet.rows()[1]->wide());
    EXPECT_TRUE(sheet.rows()[2]->wide());
    FindFilesFormRow& text = *sheet.rows()[1];
    // The least wide width: caption, least field and options with their gaps.
    const int least = text.sizeHint().width();
    // The widths stand around the point of change: 40 above it, exactly on it, one pixel below it,
    // and 180, where the row is stacked and its check boxes no longer fit on one line either. One
    // pixel below, the row stacks while the check boxes still share a line.
    struct Case {
        int width;
        bool wide;
        bool optionsWrap;
    } cases[] = {{least + 40, true, false}, {least, true, false}, {least - 1, false, false}, {180, false, true}};
    for (const Case& step : cases) {
        // The height of a row follows from its width, so both are set in one step; a stacked row
        // needs more height than the field alone.
        text.resize(step.width, text.heightForWidth(step.width));
        EXPECT_EQ(text.wide(), step.wide) << step.width;
        const QRect field = text.field().geometry();
        const QRect checks = text.options().geometry();
        // Side by side means that the options begin to the right of the field, overlap it in
        // height and end flush with the row. QRect::right() is left + width - 1, so in a row 600
        // wide the last column is 599.
        if (step.wide) {
            EXPECT_GE(field.width(), FindFilesFormRow::kFieldMinimum) << step.width;
            EXPECT_GT(checks.left(), field.right()) << step.width;
            EXPECT_LT(checks.top(), field.bottom()) << step.width;
            EXPECT_EQ(checks.right(), step.width - 1) << step.width;
        } else {
            EXPECT_EQ(field.width(), step.width);
            EXPECT_GT(checks.top(), field.bottom());
        }
        const QRect regex = option("contentIsRegex").geometry();
        const QRect inverted = option("invertContent").geometry();
        // A wrap is read off the geometry: the last option starts lower than the first one just
        // when the options took more than one line.
        EXPECT_EQ(inverted.top() > regex.top(), step.optionsWrap) << step.width;
        EXPECT_EQ(text.height(), text.heightForWidth(step.width));
    }
}

// The tab in its pane of the window at its default size (sidebar and info
// panel beside two panes), and in a pane dragged to its least width: every
// field, check box, switch and caption shows whole, inside the pane and
// apart from the others; what finds no room scrolls into sight.
TEST_F(FindFilesSheetTest, TheTabShowsEveryFieldWholeAndApartInTheDefaultPaneAndTheNarrowest)
{
    struct Case {
        const char* what;
        int width;
        int height;
    };
    for (const Case c : {Case{"the default window's pane", 326, 590}, Case{"the narrowest pane", 246, 590}}) {
        SCOPED_TRACE(c.what);
        FindFilesSheet& tab = make(&openTool(u"Tree"_s));
        // As the tool tab host tells its content how wide it is.
        FormWidth::write(window, c.width);
        // make() has shown the window at 1000 by 800. Showing it again at the size of the case,
        // after the new width was written, makes the form lay itself out for the narrow pane.
        showWindow(c.width, c.height);
        settle();
        ASSERT_NE(tab.page(), nullptr);
        QWidget& page = *tab.page()->widget();
        // Two frames are in use. Places are measured on the scrolled page, where a part far down
        // still has a place of its own, while what is in sight is measured on the viewport.
        const QRect sight = tab.page()->viewport()->rect();

        QList<QWidget*> parts;
        for (DeckField* field : tab.findChildren<DeckField*>())
            parts.append(field);
        for (const char* name : {"nameIsRegex", "nameCaseSensitive", "contentIsRegex", "contentCaseSensitive",
                                 "wholeWords", "invertContent", "includeSubfolders", "includeHidden"})
            parts.append(&option(name));
        QList<ThemeText*> captions;
        for (ThemeText* text : tab.findChildren<ThemeText*>()) {
            const QString shown = text->shownText();
            if (shown == u"Search in"_s || shown == u"Subfolders"_s || shown == u"Hidden"_s)
                captions.append(text);
        }
        ASSERT_EQ(captions.size(), 3);
        for (ThemeText* caption : captions)
            parts.append(caption);
        parts.append(&tab.moreConditions());
        parts.append(&tab.resultsStack());
        // Two fields, eight options, three captions, the section of further conditions and the
        // stack of results. A field added to the form changes the sum, which brings whoever adds
        // it to this list.
        ASSERT_EQ(parts.size(), 2 + 8 + 3 + 2);

        for (QWidget* part : std::as_const(parts)) {
            SCOPED_TRACE(part->objectName().toStdString() + ' ' + part->metaObject()->className());
            ASSERT_TRUE(part->isVisibleTo(&tab));
            const QRect place(part->mapTo(&page, QPoint()), part->size());
            // Whole: as large as it asks to be at least, inside the pane's width.
            EXPECT_GE(part->height(), std::min(part->sizeHint().height(), part->minimumSizeHint().height()));
            // The list of hits is as wide as the pane and scrolls its rows.
            if (part != &tab.resultsStack()) {
                EXPECT_GE(part->width(), part->minimumSizeHint().width());
            }
            EXPECT_GE(place.left(), 0);
            EXPECT_LE(place.right(), sight.right());
            for (QWidget* other : std::as_const(parts)) {
                // A part that lies inside another overlaps it by nature, so pairs of ancestor and
                // descendant are left out.
                if (other == part || part->isAncestorOf(other) || other->isAncestorOf(part))
                    continue;
                EXPECT_FALSE(place.intersects(QRect(other->mapTo(&page, QPoint()), other->size())))
                    << other->metaObject()->className();
            }
        }
        for (ThemeText* caption : std::as_const(captions))
            EXPECT_EQ(caption->width() >= caption->sizeHint().width(), true) << caption->shownText().toStdString();

        // The fields are in sight as the tab opens; the hits scroll into it.
        for (DeckField* field : tab.findChildren<DeckField*>())
            EXPECT_TRUE(sight.contains(QRect(field->mapTo(tab.page()->viewport(), QPoint()), field->size())));
        // Scrolling comes last because it moves the fields whose place in the viewport was just
        // checked. Once scrolled to, the results have to fit the viewport as a whole and still
        // offer the least number of rows.
        tab.page()->ensureWidgetVisible(&tab.resultsStack(), 0, 0);
        settle();
        EXPECT_TRUE(sight.contains(
            QRect(tab.resultsStack().mapTo(tab.page()->viewport(), QPoint()), tab.resultsStack().size())));
        EXPECT_GE(tab.resultsStack().height(), FindFilesSheet::kLeastResultRows * FindFilesSheet::kTabRowHeight);
    }
}

TEST_F(FindFilesSheetTest, OnlyTheTabSaysPatternWhileTheNameIsAnExpression)
{
    FindFilesSheet& sheet = make();
    QTest::mouseClick(&option("nameIsRegex"), Qt::LeftButton);
    ASSERT_TRUE(sheet.form().query.nameIsRegex);
    // nameEditor() is typed as a plain line edit, so the cast is needed to reach the prompt. In
    // the sheet the example of masks stays, even with the expression switched on.
    EXPECT_EQ(static_cast<SheetTextField&>(sheet.nameEditor()).prompt(), u"*.txt;*.md|*~.tmp"_s);

    FindFilesSheet& tab = make(&openTool(u"Tree"_s));
    ASSERT_NE(tab.nameField(), nullptr);
    EXPECT_EQ(tab.nameField()->placeholder().text(), u"*.txt;*.md|*~.tmp"_s);
    // The tab was made last, so this click goes to its own switch. The prompt changes to the
    // single word and, with the second click, back to the masks.
    QTest::mouseClick(&option("nameIsRegex"), Qt::LeftButton);
    EXPECT_EQ(tab.nameField()->placeholder().text(), u"Pattern"_s);
    QTest::mouseClick(&option("nameIsRegex"), Qt::LeftButton);
    EXPECT_EQ(tab.nameField()->placeholder().text(), u"*.txt;*.md|*~.tmp"_s);
}

TEST_F(FindFilesSheetTest, ATabSeedFillsTheNameAsWordsKeepsTheFolderSwitchesAndSearchesAtOnce)
{
    // The files cover both words in order, both in reverse with a comma, both with a word between
    // them inside a hidden folder, and one word alone. The last must not be found.
    temp.file(u"Tree/red car.txt"_s);
    temp.file(u"Tree/deep/car, red.png"_s);
    temp.file(u"Tree/.hidden/red old car.txt"_s);
    temp.file(u"Tree/red.txt"_s);
    ToolTab& tool = openTool(u"Tree"_s);
    FindFilesSheet& tab = make(&tool);
    // The two clicks change one switch that concerns the folder and one that concerns the text.
    // The seed keeps the first and leaves the second off.
    QTest::mouseClick(&option("includeHidden"), Qt::LeftButton);
    QTest::mouseClick(&option("wholeWords"), Qt::LeftButton);
    ASSERT_TRUE(tab.form().query.includeHidden);

    tool.seed(u"  red car  "_s);
    // The runner is idle as well until the view takes the seed, so waiting for the runner alone
    // could end before the search has begun.
    ASSERT_TRUE(test::spinUntil([&] { return !tool.seedQuery() && !runner().isRunning(); }));

    // The blanks around the seed are dropped, while the words keep their order in the editor. In
    // the search the order does not count, so "car, red.png" is a hit, and the file under .hidden
    // is one because its switch was kept.
    EXPECT_EQ(tab.nameEditor().text(), u"red car"_s);
    EXPECT_FALSE(tab.allWordsNote()->isHidden());
    EXPECT_TRUE(tab.form().query.includeHidden);
    EXPECT_FALSE(tab.form().query.wholeWords);
    QStringList names;
    for (const FileItem& hit : runner().results())
        names.append(hit.name);
    // The order in which the folders are walked is no part of this test, so the names are sorted
    // before they are compared.
    names.sort();
    EXPECT_EQ(names, (QStringList{u"car, red.png"_s, u"red car.txt"_s, u"red old car.txt"_s}));
    EXPECT_EQ(tab.statusLabel().text(), u"Found 3"_s);

    // One word: no note, yet read as words until the name is edited.
    tool.seed(u"car"_s);
    ASSERT_TRUE(test::spinUntil([&] { return !tool.seedQuery() && !runner().isRunning(); }));
    EXPECT_TRUE(tab.form().query.nameAllWords);
    EXPECT_TRUE(tab.allWordsNote()->isHidden());
    type(tab.nameEditor(), u"s"_s);
    EXPECT_FALSE(tab.form().query.nameAllWords);
    // The text is "car" again, yet it stays a plain pattern: the act of editing ends the reading
    // as words, whether or not the text differs in the end.
    QTest::keyClick(&tab.nameEditor(), Qt::Key_Backspace);
    EXPECT_EQ(tab.form().query.namePattern, u"car"_s);
    EXPECT_FALSE(tab.form().query.nameAllWords);

    // An empty seed starts nothing.
    const qint64 generation = runner().generation();
    tool.seed(QString());
    // A seed may be taken by a later event, so events run for a moment before the unchanged
    // generation counts as proof that no search began.
    test::runEventLoop(std::chrono::milliseconds(20));
    EXPECT_EQ(runner().generation(), generation);
    EXPECT_EQ(tab.nameEditor().text(), u"car"_s);
}

TEST_F(FindFilesSheetTest, TheHeadersFindModeOpensTheToolTabWithItsSeed)
{
    temp.file(u"Tree/invoice 2024.pdf"_s);
    state().setDualPane(true);
    list(PaneSide::left, u"Tree"_s);
    ASSERT_TRUE(state().toolTabs().openTool(ToolTab::Kind::findFiles, u" 2024 invoice "_s));
    ToolTab& tool = *state().right().activeTab()->toolTab();
    FindFilesSheet& tab = make(&tool);
    // Waiting for the runner is enough here because the search has begun by the time make()
    // returns; the count of results below would fail otherwise.
    ASSERT_TRUE(finished());
    EXPECT_EQ(tab.nameEditor().text(), u"2024 invoice"_s);
    ASSERT_EQ(runner().results().size(), 1);
    EXPECT_EQ(runner().results()[0].name, u"invoice 2024.pdf"_s);
}

TEST_F(FindFilesSheetTest, TheSheetTakesOnlyAPendingSeedOfItsOwnKindAndOnlyOnce)
{
    temp.file(u"Tree/dogs.txt"_s);
    list(PaneSide::left, u"Tree"_s);
    const ToolTab::Seed other{ToolTab::Kind::visualSearch, u"cats"_s};
    state().bars().setPendingToolSeed(other);
    const qint64 generation = runner().generation();
    FindFilesSheet& first = make();
    // The sheet leaves a seed for another tool where it is, and takes neither its text nor a
    // reason to search from it.
    EXPECT_EQ(state().bars().pendingToolSeed(), other);
    EXPECT_EQ(runner().generation(), generation);
    EXPECT_TRUE(first.nameEditor().text().isEmpty());

    state().bars().setPendingToolSeed(ToolTab::Seed{ToolTab::Kind::findFiles, u"  dogs "_s});
    FindFilesSheet& second = make();
    // Taking the seed clears it from the bars, so a sheet made after this one would find none.
    EXPECT_FALSE(state().bars().pendingToolSeed());
    EXPECT_EQ(second.nameEditor().text(), u"dogs"_s);
    ASSERT_TRUE(finished());
    ASSERT_EQ(runner().results().size(), 1);

    // Feed to Panel names the seed as handed over while the name is unchanged.
    state().setDualPane(true);
    QTest::mouseClick(&second.feedButton(), Qt::LeftButton);
    // The editor shows the trimmed "dogs", but the title keeps the seed's two leading blanks and
    // its trailing one. With the blank after the colon that makes three before the word and one
    // after it.
    EXPECT_EQ(state().right().activeTab()->virtualTitle(), u"Search:   dogs "_s);
}

TEST_F(FindFilesSheetTest, NumbersAreCheckedOnlyWhenASearchStarts)
{
    list(PaneSide::left, u"Tree"_s);
    FindFilesSheet& sheet = make();
    // The section of further conditions starts closed, so it is opened before anything is typed
    // into its number fields.
    QTest::mouseClick(&sheet.moreConditions().header(), Qt::LeftButton);
    type(sheet.nameEditor(), u"*.txt"_s);
    type(numberField("minSizeKB"), u"1,5"_s);
    returnIn(sheet.nameEditor());
    // A decimal comma is accepted: Return right after typing "1,5" gives no error. The form keeps
    // the text as it was typed and does not rewrite it to "1.5".
    EXPECT_EQ(runner().errorText(), std::nullopt);
    EXPECT_EQ(sheet.form().query.minSizeKB, u"1,5"_s);
    ASSERT_TRUE(finished());

    type(numberField("maxSizeKB"), u"ten"_s);
    // Typing "ten" changes nothing in the runner or the sheet. The next Return refuses it with a
    // message that names the field.
    EXPECT_EQ(runner().errorText(), std::nullopt);
    EXPECT_TRUE(sheet.errorRow().isHidden());
    returnIn(sheet.nameEditor());
    EXPECT_EQ(runner().errorText(), u"Max KB must be a number, like 500 or 1.5."_s);
    EXPECT_EQ(sheet.errorLabel().text(), u"Max KB must be a number, like 500 or 1.5."_s);
}

TEST_F(FindFilesSheetTest, ABadExpressionsMessageStaysUntilAStartIsAccepted)
{
    temp.file(u"Tree/a.txt"_s);
    list(PaneSide::left, u"Tree"_s);
    FindFilesSheet& sheet = make();
    QTest::mouseClick(&option("nameIsRegex"), Qt::LeftButton);
    // The group and the character class are both left open, so the expression cannot be compiled
    // and the start is refused.
    type(sheet.nameEditor(), u"a(["_s);
    returnIn(sheet.nameEditor());
    const QString message = u"The name pattern is not a valid regular expression."_s;
    EXPECT_EQ(sheet.errorLabel().text(), message);
    EXPECT_FALSE(runner().isRunning());

    // Editing alone keeps it.
    sheet.nameEditor().clear();
    type(sheet.nameEditor(), u"a"_s);
    EXPECT_EQ(sheet.errorLabel().text(), message);
    EXPECT_FALSE(sheet.errorRow().isHidden());

    // The switch is still on, so "a" is read as an expression, which is valid and fits a.txt. The
    // error row goes as soon as the start is accepted, before the run has ended.
    returnIn(sheet.nameEditor());
    EXPECT_TRUE(sheet.errorRow().isHidden());
    EXPECT_TRUE(finished());
    EXPECT_EQ(runner().results().size(), 1);
}

TEST_F(FindFilesSheetTest, WhileNothingIsFoundItSaysSearchingWithTheFolderAndReturnStartsAfresh)
{
    // No file has the name looked for, so the run passes through many folders and the page for
    // searching stays up for as long as it goes.
    files(u"Tree"_s, 1200);
    list(PaneSide::left, u"Tree"_s);
    FindFilesSheet& sheet = make();
    type(sheet.nameEditor(), u"nothing-like-this"_s);
    // What the sheet showed at one change of folder, beside the runner's folder at that moment.
    // The moments are collected while the search runs and compared once it is over.
    struct Seen {
        QWidget* page;
        QString description;
        QString folder;
        QString status;
    };
    QList<Seen> seen;
    bool restarted = false;
    qint64 firstGeneration = 0;
    QObject::connect(&runner(), &FileSearchRunner::currentFolderChanged, &sheet, [&] {
        if (runner().currentFolder().isEmpty())
            return;
        // Qt calls slots in the order of their connection, and this one was connected after
        // make(). What the sheet connected while it was built has therefore run already when its
        // labels are read here.
        seen.append({sheet.resultsStack().currentWidget(), sheet.searchingState().description().text(),
                     runner().currentFolder(), sheet.statusLabel().text()});
        // The flag lets just the first moment ask for a restart; without it each new run would
        // start another one. The key press waits for the next turn of the event loop, so it is not
        // sent from within the runner's own signal.
        if (!restarted) {
            restarted = true;
            firstGeneration = runner().generation();
            // Return in the name field while running: a fresh run, not a stop.
            QTimer::singleShot(0, &sheet, [&] { returnIn(sheet.nameEditor()); });
        }
    });
    returnIn(sheet.nameEditor());
    EXPECT_EQ(sheet.searchButton().text(), u"Stop"_s);
    ASSERT_TRUE(finished());

    ASSERT_GE(seen.size(), 2);
    for (const Seen& moment : seen) {
        EXPECT_EQ(moment.page, &sheet.searchingState());
        EXPECT_EQ(moment.description, moment.folder);
        EXPECT_TRUE(moment.folder.startsWith(temp / u"Tree"_s));
        EXPECT_TRUE(moment.status.startsWith(u"Scanned "_s)) << moment.status.toStdString();
        EXPECT_TRUE(moment.status.endsWith(u" · found 0"_s)) << moment.status.toStdString();
    }
    // The first run was under way when its generation was noted, so a greater one shows that
    // Return began another run instead of merely ending the first.
    EXPECT_GT(runner().generation(), firstGeneration);
    // A run that ends without hits leaves the sheet as before a search: no status text, the idle
    // page, and a button that says Search.
    EXPECT_TRUE(sheet.statusLabel().text().isEmpty());
    EXPECT_EQ(sheet.resultsStack().currentWidget(), &sheet.idleState());
    EXPECT_EQ(sheet.searchButton().text(), u"Search"_s);
}

TEST_F(FindFilesSheetTest, StopKeepsTheHitsFoundSoFar)
{
    files(u"Tree"_s, 1500);
    list(PaneSide::left, u"Tree"_s);
    FindFilesSheet& sheet = make();
    type(sheet.nameEditor(), u"f*"_s);
    bool stopped = false;
    // The first hits to arrive lead to a single click on Stop. The flag matters because the same
    // button says Search once the run has stopped, so a second click would start again.
    QObject::connect(&runner(), &FileSearchRunner::resultsChanged, &sheet, [&] {
        if (stopped || runner().results().isEmpty())
            return;
        stopped = true;
        QTimer::singleShot(0, &sheet, [&] { QTest::mouseClick(&sheet.searchButton(), Qt::LeftButton); });
    });
    returnIn(sheet.nameEditor());
    ASSERT_TRUE(test::spinUntil([&] { return stopped && !runner().isRunning(); }));
    // Events run a little longer so that hits still on their way, if there were any, would show in
    // the counts below.
    test::runEventLoop(std::chrono::milliseconds(50));

    const qsizetype kept = runner().results().size();
    EXPECT_GT(kept, 0);
    // The pattern fits all 1500 files, so a smaller count shows that the run was cut short.
    EXPECT_LT(kept, 1500);
    EXPECT_EQ(sheet.resultsModel().rowCount(), kept);
    EXPECT_EQ(sheet.statusLabel().text(), u"Found "_s + QString::number(kept));
    EXPECT_EQ(sheet.resultsStack().currentWidget(), &sheet.results());
    EXPECT_TRUE(sheet.feedButton().isEnabled());
    EXPECT_EQ(sheet.searchButton().text(), u"Search"_s);
}

TEST_F(FindFilesSheetTest, TheLimitLineStaysAfterTheRunUntilTheNextStart)
{
    // The names go from hit0 to hit5039, which is 40 more hits than the limit of 5000 lets
    // through.
    files(u"Many"_s, 5040, u"hit"_s);
    list(PaneSide::left, u"Many"_s);
    FindFilesSheet& sheet = make();
    type(sheet.nameEditor(), u"hit*"_s);
    returnIn(sheet.nameEditor());
    ASSERT_TRUE(finished());
    test::runEventLoop(std::chrono::milliseconds(20));
    EXPECT_EQ(sheet.statusLabel().text(), u"Stopped at 5000 results — narrow the search."_s);
    EXPECT_EQ(sheet.resultsModel().rowCount(), 5000);

    sheet.nameEditor().clear();
    type(sheet.nameEditor(), u"hit1*"_s);
    returnIn(sheet.nameEditor());
    // Read right after Return, while the new run has yet to end: the start itself takes the line
    // away. "hit1*" fits 1 + 10 + 100 + 1000 = 1111 of the names, well under the limit, so this
    // run ends with a plain count.
    EXPECT_NE(sheet.statusLabel().text(), u"Stopped at 5000 results — narrow the search."_s);
    ASSERT_TRUE(finished());
    EXPECT_TRUE(sheet.statusLabel().text().startsWith(u"Found "_s));
}

TEST_F(FindFilesSheetTest, OpeningHitsRevealsTheFirstInResultOrderAndCloses)
{
    // Each hit has a folder of its own, so the folder that the pane shows afterwards tells which
    // hit was revealed.
    temp.file(u"Tree/a/x1.txt"_s);
    temp.file(u"Tree/b/x2.txt"_s);
    temp.file(u"Tree/c/x3.txt"_s);
    TabModel& searched = list(PaneSide::left, u"Tree"_s);
    FindFilesSheet& sheet = make();
    type(sheet.nameEditor(), u"x*"_s);
    returnIn(sheet.nameEditor());
    ASSERT_TRUE(finished());
    ASSERT_EQ(runner().results().size(), 3);
    const FileItem second = runner().results()[1];
    const FileItem third = runner().results()[2];

    // The third hit is handed over before the second, yet the second is revealed: the order of the
    // results decides, not that of the argument.
    sheet.open({third.url, second.url});
    settle();
    EXPECT_EQ(searched.url(), fileURL(parentPath(second.url)));
    // The pane's tab moved to the new folder and keeps the searched one in its history, so going
    // back leads to it.
    EXPECT_EQ(searched.backStack().last(), url(u"Tree"_s));
    EXPECT_EQ(searched.selection(), QSet<QUrl>{second.url});
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(state().activeSide(), PaneSide::left);

    // A real double-click on a row acts on that row.
    sheet.open({});
    // An empty list opens nothing and does not close the sheet, so the count stays where the first
    // opening left it.
    EXPECT_EQ(dismissed, 1);
    QTableView& table = sheet.results();
    // Rows follow the order of the results, so row 2 holds the third hit.
    const QPoint at = table.visualRect(sheet.resultsModel().index(2, 0)).center();
    // The view acts on a double-click of the row the press went to.
    QTest::mousePress(table.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(table.viewport(), Qt::LeftButton, {}, at);
    settle();
    EXPECT_EQ(searched.url(), fileURL(parentPath(third.url)));
    EXPECT_EQ(searched.selection(), QSet<QUrl>{third.url});
    EXPECT_EQ(dismissed, 2);
}

TEST_F(FindFilesSheetTest, FeedToPanelFromTheSheetFillsTheOtherPaneAndCloses)
{
    temp.file(u"Tree/one.psd"_s);
    temp.file(u"Tree/deep/two.psd"_s);
    temp.file(u"Tree/three.txt"_s);
    state().setDualPane(true);
    state().setActiveSide(PaneSide::left);
    list(PaneSide::left, u"Tree"_s);
    // The right pane gets a listing of its own first, so that what the feed puts there can be told
    // from it.
    list(PaneSide::right, u"Elsewhere"_s);
    FindFilesSheet& sheet = make();
    EXPECT_FALSE(sheet.feedButton().isEnabled());
    type(sheet.nameEditor(), u"*.psd"_s);
    returnIn(sheet.nameEditor());
    ASSERT_TRUE(finished());

    QTest::mouseClick(&sheet.feedButton(), Qt::LeftButton);

    TabModel& beside = *state().right().activeTab();
    EXPECT_EQ(beside.virtualTitle(), u"Search: *.psd"_s);
    QList<QUrl> shown;
    for (const FileItem& item : beside.items())
        shown.append(item.url);
    QList<QUrl> hits;
    for (const FileItem& hit : runner().results())
        hits.append(hit.url);
    // Lists are compared and not sets, so the pane has to show the hits in the runner's order too.
    EXPECT_EQ(shown, hits);
    EXPECT_EQ(hits.size(), 2);
    EXPECT_EQ(dismissed, 1);
    // The searched pane keeps its real folder; a virtual title would mean that the hits had landed
    // there.
    EXPECT_FALSE(state().left().activeTab()->virtualTitle());
}

TEST_F(FindFilesSheetTest, FeedToPanelFromAToolTabFillsItsFolderTabAndTheToolStays)
{
    temp.file(u"Tree/notes.md"_s);
    // The word stands in the contents of this file and in neither file name, so a hit can come
    // only from the text condition.
    temp.file(u"Tree/body.txt"_s, "the needle is here");
    ToolTab& tool = openTool(u"Tree"_s);
    // Both tabs are noted before the feed, because afterwards the host is the active one and the
    // tool's tab is merely among the others.
    TabModel* toolTab = state().right().activeTab();
    TabModel* host = tool.hostTab();
    ASSERT_NE(host, nullptr);
    FindFilesSheet& tab = make(&tool);
    EXPECT_EQ(tab.folderLabel().text(), temp / u"Tree"_s);
    type(tab.textEditor(), u"needle"_s);
    returnIn(tab.textEditor());
    ASSERT_TRUE(finished());
    ASSERT_EQ(runner().results().size(), 1);

    QTest::mouseClick(&tab.feedButton(), Qt::LeftButton);

    // The name was left empty, so the title is made from the text that was looked for.
    EXPECT_EQ(host->virtualTitle(), u"Search: needle"_s);
    EXPECT_EQ(state().right().activeTab(), host);
    EXPECT_TRUE(state().right().tabs().contains(toolTab));
    EXPECT_EQ(dismissed, 0);
}

TEST_F(FindFilesSheetTest, TheToolHeaderSaysSearchingWhileARunGoes)
{
    files(u"Tree"_s, 30);
    ToolTab& tool = openTool(u"Tree"_s);
    FindFilesSheet& tab = make(&tool);
    ASSERT_NE(tab.header(), nullptr);
    // Before its first search a tab uses the status line for a hint on masks, where the sheet
    // leaves it empty.
    EXPECT_EQ(tab.statusLabel().text(), u"Masks: *.psd;*.ai — | excludes"_s);
    // Of f0 to f29 this fits f1 and f10 to f19, which makes 11 hits.
    type(tab.nameEditor(), u"f1*"_s);
    returnIn(tab.nameEditor());
    ASSERT_TRUE(runner().isRunning());
    EXPECT_EQ(tab.header()->head().state, u"SEARCHING"_s);
    EXPECT_EQ(tab.searchButton().text(), u"Stop"_s);
    ASSERT_TRUE(finished());
    // The header drops its state when the run ends and counts the hits instead, the same number
    // that the status line gives.
    EXPECT_EQ(tab.header()->head().state, std::nullopt);
    EXPECT_EQ(tab.header()->head().count, int(runner().results().size()));
    EXPECT_EQ(tab.statusLabel().text(), u"Found "_s + QString::number(runner().results().size()));
}

TEST_F(FindFilesSheetTest, AReopenedSheetShowsTheSearchStillRunning)
{
    files(u"Tree"_s, 200);
    list(PaneSide::left, u"Tree"_s);
    FindFilesSheet& first = make();
    type(first.nameEditor(), u"nothing-like-this"_s);
    returnIn(first.nameEditor());
    ASSERT_TRUE(runner().isRunning());
    const qint64 generation = runner().generation();

    // The sheet is deleted by hand because make() would show the window again, and events running
    // in between could let the search end before the new sheet is looked at.
    delete view;
    view = nullptr;
    EXPECT_TRUE(runner().isRunning());
    // No event has run since: the closed sheet left the run alone.
    FindFilesSheet reopened(state(), nullptr);
    // An unchanged generation shows that the new sheet joined the run and did not start one. Its
    // button, status and page come from the runner's state as it was found.
    EXPECT_EQ(runner().generation(), generation);
    EXPECT_EQ(reopened.searchButton().text(), u"Stop"_s);
    EXPECT_TRUE(reopened.statusLabel().text().startsWith(u"Scanned "_s));
    EXPECT_EQ(reopened.resultsStack().currentWidget(), &reopened.searchingState());
    // The sheet was built in the middle of the run and still has to hear of its end.
    ASSERT_TRUE(finished());
    EXPECT_EQ(reopened.searchButton().text(), u"Search"_s);
}

} // namespace
} // namespace tarnwick
