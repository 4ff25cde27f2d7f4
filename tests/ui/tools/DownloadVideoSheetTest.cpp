/*
 * Drives the video download tool through its real widgets, as a compact sheet and as a deck in a
 * tool tab, with a fake yt-dlp started as the engine. A test opens the tool with openSheet or
 * openTab, which return once the model knows whether the engine is there; it then types and
 * clicks, and spins the event loop until the model, the widgets and the folder's selection agree.
 * What the engine was asked to do is read back from a file in the temporary folder. The clipboard
 * and the stored defaults are shared state, so tests that depend on them fill them before the tool
 * opens.
 */
#include "ui/tools/DownloadVideoSheet.h"

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "core/theme/ThemeRoles.h"
#include "media/download/DownloadSheetModel.h"
#include "platform/files/NativePath.h"
#include "state/AppState.h"
#include "state/tools/ToolTabs.h"
#include "support/EventLoop.h"
#include "support/FakeYtDlp.h"
#include "support/FileContents.h"
#include "support/PortalSettings.h"
#include "support/PrivateSessionBus.h"
#include "support/ScopedEnvironment.h"
#include "ui/PaneFixture.h"
#include "ui/deck/DeckCardBackground.h"
#include "ui/deck/DeckField.h"
#include "ui/deck/DeckFooter.h"
#include "ui/deck/DeckMainButton.h"
#include "ui/deck/DeckOptionCard.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/deck/DeckSwitchRow.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/kit/Disclosure.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/Motion.h"
#include "ui/kit/PillSwitch.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SheetTextField.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/menus/ThemedPicker.h"
#include "ui/sheets/SheetRouter.h"
#include "ui/tools/DownloadVideoDeck.h"
#include "ui/tools/DownloadVideoForm.h"
#include "ui/tools/DownloadVideoParts.h"
#include "ui/tools/ToolTabContent.h"
#include "ui/tools/ToolTabView.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tarnwick {
namespace {

using Kind = ToolTab::Kind;

// The download tool over real folders in real panes: the destination "v"
// listed in the left pane, the tool as the window's sheet or in a real tool
// tab opened from it; yt-dlp the stand-in in "bin" once installed, ffmpeg
// the system's.
class DownloadVideoSheetTest : public test::PaneWidgetTest {
protected:
    // Runs before any tool exists, because the sheet looks at the clipboard and at the dismiss
    // action of its window once it is shown there.
    void SetUp() override
    {
        test::prepareFakeYtDlp(environment, temp);
        // Desktop entries are looked up in the temporary share folder, so the browsers installed
        // on the machine can't change which sign-ins are offered.
        environment.set("XDG_DATA_DIRS", QFile::encodeName(temp.folder(u"share"_s)));
        ViewEnvironment::set<SheetDismissKey>(window, [this] { ++dismissed; });
        // The layout belongs to the window; openSheet and openTab reach it through window.layout()
        // and would meet null without it.
        new QVBoxLayout(&window);
        // The folder exists but stays empty, so every test begins without yt-dlp until it calls
        // installFake.
        temp.folder(u"bin"_s);
        // A link left by an earlier test would be pasted into the field when the sheet opens.
        QGuiApplication::clipboard()->clear();
    }

    // This body runs before the base fixture's members are destroyed, so the view goes while the
    // state it refers to is still there. It also frees a view that was never put into the window;
    // after openSheet the pointer is null and nothing happens.
    ~DownloadVideoSheetTest() override { delete host; }

    // Writes to the very path that the search in setup tests for, so a call while the tool is open
    // makes the engine appear to it.
    void installFake() const { test::installFakeYtDlp(temp / u"bin/yt-dlp"_s); }

    DownloadVideoSheet::Setup setup(Motion* motion = nullptr)
    {
        // Without the stand-in no yt-dlp is found: /usr/bin is asked only
        // for ffmpeg, after the stand-in's folder.
        const QString bin = temp / u"bin"_s;
        // The folders are worked out at each call, not once, which lets an open tool notice a
        // yt-dlp installed later.
        return {{&defaults, [bin] {
                     return QFile::exists(bin + u"/yt-dlp"_s) ? QStringList{bin, u"/usr/bin"_s} : QStringList{bin};
                 }},
                motion};
    }

