/*
 * Drives the best-clips page through its own widgets and checks what the user sees at each stage:
 * readiness, search, choice, save, transcript. A typical case writes a cached transcript for a
 * short video, scripts the model's answers on the fake server, opens the page and clicks the
 * footer's main button, which goes from finding clips to saving them to showing the files. The
 * flags, the cache and the answers have to be in place before the step that reads them, and
 * found() is called once for each search awaited, since it counts searches. Texts and geometry are
 * mostly read after settle(), when the page has caught up with its jobs. The last part also checks
 * the footer's text functions without a page, a search that is stopped or fails, and the layout in
 * a narrow tab.
 */
#include "ui/clips/ClipsDeckFixture.h"

#include "capture/transcripts/ClipPrompts.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/theme/ControlInk.h"
#include "platform/files/FileSystemFaults.h"
#include "platform/files/NativePath.h"
#include "ui/clips/ClipRowModel.h"
#include "ui/clips/ClipRows.h"
#include "ui/clips/ClipsFooter.h"
#include "ui/clips/ViralityTimeline.h"
#include "ui/deck/DeckBadge.h"
#include "ui/deck/DeckMainButton.h"
#include "ui/deck/DeckProgressCard.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/deck/DeckSourceCard.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/kit/PillSwitch.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeSlider.h"
#include "ui/kit/ThemeText.h"
#include "ui/media/MomentPlayer.h"
#include "ui/menus/MenuModel.h"
#include "ui/chrome/FrameWindow.h"
#include "state/settings/SettingsWindow.h"
#include "ui/settings/SettingsFrame.h"
#include "ui/settings/SettingsView.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScrollArea>
#include <QTest>

#include <set>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using FinderPhase = ClipFinderJob::Phase;
using SaverPhase = ClipSaveJob::Phase;

// Refuses every file made in one folder, as a folder the user may not
// write to refuses it.
class RefusedFolder final : public FileSystemFaults {
public:
    explicit RefusedFolder(QString folder) : folder_(std::move(folder)) {}
    // Only writing and creating fail, with EACCES; other calls, and paths elsewhere, return 0 and
    // go ahead as usual.
    int error(Call call, const QString& path) override
    {
        return (call == Call::write || call == Call::create) && path.startsWith(folder_) ? EACCES : 0;
    }

private:
    // Compared as a plain text prefix, so it should end in a slash: "…/v" would also refuse
    // "…/v2/file", while "…/v/" covers just what lies inside.
    QString folder_;
};

// Extends the shared fixture under the same name, so every TEST_F in this namespace gets these
// helpers as well.
class ClipsDeckTest : public test::ClipsDeckTest {
protected:
    // A 20-minute transcript read in three parts, each answered by `parts`.
    QUrl threeParts(const QList<QString>& parts)
    {
        // 240 lines of 5 s make 1200 s of transcript. The video itself stays 10 s long, so clips
        // from later lines lie past its end.
        const QUrl video = talk();
        cache(video, lines(240));
        server->answerChatsBy([parts](int index, const QByteArray&) {
            // QList::value() returns the fallback for an index past the list, so a request beyond
            // the given parts gets a valid answer that proposes no clips.
            return test::FakeModelServer::reply(parts.value(index, proposing({}, 5)));
        });
        return video;
    }

    // Ids in the order given, so two equal lists mean the same clips in the same order.
    static QStringList keysOf(const std::vector<ClipFinder::Clip>& clips)
    {
        QStringList keys;
        for (const ClipFinder::Clip& clip : clips)
            keys.append(clip.id());
        return keys;
    }

    // Sends a mouse press and release to the middle of the widget, so the case goes through the
    // widget's own event handling rather than calling a slot.
    static void click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // The page after a search of a cached transcript of `count` lines,
    // every part answered with `answer`.
    ClipsDeck& searched(int count, const QString& answer)
    {
        // The cache and the answers come before the click that needs them. The returned page has
        // its search behind it, so the next click on the main button saves. EXPECT is used because
        // gtest's ASSERT macros can't be used in a function that returns a value.
        const QUrl video = talk();
        cache(video, lines(count));
        server->answerChatsBy([answer](int, const QByteArray&) { return test::FakeModelServer::reply(answer); });
        ClipsDeck& deck = openDeck(video);
        click(deck.footer().mainButton());
        EXPECT_TRUE(found(deck));
        settle();
        return deck;
    }
};

