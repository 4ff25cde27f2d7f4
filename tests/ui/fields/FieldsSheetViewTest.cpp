/*
 * Clicks and types through both forms of the field editor and checks that widgets and model agree.
 * sheetOn() puts the modal form in a plain window, while pageOn() opens a real tool tab and takes
 * the page from its host; both return only once a folder has loaded. After that, tests find
 * controls by object name, act on them and let events run before looking again. Results that come
 * later, such as saves and popovers, are waited for with spinUntil.
 */
#include "ui/fields/FieldsFixture.h"

#include "core/panes/ToolTab.h"
#include "platform/files/NativePath.h"
#include "state/tools/ToolTabs.h"
#include "ui/deck/DeckField.h"
#include "ui/deck/DeckMainButton.h"
#include "ui/deck/DeckMenu.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "core/theme/ThemeRoles.h"
#include "ui/fields/FieldColourSwatch.h"
#include "ui/fields/FieldsSheet.h"
#include "ui/fields/FieldsSheetForm.h"
#include "ui/fields/FieldsToolPage.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/Motion.h"
#include "ui/kit/SheetEmptyState.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ThemedPopover.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/menus/MenuModel.h"
#include "ui/menus/ThemedPicker.h"
#include "ui/sheets/SheetRouter.h"
#include "ui/tools/ToolTabContent.h"
#include "ui/tools/ToolTabView.h"

#include "support/EventLoop.h"
#include "support/PortalSettings.h"
#include "support/PrivateSessionBus.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::test {
namespace {

using Kind = FieldDefinition::Kind;

// Both forms over real folders: the sheet in a window whose dismiss action
// the test counts, the page inside the real tool tab host.
class FieldsSheetViewTest : public FieldsTest {
protected:
    void SetUp() override
    {
        // The base goes first: it gives the state the scripted prompter that the save tests rely
        // on.
        FieldsTest::SetUp();
        auto* column = new QVBoxLayout(&window);
        // Without margins the host fills the window, so resizing the window sets the width the
        // page gets.
        column->setContentsMargins(0, 0, 0, 0);
        // Stands in for the router's dismiss action, so closing the sheet is seen as a count and
        // the widgets stay alive for further checks.
        ViewEnvironment::set<SheetDismissKey>(window, [this] { ++closed; });
    }
    // The host is null unless pageOn() ran, and deleting null does nothing. Deleting it here also
    // takes it out of the window, which therefore does not delete it a second time.
    ~FieldsSheetViewTest() override { delete host; }

    FieldsSheetForm& sheetOn(const QString& folder)
    {
        state().setActiveSide(PaneSide::left);
        show(leftTab(), folder);
        // With no tool the sheet builds the modal form, so form() below is set and page() is not.
        auto* view = new FieldsSheet(state(), nullptr);
        sheet = view;
        window.layout()->addWidget(view);
        window.show();
        // Both conditions are needed: not loading could also mean that the load has yet to begin,
        // but a folder name shows that it has finished.
        EXPECT_TRUE(spinUntil([&] { return !view->model().loading() && !view->model().loadedFolder().isEmpty(); }));
        settle();
        return *view->form();
    }

    FieldsToolPage& pageOn(const QString& folder, int width = 800)
    {
        state().setActiveSide(PaneSide::left);
        show(leftTab(), folder);
        EXPECT_TRUE(state().toolTabs().openToolTab(ToolTab::Kind::fields, QList<QUrl>{}, PaneSide::left));
        // Opening the tool made its tab the active one, so this is the tool tab and no longer the
        // one that shows the folder.
        host = new ToolTabView(state(), *state().pane(PaneSide::left).activeTab());
        window.layout()->addWidget(host);
        window.resize(width, 900);
        window.show();
        sheet = qobject_cast<FieldsSheet*>(host->body());
        EXPECT_NE(sheet, nullptr);
        EXPECT_TRUE(spinUntil([&] { return !sheet->model().loading() && !sheet->model().loadedFolder().isEmpty(); }));
        settle();
        return *sheet->page();
    }

