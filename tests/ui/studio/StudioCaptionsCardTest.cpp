/*
 * Follows the subtitles card through its states: nothing to listen to, listening, failed, and
 * lines that can be corrected, cut, jumped to and saved. The card watches a model, so most tests
 * change the model and read the card, or press the card and read the model. Speech recognition is
 * acted out by setting the model's progress and transcript, except in one test that starts it
 * without an engine. The fixture replaces models during a test, and the card has to be destroyed
 * before the model it was built over.
 */
#include "ui/studio/StudioCaptionsCard.h"

#include "core/theme/ControlInk.h"
#include "core/theme/ThemeRoles.h"
#include "llm/speech/SpeechEngine.h"
#include "ui/deck/DeckBadge.h"
#include "ui/deck/DeckMenu.h"
#include "ui/deck/DeckProgressCard.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/deck/DeckSwitchRow.h"
#include "ui/kit/Mono.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/SymbolButton.h"
#include "ui/kit/ThemeText.h"
#include "ui/meetings/PlainTextButton.h"
#include "ui/studio/StudioCaptionRow.h"
#include "ui/studio/StudioCardFixture.h"
#include "ui/studio/StudioRowLabel.h"
#include "ui/studio/StudioSlider.h"

#include <QDir>
#include <QPointer>
#include <QTest>

// The studio's "Subtitles" card: over the minute-long silent recording, a
// two-second one with sound made by ffmpeg, or a project in a temporary
// folder whose subtitle files it writes.
namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;
using Place = StudioStyle::CaptionPlace;

class StudioCaptionsCard : public test::StudioCardTest {
protected:
    using Card = ::tarnwick::StudioCaptionsCard;

    // The card was given the model by reference, so it goes before the fixture's own teardown.
    void TearDown() override
    {
        card.reset();
        StudioCardTest::TearDown();
    }
    Card& cardOver(StudioModel& studio, bool remote = false)
    {
        // An earlier card is destroyed before the new one is built, so two cards are not alive
        // over models at the same time.
        card.reset();
        card = std::make_unique<Card>(
            studio, [this](const QUrl& file) { saved.append(file); },
            [remote]() -> QCoro::Task<bool> { co_return remote; });
        card->resize(420, 700);
        card->show();
        card->layout()->activate();
        return *card;
    }
    // A project of a minute with one sound track, in a folder of its own,
    // holding `lines`.
    StudioModel& talk(const QList<CaptionLine>& lines)
    {
        // Replacing the model below would leave an existing card with a dangling reference, so the
        // card goes first.
        card.reset();
        folder = temp.folder(u"talks"_s);
        const QUrl recording = QUrl::fromLocalFile(folder + u"/talk.mov"_s);
        model = std::make_unique<StudioModel>(clock);
        // The project is put together by hand and no video is written: a length of 60 s and one
        // sound span are enough for the card to offer subtitles.
        StudioRender::Project project;
        project.url = recording;
        project.source.size = {64, 48};
        project.source.duration = 60;
        project.source.audio = {{0, 60}};
        model->setUrl(recording);
        model->setProject(project);
        model->setTranscript(lines);
        return *model;
    }
    // Joins time and text of a row, as in "1:05 Three", so one comparison covers the order, the
    // clock format and the words.
    QStringList rowTexts() const
    {
        QStringList texts;
        for (StudioCaptionRow* row : card->rows())
            texts.append(row->timeButton().label().text() + u' ' + row->field().toPlainText());
        return texts;
    }

    std::unique_ptr<Card> card;
    QList<QUrl> saved;
    QString folder;
};

