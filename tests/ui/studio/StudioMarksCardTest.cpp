#include "ui/studio/StudioMarksCard.h"

#include "ui/deck/DeckBadge.h"
#include "ui/deck/DeckMenu.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/deck/DeckSymbol.h"
#include "ui/kit/ColourWell.h"
#include "ui/kit/Mono.h"
#include "ui/kit/SheetTextField.h"
#include "ui/kit/ThemeText.h"
#include "ui/menus/MenuModel.h"
#include "ui/studio/StudioCardFixture.h"
#include "ui/studio/StudioMarkButtons.h"
#include "ui/studio/StudioMarkEditor.h"
#include "ui/studio/StudioRowLabel.h"
#include "ui/studio/StudioSlider.h"
#include "ui/theme/ScriptedColorChooser.h"

#include <QPointer>
#include <QTest>

// The studio's "Marks" card over a minute-long screen recording: marks
// added at the playhead through its buttons, the heads that select them,
// and the editor of the selected one.
namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;
using Kind = StudioMark::Kind;
using Motion = StudioMark::Motion;

// Owns the card under test and the answers of its two choosers. The card holds references into the
// fixture, to the model and through the lambda to the fixture itself, so it must never outlive
// either.
class StudioMarksCard : public test::StudioCardTest {
protected:
    using Card = ::tarnwick::StudioMarksCard;

    // The card reads the model: it goes first.
    void TearDown() override
    {
        card.reset();
        StudioCardTest::TearDown();
    }

    // Can be called again within one test, as the table tests do for each row. The returned
    // reference and any editor or head taken from the card are valid only until the next call. The
    // fields picture, asked and colours keep their values across calls.
    Card& shownCard()
    {
        // An earlier card goes before the fixture loads again, so none is left watching the model
        // while it changes.
        card.reset();
        loaded(std::nullopt);
        card = std::make_unique<Card>(
            *model,
            [this]() -> QCoro::Task<std::optional<QString>> {
                // Counted before the answer, because a cancelled choice changes nothing in the
                // model that a test could wait for.
                ++asked;
                // Read when the question is asked, not when the card is built, so a test may
                // change the answer between two clicks. No value means the chooser was cancelled.
                co_return picture;
            },
            colours);
        card->resize(420, 600);
        card->show();
        // Lays the card out at once, so that button widths and click positions are right without a
        // turn of the event loop.
        card->layout()->activate();
        return *card;
    }
    // Adds a mark the way a user does. A picture arrives only after the chooser's coroutine has
    // answered, so callers have to wait for that kind; the other kinds are there when the click
    // returns.
    void addAt(Kind kind, double playhead)
    {
        model->setTime(playhead);
        // The kind's number is the index of its button, so the buttons must stand in the order of
        // the enum.
        QTest::mouseClick(card->addButtons().at(qsizetype(kind)), Qt::LeftButton);
    }
    // The marks' ids change hands through deferred deletes.
    void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    std::unique_ptr<Card> card;
    // Shared with the card, so the test can queue picks and read back the colours the chooser was
    // opened with.
    std::shared_ptr<test::ScriptedColorChooser> colours = std::make_shared<test::ScriptedColorChooser>();
    std::optional<QString> picture;
    int asked = 0;
};

TEST_F(StudioMarksCard, TheFourKindsAreOfferedInOrderAndTheBadgeCountsTheMarks)
{
    Card& shown = shownCard();
    EXPECT_EQ(shown.caption()->text(), u"MARKS"_s);
    QStringList names;
    QStringList symbols;
    for (StudioMarkAddButton* button : shown.addButtons()) {
        names.append(button->name().text());
        symbols.append(button->symbol().symbol());
        EXPECT_EQ(button->toolTip(), u"Add from the current moment"_s);
    }
    EXPECT_EQ(names, (QStringList{u"Text"_s, u"Arrow"_s, u"Picture"_s, u"Blur"_s}));
    EXPECT_EQ(symbols, (QStringList{u"textformat"_s, u"arrow.up.right"_s, u"photo"_s, u"drop.halffull"_s}));
    // The row's width need not divide by four into whole pixels, so neighbours may differ by one.
    const int width = shown.addButtons().first()->width();
    for (StudioMarkAddButton* button : shown.addButtons())
        EXPECT_NEAR(button->width(), width, 1) << "equal shares of the row";
    EXPECT_FALSE(shown.badge().isVisible()) << "no badge without marks";

    // One and two marks are both checked because the word changes with the count, from "mark" to
    // "marks".
    addAt(Kind::arrow, 3);
    EXPECT_TRUE(shown.badge().isVisible());
    EXPECT_EQ(shown.badge().text(), u"1 mark"_s);
    addAt(Kind::blur, 4);
    EXPECT_EQ(shown.badge().text(), u"2 marks"_s);
}