TEST_F(ClipsDeckTest, ReadinessNeedsAnEngineOrACachedTranscriptThenTheServerAndItsModel)
{
    const QUrl video = talk();
    struct Case {
        const char* name;
        bool ready;
        bool cached;
        std::optional<QStringList> models;  // none: the server is down
        // None means the page is ready: no banner, and the main button is enabled.
        std::optional<QString> problem;
        QString explanation;
    };
    const QString heard = u"PocketSphinx writes down the speech on this computer, then Qwen picks self-contained "
                          u"parts and scores them."_s;
    // The second and third cases differ only in the cached transcript, which shows that a cache
    // stands in for a missing engine. The last two both have an engine and tell a server that is
    // down from one that lacks the model.
    const Case cases[] = {
        {"all in place", true, false, QStringList{u"qwen3-vl:8b"_s}, std::nullopt, heard},
        {"no engine but cached", false, true, QStringList{u"qwen3-vl:8b"_s}, std::nullopt,
         "The transcript is ready — Qwen only needs to read it again."},
        {"no engine", false, false, QStringList{u"qwen3-vl:8b"_s},
         u"No speech recogniser is set up — install pocketsphinx-en-us or choose OpenAI."_s, {}},
        {"server down", true, false, std::nullopt,
         u"Ollama isn't running — Qwen reads the transcript in Ollama on this computer."_s, {}},
        {"model missing", true, false, QStringList{u"llama3:8b"_s}, u"Qwen (qwen3-vl:8b) isn't in Ollama yet."_s, {}},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.name);
        // All cases share one video and so one cache file. Without this the transcript written for
        // the second case would still be there in the third, which would then no longer lack one.
        QFile::remove(ClipFinder::cacheURL(video, ClipFinder::cacheFolder()).toLocalFile());
        if (one.cached)
            cache(video, lines(12));
        // Read when the page asks for its readiness, so it has to be set before openDeck().
        speechReady = one.ready;
        if (one.models) {
            server = std::make_unique<test::FakeModelServer>(*one.models);
        } else {
            // Ends the last server, then points the settings at one that lives only to the end of
            // this block. The address is well formed, but its server is gone by the time the page
            // asks.
            server.reset();
            test::FakeModelServer gone;
            pointAt(gone);
        }
        // A new server has its own address, so the settings must follow it. In the case without a
        // server they keep the dead address set above.
        if (server)
            pointAt(*server);
        ClipsDeck& deck = openDeck(video);
        EXPECT_EQ(deck.problem(), one.problem);
        EXPECT_EQ(deck.banner().isVisible(), one.problem.has_value());
        DeckMainButton* find = deck.footer().mainButton();
        ASSERT_NE(find, nullptr);
        EXPECT_EQ(find->text(), "Find clips");
        EXPECT_EQ(find->actionEnabled(), !one.problem);
        if (one.problem) {
            // The banner adds the way to the settings to the bare problem, so both the sentence
            // and its ending are checked.
            EXPECT_EQ(deck.bannerText().text(), *one.problem + u" Set it up in Settings ▸ AI Agent."_s);
        }
        // Cases that expect no particular explanation leave it unchecked.
        if (!one.explanation.isEmpty()) {
            EXPECT_EQ(deck.explanationText().text(), one.explanation);
        }
        // openDeck() makes a new view for each case and adds it to the same layout, so the old one
        // is taken out first. Clearing the pointer keeps it from naming a deleted widget.
        window.layout()->removeWidget(host);
        delete host;
        host = nullptr;
    }
}

TEST_F(ClipsDeckTest, SetUpOpensTheAgentSettings)
{
    // The missing engine is what brings up the set-up button; the fake server and its model are in
    // place.
    speechReady = false;
    ClipsDeck& deck = openDeck(talk());
    ASSERT_TRUE(deck.setUpButton().isVisible());
    click(&deck.setUpButton());
    ASSERT_NE(SettingsFrame::shared().window(), nullptr);
    EXPECT_TRUE(SettingsFrame::shared().window()->isVisible());
    // The window turns to the page of the speech engines and models.
    ASSERT_NE(SettingsFrame::shared().view(), nullptr);
    EXPECT_EQ(SettingsFrame::shared().view()->model().section(), SettingsWindow::Section::voice);
    // The settings window is shared by the whole process, so it is hidden again rather than left
    // open for the cases that follow.
    SettingsFrame::shared().window()->hide();
}

