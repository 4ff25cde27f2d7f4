/*
 * Presses the card's buttons with mouse clicks, or changes the model directly, then compares what
 * the model holds with what the card shows. The card and the test share one model, so most checks
 * read the marks, cuts and speeds back from it right after the click, with no wait between.
 * Restyles are counted as waits on a clock that stands still during a test, so a count grows as
 * soon as a restyle is asked for. The texts for rates and rows are checked last, as plain
 * functions without a card.
 */
#include "ui/studio/StudioEditCard.h"

#include "ui/deck/DeckBadge.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/deck/DeckSymbol.h"
#include "ui/kit/Mono.h"
#include "ui/kit/SymbolButton.h"
#include "ui/kit/ThemeText.h"
#include "ui/meetings/PlainTextButton.h"
#include "ui/studio/FlowButtons.h"
#include "ui/studio/StudioCardFixture.h"
#include "ui/studio/StudioEditRow.h"
#include "ui/studio/StudioEditTexts.h"

#include <QTest>

// The studio's "Cuts and speed" card over a minute-long screen recording:
// the marks set by its buttons at the playhead, the stretch cut out or
// given a rate, the pauses of the captions sped up, and the rows that undo.
namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;

// The fixture bears the name of the class it tests, so inside it the real card has to be reached
// through the global scope, which the alias does once for all tests.
class StudioEditCard : public test::StudioCardTest {
protected:
    using Card = ::tarnwick::StudioEditCard;

    // The card reads the model: it goes first.
    void TearDown() override
    {
        // The base TearDown destroys the model while this fixture's members still live, so the
        // order of members alone would not keep the card from outliving it.
        card.reset();
        StudioCardTest::TearDown();
    }

    // Builds the model first and the card over it, and may be called again within one test.
    // Without a recording the model is made but nothing is loaded into it.
    Card& shownCard(bool withRecording = true)
    {
        // A card from an earlier call refers to the model that is about to be replaced, so it has
        // to go before the new one is assigned.
        card.reset();
        if (withRecording)
            loaded(std::nullopt);
        else
            model = std::make_unique<StudioModel>(clock);
        card = std::make_unique<Card>(*model);
        card->resize(420, card->sizeHint().height());
        card->show();
        // Lays the children out now instead of at a later event, so the tests can click straight
        // away.
        card->layout()->activate();
        return *card;
    }
    // Moves the playhead before the click, because the mark buttons take their time from the
    // model. The ASSERT leaves only this helper: the test itself runs on after a failure here.
    void clickAt(QAbstractButton& button, double playhead)
    {
        model->setTime(playhead);
        ASSERT_TRUE(button.isVisible() && button.isEnabled()) << button.text().toStdString();
        QTest::mouseClick(&button, Qt::LeftButton);
    }
    // Finds a button by its exact title. Since a reference must be returned, a missing title
    // records a failure and yields the first button, so failures that follow in the same test may
    // only be its echo.
    FlowButton& action(const QString& title) const
    {
        for (FlowButton* cell : card->actions().cells())
            if (cell->text() == title)
                return *cell;
        ADD_FAILURE() << "no button " << title.toStdString();
        return *card->actions().cells().first();
    }
    // Joins symbol name and text, as in "scissors Cut 0:20–0:40", so one comparison covers the
    // kind, the wording and the order of the rows.
    QStringList rowTexts() const
    {
        QStringList texts;
        for (StudioEditRow* row : card->rows())
            texts.append(row->symbol().symbol() + u' ' + row->text().text());
        return texts;
    }

    std::unique_ptr<Card> card;
};

// With the start and the playhead both at 12.0 the stretch is empty, so the hint stays and the
// marked part is hidden. At 12.2 the playhead stands in for the missing end and 0.2 seconds are
// enough to show the part.
TEST_F(StudioEditCard, AStartAtThePlayheadIsNoStretchUntilThePlayheadMovesOn)
{
    Card& shown = shownCard();
    EXPECT_EQ(shown.caption()->text(), u"CUTS AND SPEED"_s);
    EXPECT_EQ(shown.markStartButton().text(), u"Mark start"_s);
    EXPECT_FALSE(shown.markEndButton().isEnabled());
    EXPECT_FALSE(shown.clearButton().isVisible());
    EXPECT_TRUE(shown.hint().isVisible());

    clickAt(shown.markStartButton(), 12.0);
    EXPECT_EQ(model->markIn(), 12.0);
    EXPECT_EQ(shown.markStartButton().text(), u"Move start here"_s);
    EXPECT_TRUE(shown.markEndButton().isEnabled());
    EXPECT_TRUE(shown.clearButton().isVisible());
    EXPECT_TRUE(shown.hint().isVisible()) << "no stretch yet";
    EXPECT_FALSE(shown.markedPart().isVisible());

    model->setTime(12.2);
    EXPECT_FALSE(shown.hint().isVisible());
    ASSERT_TRUE(shown.markedPart().isVisible());
    EXPECT_EQ(shown.markedText().text(), u"Marked 0:12–0:12"_s) << "whole seconds at both ends";
    QStringList titles;
    for (FlowButton* cell : shown.actions().cells())
        titles.append(cell->text());
    EXPECT_EQ(titles, (QStringList{u"Cut out"_s, u"×0.5 slower"_s, u"×1.5 faster"_s, u"×2 faster"_s,
                                   u"×4 faster"_s, u"×8 faster"_s, u"Normal speed"_s}));

    model->setTime(31);
    EXPECT_EQ(shown.markedText().text(), u"Marked 0:12–0:31"_s) << "a lone start follows the playhead";
    QTest::mouseClick(&shown.clearButton(), Qt::LeftButton);
    EXPECT_EQ(model->markIn(), std::nullopt);
    EXPECT_TRUE(shown.hint().isVisible());
    EXPECT_FALSE(shown.clearButton().isVisible());
}

