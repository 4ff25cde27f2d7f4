/*
 * Checks the row of pocket tiles and the key watcher that goes with it: how many tiles a stored
 * setting gives, and when E or D empties the pocket under the pointer. The window holds the row, a
 * list that has the focus as a pane would, and a text field. The hovered pocket is set on the
 * shared state, a key press is sent to the focus widget, and the tests then look at whether the
 * pocket was emptied and whether the key still reached the list or the field.
 */
#include "ui/shelf/ShelfRow.h"

#include "ShelfFixture.h"
#include "ui/shelf/PocketKeyWatcher.h"
#include "ui/shelf/ShelfSlotView.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// A list standing in for the pane: it counts the keys that reach it.
class CountingList : public QListWidget {
public:
    using QListWidget::QListWidget;
    QStringList keys;

protected:
    // Notes the key's text and then lets the list handle it as usual, so an empty record means
    // that the key was stopped on its way.
    void keyPressEvent(QKeyEvent* event) override
    {
        keys.append(event->text());
        QListWidget::keyPressEvent(event);
    }
};

class ShelfRowTest : public test::ShelfViewTest {
protected:
    // The window owns the three widgets. It is activated before the list gets the focus, so a key
    // goes to the list unless a test moves the focus.
    void SetUp() override
    {
        ShelfViewTest::SetUp();
        auto* column = new QVBoxLayout(&window);
        row = new ShelfRow(state(), &window);
        pane = new CountingList(&window);
        field = new QLineEdit(&window);
        column->addWidget(row);
        column->addWidget(pane);
        column->addWidget(field);
        showWindow(330, 300);
        window.activateWindow();
        pane->setFocus();
        settle();
    }
    // Removes the stored number of pockets before the base class cleans up, so that one test's
    // setting does not reach the next.
    void TearDown() override
    {
        state().d().remove(QString::fromLatin1(ShelfStore::kVisiblePocketsKey));
        ShelfViewTest::TearDown();
    }
    // The key as the keyboard delivers it: to the focus widget.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
    {
        QWidget* focus = window.focusWidget();
        // A null text is derived from the key, so Qt::Key_E gives "e". A text that is passed in
        // goes unchanged, which the Ctrl and Caps Lock cases need.
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text.isNull() ? QKeySequence(key).toString().toLower() : text);
        QApplication::sendEvent(focus ? focus : &window, &event);
    }

    ShelfRow* row = nullptr;
    CountingList* pane = nullptr;
    QLineEdit* field = nullptr;
};

TEST_F(ShelfRowTest, TheRowShowsTheSettingWithinOneAndThree)
{
    struct Case {
        std::optional<qint64> stored;
        qsizetype shown;
    };
    // Values below the range rise to 1 and values above it drop to 3: -2 shows one tile and 5
    // shows three. With nothing stored, all three are shown.
    for (const Case& one : {Case{0, 1}, Case{-2, 1}, Case{2, 2}, Case{5, 3}, Case{std::nullopt, 3}}) {
        if (one.stored)
            state().d().set(QString::fromLatin1(ShelfStore::kVisiblePocketsKey), *one.stored);
        else
            state().d().remove(QString::fromLatin1(ShelfStore::kVisiblePocketsKey));
        settle();
        // In a failure message, -99 stands for no stored value.
        ASSERT_EQ(row->tiles().size(), one.shown) << (one.stored ? *one.stored : -99);
        for (int index = 0; index < row->tiles().size(); ++index)
            EXPECT_EQ(row->tiles()[index]->index(), index);
    }
}

TEST_F(ShelfRowTest, PocketsThatAreNotShownKeepTheirFiles)
{
    // The file lies in the third pocket, whose tile disappears when the setting drops to one.
    park(u"kept.txt"_s, "kept", 2);
    state().d().set(QString::fromLatin1(ShelfStore::kVisiblePocketsKey), 1);
    settle();
    EXPECT_EQ(row->tiles().size(), 1);
    EXPECT_TRUE(inPocket(u"kept.txt"_s, 2));
}

TEST_F(ShelfRowTest, EOrDOnAHoveredPocketTrashesItsFilesAndTheKeyGoesNoFurther)
{
    // The second round parks the same two names again, so the Trash has to keep both pairs: two
    // keys times two files make the four entries counted at the end.
    for (const Qt::Key key : {Qt::Key_E, Qt::Key_D}) {
        park(u"a.txt"_s, "a", 1);
        park(u"b.txt"_s, "b", 1);
        state().setHoveredPocket(1);
        press(key);
        EXPECT_TRUE(state().shelf().slots()[1].isEmpty());
        EXPECT_TRUE(pane->keys.isEmpty());
        state().setHoveredPocket(std::nullopt);
    }
    EXPECT_EQ(trashed().size(), 4);
}