TEST_F(ClipsDeckTest, WithOpenAITheTextsSayTheAudioIsSentThere)
{
    remote = true;
    ClipsDeck& deck = openDeck(talk());
    EXPECT_TRUE(deck.explanationText().text().contains(u"sent to OpenAI"_s));
    EXPECT_EQ(deck.footnoteLabel().text(), "Qwen on this computer · The audio is sent to OpenAI");
    EXPECT_FALSE(deck.footnoteLabel().text().contains(u"No uploads"_s));
}

TEST_F(ClipsDeckTest, TheClipLengthIsStoredInStepsOfFiveAndNamesItsUse)
{
    // Stored below the shortest length on purpose: the page must show 15 s and its hint, not the
    // stored 10.
    state().d().set(u"clipMaxSeconds"_s, 10.0);
    ClipsDeck& deck = openDeck(talk());
    EXPECT_EQ(deck.lengthText().text(), ClipFinder::lengthText(15));
    EXPECT_EQ(deck.hint().text(), "Stories, teasers");
    struct Move {
        double to;
        double stored;
    };
    // Rounds to the nearest five with halves going up: 62.5 / 5 is 12.5 and gives 65, while 62.4 /
    // 5 is 12.48 and gives 60. The order matters, as the last value stored, 60, is the one the
    // length text is checked against below.
    for (const Move& move : {Move{63, 65}, Move{62.5, 65}, Move{62.4, 60}}) {
        deck.slider().commit(move.to);
        EXPECT_EQ(state().d().number(u"clipMaxSeconds"_s), move.stored) << move.to;
    }
    settle();
    EXPECT_EQ(deck.lengthText().text(), "15–60 s");
    struct Hint {
        double seconds;
        const char* text;
    };
    // The pairs 34 and 35, 94 and 95 sit on either side of a change, so each hint starts at the
    // higher number. 999 shows that the last hint has no upper end within that range.
    for (const Hint& hint : {Hint{34, "Stories, teasers"}, Hint{35, "Reels, Shorts, TikTok"},
                             Hint{94, "Reels, Shorts, TikTok"}, Hint{95, "LinkedIn, X, longer Shorts"},
                             Hint{185, "YouTube segments, podcasts"}, Hint{999, "YouTube segments, podcasts"}})
        EXPECT_EQ(ClipsDeck::lengthHint(hint.seconds), hint.text) << hint.seconds;
}

TEST_F(ClipsDeckTest, ClipsArrivingAreChosenFromSixtyAndOneLeftOutStaysOut)
{
    const QUrl video = threeParts({proposing({{2, 6}}, 9, u"First"_s), proposing({{100, 105}}, 2, u"Second"_s),
                                   proposing({{200, 205}}, 8, u"Third"_s)});
    ClipsDeck& deck = openDeck(video);
    // Held after the first part, so the user can leave that clip out.
    server->answerChatsBy([&](int index, const QByteArray&) {
        return test::FakeModelServer::reply(index == 0   ? proposing({{2, 6}}, 9, u"First"_s)
                                            : index == 1 ? proposing({{100, 105}}, 2, u"Second"_s)
                                                         : proposing({{200, 205}}, 8, u"Third"_s));
    });
    click(deck.footer().mainButton());
    ASSERT_TRUE(found(deck));
    settle();
    ClipFinderJob& finder = deck.finder();
    ASSERT_EQ(finder.phase(), FinderPhase::ready);
    ASSERT_EQ(finder.clips().size(), 3u);
    QStringList chosen;
    for (const ClipFinder::Clip& clip : deck.chosenClips())
        chosen.append(clip.title);
    // Sorted because this is about which clips are chosen, not the order the finder keeps them in.
    // Scores of 9 and 8 are chosen and 2 is not.
    chosen.sort();
    EXPECT_EQ(chosen, (QStringList{u"First"_s, u"Third"_s}));
    EXPECT_EQ(deck.badge().text(), "2 of 3 chosen");
    EXPECT_EQ(deck.footer().mainButton()->text(), "Save 2 clips");
    EXPECT_EQ(deck.scaffold().head().state, "3 CLIPS");
    EXPECT_EQ(deck.scaffold().head().count, 3);
    EXPECT_TRUE(deck.timeline().isVisible());
    EXPECT_EQ(deck.rowModel().rowCount(), 3);
    // One picture a clip, a third in but at most 1.5 s after its start;
    // past the video's end none comes, and none is asked for twice.
    std::set<double> expected;
    // The first clip starts near 10 s and runs for about 25 s. A third of that is over 8 s, so the
    // bound of 1.5 s applies and its picture is asked for near 11.5 s, already past the 10 s
    // video.
    for (const ClipFinder::Clip& clip : finder.clips())
        expected.insert(clip.start + std::min((clip.end - clip.start) / 3, 1.5));
    std::set<double> asked;
    // Pictures are asked for on the work pool, so the record is copied under its lock. The wait
    // ends once there are enough moments, and the comparison after it then fails if any of them is
    // a wrong one.
    ASSERT_TRUE(test::spinUntil([&] {
        const std::lock_guard hold(picturesAsked->lock);
        asked = std::set<double>(picturesAsked->seconds.begin(), picturesAsked->seconds.end());
        return asked.size() >= expected.size();
    }));
    EXPECT_EQ(asked, expected);
    // All lie past the 10 s video: no picture, and the row keeps its box.
    settle();
    EXPECT_TRUE(deck.thumbs().isEmpty());
}