    // Runs a few rounds because handling one event can post another. It waits for no condition, so
    // slower work needs spinUntil.
    static void settle()
    {
        for (int round = 0; round < 4; ++round)
            QCoreApplication::processEvents();
    }
    void click(QAbstractButton& button)
    {
        QTest::mouseClick(&button, Qt::LeftButton);
        settle();
    }
    FieldsSheetModel& model() const { return sheet->model(); }
    // Searches all descendants by object name, so the rows are found however the card nests them.
    static QList<QWidget*> optionRows(QWidget& card) { return card.findChildren<QWidget*>(u"option"_s); }
    static QWidget& optionsBlock(QWidget& card) { return *card.findChild<QWidget*>(u"options"_s); }

    QWidget window;
    FieldsSheet* sheet = nullptr;
    ToolTabView* host = nullptr;
    int closed = 0;
};

TEST_F(FieldsSheetViewTest, TheSheetStartsEmptyAndAddFieldGivesANewTextColumn)
{
    FieldsSheetForm& form = sheetOn(u"Empty"_s);
    EXPECT_EQ(form.size(), QSize(FieldsSheetForm::kWidth, FieldsSheetForm::kHeight));
    EXPECT_TRUE(form.emptyState().isVisible());
    EXPECT_EQ(form.emptyState().title().text(), u"No fields yet"_s);
    EXPECT_TRUE(form.cards().isEmpty());
    EXPECT_TRUE(form.saveButton().isEnabled());

    click(form.addFieldButton());
    ASSERT_EQ(form.cards().size(), 1);
    EXPECT_FALSE(form.emptyState().isVisible());
    auto* name = form.cards()[0]->findChild<QLineEdit*>(u"name"_s);
    EXPECT_EQ(name->text(), u"New column"_s);
    EXPECT_EQ(form.cards()[0]->findChild<ThemedPicker*>(u"kind"_s)->shownTitle(), u"Text"_s);
    // The block exists for a text field too but stays hidden, so tests check its visibility, not
    // its presence.
    EXPECT_FALSE(optionsBlock(*form.cards()[0]).isVisible());
}

TEST_F(FieldsSheetViewTest, TypedNamesReachTheListAndTheRemoveLabelFollowsThem)
{
    FieldsSheetForm& form = sheetOn(u"Work"_s);
    click(form.addFieldButton());
    auto* name = form.cards()[0]->findChild<QLineEdit*>(u"name"_s);
    auto* remove = form.cards()[0]->findChild<QAbstractButton*>(u"remove"_s);
    name->selectAll();
    QTest::keyClicks(name, u"Client"_s);
    EXPECT_EQ(model().fields()[0].name, u"Client"_s);
    EXPECT_EQ(remove->accessibleName(), u"Remove Client"_s);
    // clear() does not emit textEdited, so a space is typed and deleted again. That way the name
    // becomes empty through real keystrokes.
    name->clear();
    QTest::keyClick(name, Qt::Key_Space);
    QTest::keyClick(name, Qt::Key_Backspace);
    // The label is the word and the raw name, so an empty name leaves the trailing space.
    EXPECT_EQ(remove->accessibleName(), u"Remove "_s);
    EXPECT_EQ(model().fields()[0].name, QString()) << "a blank name is kept while editing";
}

TEST_F(FieldsSheetViewTest, ChoiceToTextHidesTheOptionsAndBackShowsThemAgain)
{
    sidecar(u"Work"_s, {choice(u"s1"_s, u"Stage"_s, {{u"Draft"_s, 0}, {u"Final"_s, 4}})});
    FieldsSheetForm& form = sheetOn(u"Work"_s);
    QWidget& card = *form.cards()[0];
    ASSERT_TRUE(optionsBlock(card).isVisible());
    EXPECT_EQ(optionRows(card).size(), 2);
    model().setKind(0, Kind::text);
    settle();
    // The card is asked for again after the change, so the check does not depend on the old card
    // still being in use.
    EXPECT_FALSE(optionsBlock(*form.cards()[0]).isVisible());
    // Switching to text only hides the options; the model keeps both, which is how they can come
    // back below.
    EXPECT_EQ(model().fields()[0].choices.size(), 2);
    model().setKind(0, Kind::choice);
    settle();
    ASSERT_TRUE(optionsBlock(*form.cards()[0]).isVisible());
    const QList<QWidget*> rows = optionRows(*form.cards()[0]);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1]->findChild<QLineEdit*>()->text(), u"Final"_s);
}