TEST_F(StudioMarksCard, ANewMarkSpansFromThePlayheadAndIsSelected)
{
    // A text or arrow mark lasts three seconds: from 2 it ends at 5. From 58 it would end at 61,
    // past the sixty seconds of the recording, so its end is the duration. A blur runs to the
    // recording's end wherever it starts, and it has no motion.
    const struct {
        Kind kind;
        double playhead;
        double start;
        double end;  // below 0: the recording's duration
        Motion motion;
    } cases[] = {
        {Kind::text, 58, 58, -1, Motion::pop},
        {Kind::text, 2, 2, 5, Motion::pop},
        {Kind::arrow, 10, 10, 13, Motion::pop},
        {Kind::blur, 2, 2, -1, Motion::none},
    };
    for (const auto& each : cases) {
        // Each row starts from a new load, so the first annotation is the row's own mark.
        shownCard();
        addAt(each.kind, each.playhead);
        ASSERT_EQ(model->style().annotations.size(), 1);
        const StudioMark& made = model->style().annotations.first();
        EXPECT_EQ(made.kind, each.kind);
        EXPECT_EQ(made.start, each.start);
        EXPECT_EQ(made.end, each.end < 0 ? model->duration() : each.end) << int(each.kind) << " at " << each.playhead;
        EXPECT_EQ(made.motion, each.motion);
        EXPECT_EQ(model->selectedAnnotation(), made.id);
        ASSERT_NE(card->editor(), nullptr);
        EXPECT_EQ(card->editor()->id(), made.id);
        ASSERT_EQ(card->heads().size(), 1);
        EXPECT_EQ(card->heads().first()->chevron().symbol(), u"chevron.up"_s);
    }
}

TEST_F(StudioMarksCard, APictureIsAddedOnlyWhenOneIsChosen)
{
    Card& shown = shownCard();
    picture = std::nullopt;
    addAt(Kind::image, 5);
    // Waits for the question itself, since the cancelled choice leaves no other trace.
    test::spinUntil([this] { return asked == 1; });
    EXPECT_TRUE(model->style().annotations.isEmpty()) << "cancelled, nothing is added";
    EXPECT_EQ(restyles(), 0);

    picture = u"/pictures/logo.png"_s;
    addAt(Kind::image, 5);
    // The mark is added once the coroutine has resumed with a path, which may be after the click
    // has returned.
    test::spinUntil([this] { return !model->style().annotations.isEmpty(); });
    const StudioMark& made = model->style().annotations.first();
    EXPECT_EQ(made.kind, Kind::image);
    EXPECT_EQ(made.imagePath, u"/pictures/logo.png"_s);
    EXPECT_EQ(shown.heads().first()->title().text(), u"Picture"_s);
}

TEST_F(StudioMarksCard, PressingHeadsSelectsAndSeeksAndPressingTheSelectedOneClosesIt)
{
    Card& shown = shownCard();
    addAt(Kind::text, 4);
    addAt(Kind::arrow, 20);
    const QUuid text = model->style().annotations[0].id;
    const QUuid arrow = model->style().annotations[1].id;
    // The mark added last holds the selection, so the click on the first head below moves the
    // selection instead of closing the editor.
    ASSERT_EQ(model->selectedAnnotation(), arrow);
    // Thirty is the start of neither mark, so a time of 4 afterwards can come only from the press
    // on the head.
    model->setTime(30);

    QTest::mouseClick(shown.heads()[0], Qt::LeftButton);
    settle();
    EXPECT_EQ(model->selectedAnnotation(), text);
    EXPECT_EQ(model->time(), 4.0) << "the preview goes to the mark's start";
    ASSERT_NE(shown.editor(), nullptr);
    EXPECT_EQ(shown.editor()->id(), text);
    EXPECT_EQ(shown.heads()[0]->chevron().symbol(), u"chevron.up"_s);
    EXPECT_EQ(shown.heads()[1]->chevron().symbol(), u"chevron.down"_s);
    // The mark was added at 4 and lasts three seconds, hence 0:07.
    EXPECT_EQ(shown.heads()[0]->span().text(), u"0:04–0:07"_s);

    QTest::mouseClick(shown.heads()[0], Qt::LeftButton);
    settle();
    EXPECT_EQ(model->selectedAnnotation(), std::nullopt);
    EXPECT_EQ(shown.editor(), nullptr);
    // Closing a mark does not seek, so the time stays where selecting it put it.
    EXPECT_EQ(model->time(), 4.0);
}

