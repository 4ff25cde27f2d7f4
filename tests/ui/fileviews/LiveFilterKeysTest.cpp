/*
 * Sends constructed key presses to LiveFilterKeys over a real listing and checks the tab's
 * selection and filter, the typed run, the active side and the beeps. One helper builds a single
 * event and returns whether it was taken; another types a string through it and moves the manual
 * clock after each character, so pauses are exact. The right pane starts active, so a taken key
 * can be seen to bring the left one forward.
 */
#include "platform/sound/SystemBeep.h"
#include "state/AppState.h"
#include "ui/PaneFixture.h"
#include "ui/fileviews/LiveFilterKeys.h"
#include "ui/sheets/SheetRouter.h"
#include "support/ManualClock.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using namespace std::chrono_literals;

// The keys of the left pane's view over a real folder, on a clock the test
// moves; key presses are constructed as the platform hands them over.
class LiveFilterKeysTest : public test::PaneWidgetTest {
protected:
    void SetUp() override
    {
        // The lambda holds this fixture's address, so TearDown has to take it out again before the
        // fixture is gone.
        beepSound = [this] { ++beeps; };
        for (const char* name : {"Keys/Documents", "Keys/Sketches"})
            temp.folder(name);
        for (const char* name : {"dossier.txt", "cover.txt", "banner.txt", "sa.txt", "sb.txt", "sc.txt", "Été.txt",
                                 "a-roll.txt", "apple.txt", ".profile"})
            temp.file(QStringLiteral("Keys/") + name, "x");
        // Hidden items have to be shown for .profile to have a row that "." can find.
        state().pane(PaneSide::left).activeTab()->setShowHidden(true);
        list(PaneSide::left, "Keys");
        state().setActiveSide(PaneSide::right);
    }

    void TearDown() override { beepSound = nullptr; }

    TabModel& tab() { return *state().left().activeTab(); }

    // The key of `text` (its Qt key `code`), pressed now; true when taken.
    bool press(const QString& text, int code = 0, Qt::KeyboardModifiers modifiers = {}, bool repeat = false,
               quint32 native = 0)
    {
        // A lone character supplies its own key code: "c" gives 0x43, which is Qt::Key_C, and "-"
        // gives 0x2d, Qt::Key_Minus. Keys whose code differs from their text must be given one.
        if (code == 0 && text.size() == 1)
            code = text.at(0).toUpper().unicode();
        // The two zeros are the native scan code and virtual key; `native` goes in as the native
        // modifiers.
        QKeyEvent event(QEvent::KeyPress, code, modifiers, 0, 0, native, text, repeat);
        return keys.handle(event, tab());
    }

    // Types each character, `gap` apart.
    void type(const QString& text, Clock::Duration gap = 100ms)
    {
        // The clock moves after the last character too, so a later key is already one gap away
        // from it.
        for (const QChar character : text) {
            EXPECT_TRUE(press(QString(character))) << QString(character).toStdString();
            typing->advance(gap);
        }
    }

    QString selectedName()
    {
        // With none or several selected the text is one like "(0 selected)", which matches no file
        // name and explains the failed comparison.
        const QList<FileItem> items = tab().selectedItems();
        return items.size() == 1 ? items.first().name : QStringLiteral("(%1 selected)").arg(items.size());
    }

    void select(const QString& name) { tab().setSelection({url(QStringLiteral("Keys/") + name)}); }

    // Declared before `keys`, because members are initialised in that order and `keys` is built
    // with this clock.
    std::shared_ptr<test::ManualClock> typing = std::make_shared<test::ManualClock>();
    LiveFilterKeys keys{state(), PaneSide::left, typing};
    int beeps = 0;
};

TEST_F(LiveFilterKeysTest, LettersWithinASecondSelectTheFirstMatchFoldersFirst)
{
    // Both Documents and dossier.txt begin with "do"; the folder wins.
    type("do");
    EXPECT_EQ(selectedName(), "Documents");
    EXPECT_EQ(state().activeSide(), PaneSide::left);
    // With the 100 ms that type() added, 1600 ms lie between "o" and "c". Within the same run
    // "doc" would have kept Documents selected.
    typing->advance(1500ms);
    type("c");
    EXPECT_EQ(selectedName(), "cover.txt");
    EXPECT_EQ(keys.typeSelect().typed, "c");
}