TEST_F(FieldsSheetViewTest, AChoiceWithoutOptionsShowsOnlyAddOptionWhichStartsAtTheFirstColour)
{
    sidecar(u"Work"_s, {choice(u"s1"_s, u"Stage"_s, {})});
    FieldsSheetForm& form = sheetOn(u"Work"_s);
    QWidget& card = *form.cards()[0];
    EXPECT_TRUE(optionsBlock(card).isVisible());
    EXPECT_TRUE(optionRows(card).isEmpty());
    click(*card.findChild<QAbstractButton*>(u"addOption"_s));
    settle();
    const QList<QWidget*> rows = optionRows(*form.cards()[0]);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]->findChild<FieldColourSwatch*>()->shownColour(), 0);
    EXPECT_EQ(model().fields()[0].choices, (QList<FieldChoice>{{u"New option"_s, 0}}));
}

TEST_F(FieldsSheetViewTest, RemovingTheSecondOfThreeOptionsMovesTheThirdUp)
{
    sidecar(u"Work"_s, {choice(u"s1"_s, u"Stage"_s, {{u"One"_s, 0}, {u"Two"_s, 1}, {u"Three"_s, 2}})});
    FieldsSheetForm& form = sheetOn(u"Work"_s);
    const QList<QWidget*> before = optionRows(*form.cards()[0]);
    ASSERT_EQ(before.size(), 3);
    QAbstractButton* minus = nullptr;
    // The swatch in the row is a button as well, so the right one is picked by its accessible
    // name.
    for (QAbstractButton* button : before[1]->findChildren<QAbstractButton*>())
        if (button->accessibleName() == u"Remove option"_s)
            minus = button;
    ASSERT_NE(minus, nullptr);
    click(*minus);
    settle();
    const QList<QWidget*> after = optionRows(*form.cards()[0]);
    ASSERT_EQ(after.size(), 2);
    EXPECT_EQ(after[1]->findChild<QLineEdit*>()->text(), u"Three"_s);
    // The key follows the position, from s1#2 to s1#1, while the colour stays with the option at
    // 2.
    EXPECT_EQ(after[1]->findChild<FieldColourSwatch*>()->key(), u"s1#1"_s);
    EXPECT_EQ(after[1]->findChild<FieldColourSwatch*>()->shownColour(), 2);
}

TEST_F(FieldsSheetViewTest, TheSwatchOpensItsPaletteAPickStoresTheCellAndCloses)
{
    sidecar(u"Work"_s, {choice(u"s1"_s, u"Mood"_s, {{u"High"_s, 12}, {u"Low"_s, 1}})});
    FieldsSheetForm& form = sheetOn(u"Work"_s);
    window.activateWindow();
    QList<QWidget*> rows = optionRows(*form.cards()[0]);
    auto* first = rows[0]->findChild<FieldColourSwatch*>();
    auto* second = rows[1]->findChild<FieldColourSwatch*>();
    // There are ten colours, so the stored 12 is shown as 12 % 10 = 2. Showing it does not change
    // what is stored.
    EXPECT_EQ(first->shownColour(), 2) << "12 shows entry 2";
    EXPECT_EQ(first->accessibleName(), u"Colour: "_s + QString::fromUtf8(Theme::choiceColors[2].name));
    click(*first);
    ASSERT_TRUE(spinUntil([&] { return first->popover().panel() != nullptr; }));
    const QList<QAbstractButton*> cells = first->cells();
    ASSERT_EQ(cells.size(), 10);
    // A cell is marked by the stored number, not by the colour shown, so cell 2 stays unmarked
    // although the swatch looks like it.
    for (QAbstractButton* cell : cells)
        EXPECT_FALSE(cell->property("marked").toBool()) << "12 is no cell's id";
    // A second swatch moves the one open palette.
    click(*second);
    // One key is held for the whole editor, so opening the second option's palette closes the
    // first.
    EXPECT_EQ(model().openPalette(), u"s1#1"_s);
    EXPECT_FALSE(first->popover().isPresented());
    ASSERT_TRUE(spinUntil([&] { return second->popover().panel() != nullptr; }));
    // Low is stored as 1, which is a cell's own number, so that cell is marked.
    EXPECT_TRUE(second->cells()[1]->property("marked").toBool());
    click(*second->cells()[6]);
    settle();
    EXPECT_EQ(model().fields()[0].choices[1].color, 6);
    EXPECT_EQ(model().openPalette(), std::nullopt);
}

