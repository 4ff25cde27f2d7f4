/*
 * Runs the studio page both as a sheet and inside a tool tab, and checks its cards, texts, sizes
 * and the effect it has on the panes. A test first makes its files in folder v, then calls
 * openTab() or openSheet(), which list that folder and put the page in the window, and waits with
 * loaded() if a video is to open. Tests about a passing state skip the loading and set the model's
 * phase or project by hand. The page is read after settle() where its layout or cards may still be
 * changing.
 */
#include "ui/studio/StudioSheet.h"

#include "capture/studio/CursorTrack.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "state/AppState.h"
#include "state/tools/ToolTabs.h"
#include "core/theme/ThemeRoles.h"
#include "support/EventLoop.h"
#include "support/RunTask.h"
#include "support/MediaFixtures.h"
#include "ui/PaneFixture.h"
#include "ui/deck/DeckBadge.h"
#include "ui/deck/DeckCard.h"
#include "ui/deck/DeckSourceCard.h"
#include "ui/kit/Mono.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/sheets/SheetRouter.h"
#include "ui/kit/FittedPicture.h"
#include "ui/studio/StudioMarkButtons.h"
#include "ui/studio/StudioMarkOverlay.h"
#include "ui/studio/StudioMarksCard.h"
#include "ui/studio/StudioPlayerView.h"
#include "ui/studio/StudioPreviewFrame.h"
#include "ui/studio/StudioSheetState.h"
#include "ui/studio/StudioSoundCard.h"
#include "ui/tools/ToolTabContent.h"
#include "ui/tools/ToolTabView.h"

#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

// The studio's page as a sheet and in a tool tab, over a real application
// state and clips made by ffmpeg.
namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;
using Sheet = ::tarnwick::StudioSheet;
using Card = StudioSheetTexts::Card;
using Phase = StudioModel::Phase;

class StudioSheet : public test::PaneWidgetTest {
protected:
    void SetUp() override
    {
        // Gives the page a dismiss action to find in its environment, one that does nothing.
        ViewEnvironment::set<SheetDismissKey>(window, [] {});
        // Constructed with the window as parent, the layout installs itself there and is owned by
        // it. Without margins the page gets the full size of the window, which the size test
        // compares.
        new QVBoxLayout(&window);
        window.layout()->setContentsMargins(0, 0, 0, 0);
    }

    // Makes a small video with ffmpeg, by default two seconds of grey at 64 by 48. The input comes
    // before the encoder options, and the name's ending chooses the container. A failure is only
    // recorded here, since a function that returns a value cannot use the fatal assertions.
    QUrl clip(const QString& name, const QStringList& input = {"-f", "lavfi", "-i", "color=gray:s=64x48:r=10:d=2"})
    {
        temp.folder(u"v"_s);
        const QString path = temp / (u"v/"_s + name);
        EXPECT_TRUE(test::makeWithFfmpeg(path, input + QStringList{"-c:v", "libx264", "-preset", "ultrafast",
                                                                   "-pix_fmt", "yuv420p"}));
        return fileURL(path);
    }
    // A file that is no video, for tests that need the page without a recording.
    QUrl text(const QString& name)
    {
        return fileURL(temp.file("v/" + name.toUtf8(), "some words"));
    }