TEST_F(LiveFilterKeysTest, ACharacterThatExtendsNoNameStartsANewRun)
{
    // No name begins with "ab", so the "b" is kept as a run of its own and finds banner.txt.
    type("ab");
    EXPECT_EQ(selectedName(), "banner.txt");
    EXPECT_EQ(keys.typeSelect().typed, "b");
}

TEST_F(LiveFilterKeysTest, OneLetterRepeatedStepsThroughItsMatchesAndWraps)
{
    select("sa.txt");
    // One "s" is an ordinary run: the first match, the folder.
    type("s");
    EXPECT_EQ(selectedName(), "Sketches");
    // Each further "s" steps on from the selected item, and wraps.
    for (const char* next : {"sa.txt", "sb.txt", "sc.txt", "Sketches", "sa.txt"}) {
        type("s");
        EXPECT_EQ(selectedName(), next);
    }
}

TEST_F(LiveFilterKeysTest, AccentsAndTheParentEntryAreLeftAside)
{
    type("e");
    EXPECT_EQ(selectedName(), "Été.txt");
    typing->advance(2s);
    // The parent entry heads the rows, so a search that included it would meet it before .profile.
    ASSERT_TRUE(tab().displayItems().first().isParentLink);
    type(".");
    EXPECT_EQ(selectedName(), ".profile");
    EXPECT_FALSE(tab().selection().contains(tab().displayItems().first().url));
}

TEST_F(LiveFilterKeysTest, ADashRightAfterALetterContinuesTheRun)
{
    // The "a" has already begun a run, which is what makes this dash a character to match and not
    // the key for pattern selection.
    type("a-");
    EXPECT_EQ(selectedName(), "a-roll.txt");
    EXPECT_EQ(keys.typeSelect().typed, "a-");
    EXPECT_EQ(beeps, 0);
}

TEST_F(LiveFilterKeysTest, PlusAndALoneDashPreparePatternSelection)
{
    // The sheet, not a tool tab in the other pane, so the side stays.
    defaults.set(QStringLiteral("toolsAsTabs"), false);
    // The dash is taken whether or not the sheet is built; only what follows differs, a pending
    // rule or a beep.
    const bool built = ToolViews::available(SheetKind::advancedSelect);
    EXPECT_TRUE(press("-"));
    EXPECT_TRUE(keys.typeSelect().typed.isEmpty());
    EXPECT_EQ(state().activeSide(), PaneSide::left);
    if (built) {
        ASSERT_TRUE(state().pendingSelectRule());
        EXPECT_EQ(state().pendingSelectRule()->action, SelectRule::Action::remove);
    } else {
        // Without the sheet built the key says no.
        EXPECT_EQ(beeps, 1);
        EXPECT_FALSE(state().sheet());
    }
    // Shift with the equals key acts as plus although its text is "=", and it replaces the pending
    // remove rule with an add rule.
    EXPECT_TRUE(press("=", Qt::Key_Equal, Qt::ShiftModifier));
    if (built)
        EXPECT_EQ(state().pendingSelectRule()->action, SelectRule::Action::add);
    else
        EXPECT_EQ(beeps, 2);
    EXPECT_TRUE(press("+", Qt::Key_Plus, Qt::ShiftModifier));
    // "=" alone is no key of ours.
    EXPECT_FALSE(press("=", Qt::Key_Equal));
}

TEST_F(LiveFilterKeysTest, StarInvertsTheSelection)
{
    select("cover.txt");
    EXPECT_TRUE(press("*", Qt::Key_Asterisk, Qt::ShiftModifier));
    EXPECT_EQ(tab().selectedItems().size(), tab().fileItems().size() - 1);
    EXPECT_FALSE(tab().selection().contains(url("Keys/cover.txt")));
}

