/*
 * Drives the theme editor through its widgets and checks what reaches the live store and what
 * readBack() finds saved. Sheets from make(true) save edits by themselves once typing has paused
 * for half a second, or sooner when hidden, destroyed or moved to another theme. Sheets from
 * make(false) put the draft into the live store as a preview and keep edits out of the saved
 * themes until Save & Use; closing or destroying them brings the original back. Work left over
 * from a destroyed sheet runs on a later turn of the event loop, so those tests call
 * processEvents() before they look.
 */
#include "ThemesSheetFixture.h"

#include "core/theme/ThemeNotifier.h"
#include "support/EventLoop.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/theme/ColourControl.h"
#include "ui/theme/ThemeList.h"
#include "ui/theme/ThemeListRow.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::test;
using namespace std::chrono_literals;

namespace {

// Covers the form that saves as you go. Its tests pass true to make() and move time with advance()
// to reach, or just miss, the 500 ms wait.
class InlineThemesSheetTest : public ThemesSheetTest {
protected:
    // The keys land after the text already in the field: typing 1, 2 and 3 in turn makes Graphite
    // into Graphite123.
    void type(ThemesSheet& sheet, const QString& text) { QTest::keyClicks(&sheet.nameField(), text); }
};

// Each edit restarts the wait. The keys come at 0, 200 and 400 ms, so the save is due at 900 ms; a
// wait that ran from the first key would already have saved at 500 ms.
TEST_F(InlineThemesSheetTest, EditsAFifthOfASecondApartSaveOnceHalfASecondAfterTheLast)
{
    auto sheet = make(true);
    QSignalSpy saves(store.get(), &ThemeStore::overridesChanged);
    type(*sheet, QStringLiteral("1"));
    EXPECT_EQ(sheet->status()->text(), QStringLiteral("Saving…"));
    advance(200ms);
    type(*sheet, QStringLiteral("2"));
    advance(200ms);
    type(*sheet, QStringLiteral("3"));
    // This stops at 899 ms, one short of the due time, so the single millisecond further down is
    // what triggers the save.
    advance(499ms);
    EXPECT_EQ(saves.count(), 0);
    EXPECT_FALSE(written());
    EXPECT_EQ(sheet->status()->text(), QStringLiteral("Saving…"));
    advance(1ms);
    EXPECT_EQ(saves.count(), 1);
    EXPECT_FALSE(sheet->isDirty());
    EXPECT_EQ(sheet->status()->text(), QStringLiteral("Changes are saved as you go"));
    // Overrides are keyed by theme id, which a rename leaves alone: the new name is found under
    // graphite.
    EXPECT_EQ(readBack()->overrides().value(QStringLiteral("graphite")).name, QStringLiteral("Graphite123"));
    // Long enough for the waits begun by the first two keys to run out as well, had they not been
    // cancelled.
    advance(2s);
    EXPECT_EQ(saves.count(), 1) << "the cancelled waits save nothing";
}

TEST_F(InlineThemesSheetTest, HidingAFifthOfASecondAfterAnEditSavesAtOnce)
{
    auto sheet = make(true);
    // A widget that was never shown gets no hide event, so the sheet has to be visible before
    // hide() can trigger the save.
    sheet->show();
    type(*sheet, QStringLiteral(" draft"));
    advance(100ms);
    sheet->hide();
    EXPECT_EQ(readBack()->overrides().value(QStringLiteral("graphite")).name, QStringLiteral("Graphite draft"));
    EXPECT_FALSE(sheet->savePending());
    // The spy starts after the save made by hiding, so it counts just what the leftover 400 ms of
    // the wait might still set off.
    QSignalSpy saves(store.get(), &ThemeStore::overridesChanged);
    advance(1s);
    EXPECT_EQ(saves.count(), 0);
}

TEST_F(InlineThemesSheetTest, AnEditorDestroyedWithASavePendingSavesOnTheNextTurn)
{
    auto sheet = make(true);
    type(*sheet, QStringLiteral(" last"));
    // The sheet is gone before its wait is over. The edit has to outlive it, and one turn of the
    // event loop is enough to save it, with no time advanced.
    sheet.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(readBack()->overrides().value(QStringLiteral("graphite")).name, QStringLiteral("Graphite last"));
}

// The order matters here: the draft must be saved under graphite before the sheet takes up
// bauhaus. The other way round, the edit would be lost or would end up as an override of the wrong
// theme.
TEST_F(InlineThemesSheetTest, AnotherThemeMadeCurrentSavesThePendingEditUnderTheOldIdFirst)
{
    auto sheet = make(true);
    type(*sheet, QStringLiteral(" mine"));
    store->select(builtIn("bauhaus"));
    const auto back = readBack();
    EXPECT_EQ(back->overrides().value(QStringLiteral("graphite")).name, QStringLiteral("Graphite mine"));
    EXPECT_FALSE(back->isOverridden(QStringLiteral("bauhaus")));
    // After the switch the sheet starts afresh from the new theme: draft, original and name field
    // all show bauhaus, and nothing counts as changed.
    EXPECT_EQ(sheet->draft().id, QStringLiteral("bauhaus"));
    EXPECT_EQ(sheet->original(), builtIn("bauhaus"));
    EXPECT_FALSE(sheet->isDirty());
    EXPECT_EQ(sheet->nameField().text(), QStringLiteral("Bauhaus"));
}

TEST_F(InlineThemesSheetTest, ResetIsDisabledUntilAnEditAndDiscardsAPendingOne)
{
    auto sheet = make(true);
    // A built-in theme offers Reset and hides Delete. Reset stays visible while there is nothing
    // to reset and is merely disabled.
    EXPECT_FALSE(sheet->resetButton().isEnabled());
    EXPECT_TRUE(sheet->resetButton().isVisibleTo(sheet.get()));
    EXPECT_FALSE(sheet->deleteButton().isVisibleTo(sheet.get()));
    type(*sheet, QStringLiteral("x"));
    EXPECT_TRUE(sheet->resetButton().isEnabled());
    QTest::mouseClick(&sheet->resetButton(), Qt::LeftButton);
    EXPECT_EQ(sheet->draft(), builtIn("graphite"));
    EXPECT_EQ(store->current(), builtIn("graphite"));
    // Twice the length of the wait, so a save that Reset had failed to cancel would have been
    // written by now.
    advance(1s);
    EXPECT_FALSE(written()) << "the discarded edit was saved";
    EXPECT_FALSE(sheet->resetButton().isEnabled());
}

TEST_F(InlineThemesSheetTest, DuplicateWithAPendingEditSavesTheOriginalFirstAndMakesTheCopyCurrent)
{
    auto sheet = make(true);
    QLineEdit& accent = sheet->accentControl().hexField();
    // With everything selected, insert() replaces the old hex value instead of adding to it.
    accent.selectAll();
    accent.insert(QStringLiteral("#336699"));
    // Without a pending save the order of saving checked below would mean nothing, so the test
    // stops here if the edit went unnoticed.
    ASSERT_TRUE(sheet->savePending());
    QTest::mouseClick(&sheet->duplicateButton(), Qt::LeftButton);
    const auto back = readBack();
    // One edit ends up in two places: as the override of graphite, saved because it was pending,
    // and in the copy, which was made from the edited draft.
    EXPECT_EQ(back->overrides().value(QStringLiteral("graphite")).accent, 0x336699u) << "Graphite saved first";
    ASSERT_EQ(back->custom().size(), 1);
    const ThemeSpec copy = back->custom().last();
    EXPECT_EQ(copy.name, QStringLiteral("Graphite copy"));
    EXPECT_EQ(copy.accent, 0x336699u) << "the copy carries the edit";
    EXPECT_FALSE(copy.isBuiltIn);
    EXPECT_NE(copy.id, QStringLiteral("graphite"));
    EXPECT_EQ(back->current().id, copy.id) << "the copy is the stored current theme";
    EXPECT_EQ(sheet->draft().id, copy.id);
    EXPECT_FALSE(sheet->isDirty());
    // The copy is the user's own theme and has no built-in to go back to, so Delete takes the
    // place of Reset.
    EXPECT_TRUE(sheet->deleteButton().isVisibleTo(sheet.get()));
    EXPECT_FALSE(sheet->resetButton().isVisibleTo(sheet.get()));
    EXPECT_EQ(sheet->subtitle().text(), QStringLiteral("My theme"));

    // Duplicating the copy adds the suffix once more; no number is counted up and an existing
    // suffix is not recognised.
    QTest::mouseClick(&sheet->duplicateButton(), Qt::LeftButton);
    ASSERT_EQ(store->custom().size(), 2);
    EXPECT_EQ(store->custom().last().name, QStringLiteral("Graphite copy copy"));
    EXPECT_EQ(store->current().id, store->custom().last().id);
}

TEST_F(InlineThemesSheetTest, DuplicatingGraphiteWithoutEditsNamesItGraphiteCopy)
{
    auto sheet = make(true);
    QTest::mouseClick(&sheet->duplicateButton(), Qt::LeftButton);
    ASSERT_EQ(store->custom().size(), 1);
    EXPECT_EQ(store->custom().first().name, QStringLiteral("Graphite copy"));
    // With no edit pending there is nothing to save for the original, so duplicating must not
    // leave an override behind.
    EXPECT_FALSE(readBack()->isOverridden(QStringLiteral("graphite")));
}

TEST_F(InlineThemesSheetTest, DeleteAsksFirstAndKeepsTheThemeOnCancel)
{
    ThemeSpec mine = builtIn("bauhaus").duplicate();
    mine.name = QStringLiteral("Studio");
    store->save(mine);
    store->select(mine);
    auto sheet = make(true);
    type(*sheet, QStringLiteral(" 2"));
    // The prompter answers from this queue and records each question in confirmations. The answer
    // arrives after the click has returned, hence the wait until the queue is empty.
    prompter.confirms = {false};
    QTest::mouseClick(&sheet->deleteButton(), Qt::LeftButton);
    ASSERT_TRUE(test::spinUntil([&] { return prompter.confirms.empty(); }));
    ASSERT_EQ(prompter.confirmations.size(), 1u);
    // The question uses the name as edited, Studio 2, although the store still holds Studio at
    // this point.
    EXPECT_EQ(prompter.confirmations[0].message, QStringLiteral("Delete “Studio 2”?"));
    EXPECT_TRUE(prompter.confirmations[0].cancelIsDefault);
    EXPECT_EQ(store->custom().size(), 1);
    EXPECT_TRUE(sheet->savePending()) << "the pending edit survives a cancelled delete";
    advance(500ms);
    EXPECT_EQ(readBack()->custom().first().name, QStringLiteral("Studio 2"));
}

// A save that outlived the delete could bring the theme back. Advancing a full second passes the
// 500 ms wait, and the stored list must still be empty after it.
TEST_F(InlineThemesSheetTest, ConfirmedDeleteDropsThePendingEditAndTheStoresCurrentThemeBecomesTheDraft)
{
    ThemeSpec mine = builtIn("bauhaus").duplicate();
    store->save(mine);
    store->select(mine);
    auto sheet = make(true);
    type(*sheet, QStringLiteral("?"));
    prompter.confirms = {true};
    QTest::mouseClick(&sheet->deleteButton(), Qt::LeftButton);
    ASSERT_TRUE(test::spinUntil([&] { return store->custom().isEmpty(); }));
    advance(1s);
    const auto back = readBack();
    EXPECT_TRUE(back->custom().isEmpty());
    // With its theme gone the sheet takes the store's current one as both draft and original,
    // which is why it is not dirty.
    EXPECT_EQ(sheet->draft(), store->current());
    EXPECT_EQ(sheet->original(), store->current());
    EXPECT_EQ(back->current().id, store->current().id) << "the live theme is the stored one";
    EXPECT_FALSE(sheet->isDirty());
    EXPECT_EQ(sheet->status()->text(), QStringLiteral("Changes are saved as you go"));
}

// Covers the form with Close and Use buttons. The host widget carries the dismiss callback, so
// each dismissal shows up as a count instead of closing anything.
class SheetFormTest : public ThemesSheetTest {
protected:
    SheetFormTest()
    {
        ViewEnvironment::set<SheetDismissKey>(host, [this] { ++dismissed; });
    }

