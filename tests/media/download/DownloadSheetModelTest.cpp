/*
 * Drives a DownloadSheetModel without its window: a fake yt-dlp stands in for the real program,
 * and temporary tabs, a temporary settings store and recording hooks stand in for the application.
 * A test sets a link, starts a run and turns the event loop until the model, the fake's argument
 * file or a hook shows the expected result. The hooks read the fixture's fields when they are
 * called, so a test may change the active tab or the panes after the sheet is made. Lookups and
 * runs finish asynchronously, which is why most checks on them wait first.
 */
#include "media/download/DownloadSheetModel.h"

#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "platform/store/XdgFolders.h"
#include "support/EventLoop.h"
#include "support/FakeYtDlp.h"
#include "support/FileContents.h"
#include "support/ScopedEnvironment.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tarnwick::DownloadSheet {

// GoogleTest finds PrintTo by argument-dependent lookup, so both overloads must stay in the
// namespace of their types. They only shape the text of a failed comparison.
void PrintTo(const SitePiece& piece, std::ostream* out) { *out << '"' << piece.text.toStdString() << "\" " << int(piece.ink); }
void PrintTo(const SiteChip& chip, std::ostream* out) { *out << chip.title.toStdString() << (chip.highlighted ? "*" : ""); }

} // namespace tarnwick::DownloadSheet

namespace tarnwick {
namespace {

using DownloadSheet::SiteChip;
using DownloadSheet::SitePiece;
using Ink = DownloadSheet::SitePiece::Ink;
using VideoDownload::Quality;

class DownloadSheetModelTest : public test::TempHomeTest {
protected:
    void SetUp() override
    {
        test::prepareFakeYtDlp(environment, temp);
        // Desktop entries are looked up under this folder, so the browsers a test sees are those
        // it writes with installBrowsers and not those of the machine.
        environment.set("XDG_DATA_DIRS", QFile::encodeName(temp.folder(u"share"_s)));
        // The two tabs show different folders, v and w, so a destination or a selection tells
        // which tab was used.
        source = std::make_unique<TabModel>(fileURL(temp.folder(u"v"_s)));
        other = std::make_unique<TabModel>(fileURL(temp.folder(u"w"_s)));
        active = source.get();
    }

    void installFake() const { test::installFakeYtDlp(temp / u"bin/yt-dlp"_s); }

    // The sheet over temporary tabs: yt-dlp from "bin" (the fake, once
    // installed), ffmpeg (and the real yt-dlp) from /usr/bin unless left out.
    std::unique_ptr<DownloadSheetModel> sheet(ToolTab* tool = nullptr, bool systemFolder = true)
    {
        DownloadSheet::Host host;
        host.tool = tool;
        // Reads the field at each call: a test that destroys the active tab has to point active at
        // a living one.
        host.activeTab = [this] { return active; };
        host.tabs = [this](PaneSide side) { return sides.value(side); };
        host.openToolTab = [this](ToolTab::Kind kind, QList<QUrl> sources, std::optional<PaneSide> side) {
            opened.append({kind, sources, side});
        };
        host.busyChanged = [this](bool busy) { busyHeard.append(busy); };
        // Runs in the middle of close(), the one moment at which the order of stopping and
        // dismissing can be seen.
        host.dismiss = [this] {
            ++dismissed;
            if (closing)
                runningAtDismiss = closing->running();
        };
        // The folder bin comes first, so the fake wins over a yt-dlp installed in /usr/bin.
        QStringList folders{temp.folder(u"bin"_s)};
        if (systemFolder)
            folders.append(u"/usr/bin"_s);
        auto made = std::make_unique<DownloadSheetModel>(
            host, DownloadSheet::Services{&defaults, [folders] { return folders; }});
        // The search for yt-dlp answers later, through the event loop. Without this wait a test
        // could read the state from before the answer.
        EXPECT_TRUE(test::spinUntil([&] { return made->engineKnown(); }));
        return made;
    }