TEST_F(StudioMarksCard, EachKindsEditorHasItsOwnParts)
{
    // No value for the slider means that the editor must have none, as for a picture.
    const struct {
        Kind kind;
        bool textField;
        bool colour;
        std::optional<QString> slider;
        QString motion;
    } cases[] = {
        {Kind::text, true, true, u"Size"_s, u"Pop"_s},
        {Kind::arrow, false, true, u"Size"_s, u"Pop"_s},
        {Kind::image, false, false, std::nullopt, u"Pop"_s},
        {Kind::blur, false, false, u"Strength"_s, u"None"_s},
    };
    for (const auto& each : cases) {
        shownCard();
        picture = u"/pictures/logo.png"_s;
        addAt(each.kind, 1);
        // A picture's editor appears only after the chooser has answered; for the other kinds the
        // condition holds at once.
        test::spinUntil([this] { return card->editor() != nullptr; });
        StudioMarkEditor& editor = *card->editor();
        EXPECT_EQ(editor.textField() != nullptr, each.textField) << int(each.kind);
        EXPECT_EQ(editor.colourWell() != nullptr, each.colour) << int(each.kind);
        // Wrapped in an optional so that a missing slider and a wrong title are caught by the same
        // comparison.
        EXPECT_EQ(editor.slider() ? std::optional(editor.slider()->title().text()) : std::nullopt, each.slider);
        EXPECT_EQ(editor.motionMenu().currentTitle(), each.motion);
        EXPECT_TRUE(editor.startHereButton().isVisible());
        EXPECT_TRUE(editor.deleteButton().isVisible());
    }
}