    std::unique_ptr<ThemesSheet> makeHosted()
    {
        auto sheet = make(false);
        // The sheet finds the dismiss callback through its parent. The unique_ptr still destroys
        // it first, at the end of the test, and a destroyed child takes itself off its parent's
        // list, so it is not deleted twice.
        sheet->setParent(&host);
        return sheet;
    }

    // Looks the row up anew on each call, so the tests hold no row pointer across a change of the
    // list. An id that is not listed gives null.
    ThemeListRow* row(ThemesSheet& sheet, const QString& id) const
    {
        for (ThemeListRow* row : sheet.list()->rows())
            if (row->listed().id == id)
                return row;
        return nullptr;
    }

    QWidget host;
    int dismissed = 0;
};

TEST_F(SheetFormTest, AnEditChangesTheLiveThemeAndWritesNothing)
{
    auto sheet = makeHosted();
    int announced = 0;
    QObject::connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, sheet.get(), [&] { ++announced; });
    QTest::keyClicks(&sheet->nameField(), QStringLiteral("X"));
    EXPECT_EQ(store->current().name, QStringLiteral("GraphiteX"));
    // At least one announcement is asked for; how many a single key causes is left open.
    EXPECT_GE(announced, 1);
    EXPECT_TRUE(sheet->isDirty());
    EXPECT_EQ(row(*sheet, QStringLiteral("graphite"))->name().text(), QStringLiteral("GraphiteX"));
    EXPECT_EQ(sheet->useButton()->text(), QStringLiteral("Save & Use"));
    advance(2s);
    EXPECT_FALSE(written());
    // Neither the edit nor the choice of theme is stored: the preview lives in the running store
    // alone.
    EXPECT_FALSE(Defaults::standard().text(QStringLiteral("currentThemeID")).has_value());
}