    static bool ends(DownloadSheetModel& model)
    {
        // Also true before a run has begun, so a test waits for runs() first; otherwise this could
        // return at once and prove nothing.
        return test::spinUntil([&] { return !model.running(); });
    }

    // The n-th run has ended, as the busy hook heard it: a run that fails
    // at once may start and end between two looks at the job.
    bool ended(qsizetype runs) const
    {
        // Counts over the whole test and never resets: after a retry the second run is awaited
        // with ended(2), as the first false is still in the list.
        return test::spinUntil([&] { return busyHeard.count(false) >= runs; });
    }

    static bool runs(DownloadSheetModel& model)
    {
        // Suits runs that last long enough to be seen; for one that fails at once use ended().
        return test::spinUntil([&] { return model.running(); });
    }

    QStringList runsArguments() const
    {
        // One argument per line. The fake adds to the file with each run and starts its part with
        // the line "run", so counting that word counts the runs.
        return QString::fromUtf8(test::fileBytes(temp / u"fake/arguments"_s)).split(u'\n', Qt::SkipEmptyParts);
    }

    // Takes desktop entry names without their suffix. The entry has only its header line, so
    // finding a browser rests on the file's name.
    void installBrowsers(const QStringList& entries) const
    {
        for (const QString& entry : entries)
            temp.file(u"share/applications/"_s + entry + u".desktop"_s, "[Desktop Entry]\n");
    }

    // One call of the openToolTab hook, kept so a test can check what was opened and on which
    // side.
    struct Opened {
        ToolTab::Kind kind;
        QList<QUrl> sources;
        std::optional<PaneSide> side;
    };