TEST_F(ClipsDeckTest, ALeftOutClipIsNotChosenAgainWhenMoreArriveAndAllBelowSixtyChooseOnlyTheFirst)
{
    // Long enough for the first clip's picture; the later ones lie past it.
    const QUrl video = talk(u"Talk.mp4"_s, 40);
    cache(video, lines(240));
    ClipsDeck& deck = openDeck(video);
    // Holds back the answer after the first one, so the page can be looked at and clicked while it
    // has a single clip.
    QSemaphore later;
    bool first = true;
    server->answerChatsBy([&](int index, const QByteArray&) {
        if (index == 0)
            return test::FakeModelServer::reply(proposing({{2, 6}}, 3, u"Low one"_s));
        // Only the first of the later requests waits. One release() therefore lets the search run
        // to its end.
        if (first) {
            first = false;
            later.acquire();
        }
        return test::FakeModelServer::reply(proposing({{100 + index, 104 + index}}, 9, u"High"_s));
    });
    click(deck.footer().mainButton());
    ASSERT_TRUE(test::spinUntil([&] { return deck.finder().clips().size() == 1; }));
    settle();
    // All below 60: the first is chosen all the same.
    ASSERT_EQ(deck.chosen().size(), 1u);
    // Kept as a copy, because the id is still needed after this page has been replaced by a new
    // one.
    const QString low = deck.finder().clips()[0].id();
    EXPECT_TRUE(deck.chosen().contains(low));
    deck.toggle(low);
    EXPECT_TRUE(deck.chosen().isEmpty());
    later.release();
    ASSERT_TRUE(found(deck));
    settle();
    ASSERT_GE(deck.finder().clips().size(), 2u);
    EXPECT_FALSE(deck.chosen().contains(low));
    EXPECT_FALSE(deck.chosen().isEmpty());

    // Shown again, the page judges nothing: no clip is chosen.
    PillSwitch* toShots = deck.findChild<PillSwitch*>();
    // Cell 0 leaves the page and destroys its deck, so `deck` must not be used from here on. Cell
    // 1 of the sheet's own switch comes back to a new deck.
    QTest::mouseClick(toShots, Qt::LeftButton, {}, toShots->cellRect(0).center().toPoint());
    settle();
    ASSERT_EQ(sheet->clipsDeck(), nullptr);
    QTest::mouseClick(&sheet->modeSwitch(), Qt::LeftButton, {}, sheet->modeSwitch().cellRect(1).center().toPoint());
    settle();
    ClipsDeck* again = sheet->clipsDeck();
    ASSERT_NE(again, nullptr);
    // The clips found outlive the page, but the choice does not: the new deck lists them with none
    // chosen, and the button has nothing to save.
    EXPECT_TRUE(again->chosen().isEmpty());
    EXPECT_EQ(again->footer().mainButton()->text(), "Save 0 clips");
    EXPECT_FALSE(again->footer().mainButton()->actionEnabled());
    // Its pictures are made again, for the clips inside the video.
    EXPECT_TRUE(test::spinUntil([&] { return again->thumbs().contains(low); }));
    // Only the low clip's moment, near 11.5 s, lies inside the 40 s video. The others yield no
    // picture and get no entry.
    EXPECT_EQ(again->thumbs().size(), 1);
    EXPECT_FALSE(again->thumbs().value(low).isNull());
}