TEST_F(StudioCaptionsCard, MakeSubtitlesNeedsARecordingWithSound)
{
    // This recording is loaded without any sound track, so the button is off and the reason is
    // shown.
    Card& silent = cardOver(loaded(std::nullopt));
    EXPECT_EQ(silent.caption()->text(), u"SUBTITLES"_s);
    EXPECT_TRUE(silent.intro().isVisible());
    EXPECT_FALSE(silent.makeButton().isEnabled());
    EXPECT_TRUE(silent.noSound().isVisible());
    EXPECT_EQ(silent.noSound().text(), u"This video has no sound."_s);
    EXPECT_FALSE(silent.badge().isVisible());
    EXPECT_FALSE(silent.linesPart().isVisible());

    const QString voiced = temp.folder(u"voiced"_s) + u"/voiced.mp4"_s;
    // Two generated inputs, a plain picture and a tone of two seconds, give a real file whose
    // sound track has to be found by loading it.
    ASSERT_TRUE(test::makeWithFfmpeg(voiced, {"-f", "lavfi", "-i", "color=gray:s=64x48:r=5:d=2", "-f", "lavfi",
                                              "-i", "sine=frequency=440:duration=2", "-c:v", "libx264", "-preset",
                                              "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest"}));
    // Card first, then model, as in the helpers: the assignment below destroys the model that the
    // old card refers to.
    card.reset();
    model = std::make_unique<StudioModel>(clock);
    test::runTask(model->load(QUrl::fromLocalFile(voiced)));
    ASSERT_EQ(model->project()->source.audioCount(), 1);
    Card& sounding = cardOver(*model);
    EXPECT_TRUE(sounding.makeButton().isEnabled());
    EXPECT_FALSE(sounding.noSound().isVisible());

    card.reset();
    model = std::make_unique<StudioModel>(clock);
    Card& empty = cardOver(*model);
    // A model without a project counts as one without sound, and the same sentence is shown.
    EXPECT_FALSE(empty.makeButton().isEnabled()) << "no project";
    EXPECT_TRUE(empty.noSound().isVisible());
}

TEST_F(StudioCaptionsCard, ListeningCutsThePercentageAndNamesTheEngineThatHears)
{
    // The fraction is cut and not rounded, so 0.999 gives 99% and 100% is reached at 1.0 itself.
    const struct {
        bool remote;
        double fraction;
        QString title;
    } cases[] = {
        {false, 0, u"PocketSphinx is listening… 0%"_s},
        {false, 0.999, u"PocketSphinx is listening… 99%"_s},
        {false, 1.0, u"PocketSphinx is listening… 100%"_s},
        {true, 0.5, u"OpenAI is listening… 50%"_s},
    };
    for (const auto& each : cases)
        EXPECT_EQ(Card::listening(each.remote, each.fraction), each.title) << each.fraction;

    for (const bool remote : {false, true}) {
        Card& shown = cardOver(talk({}), remote);
        // The card learns through a coroutine whether the engine is remote, so the texts are
        // compared once the answer has arrived.
        test::spinUntil([&] { return shown.remote() == remote; });
        // Sets the state of a run by hand, so no engine is needed to see the progress card.
        model->setTranscribing(true);
        model->setTranscribeProgress(0.999);
        EXPECT_TRUE(shown.progress().isVisible());
        EXPECT_FALSE(shown.intro().isVisible());
        EXPECT_EQ(shown.progress().title().text(), Card::listening(remote, 0.999));
        EXPECT_EQ(shown.progress().note().text(), remote ? u"The sound is sent to OpenAI to be heard."_s
                                                          : u"On this computer, nothing is uploaded."_s);
        EXPECT_DOUBLE_EQ(shown.progress().fraction(), 0.999);
        EXPECT_FALSE(shown.linesPart().isVisible()) << "no lines yet";
        // Lines that arrive during a run appear below the progress card and do not replace it.
        model->setTranscript({{1, 2, u"Hello"_s}});
        EXPECT_TRUE(shown.progress().isVisible()) << "an earlier transcript under a new run";
        EXPECT_TRUE(shown.linesPart().isVisible());
        model->setTranscribing(false);
        EXPECT_FALSE(shown.progress().isVisible());
        // The run is over but there are lines, so the card does not go back to its introduction.
        EXPECT_FALSE(shown.intro().isVisible());
    }
}

TEST_F(StudioCaptionsCard, AStartWithoutAnEngineShowsItsSentenceInTheErrorLine)
{
    Card& shown = cardOver(talk({}));
    EXPECT_FALSE(shown.errorLine().isVisible());
    QTest::mouseClick(&shown.makeButton(), Qt::LeftButton);
    test::spinUntil([this] { return !model->transcribing(); });
    // The wait above ends whenever no run is going on. The error is what shows that the press did
    // start one and that it failed.
    ASSERT_TRUE(model->transcribeError());
    EXPECT_TRUE(shown.errorLine().isVisible());
    EXPECT_EQ(shown.errorText().text(), SpeechEngine::Failure::noModel().message());
    EXPECT_TRUE(shown.intro().isVisible()) << "the error shows under the action area";
}