TEST_F(FieldsSheetViewTest, AFailedSaveShowsItsErrorInTheFooterAndCancelWritesNothing)
{
    FieldsSheetForm& form = sheetOn(u"Stuck"_s);
    click(form.addFieldButton());
    // A folder is put at the sidecar's name after loading, so the write has something it cannot
    // replace.
    QDir().mkpath(temp / u"Stuck/"_s + QString::fromLatin1(FieldSchema::kFileName));
    // The save asks before going over something it had not read; the yes takes it as far as the
    // failing write.
    prompter.confirms = {true};
    click(form.saveButton());
    ASSERT_TRUE(spinUntil([&] { return model().saveError().has_value(); }));
    settle();
    EXPECT_TRUE(form.errorLine().isVisible());
    EXPECT_TRUE(form.errorLine().text().startsWith(u"Couldn’t save the fields in “Stuck”: "_s));
    // A failed save must leave the sheet open, or its error would be gone with it.
    EXPECT_EQ(closed, 0);
    click(form.cancelButton());
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(QFileInfo(temp / u"Stuck/"_s + QString::fromLatin1(FieldSchema::kFileName)).isDir());
}

TEST_F(FieldsSheetViewTest, SaveWritesReloadsTheColumnsAndCloses)
{
    FieldsSheetForm& form = sheetOn(u"Work"_s);
    click(form.addFieldButton());
    form.window()->activateWindow();
    // Return in a name field must save just as the button does, so no button is clicked here.
    QTest::keyClick(form.cards()[0]->findChild<QLineEdit*>(u"name"_s), Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return closed == 1; }));
    EXPECT_EQ(ownOf(u"Work"_s)->fields.size(), 1);
    // The tab reloads its columns on its own time, possibly after the sheet has closed, so this is
    // a second wait.
    ASSERT_TRUE(spinUntil([&] { return leftTab().fields().fieldSchema().fields.size() == 1; }));
}

TEST_F(FieldsSheetViewTest, ThePageNamesTheFolderCountsTheFieldsAndAddsWithThePlainButton)
{
    FieldsToolPage& page = pageOn(u"Projects/A very long client folder name for the page"_s);
    EXPECT_EQ(page.folderName().text(), u"A very long client folder name for the page"_s);
    // Eliding in the middle keeps both the start and the end of a long folder name readable.
    EXPECT_EQ(page.folderName().style().elide, Qt::ElideMiddle);
    EXPECT_TRUE(page.emptyCard().isVisible());
    EXPECT_EQ(page.scaffold().head().count, 0);
    EXPECT_EQ(page.status().text(), u"Values stay on the files"_s);
    click(page.addFieldButton());
    // The count in the page's head follows unsaved edits, since nothing has been written yet.
    EXPECT_EQ(page.scaffold().head().count, 1);
    EXPECT_FALSE(page.emptyCard().isVisible());
    ASSERT_EQ(page.cards().size(), 1);
    auto* name = page.cards()[0]->findChild<DeckField*>(u"name"_s);
    EXPECT_EQ(name->editor().text(), u"New column"_s);
    auto* remove = page.cards()[0]->findChild<QAbstractButton*>(u"remove"_s);
    name->editor().selectAll();
    QTest::keyClicks(&name->editor(), u"Owner"_s);
    EXPECT_EQ(remove->accessibleName(), u"Remove Owner"_s);
    EXPECT_EQ(remove->size(), QSize(38, 38));
}

TEST_F(FieldsSheetViewTest, CompactPagesUseTheSmallerTileAndCorner)
{
    // Width, tile size and corner radius on the two sides of the limit: 469 is still compact with
    // 40 and 14, 470 already gets 46 and 18.
    const std::tuple<int, int, double> cases[] = {{469, 40, 14}, {470, 46, 18}};
    FieldsToolPage& page = pageOn(u"Work"_s);
    for (const auto& [width, tile, radius] : cases) {
        window.resize(width, 900);
        settle();
        EXPECT_EQ(page.folderTile().width(), tile) << width;
        EXPECT_EQ(page.addFieldRadius(), radius) << width;
    }
}