TEST_F(StudioMarksCard, StartAndEndHereKeepAFifthOfASecondBetweenThem)
{
    shownCard();
    // The mark spans 10 to 13, which the limits below are worked out from.
    addAt(Kind::text, 10);
    StudioMarkEditor& editor = *card->editor();
    // Thirty lies past the mark's end, so the start stops a fifth of a second before it, at 12.8.
    model->setTime(30);
    QTest::mouseClick(&editor.startHereButton(), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(model->style().annotations[0].start, 13 - 0.2);
    // Two lies before the start, so the end stops a fifth of a second after 12.8, which is 13
    // again.
    model->setTime(2);
    QTest::mouseClick(&editor.endHereButton(), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(model->style().annotations[0].end, 13 - 0.2 + 0.2);
    // Twelve is more than a fifth before the end at 13, so the playhead's time is taken as it is.
    model->setTime(12);
    QTest::mouseClick(&editor.startHereButton(), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(model->style().annotations[0].start, 12);
    ASSERT_EQ(card->editor(), &editor) << "an edit keeps the editor";
    EXPECT_EQ(card->heads()[0]->span().text(), u"0:12–0:13"_s);
}

TEST_F(StudioMarksCard, TypingChangesTheMarkAtEveryKeyAndKeepsTheField)
{
    Card& shown = shownCard();
    addAt(Kind::text, 1);
    // A guarded pointer becomes null when the field is destroyed. If the editor were rebuilt
    // during typing, the check below would fail instead of reading a dead widget.
    QPointer<SheetTextField> field = shown.editor()->textField();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), u"Look here"_s);
    EXPECT_EQ(shown.heads()[0]->title().text(), u"Look here"_s);
    // With everything selected a single Backspace empties the field, which gives the mark an empty
    // text in one change.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    settle();
    EXPECT_EQ(model->style().annotations[0].text, QString());
    EXPECT_EQ(shown.heads()[0]->title().text(), u"Text"_s) << "an empty text mark is listed by its kind";
    // Taken after the clearing, so the difference counts the two letters alone.
    const qsizetype before = restyles();
    QTest::keyClicks(field, u"Hi"_s);
    settle();
    ASSERT_TRUE(field) << "the field being typed in stays";
    EXPECT_EQ(field->text(), u"Hi"_s);
    EXPECT_EQ(model->style().annotations[0].text, u"Hi"_s);
    EXPECT_EQ(restyles(), before + 2) << "one change per key";
    EXPECT_EQ(shown.heads()[0]->title().text(), u"Hi"_s);
}

TEST_F(StudioMarksCard, APickedColourIsStoredByItsSrgbValue)
{
    // The stored value is red, green and blue with eight bits each, whatever model the colour was
    // picked in. Hue 120 at full strength is pure green, and full black ink is 0. In the last row
    // 0.2, 0.4 and 0.6 of 255 are 51, 102 and 153, or 0x33, 0x66 and 0x99, and the half opacity is
    // dropped.
    const struct {
        QColor picked;
        quint32 stored;
    } cases[] = {
        {QColor(255, 0, 0), 0xFF0000},
        {QColor::fromHsv(120, 255, 255), 0x00FF00},
        {QColor::fromCmykF(0, 0, 0, 1), 0x000000},
        {QColor::fromRgbF(0.2, 0.4, 0.6, 0.5), 0x336699},
    };
    for (const auto& each : cases) {
        shownCard();
        addAt(Kind::arrow, 1);
        // Queued before the click, because the click asks the chooser.
        colours->picks.push_back(each.picked);
        QTest::mouseClick(card->editor()->colourWell(), Qt::LeftButton);
        EXPECT_EQ(model->style().annotations[0].color, each.stored) << each.picked.name().toStdString();
        // The chooser is shared by all rows and keeps collecting, so only the last entry belongs
        // to this one.
        EXPECT_EQ(colours->initials.last(), QColor(0xFF, 0x4F, 0x18)) << "the well starts on the mark's colour";
    }
}

TEST_F(StudioMarksCard, TheMotionMenuAndTheSliderEditTheSelectedMark)
{
    shownCard();
    addAt(Kind::text, 1);
    // Added second, the blur is at index 1 and selected, so the editor below is the blur's.
    addAt(Kind::blur, 1);
    StudioMarkEditor& editor = *card->editor();
    // The menu's entries are built into a model and run from there, without a menu opening on
    // screen.
    MenuModel entries;
    editor.motionMenu().build(entries);
    QStringList titles;
    for (const auto& entry : entries.entries())
        titles.append(entry->title);
    EXPECT_EQ(titles, (QStringList{u"None"_s, u"Fade"_s, u"Pop"_s, u"Slide up"_s}));
    // The fourth entry, "Slide up"; the first call fetches its action and the second runs it.
    entries.entries().at(3)->action()();
    EXPECT_EQ(model->style().annotations[1].motion, Motion::slide);
    EXPECT_EQ(model->style().annotations[0].motion, Motion::pop) << "the other mark is left alone";
    EXPECT_EQ(editor.slider()->slider().lower(), 0.5);
    EXPECT_EQ(editor.slider()->slider().upper(), 3.0);
}

TEST_F(StudioMarksCard, DeletingTheSelectedMarkClearsTheSelectionAndTheBadgeGoesAtZero)
{
    Card& shown = shownCard();
    addAt(Kind::text, 1);
    addAt(Kind::arrow, 2);
    // The editor belongs to the arrow, which was added last, so the text mark is the one that
    // remains.
    QTest::mouseClick(&shown.editor()->deleteButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(model->style().annotations.size(), 1);
    // The selection does not pass to the remaining mark. Its head has to be pressed before there
    // is an editor, and with it a delete button, to click.
    EXPECT_EQ(model->selectedAnnotation(), std::nullopt);
    EXPECT_EQ(shown.editor(), nullptr);
    EXPECT_EQ(shown.heads().size(), 1);
    EXPECT_EQ(shown.badge().text(), u"1 mark"_s);
    QTest::mouseClick(shown.heads()[0], Qt::LeftButton);
    settle();
    QTest::mouseClick(&shown.editor()->deleteButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(shown.heads().isEmpty());
    EXPECT_FALSE(shown.badge().isVisible());
    // An empty list of heads does not prove that the widgets are gone. Searching the card's
    // children does, once settle() has run the deferred deletes.
    EXPECT_EQ(shown.findChildren<StudioMarkHead*>().size(), 0);
}

} // namespace
} // namespace tarnwick