    // Shows the compact form: the null tool is what makes the sheet build form() rather than
    // deck(). The source tab is kept so that a test can check which file ends up selected.
    DownloadVideoForm& openSheet()
    {
        source = &list(PaneSide::left, u"v"_s);
        sheet = new DownloadVideoSheet(state(), nullptr, setup());
        window.layout()->addWidget(sheet);
        showWindow(700, 800);
        EXPECT_TRUE(test::spinUntil([this] { return sheet->model().engineKnown(); }));
        // Counting starts only after the engine is known, so state changes while opening are not
        // taken for runs.
        countEnds();
        settle();
        return *sheet->form();
    }

    // Opens the tool tab from the listed folder and builds its body with this fixture's setup. The
    // returned deck lives only as long as the tab, so don't touch it after a finish that closes
    // the tab; the sheet pointer turns null then.
    DownloadVideoDeck& openTab(Motion* motion = nullptr)
    {
        // Taken before the tool tab opens, because that tab becomes the active one and the
        // folder's tab could no longer be had by asking for the active tab.
        source = &list(PaneSide::left, u"v"_s);
        EXPECT_TRUE(state().toolTabs().openToolTab(Kind::downloadVideo, QList<QUrl>{}, PaneSide::left));
        toolTab = state().pane(PaneSide::left).activeTab();
        tool = toolTab->toolTab().get();
        // Must be in place before the ToolTabView is made, since the view asks for its body while
        // it is constructed. The builder also fills in sheet, which the check on body() below
        // relies on.
        ToolTabContent::ScopedBuilder builder(Kind::downloadVideo, [this, motion](const ToolTabContent::Context& context) {
            sheet = new DownloadVideoSheet(context.app, &context.tool, setup(motion));
            return sheet;
        });
        host = new ToolTabView(state(), *toolTab);
        window.layout()->addWidget(host);
        showWindow(900, 1000);
        EXPECT_EQ(host->body(), sheet.data());
        EXPECT_TRUE(test::spinUntil([this] { return sheet->model().engineKnown(); }));
        countEnds();
        settle();
        return *sheet->deck();
    }

    // Counts the runs that end from here on, as the job tells them: a run
    // that fails at once may start and end between two looks at it.
    void countEnds()
    {
        // With the sheet as context object the connection ends together with it, so no call comes
        // from a closed tool.
        QObject::connect(&sheet->model().downloader(), &VideoDownloader::stateChanged, sheet, [this] {
            const bool running = sheet->model().running();
            // Counts only the step from running to not running. Heard as running, running,
            // stopped, the sum grows by 0, 0 and 1, so progress reported during a run adds
            // nothing.
            endedRuns += heardRunning && !running ? 1 : 0;
            heardRunning = running;
        });
    }

    // The number is a total since the tool opened: after one finished run, wait for the second
    // with ended(2). It suits runs too short for runs() to catch, as long as the sheet outlives
    // them.
    bool ended(int runs) const
    {
        return test::spinUntil([&] {
            settle();
            return endedRuns >= runs;
        });
    }

    // Waits for a run to be under way. A sheet that has been destroyed counts as not running, so
    // the wait then fails instead of reading a dead model.
    bool runs() const
    {
        return test::spinUntil([this] {
            settle();
            return sheet && sheet->model().running();
        });
    }

    // A destroyed sheet counts as ended, since a finish may close the tab. It is also true before
    // a run has begun, so call runs() first.
    bool ends() const
    {
        return test::spinUntil([this] {
            settle();
            return !sheet || !sheet->model().running();
        });
    }

    // By kind, not by address: a tab made after the tool closed may take
    // the closed tab's place in memory.
    bool downloadTabOpen() { return !toolSources(Kind::downloadVideo).isEmpty(); }

    // The sources of each tab of the kind in the left pane.
    QList<QList<QUrl>> toolSources(Kind kind)
    {
        QList<QList<QUrl>> found;
        // Folder tabs have no tool and are passed over; only the left pane is searched, so a tool
        // opened on the right would not be found.
        for (const TabModel* tab : state().pane(PaneSide::left).tabs()) {
            if (tab->toolTab() && tab->toolTab()->kind() == kind)
                found.append(tab->toolTab()->sources());
        }
        return found;
    }