TEST_F(FieldsSheetViewTest, AddingAndRemovingFieldsFadesUnlessMotionIsReduced)
{
    // The private bus keeps the desktop's own animation setting out of the test, which then sees
    // only what it publishes.
    PrivateSessionBus bus;
    if (!bus.start())
        GTEST_SKIP() << "dbus-daemon could not be started; install the dbus package";
    PortalSettings portal;
    portal.set(u"org.gnome.desktop.interface"_s, u"enable-animations"_s, true);
    ASSERT_TRUE(portal.publish(bus));
    Motion motion(bus.connect(u"fields-motion"_s));
    // The first value arrives over the bus, so the page is built only after Motion has reported
    // it.
    ASSERT_TRUE(waitForSignal(&motion, &Motion::changed));
    // Has to be in place before pageOn() opens the tool tab, so that the page is built with this
    // Motion and not the usual one.
    ToolTabContent::ScopedBuilder builder(ToolTab::Kind::fields, [&motion](const ToolTabContent::Context& context) {
        return new FieldsSheet(context.app, &context.tool, &motion);
    });
    FieldsToolPage& page = pageOn(u"Work"_s);
    for (const bool reduced : {false, true}) {
        portal.change(u"org.gnome.desktop.interface"_s, u"enable-animations"_s, !reduced);
        // The change travels over the bus; a click made before it arrives would be judged by the
        // old setting.
        ASSERT_TRUE(spinUntil([&] { return motion.isReduced() == reduced; }));
        click(page.addFieldButton());
        EXPECT_EQ(page.animatedLastChange(), !reduced) << reduced;
        // Removes the card just added, so both rounds start from an empty list.
        click(*page.cards().last()->findChild<QAbstractButton*>(u"remove"_s));
        settle();
        EXPECT_EQ(page.animatedLastChange(), !reduced) << reduced;
    }
    // Options change without a fade.
    click(page.addFieldButton());
    model().setKind(0, Kind::choice);
    model().addOption(0);
    settle();
    EXPECT_EQ(optionRows(*page.cards()[0]).size(), 1);
}

TEST_F(FieldsSheetViewTest, APageSaveErrorIsSelectableInTheDangerColour)
{
    FieldsToolPage& page = pageOn(u"Stuck"_s);
    click(page.addFieldButton());
    QDir().mkpath(temp / u"Stuck/"_s + QString::fromLatin1(FieldSchema::kFileName));
    prompter.confirms = {true};
    click(page.saveButton());
    ASSERT_TRUE(spinUntil([&] { return model().saveError().has_value(); }));
    settle();
    EXPECT_TRUE(page.status().text().startsWith(u"Couldn’t save the fields in “Stuck”: "_s));
    // The status line also carries ordinary text, so the colour is what sets an error apart.
    EXPECT_EQ(page.status().ink(), Theme::danger());
    EXPECT_TRUE(page.status().textInteractionFlags() & Qt::TextSelectableByMouse);
}

TEST_F(FieldsSheetViewTest, ADamagedListDisablesSaveFields)
{
    sidecar(u"Broken"_s, QByteArray("not json"));
    FieldsToolPage& page = pageOn(u"Broken"_s);
    // The damaged list could not be read, so saving is off, and the status line names the folder
    // instead of showing the usual hint.
    EXPECT_FALSE(page.saveButton().actionEnabled());
    EXPECT_TRUE(page.status().text().contains(u"“Broken”"_s));
}

TEST_F(FieldsSheetViewTest, TheRouterAndTheToolTabBuildTheEditor)
{
    EXPECT_TRUE(ToolViews::available(SheetKind::fields));
    EXPECT_TRUE(ToolTabContent::hasBody(ToolTab::Kind::fields));
    // The content comes without a parent widget, so the test owns and deletes it.
    std::unique_ptr<QWidget> modal(SheetRouter::sheetContent(SheetKind::fields, state()));
    auto* asSheet = qobject_cast<FieldsSheet*>(modal.get());
    ASSERT_NE(asSheet, nullptr);
    // Built through the router there is no tool tab, so the modal form is made and the page is
    // not.
    EXPECT_NE(asSheet->form(), nullptr);
    EXPECT_EQ(asSheet->page(), nullptr);
}

} // namespace
} // namespace tarnwick::test