TEST_F(StudioCaptionsCard, TheBadgeCountsTheLinesAndTheCurrentLineIsOrangeFromItsStartToBeforeItsEnd)
{
    // One line first, because the badge uses the singular for it and the plural for three.
    Card& shown = cardOver(talk({{0, 2, u"One"_s}}));
    EXPECT_EQ(shown.badge().text(), u"1 line"_s);
    // The second line starts where the first ends, which makes time 2 the case to decide. The
    // third starts at 65 s, past a minute, and so reads 1:05.
    model->setTranscript({{0, 2, u"One"_s}, {2, 4, u"Two"_s}, {65, 70, u"Three"_s}});
    EXPECT_EQ(shown.badge().text(), u"3 lines"_s);
    EXPECT_EQ(rowTexts(), (QStringList{u"0:00 One"_s, u"0:02 Two"_s, u"1:05 Three"_s}));
    EXPECT_EQ(shown.rows()[0]->timeButton().toolTip(), u"Go to this line"_s);

    model->setTime(2);
    EXPECT_FALSE(shown.rows()[0]->current()) << "at its end a line is over";
    EXPECT_TRUE(shown.rows()[1]->current()) << "the next one starts there";
    EXPECT_EQ(shown.rows()[1]->timeButton().label().ink(), Theme::readable(signalOrange()));
    EXPECT_EQ(shown.rows()[0]->timeButton().label().ink(), Theme::textDim().resolve());

    QTest::mouseClick(&shown.rows()[2]->timeButton(), Qt::LeftButton);
    // The press moves the model to the line's start, and the row becomes current from the model's
    // new time.
    EXPECT_EQ(model->time(), 65.0);
    EXPECT_TRUE(shown.rows()[2]->current());
}

TEST_F(StudioCaptionsCard, ACutLineIsStruckThroughAndItsButtonPutsBackEveryCutHoldingItsMiddle)
{
    Card& shown = cardOver(talk({{0, 4, u"Half cut"_s}, {6.5, 9, u"Kept"_s}}));
    StudioStyle style = model->style();
    // The first line runs from 0 to 4 with its middle at 2, which lies in both 1 to 5 and 0 to
    // 2.5. The second has its middle at 7.75, outside 6 to 7, so it counts as kept although the
    // two overlap from 6.5.
    style.cuts = {{1, 5}, {0, 2.5}, {6, 7}};
    model->setStyle(style);
    // These references are used again after both presses, so a change of the cuts has to update
    // the rows in place.
    StudioCaptionRow& cut = *shown.rows()[0];
    StudioCaptionRow& kept = *shown.rows()[1];
    EXPECT_TRUE(cut.cut()) << "its middle, 2, lies in a cut that covers it only in part";
    EXPECT_TRUE(cut.field().struckOut());
    EXPECT_TRUE(cut.field().font().strikeOut());
    EXPECT_EQ(cut.cutButton().symbol(), u"arrow.uturn.backward.circle"_s);
    EXPECT_EQ(cut.cutButton().toolTip(), u"Put this part back"_s);
    EXPECT_FALSE(kept.cut());
    EXPECT_EQ(kept.cutButton().symbol(), u"scissors"_s);
    EXPECT_EQ(kept.cutButton().toolTip(), u"Cut this part out of the video"_s);

    const qsizetype before = restyles();
    QTest::mouseClick(&cut.cutButton(), Qt::LeftButton);
    // Both cuts that hold 2 are gone. Taking out just one would leave the line cut and the button
    // seemingly without effect.
    EXPECT_EQ(model->style().cuts, (QList<TimeSpan>{{6, 7}}));
    EXPECT_FALSE(cut.cut());
    EXPECT_FALSE(cut.field().font().strikeOut());
    QTest::mouseClick(&kept.cutButton(), Qt::LeftButton);
    // The new cut is appended as it is, even though it overlaps the one before it. Nothing is
    // merged in the stored list.
    EXPECT_EQ(model->style().cuts, (QList<TimeSpan>{{6, 7}, {6.5, 9}})) << "one span, the line's own";
    EXPECT_TRUE(kept.cut());
    EXPECT_EQ(restyles(), before + 2);
}