    QStringList runsArguments() const
    {
        return QString::fromUtf8(test::fileBytes(temp / u"fake/arguments"_s)).split(u'\n', Qt::SkipEmptyParts);
    }

    static void click(QWidget& widget)
    {
        QTest::mouseClick(&widget, Qt::LeftButton, {}, widget.rect().center());
        settle();
    }

    // Replaces the text by key presses, as a user would; setText would not send the signal for
    // edited text. An empty string leaves the field cleared, because the Backspace has already
    // removed the selection.
    static void type(QLineEdit& field, const QString& text)
    {
        field.selectAll();
        QTest::keyClick(&field, Qt::Key_Backspace);
        QTest::keyClicks(&field, text);
        settle();
    }

    test::ScopedEnvironment environment;
    // Turns null when the closing tab destroys the sheet, which runs() and ends() test for.
    QPointer<DownloadVideoSheet> sheet;
    // The folder tab the tool was opened from, whose selection must become the saved file.
    TabModel* source = nullptr;
    TabModel* toolTab = nullptr;
    // Borrowed from the tool tab, so it is valid only while that tab is open.
    ToolTab* tool = nullptr;
    ToolTabView* host = nullptr;
    int dismissed = 0;
    int endedRuns = 0;
    // The last running state heard, kept so that countEnds can tell an end from a repeated report.
    bool heardRunning = false;
};

// Goes through the router and the tab's own builder without the fixture's setup, so it checks the
// wiring the application itself uses.
TEST_F(DownloadVideoSheetTest, TheRouterBuildsTheCompactFormAsASheetAndTheDeckInATab)
{
    EXPECT_TRUE(ToolViews::available(SheetKind::downloadVideo));
    // The content comes back without a parent, so the test has to own it.
    std::unique_ptr<QWidget> shown(SheetRouter::sheetContent(SheetKind::downloadVideo, state()));
    auto* asSheet = qobject_cast<DownloadVideoSheet*>(shown.get());
    ASSERT_NE(asSheet, nullptr);
    EXPECT_NE(asSheet->form(), nullptr);
    EXPECT_EQ(asSheet->deck(), nullptr);
    EXPECT_EQ(asSheet->form()->width(), DownloadVideoForm::kWidth);

    list(PaneSide::left, u"v"_s);
    ASSERT_TRUE(state().toolTabs().openToolTab(Kind::downloadVideo, QList<QUrl>{}, PaneSide::left));
    host = new ToolTabView(state(), *state().pane(PaneSide::left).activeTab());
    auto* inTab = qobject_cast<DownloadVideoSheet*>(host->body());
    ASSERT_NE(inTab, nullptr);
    EXPECT_EQ(inTab->form(), nullptr);
    ASSERT_NE(inTab->deck(), nullptr);
    // The view has not been put into a window here, so this is the width the deck assumes before
    // any layout.
    EXPECT_EQ(inTab->deck()->paneWidth(), 800);
    EXPECT_EQ(inTab->deck()->qualitySwitch().selection(), 0);
    EXPECT_EQ(inTab->deck()->qualitySwitch().titles().first(), u"Best available"_s);
}

TEST_F(DownloadVideoSheetTest, ACompactSheetPastesAKnownLinkOnceAndReturnStartsAVideoThatIsSelectedWhenSaved)
{
    installFake();
    // The blanks and the line break around the link must be trimmed before it reaches the field.
    QGuiApplication::clipboard()->setText(u"  https://www.youtube.com/watch?v=abc \n"_s);
    DownloadVideoForm& form = openSheet();
    EXPECT_EQ(form.linkField().text(), u"https://www.youtube.com/watch?v=abc"_s);
    EXPECT_FALSE(form.linkField().showsPrompt());
    EXPECT_EQ(form.chips().chips().first(), (DownloadSheet::SiteChip{u"YouTube"_s, true}));
    EXPECT_EQ(form.folderPath().text(), temp / u"v"_s);
    EXPECT_TRUE(form.videoButton().isEnabled());
    EXPECT_TRUE(form.audioButton().isEnabled());

    // Shown again, the sheet keeps what it has.
    QGuiApplication::clipboard()->setText(u"https://vimeo.com/1"_s);
    // Hiding and showing gives the sheet a second chance to paste, now with another known site on
    // the clipboard; the first link must survive it.
    window.hide();
    showWindow(700, 800);
    EXPECT_EQ(form.linkField().text(), u"https://www.youtube.com/watch?v=abc"_s);

    form.linkField().setFocus();
    QTest::keyClick(&form.linkField(), Qt::Key_Return);
    // The checks that follow hold only during the run, so there is no point in going on if it
    // never started.
    ASSERT_TRUE(runs());
    EXPECT_TRUE(form.progressBlock().isVisible());
    EXPECT_TRUE(form.cancelButton().isVisible());
    EXPECT_FALSE(form.videoButton().isVisible());
    EXPECT_FALSE(form.linkField().isEnabled());
    EXPECT_FALSE(form.qualityPicker().isEnabled());
    ASSERT_TRUE(ends());
    const QStringList arguments = runsArguments();
    EXPECT_EQ(arguments.count(u"run"_s), 1);
    // This is the format selector for sound alone; its absence shows that Return started the video
    // and not the audio download.
    EXPECT_FALSE(arguments.contains(u"ba[ext=m4a]/ba"_s)) << arguments.join(u' ').toStdString();
    EXPECT_TRUE(form.savedBlock().isVisible());
    EXPECT_EQ(form.savedRow().text().text(), u"Saved clip.mp4"_s);
    EXPECT_FALSE(form.noteRow().isVisible());
    // A finished download leaves the compact sheet open, unlike the tab, which closes after a
    // clean finish.
    EXPECT_EQ(dismissed, 0);
    // The file is selected only after the folder's listing has taken it in, which may come later
    // than the end of the run.
    EXPECT_TRUE(test::spinUntil([this] {
        settle();
        return source->selection() == QSet<QUrl>{url(u"v/clip.mp4"_s)};
    }));
}

// Only the automatic paste is limited to known sites: a link to an unknown one can still be typed
// and downloaded, as the deck's table of links shows.
TEST_F(DownloadVideoSheetTest, AnUnknownSitesLinkOnTheClipboardIsLeftThereAndTheFieldShowsItsPrompt)
{
    installFake();
    QGuiApplication::clipboard()->setText(u"https://example.com/video.mp4"_s);
    DownloadVideoForm& form = openSheet();
    EXPECT_EQ(form.linkField().text(), QString());
    EXPECT_TRUE(form.linkField().showsPrompt());
    EXPECT_FALSE(form.videoButton().isEnabled());
    for (const DownloadSheet::SiteChip& chip : form.chips().chips())
        EXPECT_FALSE(chip.highlighted) << chip.title.toStdString();
}

TEST_F(DownloadVideoSheetTest, ACompactSheetWithoutYtDlpOffersTheCommandStartsNothingAndSeesItInstalled)
{
    DownloadVideoForm& form = openSheet();
    EXPECT_TRUE(form.setupPanel().isVisible());
    EXPECT_EQ(form.terminalRow().command().text(), u"sudo apt install yt-dlp ffmpeg"_s);
    click(form.terminalRow().copyButton());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"sudo apt install yt-dlp ffmpeg"_s);