// The marks are set backwards, start at 40 and end at 20, and still give the span 20–40. Cutting
// it leaves 60 − 20 = 40 seconds, which the badge shows although the clock has not moved.
TEST_F(StudioEditCard, AnEndBeforeTheStartCutsTheStretchBetweenAndTheBadgeShortens)
{
    Card& shown = shownCard();
    EXPECT_EQ(shown.badge().text(), u"1:00 of 1:00"_s);
    clickAt(shown.markStartButton(), 40);
    clickAt(shown.markEndButton(), 20);
    model->setTime(50);
    EXPECT_EQ(shown.markedText().text(), u"Marked 0:20–0:40"_s) << "a set end no longer follows the playhead";
    // Taken after the marks are set, so the difference counts the cut alone.
    const qsizetype before = restyles();
    QTest::mouseClick(&action(u"Cut out"_s), Qt::LeftButton);
    EXPECT_EQ(model->style().cuts, (QList<TimeSpan>{{20, 40}}));
    EXPECT_EQ(restyles(), before + 1);
    EXPECT_EQ(model->markIn(), std::nullopt);
    EXPECT_EQ(model->markOut(), std::nullopt);
    EXPECT_TRUE(shown.hint().isVisible());
    EXPECT_EQ(rowTexts(), QStringList{u"scissors Cut 0:20–0:40"_s});
    EXPECT_EQ(shown.badge().text(), u"0:40 of 1:00"_s);
}

// The stretch is 15–30 in each case. A span of 10–20 overlaps it and goes whole, its part from 10
// to 15 included, while one of 0–15 only touches it at 15 and stays. Normal speed removes
// overlapped spans and adds none.
TEST_F(StudioEditCard, ARateButtonReplacesEveryOverlappedSpeedWhole)
{
    const struct {
        const char* what;
        QList<SpeedSpan> before;
        QString button;
        QList<SpeedSpan> after;
    } cases[] = {
        {"×4 over part of a 2× span", {{10, 20, 2}}, u"×4 faster"_s, {{15, 30, 4}}},
        {"normal speed where no span is", {{40, 50, 2}}, u"Normal speed"_s, {{40, 50, 2}}},
        {"normal speed over a span", {{20, 25, 8}}, u"Normal speed"_s, {}},
        {"slower beside a span", {{0, 15, 1.5}}, u"×0.5 slower"_s, {{0, 15, 1.5}, {15, 30, 0.5}}},
    };
    for (const auto& each : cases) {
        // A new model for each case, so no marks, speeds or cuts carry over from the one before.
        shownCard();
        StudioStyle style;
        style.speeds = each.before;
        model->setStyle(style);
        clickAt(card->markStartButton(), 15);
        clickAt(card->markEndButton(), 30);
        // Read only now, because setting the style above may itself restyle.
        const qsizetype before = restyles();
        QTest::mouseClick(&action(each.button), Qt::LeftButton);
        EXPECT_EQ(model->style().speeds, each.after) << each.what;
        EXPECT_TRUE(model->style().cuts.isEmpty()) << each.what;
        EXPECT_EQ(restyles(), before + 1) << each.what << ": it restyles also when nothing changed";
        EXPECT_EQ(model->markIn(), std::nullopt) << each.what;
        EXPECT_EQ(model->markOut(), std::nullopt) << each.what;
    }
}