TEST_F(StudioCaptionsCard, TheSwitchShowsPlaceAndSizeWithTheStoredValues)
{
    Card& shown = cardOver(talk({{1, 2, u"Hello"_s}}));
    StudioStyle style = model->style();
    style.captions = false;
    // Values set while the subtitles are off, so that the controls have to show what was stored
    // once they appear.
    style.captionPlace = Place::top;
    style.captionScale = 1.4;
    model->setStyle(style);
    EXPECT_FALSE(shown.placeRow().isVisible());
    EXPECT_FALSE(shown.sizeSlider().isVisible());
    QTest::mouseClick(&shown.showSwitch().toggle(), Qt::LeftButton);
    EXPECT_TRUE(model->style().captions);
    EXPECT_TRUE(shown.placeRow().isVisible());
    EXPECT_TRUE(shown.sizeSlider().isVisible());
    EXPECT_EQ(shown.placeMenu().currentTitle(), u"Top"_s);
    EXPECT_EQ(shown.sizeSlider().slider().lower(), 0.6);
    EXPECT_EQ(shown.sizeSlider().slider().upper(), 1.8);
    EXPECT_EQ(shown.sizeSlider().title().text(), u"Text size"_s);
    QTest::mouseClick(&shown.showSwitch().toggle(), Qt::LeftButton);
    EXPECT_FALSE(shown.placeRow().isVisible());
    EXPECT_EQ(model->style().captionScale, 1.4) << "hidden, the values stay";
}

TEST_F(StudioCaptionsCard, TypingCorrectsTheLineAndKeepsItsField)
{
    Card& shown = cardOver(talk({{1, 2, u"Helo"_s}, {3, 4, u"World"_s}}));
    // A QPointer becomes null when its object is deleted, so it can tell whether the field being
    // typed in was thrown away by a rebuild.
    QPointer<StudioCaptionField> field = &shown.rows()[0]->field();
    field->setFocus();
    field->moveCursor(QTextCursor::End);
    QTest::keyClicks(field, u"!"_s);
    field->moveCursor(QTextCursor::Start);
    field->moveCursor(QTextCursor::NextCharacter);
    field->moveCursor(QTextCursor::NextCharacter);
    field->moveCursor(QTextCursor::NextCharacter);
    // After three steps the cursor stands behind "Hel", so this letter turns "Helo!" into "Hello!"
    // and leaves the cursor at 4.
    QTest::keyClicks(field, u"l"_s);
    // A field passed to deleteLater() would still exist here. Carrying out those deletions now
    // lets the check below see it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(field);
    EXPECT_EQ(model->transcript()[0].text, u"Hello!"_s);
    EXPECT_EQ(field->toPlainText(), u"Hello!"_s);
    EXPECT_EQ(field->textCursor().position(), 4) << "the cursor stays where the user typed";
    EXPECT_EQ(model->transcript()[1].text, u"World"_s);
}

TEST_F(StudioCaptionsCard, SavingTwiceWritesTwoFilesLeavingOutTheCutLine)
{
    Card& shown = cardOver(talk({{1, 2, u"Hello"_s}, {5, 6, u"Gone"_s}, {8, 9, u"World"_s}}));
    StudioStyle style = model->style();
    // The cut from 4 to 7 holds 5.5, the middle of the second line. It takes 3 s out, so the third
    // line moves from 8 to 5.
    style.cuts = {{4, 7}};
    model->setStyle(style);
    EXPECT_TRUE(shown.rows()[1]->cut());
    QTest::mouseClick(&shown.saveButton(), Qt::LeftButton);
    // The second save starts after the first has reported its file, because its name depends on
    // the first one being there.
    test::spinUntil([this] { return saved.size() == 1; });
    QTest::mouseClick(&shown.saveButton(), Qt::LeftButton);
    test::spinUntil([this] { return saved.size() == 2; });
    EXPECT_EQ(saved[0].toLocalFile(), folder + u"/talk Studio.srt"_s);
    EXPECT_EQ(saved[1].toLocalFile(), folder + u"/talk Studio 2.srt"_s);
    // The second file is read, which shows that a repeated save writes the whole content again
    // under its new name.
    QFile written(saved[1].toLocalFile());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(written.readAll()),
              u"1\n00:00:01,000 --> 00:00:02,000\nHello\n\n2\n00:00:05,000 --> 00:00:06,000\nWorld\n"_s)
        << "the cut line is left out and the later one moves up by the cut";
    EXPECT_FALSE(shown.errorLine().isVisible());
}

} // namespace
} // namespace tarnwick