    type(form.linkField(), u"https://www.youtube.com/watch?v=abc"_s);
    EXPECT_FALSE(form.videoButton().isEnabled());
    EXPECT_FALSE(form.audioButton().isEnabled());
    QTest::keyClick(&form.linkField(), Qt::Key_Return);
    // Nothing happening can't be waited for, so the loop gets a fixed time in which a wrongly
    // started run would show up.
    test::runEventLoop(300ms);
    EXPECT_FALSE(sheet->model().running());
    EXPECT_FALSE(QFile::exists(temp / u"fake/arguments"_s));

    installFake();
    // No click tells the tool about the installation; it has to find out by itself, hence the
    // longer limit of ten seconds.
    EXPECT_TRUE(test::spinUntil([&] {
        settle();
        return !form.setupPanel().isVisible();
    }, 10s));
    // The link typed before the installation is still in the field, so the button works at once.
    EXPECT_TRUE(form.videoButton().isEnabled());
}

TEST_F(DownloadVideoSheetTest, CloseDuringADownloadStopsItBeforeTheSheetGoes)
{
    installFake();
    DownloadVideoForm& form = openSheet();
    type(form.linkField(), u"https://example.com/hang"_s);
    click(form.videoButton());
    ASSERT_TRUE(runs());
    // Stays empty if the dismiss action is never called, which the check then tells apart from a
    // call made with the download stopped.
    std::optional<bool> runningAtDismiss;
    // Replaces the counter from SetUp and reads the model at the moment of dismissal; a look after
    // the click would not show which came first.
    ViewEnvironment::set<SheetDismissKey>(window, [&] { runningAtDismiss = sheet->model().running(); });
    click(form.closeButton());
    EXPECT_EQ(runningAtDismiss, false);
    EXPECT_EQ(sheet->model().downloader().state(), VideoDownloader::State(VideoDownloader::Idle{}));
}