    // Lists folder v on the left, opens the tool tab there and shows that tab's view, then finds
    // the page inside it. The folder must exist by then; sources made in the argument list do, as
    // arguments are evaluated before the call.
    Sheet& openTab(const QList<QUrl>& sources, QSize size = {1000, 900})
    {
        list(PaneSide::left, u"v"_s);
        EXPECT_TRUE(state().toolTabs().openToolTab(ToolTab::Kind::studio, sources, PaneSide::left));
        TabModel& tab = *state().pane(PaneSide::left).activeTab();
        // A plain pointer into the tab, which keeps the ownership; it is valid only while the tab
        // is open.
        tool = tab.toolTab().get();
        host = new ToolTabView(state(), tab);
        window.layout()->addWidget(host);
        showWindow(size.width(), size.height());
        sheet = host->findChild<Sheet*>();
        EXPECT_NE(sheet, nullptr);
        return *sheet;
    }
    // Builds the page with null in place of a tool tab. What it opens comes from the selected
    // files, so an empty selection leaves the model for the test to fill.
    Sheet& openSheet(const QStringList& selected)
    {
        list(PaneSide::left, u"v"_s, selected);
        sheet = new Sheet(state(), nullptr);
        window.layout()->addWidget(sheet);
        showWindow(1000, 900);
        return *sheet;
    }
    // Waits for the loading to end either way. True can also mean that it failed, so a test that
    // needs a playable video checks more than this.
    bool loaded() const
    {
        return test::spinUntil([this] {
            const Phase::Kind kind = sheet->model().phase().kind;
            return kind == Phase::Kind::ready || kind == Phase::Kind::failed;
        });
    }

    ToolTab* tool = nullptr;
    ToolTabView* host = nullptr;
    // The window owns the page. A test that deletes it by hand must set this again before using it
    // or calling loaded().
    Sheet* sheet = nullptr;
};

TEST_F(StudioSheet, IsTheViewOfTheStudioAsSheetAndTab)
{
    EXPECT_TRUE(ToolViews::available(SheetKind::studio));
    EXPECT_TRUE(ToolTabContent::hasBody(ToolTab::Kind::studio));
}

TEST_F(StudioSheet, WithoutARecordingItAsksForOneAndShowsNoCards)
{
    Sheet& shown = openTab({text(u"notes.txt"_s)});
    settle();
    EXPECT_EQ(shown.model().phase(), Phase::idle());
    EXPECT_EQ(shown.sourceCard().title().text(), "No recording");
    EXPECT_EQ(shown.sourceCard().note().text(), " ");
    EXPECT_TRUE(shown.emptyHint().isVisible());
    EXPECT_EQ(shown.emptyHint().text(), "Select a screen recording or another video to polish it.");
    EXPECT_EQ(shown.card(Card::preview), nullptr);
    EXPECT_FALSE(shown.failureLine().isVisible());
    EXPECT_EQ(shown.scaffold().head(), DeckHead{});
}

TEST_F(StudioSheet, OpeningShowsOnlyTheNoteThenTheCards)
{
    const QUrl video = clip(u"talk.mp4"_s);
    Sheet& shown = openSheet({});
    StudioModel& model = shown.model();
    // The phase is set without starting a load, which holds the page in its opening state for as
    // long as the checks take.
    model.setUrl(video);
    model.setPhase(Phase::loading());
    settle();
    EXPECT_EQ(shown.sourceCard().title().text(), "talk.mp4");
    EXPECT_EQ(shown.sourceCard().note().text(), "Opening…");
    EXPECT_FALSE(shown.emptyHint().isVisible());
    EXPECT_EQ(shown.card(Card::preview), nullptr);

    // Runs the load to its end, so nothing needs to be waited for but the page's own update.
    test::runTask(model.load(video));
    settle();
    EXPECT_EQ(shown.sourceCard().note().text(), "64×48 · 0:02");
    ASSERT_NE(shown.card(Card::preview), nullptr);
    EXPECT_TRUE(shown.card(Card::preview)->isVisible());
    EXPECT_EQ(shown.previewHint().text(), "Drag the edges of the bar to trim.");
    EXPECT_EQ(shown.scaffold().head(), DeckHead{});
}