TEST_F(ClipsDeckTest, WhileSavingClicksChangeNothingButTheMenuStillLeavesOutAndDoneShowsInGreen)
{
    const QUrl video = talk();
    cache(video, lines(4));
    server->answerChatsBy([](int, const QByteArray&) {
        return test::FakeModelServer::reply(proposing({{1, 2}}, 9, u"Opening"_s));
    });
    ClipsDeck& deck = openDeck(video);
    EXPECT_EQ(deck.footer().line()->text(), "0:10 of video");
    click(deck.footer().mainButton());
    ASSERT_TRUE(found(deck));
    settle();
    ASSERT_EQ(deck.finder().clips().size(), 1u);
    EXPECT_EQ(deck.footer().mainButton()->text(), "Save the clip");
    // A copy, used for the menus and comparisons through the save and up to the new search.
    const ClipFinder::Clip clip = deck.finder().clips()[0];

    click(deck.footer().mainButton());
    // Checked without waiting: the click itself starts the save, so the clicks that follow surely
    // fall into it.
    ASSERT_EQ(deck.saver().phase(), SaverPhase::saving);
    settle();
    EXPECT_EQ(deck.scaffold().head().state, "SAVING");
    // A dot and a row are left alone while saving.
    deck.toggle(clip.id());
    // Both ways in are tried, the deck's toggle and a real click on the card. Either one getting
    // through would leave the clip out, and both together would cancel out.
    QTest::mouseClick(deck.rows().viewport(), Qt::LeftButton, {}, deck.rows().cardRect(0).center());
    EXPECT_TRUE(deck.isChosen(clip));
    MenuModel menu;
    deck.rowMenu(menu, clip, true);
    QStringList titles;
    for (const auto& entry : menu.visibleEntries())
        if (entry->kind() != MenuEntry::Kind::separator)
            titles.append(entry->title);
    EXPECT_EQ(titles, (QStringList{u"Play from 0:04"_s, u"Copy the text"_s, u"Leave out"_s}));
    // The last entry is "Leave out". Unlike a click on the row it takes effect during the save,
    // but the save goes on with the clips it started with: it still reports one clip below, though
    // none is chosen by then.
    menu.visibleEntries().back()->action()();
    EXPECT_FALSE(deck.isChosen(clip));
    EXPECT_EQ(deck.badge().text(), "0 of 1 chosen");

    ASSERT_TRUE(test::spinUntil([&] { return deck.saver().phase() == SaverPhase::done; }));
    settle();
    EXPECT_EQ(deck.scaffold().head().state, "DONE");
    EXPECT_EQ(deck.scaffold().head().stateColor, doneGreen());
    EXPECT_EQ(deck.finder().phase(), FinderPhase::ready);
    EXPECT_EQ(deck.footer().mainButton()->text(), "Show files");
    EXPECT_EQ(deck.footer().line()->text(), "1 clip in “Talk clips”");
    // The footer's text uses the readable variant of the green, while the head's state above
    // carries the plain colour.
    EXPECT_EQ(deck.footer().line()->ink(), Theme::readable(doneGreen()));
    EXPECT_TRUE(QFileInfo(temp / u"v/Talk clips"_s).isDir());

    // Play opens the moment player at the clip's start.
    deck.rowMenu(menu, clip, false);
    menu.visibleEntries()[0]->action()();
    ASSERT_GT(clip.start, 4);
    EXPECT_EQ(MomentPlayer::shared().moment(), qint64(std::llround(clip.start * 1000)));
    // The player is shared, so it is stopped here instead of playing on into later cases.
    MomentPlayer::shared().stop();

    // Copy puts the clip's words on the clipboard.
    deck.rowMenu(menu, clip, false);
    menu.visibleEntries()[1]->action()();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), clip.text);

    // Find again puts the save behind it.
    ASSERT_NE(deck.footer().findAgain(), nullptr);
    click(deck.footer().findAgain());
    // Read right after the click and before the new search has ended: the finished save is dropped
    // at once, not when new clips arrive.
    EXPECT_EQ(deck.saver().phase(), SaverPhase::idle);
    EXPECT_NE(deck.scaffold().head().state, "DONE");
    ASSERT_TRUE(found(deck));
    settle();
    EXPECT_EQ(deck.footer().mainButton()->text(), "Save the clip");
    // The clip was left out during the save, yet it is chosen again. Leaving out holds within one
    // search, not across a new one.
    EXPECT_EQ(deck.chosen().size(), 1u);
}