TEST_F(SheetFormTest, ClickingARowPreviewsItAndCloseRestoresTheOriginal)
{
    auto sheet = makeHosted();
    QTest::keyClicks(&sheet->nameField(), QStringLiteral("X"));
    // Choosing another row drops the unsaved X and makes bauhaus the draft. The sheet is then
    // clean although the live theme differs from the original, so Close cannot go by isDirty()
    // alone.
    QTest::mouseClick(row(*sheet, QStringLiteral("bauhaus")), Qt::LeftButton);
    EXPECT_EQ(sheet->draft(), builtIn("bauhaus"));
    EXPECT_FALSE(sheet->isDirty());
    EXPECT_EQ(store->current().id, QStringLiteral("bauhaus"));
    EXPECT_TRUE(row(*sheet, QStringLiteral("bauhaus"))->look().selected);
    EXPECT_TRUE(row(*sheet, QStringLiteral("bauhaus"))->look().current);
    EXPECT_EQ(row(*sheet, QStringLiteral("graphite"))->name().text(), QStringLiteral("Graphite")) << "edit dropped";

    QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(store->current(), builtIn("graphite")) << "the clean preview of another theme is undone too";
    EXPECT_EQ(readBack()->current().id, store->current().id);
    EXPECT_FALSE(written());
}