TEST_F(StudioSheet, AVideoFromElsewhereShowsTheLookCardsButNoCameraSoundOrCursor)
{
    Sheet& shown = openTab({clip(u"talk.mp4"_s)});
    ASSERT_TRUE(loaded());
    settle();
    // No caption means that the card must not exist at all, rather than be hidden.
    const struct {
        Card card;
        std::optional<QString> caption;
    } cases[] = {
        {Card::frame, u"FRAME"_s}, {Card::zoom, u"ZOOM"_s}, {Card::camera, std::nullopt},
        {Card::sound, std::nullopt}, {Card::cursor, std::nullopt},
        {Card::edit, u"CUTS AND SPEED"_s}, {Card::captions, u"SUBTITLES"_s}, {Card::marks, u"MARKS"_s},
    };
    for (const auto& each : cases) {
        // The cast passes a null card through as null, so one comparison covers both the missing
        // and the present cards.
        auto* card = qobject_cast<DeckCard*>(shown.card(each.card));
        EXPECT_EQ(card != nullptr, each.caption.has_value()) << int(each.card);
        if (card && each.caption) {
            EXPECT_EQ(card->caption()->text(), *each.caption);
        }
    }
    auto* badge = shown.card(Card::zoom)->findChild<DeckBadge*>();
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->text(), u"no clicks recorded"_s);
    EXPECT_TRUE(badge->isVisible());
    // The zoom card follows the preview's frame card in the column.
    EXPECT_LT(shown.card(Card::frame)->y(), shown.card(Card::zoom)->y());
    // The edit cards come between the preview and the look cards.
    EXPECT_LT(shown.card(Card::preview)->y(), shown.card(Card::edit)->y());
    EXPECT_LT(shown.card(Card::edit)->y(), shown.card(Card::captions)->y());
    EXPECT_LT(shown.card(Card::captions)->y(), shown.card(Card::marks)->y());
    EXPECT_LT(shown.card(Card::marks)->y(), shown.card(Card::background)->y());
}

TEST_F(StudioSheet, TheMarkOverlayCoversThePreviewPictureAndOutlinesAMarkAddedInTheCard)
{
    Sheet& shown = openTab({clip(u"talk.mp4"_s)});
    ASSERT_TRUE(loaded());
    settle();
    StudioMarkOverlay& overlay = shown.markOverlay();
    QWidget& picture = shown.playerView().picture();
    // As a child of the picture the overlay uses the picture's own coordinates, so covering it
    // means having its rectangle.
    EXPECT_EQ(overlay.parentWidget(), &picture);
    EXPECT_EQ(overlay.geometry(), picture.rect());
    EXPECT_FALSE(overlay.shownMark());
    auto* marks = qobject_cast<StudioMarksCard*>(shown.card(Card::marks));
    ASSERT_NE(marks, nullptr);
    // The first button adds a text mark, which starts with the words checked below.
    QTest::mouseClick(marks->addButtons().first(), Qt::LeftButton);
    ASSERT_TRUE(overlay.shownMark()) << "the new mark is selected and outlined";
    EXPECT_EQ(overlay.shownMark()->text, u"Look here"_s);
}

TEST_F(StudioSheet, AScreenRecordingWithItsPointerApartShowsTheSoundAndCursorCards)
{
    const QUrl video = clip(u"talk.mp4"_s);
    CursorTrack track;
    track.points = {{0, 0.5, 0.5, 0}, {2, 0.5, 0.5, 0}};
    track.clicks = {{1, 0.5, 0.5, -1}};
    track.audioTracks = QStringList{u"mic"_s};
    track.cursorSeparate = true;
    // Saved before the tab opens, because opening it starts the load that looks for the track. The
    // one click in it becomes the one zoom on the badge.
    ASSERT_TRUE(track.save(video, StudioModel::tracksFolder()));
    Sheet& shown = openTab({video});
    ASSERT_TRUE(loaded());
    settle();
    EXPECT_NE(qobject_cast<StudioSoundCard*>(shown.card(Card::sound)), nullptr);
    EXPECT_NE(shown.card(Card::cursor), nullptr);
    EXPECT_EQ(shown.card(Card::camera), nullptr) << "no camera recorded";
    EXPECT_EQ(shown.card(Card::zoom)->findChild<DeckBadge*>()->text(), u"1 zoom"_s);
    EXPECT_LT(shown.card(Card::sound)->y(), shown.card(Card::cursor)->y());
}