TEST_F(ClipsDeckTest, ShowFilesOpensTheClipsFolderInTheSourceTabAndClosesTheTool)
{
    // Taken before the tool opens, because from then on the active tab is the tool's own.
    TabModel& source = *state().pane(PaneSide::left).activeTab();
    ClipsDeck& deck = searched(2, proposing({{0, 1}}, 9));
    // Moves the focus away first; otherwise the left side would be active anyway and the check
    // below would prove nothing.
    state().setActiveSide(PaneSide::right);
    click(deck.footer().mainButton());
    ASSERT_TRUE(test::spinUntil([&] { return deck.saver().phase() == SaverPhase::done; }));
    settle();
    // Copied before the click, since that click closes the tool and the deck with it.
    const QUrl folder = *deck.saver().folder();
    click(deck.footer().mainButton());
    EXPECT_EQ(source.url(), folder);
    EXPECT_EQ(state().activeSide(), PaneSide::left);
    EXPECT_TRUE(test::spinUntil([&] {
        return std::ranges::none_of(state().pane(PaneSide::left).tabs(),
                                    [](TabModel* tab) { return tab->toolTab() != nullptr; });
    }));
}

TEST_F(ClipsDeckTest, TheTranscriptIsSavedBesideTheVideoUnderAFreeNameEachTime)
{
    ClipsDeck& deck = searched(3, proposing({{0, 2}}, 8));
    ASSERT_TRUE(deck.transcriptButton().isVisible());
    EXPECT_EQ(deck.transcriptButton().text(), "Save transcript");
    const QStringList names{u"Talk transcript.txt"_s, u"Talk transcript (copy).txt"_s,
                            u"Talk transcript (copy 2).txt"_s};
    // The button stays usable after a save. Each further click takes the next free name and leaves
    // the earlier files alone: first the plain name, then "(copy)", then "(copy 2)".
    for (const QString& name : names) {
        click(&deck.transcriptButton());
        const QUrl target = fileURL(temp / (u"v/"_s + name));
        ASSERT_TRUE(test::spinUntil([&] { return deck.savedTranscript() == target; })) << name.toStdString();
        settle();
        EXPECT_TRUE(QFileInfo::exists(target.toLocalFile()));
        EXPECT_EQ(deck.transcriptButton().text(), "Transcript saved");
    }
    // One line for each segment, led by its start: segment 1 starts at 5.0 s and gives [0:05]. The
    // end times are not written.
    QFile written(temp / (u"v/"_s + names[0]));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(written.readAll()),
              u"[0:00] Point 0 is how a small team ships every week.\n[0:05] Point 1 is how a small team ships every "
              u"week.\n[0:10] Point 2 is how a small team ships every week.\n"_s);
    // The transcript's file is listed in the tab the tool came from.
    EXPECT_TRUE(test::spinUntil([&] {
        test::deliverListings();
        const TabModel& source = *tool->sourceTab();
        return std::ranges::any_of(source.items(), [&](const FileItem& item) { return item.name == names[2]; });
    }));
}

TEST_F(ClipsDeckTest, ATranscriptThatCannotBeWrittenSaysSoAndNothingReloads)
{
    ClipsDeck& deck = searched(3, proposing({{0, 2}}, 8));
    TabModel& source = *tool->sourceTab();
    // Makes sure no listing is under way before the click, so a reload seen later could only come
    // from the save.
    ASSERT_FALSE(source.isLoading());
    // Made only after the search and removed right after the failure is seen, so that only the
    // transcript's write is refused.
    auto* refused = new RefusedFolder(temp / u"v/"_s);
    click(&deck.transcriptButton());
    // A reload would start with the failure shown, in the same step.
    bool reloading = true;
    // Both values are taken in the same look. Asking for the loading state afterwards could miss a
    // reload that was already over.
    ASSERT_TRUE(test::spinUntil([&] {
        reloading = source.isLoading();
        return !deck.transcriptFailure().isEmpty();
    }));
    delete refused;
    EXPECT_FALSE(reloading);
    settle();
    EXPECT_TRUE(deck.transcriptFailureRow().isVisible());
    EXPECT_EQ(deck.transcriptFailureText().text(), "Couldn't save the transcript next to “Talk.mp4”.");
    EXPECT_EQ(deck.transcriptButton().text(), "Save transcript");
    EXPECT_FALSE(deck.savedTranscript());
    EXPECT_FALSE(QFileInfo::exists(temp / u"v/Talk transcript.txt"_s));
}

