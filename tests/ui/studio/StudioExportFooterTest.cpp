/*
 * Takes the studio's export from the press of a button to the finished file and checks the footer,
 * the model's phase and the folder on the way. Usually clip() makes a recording, open() shows it
 * in the sheet, renderer.outcome decides how the fake engine ends, and exportNow() returns the
 * phase the export ended in. Once an export is done the main button shows the file, so a test must
 * change the look or load another recording before it can export again. The last test goes the
 * same way with the real engine.
 */
#include "ui/studio/StudioExportFooter.h"

#include "StudioExportFixture.h"
#include "core/files/FolderPaths.h"
#include "core/theme/ControlInk.h"
#include "platform/files/FileSystemFaults.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "support/ManualClock.h"
#include "support/RunTask.h"
#include "ui/deck/DeckFooter.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ToolProgressBar.h"
#include "ui/studio/StudioSheetState.h"

#include <QDir>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>

// The studio's footer and the export it starts: the model's export over
// a recording ffmpeg made, through the sheet's button, with the renderer
// faked for the footer's states and the real one on a 3-second clip.
namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Outcome = test::FakeRenderer::Outcome;

// Bears the name of the class it tests, so here and in the tests the footer's own type has to be
// written ::tarnwick::StudioExportFooter; the plain name means this fixture.
class StudioExportFooter : public test::StudioExportTest {
protected:
    // The names in the recording's folder, hidden ones too.
    QStringList namesInV() const
    {
        // Hidden entries count, so a scratch file left under a dot name would show up. Sorting by
        // name lets a test compare the whole list: a space comes before a dot, which puts "clip
        // Studio 2.mp4" ahead of "clip Studio.mp4", and both ahead of "clip.mov".
        return QDir(temp / u"v"_s).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
    QByteArray contentOf(const QString& path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The same look is expected before the first export, after a stop and after a failure.
    // `enabled` says whether there is a recording; without one the button is off and the line is
    // hidden too. The button's text makes this usable only while GIF is not chosen.
    void expectResting(bool enabled)
    {
        const ::tarnwick::StudioExportFooter& shown = footer();
        EXPECT_EQ(shown.bar(), nullptr);
        EXPECT_EQ(shown.secondary().text(), u"Close"_s);
        EXPECT_EQ(shown.line().text(), u"The recording stays untouched"_s);
        EXPECT_EQ(shown.line().isVisible(), enabled);
        EXPECT_EQ(shown.mainButton().text(), u"Export MP4"_s);
        EXPECT_EQ(shown.mainButton().actionEnabled(), enabled);
    }
};

// Refuses the question whether a folder may be written to, as a read-only
// volume does (the tests run as root, who is refused nothing).
class ReadOnlyFolder final : public FileSystemFaults {
public:
    explicit ReadOnlyFolder(QString folder) : folder_(std::move(folder)) {}
    int error(Call call, const QString& path) override
    {
        // The path is compared as text, so only the question about this very folder is refused; a
        // file inside it, or another kind of call, gets 0.
        return call == Call::access && path == folder_ ? EROFS : 0;
    }

private:
    const QString folder_;
};

TEST_F(StudioExportFooter, ExportsAreNamedAfterTheRecordingAndNeverReplaceOne)
{
    clip(u"clip.mov"_s);
    open(u"clip.mov"_s);
    expectResting(true);

    EXPECT_EQ(exportNow(), Phase::done(fileURL(inV(u"clip Studio.mp4"_s))));
    EXPECT_EQ(footer().line().text(), u"clip Studio.mp4"_s);
    EXPECT_EQ(footer().line().ink(), Theme::readable(doneGreen()));
    EXPECT_EQ(footer().secondary().text(), u"Close"_s);
    EXPECT_EQ(footer().mainButton().text(), u"Show file"_s);
    EXPECT_TRUE(footer().mainButton().actionEnabled());
    EXPECT_EQ(sheet->scaffold().head().state, u"DONE"_s);

    // An edit turns done back into ready; the second export takes the
    // next number and leaves the first as it was.
    sheet->state().binding(&StudioStyle::padding).set(0.1);
    // The phase must be ready again before the next press, since in the done phase the button
    // shows the file and exports nothing.
    settle();
    expectResting(true);
    EXPECT_EQ(exportNow(), Phase::done(fileURL(inV(u"clip Studio 2.mp4"_s))));
    EXPECT_EQ(contentOf(inV(u"clip Studio.mp4"_s)), "rendered");
    EXPECT_EQ(namesInV(), (QStringList{u"clip Studio 2.mp4"_s, u"clip Studio.mp4"_s, u"clip.mov"_s}));
    EXPECT_EQ(renderer.calls().size(), 2);
}

TEST_F(StudioExportFooter, OnlyTheLastExtensionGivesWayAndAGifEndsInGif)
{
    clip(u"report.final.mov"_s);
    open(u"report.final.mov"_s);
    sheet->state().setExportGIF(true);
    EXPECT_EQ(footer().mainButton().text(), u"Export GIF"_s);
    EXPECT_EQ(exportNow(), Phase::done(fileURL(inV(u"report.final Studio.gif"_s))));
    ASSERT_EQ(renderer.calls().size(), 1);
    EXPECT_EQ(renderer.calls()[0].gif, (MediaConvert::GIFOptions{15, 1}));
}

TEST_F(StudioExportFooter, AFolderThatCannotBeWrittenSendsTheExportToMovies)
{
    clip(u"clip.mov"_s);
    open(u"clip.mov"_s);
    const QString movies = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    ASSERT_FALSE(movies.isEmpty());
    // Movies is deleted with all its contents further down, so the test has to end here if the
    // path lies outside its temporary home.
    ASSERT_TRUE(movies.startsWith(home.path())) << "the test's own home";
    ASSERT_TRUE(QDir().mkpath(movies));
    // The temporary QFile creates an empty file and closes it when the statement ends. With the
    // first name taken, the count has to be made in Movies: the export becomes number 2 although
    // the recording's folder holds none.
    ASSERT_TRUE(QFile(movies + u"/clip Studio.mp4"_s).open(QIODevice::WriteOnly)) << "taken there already";
    {
        ReadOnlyFolder readOnly(temp / u"v"_s);
        EXPECT_EQ(exportNow(), Phase::done(fileURL(movies + u"/clip Studio 2.mp4"_s)));
    }
    EXPECT_EQ(namesInV(), QStringList{u"clip.mov"_s}) << "nothing beside the recording";
    EXPECT_EQ(footer().line().text(), u"clip Studio 2.mp4"_s);

    // This frees both names used above, so the next export is "clip Studio.mp4" again and not
    // number 3.
    QDir(movies).removeRecursively();  // as in a new home
    sheet->state().binding(&StudioStyle::padding).set(0.1);
    {
        ReadOnlyFolder readOnly(temp / u"v"_s);
        EXPECT_EQ(exportNow(), Phase::done(fileURL(movies + u"/clip Studio.mp4"_s))) << "Movies is made when missing";
    }
}

TEST_F(StudioExportFooter, NamesAreBytesAndOneLeftWithoutRoomFailsWithASentence)
{
    clip(u"clip.mov"_s);
    open(u"clip.mov"_s);
    // A recording whose name is not UTF-8 (from an old disk): the export's
    // name keeps its bytes.
    const QByteArray folder = nativePath(temp / u"v"_s);
    // 0xE9 followed by a dot or a space is not valid UTF-8. A hex escape swallows each hex digit
    // after it, so the next character in these literals must not be one.
    ASSERT_EQ(::rename((folder + "/clip.mov").constData(), (folder + "/caf\xe9.mov").constData()), 0);
    test::runTask(model().load(fileURL(folder + "/caf\xe9.mov")));
    ASSERT_EQ(model().phase(), Phase::ready());
    const QUrl written = fileURL(folder + "/caf\xe9 Studio.mp4");
    EXPECT_EQ(exportNow(), Phase::done(written));
    EXPECT_EQ(::access(nativePath(written).constData(), F_OK), 0);
    EXPECT_EQ(footer().line().text(), displayName(written));

    // 245 bytes and " Studio.mp4" pass the 255 a disk keeps of a name.
    const QString longName = QString(245, u'a');
    // The recording's own name still fits, 245 + 4 = 249 bytes, so the rename works. The export's
    // would need 245 + 11 = 256, one too many.
    ASSERT_EQ(::rename((folder + "/caf\xe9.mov").constData(), (folder + "/" + longName.toUtf8() + ".mov").constData()),
              0);
    test::runTask(model().load(fileURL(inV(longName + u".mov"_s))));
    const Phase failed = exportNow();
    EXPECT_EQ(failed.kind, Phase::Kind::failed);
    EXPECT_TRUE(failed.message.contains(u"bytes a disk keeps of a name"_s)) << failed.message.toStdString();
    EXPECT_EQ(renderer.calls().size(), 1) << "the engine is not started on a name that cannot be";
}

TEST_F(StudioExportFooter, WhileExportingTheBarAndPercentFollowTheProgress)
{
    // The percentage is cut and not rounded: 0.999 is 99.9 and reads 99%, so 100% does not appear
    // before the progress has reached 1.
    const struct {
        double progress;
        const char* text;
    } cases[] = {{0, "Exporting… 0%"}, {0.424, "Exporting… 42%"}, {0.999, "Exporting… 99%"}, {1.0, "Exporting… 100%"}};
    for (const auto& each : cases)
        EXPECT_EQ(::tarnwick::StudioExportFooter::progressText(each.progress), QString::fromUtf8(each.text));

    clip(u"clip.mov"_s);
    open(u"clip.mov"_s);
    renderer.outcome = Outcome::waitForStop;
    // exportNow() would wait for an end that comes only with a stop. After a plain press the phase
    // is already exporting and the footer has changed its parts.
    press(footer().mainButton());
    EXPECT_EQ(model().phase(), Phase::exporting());
    ASSERT_NE(footer().bar(), nullptr);
    EXPECT_EQ(footer().secondary().text(), u"Stop"_s);
    EXPECT_EQ(footer().mainButton().text(), u"Export MP4"_s);
    EXPECT_FALSE(footer().mainButton().actionEnabled());
    EXPECT_LE(footer().bar()->maximumWidth(), 220);
    EXPECT_EQ(footer().bar()->tint(), signalOrange());

    ASSERT_TRUE(test::spinUntil([this] { return model().progress() == 0.5; }));
    EXPECT_EQ(footer().bar()->fraction(), 0.5);
    EXPECT_EQ(footer().line().text(), u"Exporting… 50%"_s);
    model().setProgress(0.999);
    EXPECT_EQ(footer().line().text(), u"Exporting… 99%"_s);

    // A second press while it runs starts nothing.
    press(footer().mainButton());
    // Gives a second export time to reach the renderer. Counting right after the press could miss
    // it, because a free name is looked for before the engine starts.
    test::runEventLoop(50ms);
    EXPECT_EQ(renderer.calls().size(), 1);
}

TEST_F(StudioExportFooter, StopReturnsToReadyWithNoFileAndTheButtonBack)
{
    clip(u"clip.mov"_s);
    open(u"clip.mov"_s);
    renderer.outcome = Outcome::waitForStop;
    // Stopped while the engine draws, and before it was even started (the
    // free name is still being looked for).
    for (const bool drawing : {true, false}) {
        press(footer().mainButton());
        ASSERT_NE(footer().bar(), nullptr);
        // The second pass waits for nothing, so Stop arrives before the engine has been called.
        if (drawing) {
            ASSERT_TRUE(test::spinUntil([this] { return model().progress() == 0.5; }));
        }
        press(footer().secondary());
        ASSERT_TRUE(test::spinUntil([this] { return model().phase().kind != Phase::Kind::exporting; }));
        settle();
        EXPECT_EQ(model().phase(), Phase::ready()) << "no message for a stop";
        EXPECT_FALSE(sheet->failureLine().isVisible());
        expectResting(true);
        EXPECT_EQ(namesInV(), QStringList{u"clip.mov"_s});
    }
    EXPECT_EQ(renderer.calls().size(), 1) << "a stop before the engine starts it never";

    renderer.outcome = Outcome::write;
    EXPECT_EQ(exportNow(), Phase::done(fileURL(inV(u"clip Studio.mp4"_s)))) << "and it can start again";
}

TEST_F(StudioExportFooter, AnEngineErrorFailsWithItsSentenceAndRemovesNothing)
{
    clip(u"clip.mov"_s);
    open(u"clip.mov"_s);
    renderer.outcome = Outcome::fail;
    EXPECT_EQ(exportNow(), Phase::failed(u"The video could not be saved: nothing left after trimming and cuts Try a "
                                         u"smaller size or another folder."_s));
    EXPECT_EQ(sheet->scaffold().head().state, u"FAILED"_s);
    EXPECT_TRUE(sheet->failureLine().isVisible());
    // The button is on again without an edit, which the second exportNow() below relies on.
    expectResting(true);
    EXPECT_EQ(namesInV(), QStringList{u"clip.mov"_s});

    // Whatever stands at the destination when the engine gives up is not
    // the export's (the engine writes under a hidden name): it stays.
    renderer.meanwhile = [](const QUrl& destination) {
        QFile file(destination.toLocalFile());
        if (file.open(QIODevice::WriteOnly))
            file.write("someone else's");
    };
    EXPECT_EQ(exportNow().kind, Phase::Kind::failed);
    EXPECT_EQ(contentOf(inV(u"clip Studio.mp4"_s)), "someone else's");
}

TEST_F(StudioExportFooter, ALookChangeAfterDoneBringsTheExportButtonBackAndTheFormatDoesNot)
{
    clip(u"clip.mov"_s);
    open(u"clip.mov"_s);
    ASSERT_EQ(exportNow().kind, Phase::Kind::done);
    // Chosen after the export was done, the format leaves the phase alone but is remembered: when
    // the zoom depth changes below, the button returns as "Export GIF".
    sheet->state().setExportGIF(true);
    settle();
    EXPECT_EQ(model().phase().kind, Phase::Kind::done) << "the format is not part of the look";
    EXPECT_EQ(footer().mainButton().text(), u"Show file"_s);

    sheet->state().binding(&StudioStyle::zoomDepth).set(2.2);
    settle();
    EXPECT_EQ(model().phase(), Phase::ready());
    EXPECT_EQ(footer().mainButton().text(), u"Export GIF"_s);
    EXPECT_TRUE(footer().mainButton().actionEnabled());
    EXPECT_EQ(footer().line().text(), u"The recording stays untouched"_s);
}

TEST_F(StudioExportFooter, WithoutARecordingTheButtonIsDisabledAndExportDoesNothing)
{
    list(PaneSide::left, u"v"_s);
    sheet = new StudioSheet(state(), nullptr);
    window.layout()->addWidget(sheet);
    showWindow(StudioSheet::kWidth, StudioSheet::kHeight);
    expectResting(false);
    press(footer().mainButton());
    // The disabled button keeps the press from the model, so exportVideo() is called directly as
    // well: it must refuse by itself and leave the phase idle.
    test::runTask(model().exportVideo(false));
    EXPECT_EQ(model().phase(), Phase::idle());
}

TEST_F(StudioExportFooter, ShowFileRevealsTheFileAndCloseDismisses)
{
    std::shared_ptr<test::ManualClock> clock = std::make_shared<test::ManualClock>();
    StudioSheetState state(nullptr, clock);
    // The callbacks below refer to this list and the two counters, which are declared before the
    // footer so that they outlive it.
    QList<QUrl> revealed;
    int closed = 0;
    int started = 0;
    ::tarnwick::StudioExportFooter shown(state, {.start = [&] { ++started; },
                                                 .stop = [] {},
                                                 .close = [&] { ++closed; },
                                                 .reveal = [&](const QUrl& file) { revealed.append(file); }});
    shown.resize(820, 80);
    shown.show();
    const QUrl file = QUrl::fromLocalFile(temp.path() + u"/a Studio.mp4"_s);
    // No such file is made: the footer only hands on the URL held by the done phase. In this phase
    // the same button must not start an export, so `started` stays 0.
    state.model().setPhase(Phase::done(file));
    press(shown.mainButton());
    EXPECT_EQ(revealed, QList<QUrl>{file});
    press(shown.secondary());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(started, 0);

    // In the sheet, Close is the sheet's dismiss action.
    clip(u"clip.mov"_s);
    open(u"clip.mov"_s);
    press(footer().secondary());
    EXPECT_EQ(dismissed, 1);
}

TEST_F(StudioExportFooter, TheRealEngineExportsAThreeSecondClipBesideIt)
{
    clip(u"talk.mov"_s, {"-f", "lavfi", "-i", "testsrc2=size=160x90:rate=30:duration=3", "-f", "lavfi", "-i",
                         "sine=frequency=440:duration=3", "-c:a", "aac"});
    open(u"talk.mov"_s, false);
    // With 0 the export keeps the recording's size, which the check on 160 × 90 depends on.
    sheet->state().binding(&StudioStyle::outputSize).set(0);
    EXPECT_EQ(exportNow(), Phase::done(fileURL(inV(u"talk Studio.mp4"_s))));
    EXPECT_EQ(model().progress(), 1.0);
    EXPECT_EQ(footer().line().text(), u"talk Studio.mp4"_s);
    // Opening the export as a recording reads its length and size back from the written file. The
    // tracks folder lies outside v, so this adds nothing to the names compared at the end.
    const StudioRender::Project written =
        StudioRender::Project::open(fileURL(inV(u"talk Studio.mp4"_s)), fileURL(temp.folder(u"tracks"_s)));
    EXPECT_NEAR(written.source.duration, 3, 0.2);
    EXPECT_EQ(written.source.size, QSizeF(160, 90)) << "as recorded: the recording's own size";
    EXPECT_EQ(namesInV(), (QStringList{u"talk Studio.mp4"_s, u"talk.mov"_s})) << "no scratch file left";
}

} // namespace
} // namespace tarnwick