TEST_F(StudioSheet, AFileWithoutPictureShowsTheFailureAndNeitherCardsNorHint)
{
    // A tone with the video switched off gives a valid file that holds sound alone, so it opens
    // but has no picture to show.
    const QUrl voice = clip(u"voice.mp4"_s, {"-f", "lavfi", "-i", "sine=duration=1", "-vn"});
    Sheet& shown = openTab({voice});
    ASSERT_TRUE(loaded());
    settle();
    EXPECT_EQ(shown.scaffold().head().state, "FAILED");
    EXPECT_TRUE(shown.failureLine().isVisible());
    EXPECT_EQ(shown.failureText().text(),
              u"\u201Cvoice.mp4\u201D has no video track. Choose a screen recording or another video."_s);
    EXPECT_FALSE(shown.emptyHint().isVisible());
    EXPECT_EQ(shown.card(Card::preview), nullptr);
}

TEST_F(StudioSheet, TheHeadFollowsTheExportAndTheTabIsBusyMeanwhile)
{
    // A text file starts no load that could change the phase while the rows below set it by hand.
    Sheet& shown = openTab({text(u"notes.txt"_s)});
    settle();
    // The ready row comes after the failed one to show that the word and its colour are taken away
    // again.
    const struct {
        Phase phase;
        std::optional<QString> word;
        std::optional<QColor> colour;
        bool busy;
    } cases[] = {
        {Phase::exporting(), u"EXPORTING"_s, signalOrange(), true},
        {Phase::done(QUrl::fromLocalFile(u"/v/a Studio.mp4"_s)), u"DONE"_s, doneGreen(), false},
        {Phase::failed(u"It failed."_s), u"FAILED"_s, Theme::danger(), false},
        {Phase::ready(), std::nullopt, std::nullopt, false},
    };
    for (const auto& each : cases) {
        shown.model().setPhase(each.phase);
        EXPECT_EQ(shown.scaffold().head().state, each.word);
        EXPECT_EQ(shown.scaffold().head().stateColor, each.colour);
        EXPECT_EQ(tool->busy(), each.busy);
    }
    // The tab's stop raises the model's cancel flag.
    ASSERT_TRUE(tool->onStop());
    tool->onStop()();
    EXPECT_TRUE(shown.model().flag()->isCancelled());
}

TEST_F(StudioSheet, ClosingTheSheetRaisesTheFlagOfWhatRuns)
{
    Sheet& shown = openSheet({});
    // A shared copy keeps the flag alive to be read after the page and its model are gone.
    const std::shared_ptr<CancelFlag> flag = shown.model().flag();
    window.layout()->removeWidget(sheet);
    // Deleted directly and not through the event loop, so the flag must be raised by the time the
    // destructors have run.
    delete sheet;
    sheet = nullptr;
    EXPECT_TRUE(flag->isCancelled()) << "a transcription under way stops with the sheet";
}

TEST_F(StudioSheet, AsASheetItMeasuresItsSizeInATabItTakesTheTabs)
{
    Sheet& asSheet = openSheet({});
    EXPECT_EQ(asSheet.size(), QSize(Sheet::kWidth, Sheet::kHeight));
    window.layout()->removeWidget(sheet);
    delete sheet;
    // Sets the member pointer to the new page, so the deleted one is not used again.
    Sheet& inTab = openTab({text(u"notes.txt"_s)}, {1100, 700});
    settle();
    EXPECT_EQ(inTab.width(), host->width());
    // The window is 700 high, and the tab's view may keep some of that for itself, so there is
    // only a lower bound.
    EXPECT_GT(inTab.height(), 600);
}