    test::ScopedEnvironment environment;
    // Shared by the sheets of one test, so a second sheet sees what the first one stored.
    Defaults defaults{temp / u"defaults.json"_s};
    std::unique_ptr<TabModel> source;
    std::unique_ptr<TabModel> other;
    TabModel* active = nullptr;
    QHash<PaneSide, QList<TabModel*>> sides;
    QList<Opened> opened;
    QList<bool> busyHeard;
    int dismissed = 0;
    // Not owned. Set just before close(), so that the dismiss hook can ask the model while it
    // still lives.
    DownloadSheetModel* closing = nullptr;
    // Stays empty if the hook never ran or closing was not set, so comparing it with false also
    // proves that the hook looked.
    std::optional<bool> runningAtDismiss;
};

TEST_F(DownloadSheetModelTest, AFreshSheetIsEmptyAtTheBestQualityAndSaysWhatToDo)
{
    installFake();
    const auto model = sheet();
    EXPECT_EQ(model->link(), QString());
    EXPECT_EQ(model->quality(), Quality::best);
    EXPECT_EQ(model->qualityIndex(), 0);
    EXPECT_FALSE(model->audioOnly());
    EXPECT_FALSE(model->audioMP3());
    EXPECT_FALSE(model->splitAfter());
    // The fake was installed before the sheet was made, so the first search already finds it and
    // no setup word covers the status line.
    EXPECT_TRUE(model->engineInstalled());
    EXPECT_EQ(model->statusWord(), std::nullopt);
    EXPECT_EQ(model->statusLine(), u"Paste a link to start"_s);
    EXPECT_FALSE(model->canDownload());
    EXPECT_EQ(model->installCommand(), u"sudo apt install yt-dlp ffmpeg"_s);
}

TEST_F(DownloadSheetModelTest, OnlyAKnownSitesLinkIsPastedTrimmedAndNeverOverATypedOne)
{
    // Pasting is stricter than typing: the clipboard needs a scheme and a known site, so
    // example.com and the bare youtube.com address are left out, though a typed link to an unknown
    // site can be downloaded. The last case shows that a link already in the field stays.
    const struct {
        std::optional<QString> clipboard;
        QString typed;
        QString link;
    } cases[] = {
        {u"  https://www.youtube.com/watch?v=abc \n"_s, {}, u"https://www.youtube.com/watch?v=abc"_s},
        {u"https://vimeo.com/1"_s, {}, u"https://vimeo.com/1"_s},
        {u"https://example.com/video.mp4"_s, {}, {}},
        {u"youtube.com/watch?v=abc"_s, {}, {}},
        {std::nullopt, {}, {}},
        {u"https://vimeo.com/1"_s, u"https://x.com/a"_s, u"https://x.com/a"_s},
    };
    for (const auto& test : cases) {
        // A new sheet for each case, since a link left from the case before would block the paste.
        const auto model = sheet();
        model->setLink(test.typed);
        model->pasteLink(test.clipboard);
        EXPECT_EQ(model->link(), test.link) << test.clipboard.value_or(u"(none)"_s).toStdString();
    }
}

TEST_F(DownloadSheetModelTest, WithoutYtDlpSetupIsNeededNothingStartsAndInstallingItIsSeenByThePoll)
{
    // Leaves out /usr/bin, because a yt-dlp installed on the machine would otherwise be found.
    const auto model = sheet(nullptr, false);
    ASSERT_TRUE(test::spinUntil([&] { return !model->engineInstalled(); }));
    model->setLink(u"https://www.youtube.com/watch?v=abc"_s);
    // The link is valid here, so the missing program alone is what holds the download back.
    EXPECT_EQ(model->statusWord(), u"SETUP NEEDED"_s);
    EXPECT_EQ(model->statusLine(), u"Setup required"_s);
    EXPECT_FALSE(model->canDownload());
    model->startDownload(false);
    // Gives a wrongly started process time to write its argument file; checking at once would pass
    // too easily.
    test::runEventLoop(200ms);
    EXPECT_EQ(model->downloader().state(), VideoDownloader::State(VideoDownloader::Idle{}));
    EXPECT_FALSE(QFile::exists(temp / u"fake/arguments"_s));

    // Nothing tells the model about the new file. It has to notice by itself, within the five
    // seconds allowed below.
    installFake();
    EXPECT_TRUE(test::spinUntil([&] { return model->engineInstalled(); }, 5s));
    EXPECT_EQ(model->statusWord(), std::nullopt);
    EXPECT_TRUE(model->canDownload());
}

TEST_F(DownloadSheetModelTest, TheLinkDecidesTheStatusLineTheSiteLineAndTheChips)
{
    installFake();
    const auto model = sheet();
    const QString will = u"Will save to v"_s;
    // A link needs an http or https scheme, after trimming, but not a known site. The status line
    // and canDownload must agree on each of these cases.
    const struct {
        QString link;
        QString status;
    } statuses[] = {
        {u"www.youtube.com/watch?v=abc"_s, u"Paste a link to start"_s},
        {u"   "_s, u"Paste a link to start"_s},
        {u"ftp://example.com/a.mp4"_s, u"Paste a link to start"_s},
        {u"http://unknown.example/clip"_s, will},
        {u" https://vimeo.com/1 "_s, will},
    };
    for (const auto& test : statuses) {
        model->setLink(test.link);
        EXPECT_EQ(model->statusLine(), test.status) << test.link.toStdString();
        EXPECT_EQ(model->canDownload(), test.status == will) << test.link.toStdString();
    }

    // Builds the expected line. lit is the index of the title in bright ink, -1 for none; extra is
    // a site outside the four fixed titles. For x.com that makes four dim titles with three dim
    // separators, a plain separator, "X (Twitter)" and the dim ending: ten pieces.
    const auto dimLine = [](const std::optional<std::pair<QString, Ink>>& extra, int lit) {
        const QStringList titles{u"YouTube"_s, u"Vimeo"_s, u"Instagram"_s, u"TikTok"_s};
        QList<SitePiece> pieces;
        for (int index = 0; index < titles.size(); ++index) {
            if (index > 0)
                pieces.append({u" · "_s, Ink::dim});
            pieces.append({titles[index], index == lit ? Ink::text : Ink::dim});
        }
        if (extra) {
            pieces.append({u" · "_s, Ink::plain});
            pieces.append({extra->first, extra->second});
        }
        pieces.append({u" · and more"_s, Ink::dim});
        return pieces;
    };
    model->setLink(u"http://unknown.example/clip"_s);
    EXPECT_EQ(model->siteLine(), dimLine(std::nullopt, -1));
    model->setLink(u"https://m.youtube.com/watch?v=1"_s);
    EXPECT_EQ(model->siteLine(), dimLine(std::nullopt, 0));
    model->setLink(u"https://www.tiktok.com/@a/video/1"_s);
    EXPECT_EQ(model->siteLine(), dimLine(std::nullopt, 3));
    const std::pair<QString, QString> extras[] = {{u"https://www.facebook.com/watch?v=1"_s, u"Facebook"_s},
                                                   {u"https://x.com/a/status/1"_s, u"X (Twitter)"_s},
                                                   {u"https://www.dailymotion.com/video/x1"_s, u"Dailymotion"_s}};
    for (const auto& [link, title] : extras) {
        model->setLink(link);
        EXPECT_EQ(model->siteLine(), dimLine(std::pair{title, Ink::text}, -1)) << link.toStdString();
    }

    // The chips are a list of their own, in another order than the site line: Vimeo is 1 there and
    // 5 here. lit is again -1 for none.
    const auto chips = [](int lit) {
        const QStringList titles{u"YouTube"_s, u"Facebook"_s, u"Instagram"_s, u"TikTok"_s, u"X (Twitter)"_s, u"Vimeo"_s};
        QList<SiteChip> made;
        for (int index = 0; index < titles.size(); ++index)
            made.append({titles[index], index == lit});
        return made;
    };
    // The link is still the last one of the loop above.
    EXPECT_EQ(model->siteChips(), chips(-1));  // Dailymotion has no chip
    model->setLink(u"https://x.com/a/status/1"_s);
    EXPECT_EQ(model->siteChips(), chips(4));
    // Without a scheme the text is no link yet, so no chip lights up even though the host is a
    // known one.
    model->setLink(u"www.youtube.com/watch?v=abc"_s);
    EXPECT_EQ(model->siteChips(), chips(-1));
}

TEST_F(DownloadSheetModelTest, AudioOnlyKeepsTheQualityAndTheSettingsLiveInTheStore)
{
    installFake();
    auto model = sheet();
    model->setQualityIndex(2);
    EXPECT_EQ(model->quality(), Quality::p720);
    // Audio is not a quality to be set here but a separate switch, so this call leaves 720p in
    // place, and turning the switch on and off brings index 2 back.
    model->setQuality(Quality::audio);
    EXPECT_EQ(model->quality(), Quality::p720);
    model->chooseAudioOnly(true);
    EXPECT_TRUE(model->audioOnly());
    model->chooseAudioOnly(false);
    EXPECT_EQ(model->qualityIndex(), 2);
    model->setAudioMP3(true);
    model->setSplitAfter(true);
    EXPECT_EQ(defaults.boolean(u"downloadAudioMP3"_s), true);
    EXPECT_EQ(defaults.boolean(u"splitAfterDownload"_s), true);

    // The new sheet reads the same store. MP3 and splitting come back from there, while the
    // quality and the audio switch start over.
    model = sheet();
    EXPECT_EQ(model->quality(), Quality::best);
    EXPECT_FALSE(model->audioOnly());
    EXPECT_TRUE(model->audioMP3());
    EXPECT_TRUE(model->splitAfter());
}

TEST_F(DownloadSheetModelTest, WhileRunningChoicesAndStartsAreIgnoredAndStopLeavesAnIdleSheet)
{
    installFake();
    const auto model = sheet();
    // The fake's run for this link goes on until it is stopped, which leaves time to try the other
    // calls.
    model->setLink(u"https://example.com/hang"_s);
    model->setQualityIndex(1);
    model->startDownload(false);
    // Comes before the event loop has turned, so a start must already count as busy by then. The
    // third call covers the time after the process runs.
    model->startDownload(false);
    ASSERT_TRUE(runs(*model));
    model->startDownload(true);
    EXPECT_EQ(model->statusWord(), u"DOWNLOADING"_s);
    EXPECT_FALSE(model->canDownload());
    EXPECT_EQ(busyHeard, QList<bool>{true});

    model->chooseAudioOnly(true);
    model->setQualityIndex(0);
    model->setAudioMP3(true);
    model->setSplitAfter(true);
    // When idle this call would start a new run by itself, so it has to be ignored like
    // startDownload.
    model->useSignIn(VideoDownload::SignInBrowser::all().first());
    model->forgetSignIn();
    EXPECT_FALSE(model->audioOnly());
    EXPECT_EQ(model->quality(), Quality::p1080);
    EXPECT_FALSE(model->audioMP3());
    EXPECT_FALSE(model->splitAfter());

    // The model reports running before the fake has written its arguments, so the file is awaited
    // on its own.
    ASSERT_TRUE(test::spinUntil([&] { return runsArguments().contains(u"https://example.com/hang"_s); }));
    // A second process, had one been started, would add its "run" line in this time.
    test::runEventLoop(300ms);
    EXPECT_EQ(runsArguments().count(u"run"_s), 1);
    const QStringList arguments = runsArguments();
    EXPECT_EQ(arguments.last(), u"https://example.com/hang"_s);
    // Index 1 is 1080p. The choice of index 0 made during the run must not show up in the
    // arguments.
    EXPECT_TRUE(arguments.contains(u"bv*[height<=1080]+ba/b[height<=1080]"_s)) << arguments.join(u' ').toStdString();

    model->stop();
    // Checked without turning the event loop: stop() has to settle the state and report busy false
    // before it returns.
    EXPECT_EQ(model->downloader().state(), VideoDownloader::State(VideoDownloader::Idle{}));
    EXPECT_EQ(busyHeard, (QList<bool>{true, false}));
    EXPECT_EQ(model->statusWord(), std::nullopt);
    EXPECT_EQ(model->statusLine(), u"Will save to v"_s);
    // Stopping keeps the sheet open; only close() dismisses it.
    EXPECT_EQ(dismissed, 0);
}

TEST_F(DownloadSheetModelTest, CloseStopsTheRunningDownloadBeforeTheSheetGoes)
{
    installFake();
    const auto model = sheet();
    model->setLink(u"https://example.com/hang"_s);
    model->startDownload(false);
    ASSERT_TRUE(runs(*model));
    closing = model.get();
    model->close();
    EXPECT_EQ(dismissed, 1);
    // The hook saw the model already stopped. Dismissing first would let the sheet go while its
    // process still ran.
    EXPECT_EQ(runningAtDismiss, false);
    EXPECT_EQ(model->downloader().state(), VideoDownloader::State(VideoDownloader::Idle{}));
    EXPECT_EQ(busyHeard, (QList<bool>{true, false}));
}

TEST_F(DownloadSheetModelTest, ASignInFailureOffersTheFirstThreeInstalledBrowsersAndABrowserStartsAgainWithIt)
{
    installFake();
    // Written in another order than the one expected below, to show that the offer follows the
    // program's own list. Firefox is installed too but comes fourth and is cut off.
    installBrowsers({u"firefox"_s, u"brave-browser"_s, u"chromium-browser"_s, u"google-chrome"_s});
    const auto model = sheet();
    model->setLink(u"https://www.youtube.com/watch?v=signin"_s);
    model->startDownload(false);
    // This run can fail too quickly for runs() to see it, so its end is counted from the busy
    // hook.
    ASSERT_TRUE(ended(1));
    ASSERT_TRUE(model->failure());
    EXPECT_EQ(model->statusWord(), u"FAILED"_s);
    EXPECT_EQ(model->statusLine(), u"Didn't download — see the message under the link"_s);
    // The offer may arrive after the failure itself, so it gets its own wait.
    ASSERT_TRUE(test::spinUntil([&] { return !model->signInOffer().isEmpty(); }));
    QStringList ids;
    for (const VideoDownload::SignInBrowser& browser : model->signInOffer())
        ids.append(browser.id);
    EXPECT_EQ(ids, (QStringList{u"chrome"_s, u"chromium"_s, u"brave"_s}));
    EXPECT_EQ(DownloadSheetModel::signInTitle(model->signInOffer()[2]), u"Use my sign-in from Brave"_s);

    // Stores the browser's id and starts the download again without another startDownload call,
    // hence the wait for a second end.
    model->useSignIn(model->signInOffer()[1]);
    EXPECT_EQ(defaults.text(u"videoSignInBrowser"_s), u"chromium"_s);
    EXPECT_EQ(model->signedInLine(), u"Signed in via Chromium"_s);
    ASSERT_TRUE(ended(2));
    const QStringList arguments = runsArguments();
    EXPECT_EQ(arguments.count(u"run"_s), 2);
    const qsizetype second = arguments.lastIndexOf(u"run"_s);
    // The browser's id must come directly after its option. If both were missing the two sides
    // would be 0 and -1, so the check would still fail.
    EXPECT_EQ(arguments.mid(second).indexOf(u"--cookies-from-browser"_s) + 1,
              arguments.mid(second).indexOf(u"chromium"_s));
    // A browser was lent: no offer again.
    EXPECT_TRUE(model->signInOffer().isEmpty());

    model->forgetSignIn();
    EXPECT_EQ(defaults.text(u"videoSignInBrowser"_s), QString());
    // An id that is not in the program's list is shown as it is stored, in place of a title.
    defaults.set(u"videoSignInBrowser"_s, u"my-own-browser"_s);
    EXPECT_EQ(model->signedInLine(), u"Signed in via my-own-browser"_s);
}

TEST_F(DownloadSheetModelTest, WithoutAnInstalledBrowserASignInFailureOnlySaysWhy)
{
    installFake();
    const auto model = sheet();
    model->setLink(u"https://www.youtube.com/watch?v=signin"_s);
    model->startDownload(false);
    ASSERT_TRUE(ended(1));
    // Leaves time for a late offer, so that the empty list below means none came and not that it
    // was read too early.
    test::runEventLoop(200ms);
    EXPECT_TRUE(model->downloader().needsSignIn());
    EXPECT_TRUE(model->failure());
    EXPECT_TRUE(model->signInOffer().isEmpty());
}

TEST_F(DownloadSheetModelTest, AFinishedVideoIsSelectedInItsTabAndOpensTheSplitterOnTheToolsSide)
{
    installFake();
    // Takes the name the download would get, so the new file is saved as "clip 2.mp4" and the old
    // one stays.
    temp.file(u"v/clip.mp4"_s, "an older clip");
    ToolTab tool(ToolTab::Kind::downloadVideo, {}, source.get(), PaneSide::left);
    TabModel toolTab(fileURL(temp.folder(u"w"_s)));
    // The tool lives on the stack, so the shared pointer gets a deleter that does nothing.
    toolTab.setToolTab(std::shared_ptr<ToolTab>(&tool, [](ToolTab*) {}));
    sides[PaneSide::left] = {other.get()};
    // The tool was made with the left side, but the tab carrying it stands on the right, and that
    // is where the splitter is expected.
    sides[PaneSide::right] = {source.get(), &toolTab};
    // The active tab is another one than the tool's source, so saving to v and selecting there
    // shows that the source tab goes first.
    active = other.get();
    defaults.set(u"splitAfterDownload"_s, true);
    const auto model = sheet(&tool);
    EXPECT_EQ(model->destinationFolder(), fileURL(temp / u"v"_s));
    model->setLink(u"https://example.com/clip"_s);
    model->startDownload(false);
    ASSERT_TRUE(runs(*model));
    ASSERT_TRUE(ends(*model));
    const QUrl saved = fileURL(temp / u"v/clip 2.mp4"_s);
    ASSERT_EQ(model->downloader().state(), VideoDownloader::State(VideoDownloader::Done{saved, std::nullopt}));
    EXPECT_TRUE(model->finishedCleanly());
    EXPECT_EQ(model->statusWord(), u"DONE"_s);
    EXPECT_EQ(model->statusLine(), u"Saved clip 2.mp4"_s);
    EXPECT_EQ(busyHeard, (QList<bool>{true, false}));
    // The splitter and the selection may follow the end of the run, so both are awaited.
    ASSERT_TRUE(test::spinUntil([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].kind, ToolTab::Kind::splitVideo);
    EXPECT_EQ(opened[0].sources, QList<QUrl>{saved});
    EXPECT_EQ(opened[0].side, std::optional<PaneSide>(PaneSide::right));
    EXPECT_TRUE(test::spinUntil([&] { return source->selection() == QSet<QUrl>{saved}; }));
    EXPECT_TRUE(other->selection().isEmpty());
}

TEST_F(DownloadSheetModelTest, AnAudioDownloadNeverOpensTheSplitterAndAClosedTabSelectsNothing)
{
    installFake();
    defaults.set(u"splitAfterDownload"_s, true);
    sides[PaneSide::left] = {source.get()};
    const auto model = sheet();
    model->setLink(u"https://example.com/sound"_s);
    model->startDownload(true);
    ASSERT_TRUE(runs(*model));
    // Waits until the fake has its arguments, so that the tab closes only after the destination
    // was handed over.
    ASSERT_TRUE(test::spinUntil([&] { return runsArguments().contains(u"https://example.com/sound"_s); }));
    const QStringList arguments = runsArguments();
    EXPECT_TRUE(arguments.contains(u"ba[ext=m4a]/ba"_s)) << arguments.join(u' ').toStdString();
    // The tab the file goes to closes while the download runs.
    source.reset();
    // The hook would otherwise still return the destroyed tab.
    active = other.get();
    ASSERT_TRUE(ends(*model));
    ASSERT_TRUE(std::holds_alternative<VideoDownloader::Done>(model->downloader().state()));
    // Nothing is expected to happen, so the loop turns for a while before the check. The tab that
    // is active now must not get the selection meant for the closed one.
    test::runEventLoop(800ms);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(other->selection().isEmpty());
}

TEST_F(DownloadSheetModelTest, TheDestinationFollowsTheSourceTabThenTheActiveTabThenHome)
{
    installFake();
    // Declared before the model, so the tool outlives the sheet that points to it.
    auto tool = std::make_unique<ToolTab>(ToolTab::Kind::downloadVideo, QList<QUrl>{}, source.get(), PaneSide::left);
    active = other.get();
    const auto model = sheet(tool.get());
    EXPECT_EQ(model->destinationName(), u"v"_s);
    // The tool remembers a tab that no longer exists, and the destination must then come from the
    // active tab.
    source.reset();
    EXPECT_EQ(model->destinationFolder(), fileURL(temp / u"w"_s));
    // A tab with a virtual title shows no real folder to save into, so the home folder is left.
    other->setVirtualTitle(u"Search results"_s);
    EXPECT_EQ(model->destinationFolder(), fileURL(QDir::homePath()));
}

} // namespace
} // namespace tarnwick