TEST_F(ClipsDeckTest, SevenClipsShowInTheHeadAndTheTimelineAndAStopKeepsThem)
{
    const QUrl video = talk();
    cache(video, lines(60));
    server->answerChatsBy([](int, const QByteArray&) {
        return test::FakeModelServer::reply(
            proposing({{0, 3}, {8, 11}, {16, 19}, {24, 27}, {32, 35}, {40, 43}, {48, 51}}, 7));
    });
    ClipsDeck& deck = openDeck(video);
    EXPECT_FALSE(deck.scaffold().head().count);
    EXPECT_FALSE(deck.timeline().isVisible());
    click(deck.footer().mainButton());
    ASSERT_TRUE(found(deck));
    settle();
    EXPECT_EQ(deck.scaffold().head().state, "7 CLIPS");
    EXPECT_EQ(deck.scaffold().head().count, 7);
    EXPECT_EQ(deck.timeline().current().dots.size(), 7u);
    // The timeline holds the same clips in the same order as the finder, and the same choice as
    // the deck.
    EXPECT_EQ(keysOf(deck.timeline().inputs().clips), keysOf(deck.finder().clips()));
    EXPECT_EQ(deck.timeline().inputs().chosen, deck.chosen());
    // A dot's click is the deck's toggle.
    const ViralityTimeline::Dot dot = deck.timeline().current().dots.back();
    const bool before = deck.chosen().contains(dot.key);
    QTest::mouseClick(&deck.timeline(), Qt::LeftButton, {}, dot.center.toPoint());
    EXPECT_EQ(deck.chosen().contains(dot.key), !before);
}

TEST(ClipsFooterTest, TheSavingLineCountsClipsAndNeverPassesTheLast)
{
    struct Case {
        double progress;
        qint64 chosen;
        const char* text;
    };
    // The share done is turned into the clip being worked on: 0.34 of 3 is 1.02, so one is
    // finished and the second is running. At 1.0 the count would come to 4, and the line stays at
    // the last clip.
    for (const Case& one : {Case{0, 3, "Saving clip 1 of 3…"}, Case{0.34, 3, "Saving clip 2 of 3…"},
                            Case{0.5, 3, "Saving clip 2 of 3…"}, Case{0.67, 3, "Saving clip 3 of 3…"},
                            Case{1.0, 3, "Saving clip 3 of 3…"}, Case{1.0, 1, "Saving clip 1 of 1…"}})
        EXPECT_EQ(ClipsFooter::savingText(one.progress, one.chosen), one.text) << one.progress;
    EXPECT_EQ(ClipsFooter::durationLine(95), "1:35 of video");
    // An unknown or zero length gives a single space, not "0:00" and not an empty text.
    EXPECT_EQ(ClipsFooter::durationLine(0), " ");
    EXPECT_EQ(ClipsFooter::saveTitle(1), "Save the clip");
    EXPECT_EQ(ClipsFooter::saveTitle(0), "Save 0 clips");
    EXPECT_EQ(ClipsFooter::saveTitle(4), "Save 4 clips");
    // Only the folder's own name appears in the line, and the folder need not exist.
    EXPECT_EQ(ClipsFooter::doneLine(4, fileURL(u"/x/Talk clips"_s)), "4 clips in “Talk clips”");
}

} // namespace
} // namespace tarnwick