TEST_F(StudioSheet, TheFirstShowingOpensTheLastVideoAndEveryHidingPauses)
{
    const QUrl first = clip(u"first.mp4"_s);
    const QUrl second = clip(u"second.mov"_s);
    // The names are given in the opposite order to the listing, so opening the last in listing
    // order differs from opening the last one named.
    Sheet& shown = openSheet({u"second.mov"_s, u"first.mp4"_s});
    ASSERT_TRUE(loaded());
    EXPECT_EQ(shown.model().url(), second) << "the selection in listing order: first.mp4, then second.mov";
    EXPECT_EQ(shown.model().phase(), Phase::ready());

    // The spies start after the first load, so whatever they count comes from the later showings.
    QSignalSpy urls(&shown.model(), &StudioModel::urlChanged);
    QSignalSpy phases(&shown.model(), &StudioModel::phaseChanged);
    for (int round = 0; round < 2; ++round) {
        shown.model().player().play();
        // Without a running player a rate of 0 after hiding would prove nothing.
        ASSERT_NE(shown.model().player().rate(), 0);
        shown.hide();
        EXPECT_EQ(shown.model().player().rate(), 0) << round;
        shown.show();
        settle();
    }
    EXPECT_EQ(urls.count(), 0) << "a further showing opens nothing";
    EXPECT_EQ(phases.count(), 0);

    window.layout()->removeWidget(sheet);
    delete sheet;
    // Another selection is made before the new page is built, so its video shows that it read the
    // selection afresh.
    list(PaneSide::left, u"v"_s, {u"first.mp4"_s});
    sheet = new Sheet(state(), nullptr);
    window.layout()->addWidget(sheet);
    settle();
    ASSERT_TRUE(loaded());
    EXPECT_EQ(sheet->model().url(), first) << "a sheet made anew opens again";
}

TEST_F(StudioSheet, TheNoteAndHintSayWhatTheRecordingHolds)
{
    // The project is set by hand for each row, so the files it names need not exist: the texts and
    // the list of cards come from the project's fields.
    Sheet& shown = openSheet({});
    CursorTrack clicks;
    clicks.clicks = {{1, 0, 0, -1}, {2, 0, 0, -1}, {3, 0, 0, -1}};
    clicks.audioTracks = QStringList{u"system"_s, u"mic"_s};
    // Starts as a copy with the same three clicks, then loses its sound tracks, so the note names
    // no microphone and the sound card gives way to the cursor card.
    CursorTrack separate = clicks;
    separate.cursorSeparate = true;
    separate.audioTracks.reset();
    const StudioRender::CameraClip camera{QUrl::fromLocalFile(u"/t/c.mov"_s), 0, 10};

    const struct {
        const char* what;
        std::optional<CursorTrack> track;
        std::optional<StudioRender::CameraClip> camera;
        QString note;
        bool zoomSentence;
        QList<Card> extra;
    } cases[] = {
        {"a video from elsewhere", std::nullopt, std::nullopt, u"1920×1080 · 2:05"_s, false, {}},
        {"a recording with all", clicks, camera, u"1920×1080 · 2:05 · 3 clicks · camera · microphone"_s, true,
         {Card::camera, Card::sound}},
        {"the pointer apart", separate, std::nullopt, u"1920×1080 · 2:05 · 3 clicks"_s, true, {Card::cursor}},
    };
    for (const auto& each : cases) {
        StudioRender::Project project;
        project.url = QUrl::fromLocalFile(u"/t/rec.mov"_s);
        project.source.size = {1920, 1080};
        // Two minutes and 5.4 seconds, shown rounded as 2:05.
        project.source.duration = 125.4;
        project.track = each.track;
        project.camera = each.camera;
        shown.model().setProject(project);
        EXPECT_EQ(StudioSheetTexts::sourceNote(shown.model()), each.note) << each.what;
        EXPECT_EQ(StudioSheetTexts::previewHint(shown.model()).contains(u"Orange marks are zooms"_s), each.zoomSentence)
            << each.what;
        // The cards that every project has come first, then those this recording adds, and the
        // export card closes the list.
        QList<Card> cards{Card::preview, Card::edit, Card::captions, Card::marks, Card::background, Card::frame,
                          Card::zoom};
        cards += each.extra;
        cards.append(Card::exporting);
        EXPECT_EQ(StudioSheetTexts::shownCards(project), cards) << each.what;
    }
}