// Cuts come before speeds, and each group is ordered by its start. Undoing works by value and not
// by position: pressing it on one of the two 15–30 rows removes both.
TEST_F(StudioEditCard, TheRowsAreSortedForTheEyeAndEachUndoesEveryEqualSpan)
{
    Card& shown = shownCard();
    StudioStyle style;
    style.cuts = {{15, 30}, {10, 20}, {15, 30}};
    style.speeds = {{65, 90, 2}, {1, 2.4, 0.5}};
    model->setStyle(style);
    EXPECT_EQ(rowTexts(), (QStringList{u"scissors Cut 0:10–0:20"_s, u"scissors Cut 0:15–0:30"_s,
                                       u"scissors Cut 0:15–0:30"_s, u"hare ×0.5 0:01–0:02"_s,
                                       u"hare ×2 1:05–1:30"_s}));
    EXPECT_EQ(model->style().cuts.first(), (TimeSpan{15, 30})) << "the style keeps its own order";
    EXPECT_EQ(shown.rows().first()->undoButton().toolTip(), u"Undo this"_s);

    QTest::mouseClick(&shown.rows()[1]->undoButton(), Qt::LeftButton);
    EXPECT_EQ(model->style().cuts, (QList<TimeSpan>{{10, 20}})) << "both equal cuts go, the overlapping one stays";
    // The rows are fetched anew, since the first undo changed them; the last one is now ×2 from 65
    // to 90.
    QTest::mouseClick(&shown.rows().last()->undoButton(), Qt::LeftButton);
    EXPECT_EQ(model->style().speeds, (QList<SpeedSpan>{{1, 2.4, 0.5}}));
    EXPECT_EQ(rowTexts(), (QStringList{u"scissors Cut 0:10–0:20"_s, u"hare ×0.5 0:01–0:02"_s}));
    // The rows undone go once the click has ended.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Counts the child widgets instead of asking rows(), which would not reveal old rows still
    // hanging on the card.
    EXPECT_EQ(shown.findChildren<StudioEditRow*>().size(), 2);
}

// Each silence loses a quarter second at both ends before it is measured: 5 to 7.6 is 2.6 seconds,
// which leaves 2.1 and passes the limit of 1.5. The second press must not add the same spans
// again.
TEST_F(StudioEditCard, ThePausesButtonShowsWithCaptionsAndTwoPressesLeaveOneSpanPerPause)
{
    Card& shown = shownCard();
    EXPECT_FALSE(shown.pausesButton().isVisible());
    model->setTranscript({{0, 5, u"Hello"_s}, {7.6, 10, u"again"_s}, {11.9, 58, u"and a long talk"_s}});
    ASSERT_TRUE(shown.pausesButton().isVisible());
    EXPECT_EQ(shown.pausesButton().text(), u"Speed up pauses ×4"_s);
    EXPECT_EQ(shown.pausesButton().toolTip(),
              u"Where nobody speaks for more than 1.5 seconds, the video plays four times faster."_s);
    // A start is set so the test can see that this button leaves it alone, unlike the cut and rate
    // buttons, which clear both marks.
    model->setMarkIn(3);
    QTest::mouseClick(&shown.pausesButton(), Qt::LeftButton);
    QTest::mouseClick(&shown.pausesButton(), Qt::LeftButton);
    // 5.25–7.35 is a pause; the 1.9 s between 10 and 11.9 is 1.4 s after
    // the margins; from 58.25 to a quarter second before the end is the tail.
    EXPECT_EQ(model->style().speeds, (QList<SpeedSpan>{{5.25, 7.35, 4}, {58.25, model->duration() - 0.25, 4}}));
    EXPECT_EQ(model->markIn(), 3.0) << "the marks stay";
    model->setTranscript({});
    EXPECT_FALSE(shown.pausesButton().isVisible());
}

// Both lengths are written as zero instead of being left blank.
TEST_F(StudioEditCard, WithoutAProjectTheBadgeShowsNoLengths)
{
    Card& shown = shownCard(false);
    EXPECT_EQ(shown.badge().text(), u"0:00 of 0:00"_s);
    EXPECT_TRUE(shown.rows().isEmpty());
}

// Rates below 1 read as slower and the others here as faster. The button keeps two decimals where
// the row rounds to one, so 2.26 gives ×2.26 on the button and ×2.3 in the row.
TEST(StudioEditTexts, RatesAndSpeedRowsAreWrittenAsTheirNumbers)
{
    const struct {
        double rate;
        QString button;
        QString row;
    } cases[] = {
        {0.5, u"×0.5 slower"_s, u"×0.5 1:00–1:30"_s},
        {0.3, u"×0.3 slower"_s, u"×0.3 1:00–1:30"_s},
        {1.5, u"×1.5 faster"_s, u"×1.5 1:00–1:30"_s},
        {2, u"×2 faster"_s, u"×2 1:00–1:30"_s},
        {8, u"×8 faster"_s, u"×8 1:00–1:30"_s},
        {1.3, u"×1.3 faster"_s, u"×1.3 1:00–1:30"_s},
        {2.26, u"×2.26 faster"_s, u"×2.3 1:00–1:30"_s},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(StudioEditTexts::rateTitle(each.rate), each.button) << each.rate;
        EXPECT_EQ(StudioEditTexts::speedRow({60, 90, each.rate}), each.row) << each.rate;
    }
}

} // namespace
} // namespace tarnwick