TEST_F(ShelfRowTest, EOnAnEmptyHoveredPocketDoesNothingAndIsStillSwallowed)
{
    // A file in another pocket shows that the key does not fall back to a pocket that has
    // something in it.
    park(u"other.txt"_s, "other", 0);
    state().setHoveredPocket(2);
    press(Qt::Key_E);
    EXPECT_TRUE(pane->keys.isEmpty());
    EXPECT_TRUE(inPocket(u"other.txt"_s, 0));
    EXPECT_TRUE(trashed().isEmpty());
}

TEST_F(ShelfRowTest, ModifiedKeysTypingAndNoHoverLeaveThePocketAlone)
{
    park(u"a.txt"_s, "a", 0);
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        bool hovered;
        bool intoField;
    };
    // Each case differs in one respect from a plain E or D over a hovered pocket: a modifier, the
    // letter, the hover or the focus. Ctrl-D carries a control character as its text instead of
    // the letter.
    const std::vector<Case> cases{
        {"Shift-E", Qt::Key_E, Qt::ShiftModifier, u"E"_s, true, false},
        {"Ctrl-D", Qt::Key_D, Qt::ControlModifier, u"\x04"_s, true, false},
        {"Alt-E", Qt::Key_E, Qt::AltModifier, u"e"_s, true, false},
        {"Meta-D", Qt::Key_D, Qt::MetaModifier, u"d"_s, true, false},
        {"keypad", Qt::Key_E, Qt::KeypadModifier, u"e"_s, true, false},
        {"another letter", Qt::Key_F, Qt::NoModifier, u"f"_s, true, false},
        {"no pocket hovered", Qt::Key_E, Qt::NoModifier, u"e"_s, false, false},
        {"typing into a field", Qt::Key_D, Qt::NoModifier, u"d"_s, true, true},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.name);
        // Emptied for each case, so the list and the field hold nothing but the key about to be
        // sent.
        pane->keys.clear();
        field->clear();
        (one.intoField ? static_cast<QWidget*>(field) : pane)->setFocus();
        state().setHoveredPocket(one.hovered ? std::optional<int>(0) : std::nullopt);
        press(one.key, one.modifiers, one.text);
        // The file is parked once for the whole loop, so each case also relies on the earlier ones
        // having left it alone.
        EXPECT_TRUE(inPocket(u"a.txt"_s, 0));
        if (one.intoField)
            EXPECT_EQ(field->text(), one.text);
        else
            EXPECT_EQ(pane->keys, QStringList{one.text});
    }
}

TEST_F(ShelfRowTest, CapsLockWithAPlainEStillEmpties)
{
    park(u"a.txt"_s, "a", 0);
    state().setHoveredPocket(0);
    // Caps Lock changes the text, not the modifiers.
    press(Qt::Key_E, Qt::NoModifier, u"E"_s);
    // The key and its modifiers decide, not the text: Shift-E carries the same "E" and is let
    // through.
    EXPECT_TRUE(state().shelf().slots()[0].isEmpty());
    EXPECT_TRUE(pane->keys.isEmpty());
}

TEST_F(ShelfRowTest, TheWatcherTakesNoRoomNoClickAndWatchesOnlyWhileShown)
{
    PocketKeyWatcher& watcher = row->keyWatcher();
    EXPECT_EQ(watcher.size(), QSize(0, 0));
    EXPECT_TRUE(watcher.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(watcher.isWatching());
    // Hiding the row hides its watcher too, and the watching must end with it, or E and D would
    // still be taken from the list with no tile in sight.
    row->hide();
    EXPECT_FALSE(watcher.isWatching());
    park(u"a.txt"_s, "a", 0);
    state().setHoveredPocket(0);
    press(Qt::Key_E);
    EXPECT_TRUE(inPocket(u"a.txt"_s, 0)) << "a hidden row's watcher lets the key pass";
    EXPECT_EQ(pane->keys, QStringList{u"e"_s});
    row->show();
    EXPECT_TRUE(watcher.isWatching());
}

} // namespace
} // namespace tarnwick