TEST_F(LiveFilterKeysTest, EscapeClearsAFilterAndPassesWhenThereIsNone)
{
    EXPECT_FALSE(press(QStringLiteral("\x1b"), Qt::Key_Escape));
    tab().setFilter(QStringLiteral("do"));
    // The filter was set on the tab while typing filters is off, so "s" joins the typed run and
    // leaves the filter at "do".
    type("s");
    ASSERT_EQ(tab().filter(), "do");
    EXPECT_TRUE(press(QStringLiteral("\x1b"), Qt::Key_Escape));
    EXPECT_TRUE(tab().filter().isEmpty());
    // Escape leaves the run alone.
    EXPECT_EQ(keys.typeSelect().typed, "s");
}

TEST_F(LiveFilterKeysTest, InFilterModeCharactersNarrowTheListing)
{
    // From here characters are added to the tab's filter in place of the typed run, which stays
    // empty.
    state().setTypingFilters(true);
    type("re");
    EXPECT_EQ(tab().filter(), "re");
    EXPECT_TRUE(keys.typeSelect().typed.isEmpty());
    // With a filter set, "-" is a character like any other.
    type("-");
    EXPECT_EQ(tab().filter(), "re-");
    EXPECT_EQ(beeps, 0);
    EXPECT_TRUE(press(QStringLiteral("\x1b"), Qt::Key_Escape));
    EXPECT_TRUE(tab().filter().isEmpty());
}

TEST_F(LiveFilterKeysTest, KeysWithModifiersCapsLockOrNoCharacterAreNotTaken)
{
    // One press that must be refused. Qt's modifiers have no flag for Caps Lock, so that row
    // carries it in `native`.
    struct Refused {
        const char* what;
        QString text;
        int code;
        Qt::KeyboardModifiers modifiers;
        bool repeat;
        quint32 native;
    };
    const Refused refused[] = {
        {"Caps Lock", "C", Qt::Key_C, Qt::ShiftModifier, false, 0x2},
        {"Ctrl", "c", Qt::Key_C, Qt::ControlModifier, false, 0},
        {"Alt", "c", Qt::Key_C, Qt::AltModifier, false, 0},
        {"Meta", "c", Qt::Key_C, Qt::MetaModifier, false, 0},
        {"keypad digit", "4", Qt::Key_4, Qt::KeypadModifier, false, 0},
        {"held key", "c", Qt::Key_C, {}, true, 0},
        {"space", " ", Qt::Key_Space, {}, false, 0},
        {"return", "\r", Qt::Key_Return, {}, false, 0},
        {"tab", "\t", Qt::Key_Tab, {}, false, 0},
        {"arrow", "", Qt::Key_Left, {}, false, 0},
        {"star with Ctrl", "*", Qt::Key_Asterisk, Qt::ControlModifier, false, 0},
    };
    for (const Refused& key : refused) {
        EXPECT_FALSE(press(key.text, key.code, key.modifiers, key.repeat, key.native)) << key.what;
    }
    // A refused key leaves no trace: nothing is selected and the right pane is still the active
    // one.
    EXPECT_TRUE(tab().selection().isEmpty());
    EXPECT_EQ(state().activeSide(), PaneSide::right);
    // The same letter, with none of that, is taken.
    EXPECT_TRUE(press("c"));
}

TEST_F(LiveFilterKeysTest, NothingIsTakenWhileTextIsTypedElsewhere)
{
    // An open comment edit on the tab is enough to refuse the key, with no text field focused.
    tab().fields().setEditingComment(url("Keys/cover.txt"));
    EXPECT_FALSE(press("c"));
    tab().fields().setEditingComment(std::nullopt);

    QLineEdit field(&window);
    showWindow(300, 100);
    field.show();
    field.setFocus();
    settle();
    // The second refusal rests on the focus being in the line edit, so the test stops here if the
    // window system did not grant it.
    ASSERT_EQ(QApplication::focusWidget(), &field);
    EXPECT_FALSE(press("c"));
    EXPECT_TRUE(tab().selection().isEmpty());
}

} // namespace
} // namespace tarnwick