TEST_F(DownloadVideoSheetTest, ADeckWithoutYtDlpShowsTheSetupCardAndItsCommand)
{
    DownloadVideoDeck& deck = openTab();
    EXPECT_TRUE(deck.setupCard().isVisible());
    EXPECT_EQ(deck.scaffold().head().state, u"SETUP NEEDED"_s);
    EXPECT_EQ(deck.statusLine().text(), u"Setup required"_s);
    // The command row is made only when the details are opened, so it is null until the header is
    // clicked.
    EXPECT_EQ(deck.terminalRow(), nullptr);
    click(deck.details().header());
    ASSERT_NE(deck.terminalRow(), nullptr);
    EXPECT_EQ(deck.terminalRow()->command().text(), u"sudo apt install yt-dlp ffmpeg"_s);
    click(deck.terminalRow()->copyButton());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"sudo apt install yt-dlp ffmpeg"_s);

    type(deck.linkField().editor(), u"https://www.youtube.com/watch?v=abc"_s);
    EXPECT_FALSE(deck.downloadButton().actionEnabled());
    QTest::keyClick(&deck.linkField().editor(), Qt::Key_Return);
    test::runEventLoop(300ms);
    EXPECT_FALSE(QFile::exists(temp / u"fake/arguments"_s));

    installFake();
    EXPECT_TRUE(test::spinUntil([&] {
        settle();
        return !deck.setupCard().isVisible();
    }, 10s));
    EXPECT_EQ(deck.scaffold().head().state, std::nullopt);
    EXPECT_EQ(deck.statusLine().text(), u"Will save to v"_s);
    // A width below the size hint would mean that the text has been shortened to fit.
    EXPECT_GE(deck.statusLine().width(), deck.statusLine().sizeHint().width()) << "a short line is not cut";
    EXPECT_TRUE(deck.downloadButton().actionEnabled());
}

// Types one link after another into the same deck, so each row also checks that nothing of the row
// before is left over.
TEST_F(DownloadVideoSheetTest, TheDeckLinkDecidesThePromptTheButtonTheStatusAndTheSiteLine)
{
    installFake();
    DownloadVideoDeck& deck = openTab();
    // The site line is rich text with its colors written out, so they are resolved to the same
    // alpha, red, green and blue form to be found in it.
    const QString dim = Theme::textDim().resolve().name(QColor::HexArgb);
    const QString lit = Theme::text().resolve().name(QColor::HexArgb);
    // The prompt goes by the raw text and the button by a usable link: three blanks hide the
    // prompt but enable nothing, and an address without its scheme is no link yet.
    const struct {
        QString link;
        bool prompt;
        bool enabled;
        QString status;
        QString litSite;  // empty: every title dim
    } cases[] = {
        {{}, true, false, u"Paste a link to start"_s, {}},
        {u"   "_s, false, false, u"Paste a link to start"_s, {}},
        {u"www.youtube.com/watch?v=abc"_s, false, false, u"Paste a link to start"_s, {}},
        {u"http://unknown.example/clip"_s, false, true, u"Will save to v"_s, {}},
        {u"https://vimeo.com/1"_s, false, true, u"Will save to v"_s, u"Vimeo"_s},
        {u"https://www.dailymotion.com/video/x1"_s, false, true, u"Will save to v"_s, u"Dailymotion"_s},
    };
    for (const auto& test : cases) {
        type(deck.linkField().editor(), test.link);
        const std::string what = test.link.toStdString();
        EXPECT_EQ(deck.linkField().placeholder().isVisible(), test.prompt) << what;
        EXPECT_EQ(deck.downloadButton().actionEnabled(), test.enabled) << what;
        EXPECT_EQ(deck.statusLine().text(), test.status) << what;
        const QString line = deck.siteLine().text();
        // These four names are in the line for every link. For the Vimeo link, Vimeo must carry
        // the lit color and the other three the dim one.
        for (const QString& site : {u"YouTube"_s, u"Vimeo"_s, u"Instagram"_s, u"TikTok"_s})
            EXPECT_TRUE(line.contains(u"color:%1\">%2<"_s.arg(site == test.litSite ? lit : dim, site))) << what;
        // Dailymotion is not among the four and need not be there otherwise; it must be lit
        // exactly when the link is its own.
        EXPECT_EQ(line.contains(u"color:%1\">Dailymotion<"_s.arg(lit)), test.litSite == u"Dailymotion"_s) << what;
    }
}