TEST_F(SheetFormTest, GoingAwayWithoutCloseOrUseRestoresTheOriginalToo)
{
    auto sheet = makeHosted();
    QTest::mouseClick(row(*sheet, QStringLiteral("instrument")), Qt::LeftButton);
    EXPECT_EQ(store->current().id, QStringLiteral("instrument"));
    // Destroying the sheet restores the original on the next turn of the loop, not inside reset();
    // the next test relies on that gap.
    sheet.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(store->current(), builtIn("graphite"));
}

TEST_F(SheetFormTest, GoingAwayLeavesALaterChoiceOfThemeAlone)
{
    auto sheet = makeHosted();
    QTest::mouseClick(row(*sheet, QStringLiteral("instrument")), Qt::LeftButton);
    sheet.reset();
    // Chosen after the sheet is gone but before its restore has run. The restore must see that the
    // live theme is no longer its own preview, instrument, and leave teenage in place.
    store->select(builtIn("teenage"));
    QCoreApplication::processEvents();
    EXPECT_EQ(store->current().id, QStringLiteral("teenage"));
}

TEST_F(SheetFormTest, CloseWithoutChangesOnlyDismisses)
{
    auto sheet = makeHosted();
    // The spy is created after the sheet, so it sees just what Close does: restoring an unchanged
    // original must not announce a change.
    QSignalSpy changes(store.get(), &ThemeStore::currentChanged);
    QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(SheetFormTest, UseOnABuiltInWithASavedOverrideUsesTheOverride)
{
    // The edited theme keeps the id bauhaus, so saving it makes an override, not a theme of the
    // user's own.
    ThemeSpec edited = builtIn("bauhaus");
    edited.accent = 0x123456;
    store->save(edited);
    auto sheet = makeHosted();
    EXPECT_TRUE(row(*sheet, QStringLiteral("bauhaus"))->look().edited);
    EXPECT_TRUE(row(*sheet, QStringLiteral("bauhaus"))->editedWord().isVisibleTo(sheet.get()));
    EXPECT_FALSE(row(*sheet, QStringLiteral("graphite"))->look().edited);
    QTest::mouseClick(row(*sheet, QStringLiteral("bauhaus")), Qt::LeftButton);
    // The override is already saved, so choosing it leaves the sheet clean and the button says
    // Use, not Save & Use.
    EXPECT_EQ(sheet->useButton()->text(), QStringLiteral("Use"));
    QTest::mouseClick(sheet->useButton(), Qt::LeftButton);
    // The accent tells the override from the built-in, since both share one id.
    EXPECT_EQ(store->current().accent, 0x123456u);
    EXPECT_EQ(readBack()->current().accent, 0x123456u);
    EXPECT_EQ(dismissed, 1);
}

TEST_F(SheetFormTest, ResetIsDisabledWithoutOverrideOrEditAndResetsAnOverride)
{
    ThemeSpec edited = builtIn("graphite");
    edited.name = QStringLiteral("Old edit");
    store->save(edited);
    store->select(edited);
    auto sheet = makeHosted();
    EXPECT_TRUE(sheet->resetButton().isEnabled());
    // Reset acts on a saved override at once: it is gone from storage without a press of Use.
    QTest::mouseClick(&sheet->resetButton(), Qt::LeftButton);
    EXPECT_EQ(sheet->draft(), builtIn("graphite"));
    EXPECT_FALSE(readBack()->isOverridden(QStringLiteral("graphite")));
    EXPECT_FALSE(sheet->resetButton().isEnabled());
    QTest::keyClicks(&sheet->nameField(), QStringLiteral("y"));
    EXPECT_TRUE(sheet->resetButton().isEnabled());
    // Close goes back to what graphite is now, the pristine theme.
    QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
    EXPECT_EQ(store->current(), builtIn("graphite"));
}

// In this form a copy is an unsaved draft. It is live at once, yet nothing is written until Save &
// Use stores both the theme and the choice of it.
TEST_F(SheetFormTest, DuplicateTurnsTheFooterIntoDeleteAndSaveAndUseAndSavesOnlyThere)
{
    auto sheet = makeHosted();
    QTest::mouseClick(&sheet->duplicateButton(), Qt::LeftButton);
    EXPECT_TRUE(sheet->deleteButton().isVisibleTo(sheet.get()));
    EXPECT_FALSE(sheet->resetButton().isVisibleTo(sheet.get()));
    EXPECT_EQ(sheet->subtitle().text(), QStringLiteral("My theme"));
    EXPECT_EQ(sheet->useButton()->text(), QStringLiteral("Save & Use"));
    EXPECT_EQ(store->current().name, QStringLiteral("Graphite copy"));
    EXPECT_FALSE(written());
    QTest::mouseClick(sheet->useButton(), Qt::LeftButton);
    const auto back = readBack();
    ASSERT_EQ(back->custom().size(), 1);
    EXPECT_EQ(back->custom().first().name, QStringLiteral("Graphite copy"));
    EXPECT_EQ(back->current().id, back->custom().first().id);
}

TEST_F(SheetFormTest, ConfirmedDeleteMakesTheStoresCurrentThemeTheDraftAndTheOriginal)
{
    ThemeSpec mine = builtIn("teenage").duplicate();
    store->save(mine);
    store->select(mine);
    auto sheet = makeHosted();
    prompter.confirms = {true};
    QTest::mouseClick(&sheet->deleteButton(), Qt::LeftButton);
    EXPECT_FALSE(store->custom().isEmpty()) << "nothing is deleted before the answer";
    ASSERT_TRUE(test::spinUntil([&] { return store->custom().isEmpty(); }));
    ASSERT_EQ(prompter.confirmations.size(), 1u);
    EXPECT_EQ(prompter.confirmations[0].confirmTitle, QStringLiteral("Delete"));
    EXPECT_EQ(sheet->draft(), store->current());
    // The original moves along with the draft. If it still held the deleted theme, the Close
    // further down would bring that theme back to life.
    EXPECT_EQ(sheet->original(), store->current());
    EXPECT_FALSE(sheet->isDirty());
    // The deleted theme was the sole one of the user's own, so the list shows its note for an
    // empty group.
    EXPECT_TRUE(sheet->list()->emptyNote().isVisibleTo(sheet.get()));
    QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
    const auto back = readBack();
    EXPECT_EQ(back->current(), store->current()) << "the live theme is the stored one";
}

// Untitled is what the list shows, not what is stored. The copy is named from the stored empty
// text, which leaves just the suffix with its leading space.
TEST_F(SheetFormTest, AnEmptyNameIsListedAsUntitledAndDuplicatesToCopy)
{
    ThemeSpec mine = builtIn("bauhaus").duplicate();
    mine.name.clear();
    store->save(mine);
    store->select(mine);
    auto sheet = makeHosted();
    EXPECT_EQ(row(*sheet, mine.id)->name().text(), QStringLiteral("Untitled"));
    EXPECT_FALSE(sheet->list()->emptyNote().isVisibleTo(sheet.get()));
    QTest::mouseClick(&sheet->duplicateButton(), Qt::LeftButton);
    EXPECT_EQ(sheet->draft().name, QStringLiteral(" copy"));
}

TEST_F(SheetFormTest, ListsBuiltInsThenOwnThemesWithTheCheckmarkOnTheCurrentOne)
{
    ThemeSpec mine = builtIn("bauhaus").duplicate();
    // Saved but not selected, so graphite remains the current theme and the new one merely joins
    // the list after the built-ins.
    store->save(mine);
    auto sheet = makeHosted();
    QStringList ids;
    for (ThemeListRow* row : sheet->list()->rows())
        ids.append(row->listed().id);
    QStringList expected;
    for (const ThemeSpec& theme : ThemeSpec::builtIns())
        expected.append(theme.id);
    expected.append(mine.id);
    EXPECT_EQ(ids, expected);
    // Every row is checked, not just graphite's, so a second checkmark would fail the test too.
    for (ThemeListRow* row : sheet->list()->rows())
        EXPECT_EQ(row->look().current, row->listed().id == QStringLiteral("graphite")) << row->listed().id.toStdString();
}

} // namespace