TEST_F(StudioSheet, ThePreviewHasTheExportsProportion)
{
    const QUrl video = clip(u"wide.mp4"_s, {"-f", "lavfi", "-i", "color=gray:s=160x90:r=10:d=1"});
    Sheet& shown = openTab({video});
    ASSERT_TRUE(loaded());
    StudioStyle style = shown.model().style();
    // With no padding and the source's own aspect, the export has exactly the shape of the clip,
    // 160 by 90.
    style.padding = 0;
    style.aspect = StudioStyle::Aspect::source;
    shown.model().setStyle(style);
    settle();
    // Asks for a fixed box instead of the widget's present size, so the result does not depend on
    // the window. The cast holds only while the preview frame is of this type.
    const QRect wide = static_cast<StudioPreviewFrame&>(shown.previewFrame()).contentRect({800, 460});
    EXPECT_NEAR(double(wide.width()) / wide.height(), 16.0 / 9, 0.01);
    auto& frame = static_cast<StudioPreviewFrame&>(shown.previewFrame());
    // Ties the calculation to the screen: the player must have the rectangle that the same
    // function gives for the frame's real size.
    EXPECT_EQ(shown.playerView().geometry(), frame.contentRect(frame.size())) << "the player is laid out so";

    style.aspect = StudioStyle::Aspect::square;
    shown.model().setStyle(style);
    settle();
    const QRect square = static_cast<StudioPreviewFrame&>(shown.previewFrame()).contentRect({800, 460});
    EXPECT_EQ(square.width(), square.height());
    // A square as wide as the column would push the other cards far down, so the height has a
    // limit.
    EXPECT_LE(shown.previewFrame().height(), Sheet::kPreviewMostHeight);
}

TEST_F(StudioSheet, ShowFileListsTheFolderInTheSourceTabOrTheActiveOne)
{
    const QUrl video = clip(u"talk.mp4"_s);
    temp.folder(u"out"_s);
    const QUrl written = fileURL(temp.file("out/talk Studio.srt", "1\n"));
    Sheet& shown = openTab({video});
    ASSERT_TRUE(loaded());
    TabModel* source = tool->sourceTab();
    ASSERT_NE(source, nullptr);
    // The other side is made active first, so finding the left one active afterwards shows that
    // reveal() changed it.
    state().setActiveSide(PaneSide::right);
    shown.reveal(written);
    settle();
    EXPECT_EQ(source->url(), url(u"out"_s));
    EXPECT_EQ(state().activeSide(), PaneSide::left) << "the tool's side";
    // The file can be selected only once the folder has been listed, which happens some time after
    // the tab has moved.
    EXPECT_TRUE(test::spinUntil([&] { return source->selection().contains(written); }));

    // Without the source tab the active pane's tab is moved.
    Sheet sheetForm(state(), nullptr);
    TabModel& other = *state().pane(PaneSide::right).activeTab();
    state().setActiveSide(PaneSide::right);
    sheetForm.reveal(written);
    settle();
    EXPECT_EQ(other.url(), url(u"out"_s));
    EXPECT_EQ(state().activeSide(), PaneSide::right);
}

TEST_F(StudioSheet, TheModelsNoticeReachesTheNoticeStrip)
{
    Sheet& shown = openSheet({});
    // The test sends the signal itself, so the path from the model to the application state is
    // checked without a real failure to save.
    Q_EMIT shown.model().notice(u"The edits could not be kept."_s);
    ASSERT_TRUE(state().notice());
    EXPECT_EQ(state().notice()->text, "The edits could not be kept.");
    // The strip must show it as a failure and not as ordinary news, though the signal carries only
    // the text.
    EXPECT_TRUE(state().notice()->failed);
}

} // namespace
} // namespace tarnwick