TEST_F(DownloadVideoSheetTest, AudioOnlySwapsTheSectionsKeepsTheQualityAndCardsIgnoreClicksWhileRunning)
{
    installFake();
    DownloadVideoDeck& deck = openTab();
    PillSwitch& qualities = deck.qualitySwitch();
    // The position picks the quality, so the click has to land in the third cell; the click helper
    // would hit the middle of the whole switch.
    QTest::mouseClick(&qualities, Qt::LeftButton, {}, qualities.cellRect(2).center().toPoint());
    settle();
    EXPECT_EQ(sheet->model().quality(), VideoDownload::Quality::p720);

    click(deck.audioCard());
    EXPECT_TRUE(deck.audioCard().selected());
    EXPECT_FALSE(deck.qualitySection().isVisible());
    EXPECT_FALSE(deck.splitRow().isVisible());
    EXPECT_TRUE(deck.audioSection().isVisible());
    EXPECT_EQ(deck.downloadButton().text(), u"Download audio"_s);
    EXPECT_EQ(deck.audioCard().lines(), QStringList{u"M4A · soundtrack"_s});
    PillSwitch& formats = deck.audioSwitch();
    QTest::mouseClick(&formats, Qt::LeftButton, {}, formats.cellRect(1).center().toPoint());
    settle();
    // The choice of format is stored at once, without a download having to start.
    EXPECT_EQ(defaults.boolean(u"downloadAudioMP3"_s), true);
    EXPECT_EQ(deck.audioCard().lines(), QStringList{u"MP3 · soundtrack"_s});

    click(deck.videoCard());
    EXPECT_TRUE(deck.qualitySection().isVisible());
    EXPECT_TRUE(deck.splitRow().isVisible());
    // The switch was hidden while audio was chosen and must come back with the cell picked before.
    EXPECT_EQ(qualities.selection(), 2);

    type(deck.linkField().editor(), u"https://example.com/hang"_s);
    click(deck.downloadButton());
    ASSERT_TRUE(runs());
    EXPECT_TRUE(tool->busy());
    EXPECT_EQ(deck.scaffold().head().state, u"DOWNLOADING"_s);
    EXPECT_TRUE(deck.progressBlock().isVisible());
    EXPECT_FALSE(deck.idleBlock().isVisible());
    EXPECT_FALSE(deck.linkField().isEnabled());
    EXPECT_FALSE(qualities.isEnabled());
    EXPECT_FALSE(deck.splitRow().isEnabled());
    // The click is really sent during the run, and the choice must stay on video.
    click(deck.audioCard());
    EXPECT_TRUE(deck.videoCard().selected());
    EXPECT_FALSE(deck.audioCard().selected());

    click(deck.stopButton());
    // Checked straight after the click with no further wait: the stop has taken effect by then.
    EXPECT_FALSE(sheet->model().running());
    EXPECT_FALSE(tool->busy());
    EXPECT_TRUE(deck.idleBlock().isVisible());
    EXPECT_EQ(deck.statusLine().text(), u"Will save to v"_s);
    EXPECT_EQ(deck.scaffold().head().state, std::nullopt);
    // The tab stays: a stop is no finish.
    EXPECT_TRUE(downloadTabOpen());
}