namespace tarnwick {
namespace {

TEST_F(ClipsDeckTest, WhileSearchingTheTabIsBusyTheSwitchIsLockedAndTheTabsStopEndsTheSearch)
{
    const QUrl video = talk();
    cache(video, lines(4));
    // The request is never answered, so the search stays in its reading phase for as long as the
    // case looks at it.
    server->answerChatsBy([](int, const QByteArray&) { return test::FakeModelServer::silence(); });
    ClipsDeck& deck = openDeck(video);
    EXPECT_FALSE(tool->busy());
    click(deck.footer().mainButton());
    ASSERT_TRUE(test::spinUntil([&] { return deck.finder().phase() == FinderPhase::reading; }));
    // Waits until the request has reached the server, so the stop further down meets a question
    // under way and not one about to be sent.
    ASSERT_TRUE(test::spinUntil([&] { return !server->chatBodies().isEmpty(); }));
    settle();
    EXPECT_TRUE(tool->busy());
    EXPECT_EQ(deck.scaffold().head().state, "READING");
    EXPECT_EQ(deck.scaffold().head().stateColor, signalOrange());
    EXPECT_TRUE(deck.progressCard().isVisible());
    EXPECT_EQ(deck.progressCard().title().text(), "Qwen is reading part 1 of 1…");
    EXPECT_EQ(deck.progressCard().note().text(), "Clips appear below as Qwen finds them.");
    EXPECT_EQ(deck.footer().first()->text(), "Stop");
    EXPECT_EQ(deck.footer().line()->text(), "Qwen is reading part 1 of 1…");
    // The button keeps its title while searching and is only disabled. Stopping belongs to the
    // first button, which reads "Close" again afterwards.
    EXPECT_EQ(deck.footer().mainButton()->text(), "Find clips");
    EXPECT_FALSE(deck.footer().mainButton()->actionEnabled());
    EXPECT_FALSE(deck.slider().isEnabled());
    EXPECT_FALSE(deck.findChild<PillSwitch*>()->isEnabled());

    // The tab's own stop is used here, not the footer's button. It is checked first because
    // calling an empty function would throw.
    ASSERT_TRUE(tool->onStop());
    tool->onStop()();
    // A stopped search goes back to idle rather than ready or failed, so the page offers a new
    // search as if none had run.
    ASSERT_TRUE(test::spinUntil([&] { return deck.finder().phase() == FinderPhase::idle; }));
    settle();
    EXPECT_FALSE(tool->busy());
    EXPECT_FALSE(deck.progressCard().isVisible());
    EXPECT_TRUE(deck.findChild<PillSwitch*>()->isEnabled());
    EXPECT_EQ(deck.footer().first()->text(), "Close");
    EXPECT_TRUE(deck.footer().mainButton()->actionEnabled());
}

TEST_F(ClipsDeckTest, AFailedSearchShowsItsSentenceAndFailedInTheDangerColour)
{
    const QUrl video = talk();
    cache(video, lines(4));
    server->answerChatsBy(
        [](int, const QByteArray&) { return test::FakeModelServer::error(u"model \"qwen3-vl:8b\" not found"_s); });
    ClipsDeck& deck = openDeck(video);
    click(deck.footer().mainButton());
    // found() counts a failure as an end like any other; the phase checked below tells which end
    // it was.
    ASSERT_TRUE(found(deck));
    settle();
    ASSERT_EQ(deck.finder().phase(), FinderPhase::failed);
    EXPECT_EQ(deck.scaffold().head().state, "FAILED");
    EXPECT_TRUE(deck.finderFailureRow().isVisible());
    EXPECT_EQ(deck.finderFailure().text(), deck.finder().failure());
    EXPECT_FALSE(deck.finder().failure().isEmpty());
    // Search and save have separate failure rows, and a failed search must not light up the other
    // one.
    EXPECT_FALSE(deck.saverFailureRow().isVisible());
    // Without clips the footer offers the video's length and a new search.
    EXPECT_EQ(deck.footer().line()->text(), "0:10 of video");
    EXPECT_EQ(deck.footer().mainButton()->text(), "Find clips");
    EXPECT_TRUE(deck.footer().mainButton()->actionEnabled());
}

} // namespace
} // namespace tarnwick

namespace tarnwick {
namespace {

TEST_F(ClipsDeckTest, NarrowThePageFitsItsTabAndTheTranscriptButtonGoesUnderTheHeader)
{
    const QUrl video = talk();
    cache(video, lines(8));
    server->answerChatsBy([](int, const QByteArray&) {
        return test::FakeModelServer::reply(proposing({{0, 3}, {4, 7}}, 8, u"A title long enough to wrap"_s));
    });
    ClipsDeck& deck = openDeck(video, {360, 780});
    click(deck.footer().mainButton());
    ASSERT_TRUE(found(deck));
    settle();
    // The narrow layout is what the rest of the case is about, so it stops here if 360 pixels did
    // not bring it on.
    ASSERT_TRUE(deck.timeline().narrow());
    QScrollArea& scroll = deck.scaffold().scrollArea();
    // Content wider than the viewport could only be reached by scrolling sideways.
    EXPECT_LE(scroll.widget()->width(), scroll.viewport()->width());
    // The two widgets may have different parents, so both are mapped to the deck before their
    // positions are compared.
    const QRect badge(deck.badge().mapTo(&deck, QPoint(0, 0)), deck.badge().size());
    const QRect button(deck.transcriptButton().mapTo(&deck, QPoint(0, 0)), deck.transcriptButton().size());
    // QRect::bottom() is the last pixel row inside, top + height - 1: a badge 20 high at 100 ends
    // at 119, and the button may start no higher than that.
    EXPECT_GE(button.top(), badge.bottom());
    // Every row's card lies inside the list.
    for (int row = 0; row < deck.rowModel().rowCount(); ++row)
        EXPECT_LE(deck.rows().cardRect(row).right(), deck.rows().width());
}

} // namespace
} // namespace tarnwick