TEST_F(DownloadVideoSheetTest, ACleanFinishClosesTheTabSelectsTheFileAndOpensTheSplitterInTheToolsPane)
{
    installFake();
    // The splitter is asked for through the stored default, set before the deck opens.
    defaults.set(u"splitAfterDownload"_s, true);
    DownloadVideoDeck& deck = openTab();
    // The user looks at the other pane while the download runs.
    list(PaneSide::right, u"w"_s);
    // With the right pane active, code that used the active pane instead of the tool's own would
    // select the file and open the splitter on the wrong side.
    state().setActiveSide(PaneSide::right);
    type(deck.linkField().editor(), u"https://example.com/clip"_s);
    click(deck.downloadButton());
    // The closed tab is the sign of the finish here. The deck and the sheet are gone from then on,
    // so the checks below use only the panes.
    ASSERT_TRUE(test::spinUntil([&] {
        settle();
        return !downloadTabOpen();
    }));
    const QUrl saved = url(u"v/clip.mp4"_s);
    EXPECT_TRUE(test::spinUntil([&] {
        settle();
        return source->selection() == QSet<QUrl>{saved};
    }));
    EXPECT_TRUE(state().pane(PaneSide::right).activeTab()->selection().isEmpty());
    ASSERT_TRUE(test::spinUntil([&] { return toolSources(Kind::splitVideo) == QList<QList<QUrl>>{{saved}}; }));
}

TEST_F(DownloadVideoSheetTest, AFinishWithANoteKeepsTheTabOpenAndAnAudioDownloadOpensNoSplitter)
{
    installFake();
    defaults.set(u"splitAfterDownload"_s, true);
    DownloadVideoDeck& deck = openTab();
    type(deck.linkField().editor(), u"https://example.com/silent"_s);
    click(deck.downloadButton());
    ASSERT_TRUE(ended(1));
    ASSERT_TRUE(sheet->model().note());
    EXPECT_TRUE(deck.noteRow().isVisible());
    EXPECT_EQ(deck.noteRow().text().text(), *sheet->model().note());
    EXPECT_EQ(deck.statusLine().text(), u"Saved clip.mp4"_s);
    EXPECT_EQ(deck.scaffold().head().state, u"DONE"_s);
    EXPECT_TRUE(downloadTabOpen());
    EXPECT_TRUE(test::spinUntil([&] {
        settle();
        return source->selection() == QSet<QUrl>{url(u"v/clip.mp4"_s)};
    }));

    click(deck.audioCard());
    // The second run ends without a note, so the same tab now closes by itself.
    type(deck.linkField().editor(), u"https://example.com/sound"_s);
    click(deck.downloadButton());
    ASSERT_TRUE(test::spinUntil([&] {
        settle();
        return !downloadTabOpen();
    }));
    EXPECT_TRUE(test::spinUntil([&] {
        settle();
        return source->selection() == QSet<QUrl>{url(u"v/Song.m4a"_s)};
    }));
    // The video with a note opened the splitter; the sound leaves it as it was.
    EXPECT_EQ(toolSources(Kind::splitVideo), QList<QList<QUrl>>{{url(u"v/clip.mp4"_s)}});
}

TEST_F(DownloadVideoSheetTest, ASignInFailureOffersThreeBrowsersAndTheChosenOneIsLentUntilForgotten)
{
    installFake();
    // Four browsers are there but only three may be offered. Firefox comes first in this list and
    // is still left out, so the order of the offer is the tool's own.
    for (const QString& entry : {u"firefox"_s, u"brave-browser"_s, u"chromium-browser"_s, u"google-chrome"_s})
        temp.file(u"share/applications/"_s + entry + u".desktop"_s, "[Desktop Entry]\n");
    DownloadVideoDeck& deck = openTab();
    EXPECT_FALSE(deck.signedInRow().isVisible());
    type(deck.linkField().editor(), u"https://www.youtube.com/watch?v=signin"_s);
    click(deck.downloadButton());
    ASSERT_TRUE(ended(1));
    EXPECT_TRUE(deck.failureRow().isVisible());
    EXPECT_EQ(deck.failureRow().text().text(), *sheet->model().failure());
    EXPECT_EQ(deck.statusLine().text(), u"Didn't download — see the message under the link"_s);
    EXPECT_EQ(deck.scaffold().head().state, u"FAILED"_s);
    // The long line is cut in the middle; the footer keeps one row.
    const auto* footer = deck.findChild<DeckFooter*>();
    ASSERT_NE(footer, nullptr);
    EXPECT_FALSE(footer->stacked());
    // The offer may appear later than the failure, so it is waited for on its own.
    ASSERT_TRUE(test::spinUntil([&] {
        settle();
        return deck.signInOffer().isVisible();
    }));
    QStringList titles;
    for (const DeckSecondaryButton* button : deck.signInOffer().buttons())
        titles.append(button->text());
    EXPECT_EQ(titles, (QStringList{u"Use my sign-in from Chrome"_s, u"Use my sign-in from Chromium"_s,
                                   u"Use my sign-in from Brave"_s}));

    // The second button is Chromium by the titles just checked. The click stores the browser and
    // also starts the download again, which is why a second run is awaited without pressing the
    // download button.
    click(*deck.signInOffer().buttons()[1]);
    EXPECT_EQ(defaults.text(u"videoSignInBrowser"_s), u"chromium"_s);
    EXPECT_TRUE(deck.signedInRow().isVisible());
    EXPECT_EQ(deck.signedInText().text(), u"Signed in via Chromium"_s);
    ASSERT_TRUE(ended(2));
    EXPECT_EQ(runsArguments().count(u"run"_s), 2);
    EXPECT_FALSE(deck.signInOffer().isVisible());

    type(deck.linkField().editor(), u"https://example.com/hang"_s);
    click(deck.downloadButton());
    ASSERT_TRUE(runs());
    // The sign-in can't be taken away while a run may be using it; the stop below makes the button
    // available again.
    EXPECT_FALSE(deck.forgetButton().isEnabled());
    click(deck.stopButton());
    ASSERT_TRUE(deck.forgetButton().isEnabled());
    click(deck.forgetButton());
    EXPECT_EQ(defaults.text(u"videoSignInBrowser"_s), QString());
    EXPECT_FALSE(deck.signedInRow().isVisible());
}

TEST_F(DownloadVideoSheetTest, ThePathShowsUnderTheFolderNameSlidingUnlessMotionIsReduced)
{
    test::PrivateSessionBus bus;
    if (!bus.start())
        GTEST_SKIP() << "dbus-daemon could not be started; install the dbus package";
    test::PortalSettings portal;
    portal.set(u"org.gnome.desktop.interface"_s, u"enable-animations"_s, true);
    ASSERT_TRUE(portal.publish(bus));
    Motion motion(bus.connect(u"download-motion"_s));
    // Motion learns the desktop's setting over the bus, so the test waits for its first report
    // before the deck is built on it.
    ASSERT_TRUE(test::waitForSignal(&motion, &Motion::changed));
    installFake();
    DownloadVideoDeck& deck = openTab(&motion);
    EXPECT_EQ(deck.folderName().text(), u"v"_s);
    // Remembered rather than written out, to check that the button returns to the same words after
    // the path is hidden.
    const QString hidden = deck.pathButton().findChild<ThemeText*>()->text();
    for (const bool reduced : {false, true}) {
        portal.change(u"org.gnome.desktop.interface"_s, u"enable-animations"_s, !reduced);
        ASSERT_TRUE(test::spinUntil([&] { return motion.isReduced() == reduced; }));
        click(deck.pathButton());
        // Looked at right after the click, while a slide would still be on its way; with reduced
        // motion the path must be in place already.
        EXPECT_EQ(deck.pathAnimating(), !reduced) << reduced;
        EXPECT_TRUE(test::spinUntil([&] {
            settle();
            return !deck.pathAnimating();
        }));
        EXPECT_TRUE(deck.folderPath().isVisible()) << reduced;
        EXPECT_EQ(deck.folderPath().text(), temp / u"v"_s);
        EXPECT_TRUE(deck.folderPath().textInteractionFlags() & Qt::TextSelectableByMouse);
        EXPECT_EQ(deck.pathButton().findChild<ThemeText*>()->text(), u"Hide path"_s);
        click(deck.pathButton());
        EXPECT_TRUE(test::spinUntil([&] {
            settle();
            return !deck.pathAnimating();
        }));
        EXPECT_FALSE(deck.folderPath().isVisible()) << reduced;
        EXPECT_EQ(deck.pathButton().findChild<ThemeText*>()->text(), hidden);
    }
}

} // namespace
} // namespace tarnwick
