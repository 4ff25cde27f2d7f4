/*
 * Checks the download-video preview: where the link comes from, which folder it saves into, how
 * the site is named and what the next step receives. The fixture sets up a yt-dlp of its own and a
 * run that already carries a file and both flags, so a test can tell whether the step kept that
 * state or replaced it. A step that fails at its link or folder passes on what it received. Once
 * both are settled it hands on no files, as the download isn't there yet.
 */
#include "agent/preview/DownloadVideoPreview.h"
#include "support/PreviewSteps.h"
#include "ToolStageFixture.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

const QString kNoYtDlp = u"yt-dlp is not installed. In Terminal: sudo apt install yt-dlp ffmpeg"_s;

class DownloadVideoPreviewTest : public test::ToolStageTest {
protected:
    // The members are ready when this body runs, so `earlier` can be used although it is declared
    // last.
    DownloadVideoPreviewTest()
    {
        // A yt-dlp the lookup finds, and what the step before handed on.
        const QString program = temp.file(u"bin/yt-dlp"_s, "#!/bin/sh\nexit 0\n");
        // The execute permission is needed for the lookup to accept the file as a program.
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Just this folder is searched, so a yt-dlp installed on the machine has no influence.
        tools = {temp / u"bin"_s};
        run.previousOutputs = {earlier};
        // Both flags start as true. That makes a change by the step visible: checkFailures must
        // stay true when it stops early and become false when it goes ahead.
        run.afterCheck = true;
        run.checkFailures = true;
    }

    static Step downloadStep(const QString& link, VoiceCommand::Place place = VoiceCommand::Place::current,
                             const QString& inside = {}, const QString& format = {})
    {
        Step step(Tool::downloadVideo);
        step.source = Source::none;
        step.options.link = link;
        step.options.format = format;
        step.place = place;
        step.inside = inside;
        return step;
    }

    // Previews the step against the shared `run`, so changes to its flags and simulation remain
    // for the test to inspect, and for the next call in a loop.
    Previewed downloaded(const Step& step)
    {
        const QStringList before = test::tree(temp.path());
        Preview preview(step);
        const PictureMatcher matcher;
        const ProgressReporter progress;
        ToolStage stage{step, preview, run, context, matcher, progress};
        HandedOn handed = test::runTask(previewDownloadVideo(stage, tools));
        // Neither the video nor a new destination folder may appear on disk during the preview.
        EXPECT_EQ(test::tree(temp.path()), before);
        return {std::move(preview), std::move(handed)};
    }

    QStringList tools;
    // Needs no file on disk; it marks what came from the step before.
    const QUrl earlier = QUrl::fromLocalFile(u"/Work/earlier.mov"_s);
};

// The step has no link of its own, so the clipboard supplies it.
TEST_F(DownloadVideoPreviewTest, TheClipboardLinkIsTakenAndWrittenIntoTheStep)
{
    context.clipboardLink = u"https://youtu.be/abc"_s;
    const auto [preview, handed] = downloaded(downloadStep({}));
    // The link is written into the preview's copy of the step, so what was previewed no longer
    // depends on the clipboard.
    EXPECT_EQ(preview.step.options.link, u"https://youtu.be/abc"_s);
    EXPECT_EQ(preview.summary, u"Download the video from YouTube into “Job”"_s);
    // Compared by key and not as plain URLs, which would also have to agree on details such as a
    // trailing slash. A missing destination becomes an empty URL and fails the comparison instead
    // of being dereferenced.
    EXPECT_EQ(Simulation::key(preview.destination.value_or(QUrl())), Simulation::key(*context.current));
    EXPECT_FALSE(preview.createsDestination);
    EXPECT_FALSE(preview.problem);
    // The earlier file is not passed on: what comes next is the video, whose file isn't known
    // until the download has run.
    EXPECT_TRUE(handed.outputs.isEmpty());
    EXPECT_TRUE(handed.afterCheck);
}

TEST_F(DownloadVideoPreviewTest, AStepStoppedAtItsLinkOrFolderHandsOnWhatItReceived)
{
    // The first row relies on the clipboard link being unset. Rejected text is quoted as given,
    // spaces included, so “ my holiday video ” keeps both of its blanks.
    const struct {
        const char* what;
        Step step;
        bool open;
        QString problem;
    } cases[] = {
        {"no link", downloadStep({}), true, u"Put the video link in the command — or copy it first."_s},
        {"ftp", downloadStep(u"ftp://example.org/a.mp4"_s), true, u"“ftp://example.org/a.mp4” isn't a web link."_s},
        {"plain words", downloadStep(u" my holiday video "_s), true, u"“ my holiday video ” isn't a web link."_s},
        {"no open folder", downloadStep(u"https://vimeo.com/1"_s), false,
         u"Open a folder first — there's nowhere to save it."_s},
        {"no other pane", downloadStep(u"https://vimeo.com/1"_s, VoiceCommand::Place::otherPane), true,
         u"The other pane has no folder to put files in."_s},
        {"a file in the way", downloadStep(u"https://vimeo.com/1"_s, VoiceCommand::Place::current, u"notes.txt"_s),
         true, u"“notes.txt” is a file, not a folder."_s},
    };
    // Stands where the last row wants its folder.
    file(u"home/Job/notes.txt"_s, "n");
    for (const auto& c : cases) {
        // Set again for each row because the run is shared; the row without an open folder would
        // otherwise affect those after it.
        run.simulation.here = c.open ? context.current : std::nullopt;
        const auto [preview, handed] = downloaded(c.step);
        EXPECT_EQ(preview.problem, c.problem) << c.what;
        EXPECT_TRUE(preview.summary.isEmpty()) << c.what;
        EXPECT_FALSE(preview.destination) << c.what;
        // The step adds nothing, so the files and the flag of the step before go through
        // unchanged.
        EXPECT_EQ(handed.outputs, QList<QUrl>{earlier}) << c.what;
        EXPECT_TRUE(handed.afterCheck) << c.what;
        EXPECT_TRUE(run.checkFailures) << c.what;
    }
}

// “Clips” doesn't exist yet, so the step has to announce it and plan it.
TEST_F(DownloadVideoPreviewTest, ANewNamedFolderIsPlannedForTheStepsAfterIt)
{
    const auto [preview, handed] =
        downloaded(downloadStep(u"https://www.tiktok.com/@a/video/1"_s, VoiceCommand::Place::current, u"Clips"_s));
    EXPECT_EQ(Simulation::key(preview.destination.value_or(QUrl())), Simulation::key(url(u"home/Job/Clips"_s)));
    EXPECT_TRUE(preview.createsDestination);
    // Known to the simulation but not on disk, which is enough for a later step to use it as a
    // folder.
    EXPECT_TRUE(run.simulation.isFolder(url(u"home/Job/Clips"_s)));
    EXPECT_EQ(preview.summary, u"Download the video from TikTok into “Clips”"_s);
}

// The format is matched exactly: “audio” asks for the sound, while “Audio” and “p720” both give
// the video wording. A site without a known name is given by its host in lower case, so
// Videos.Example.org becomes videos.example.org.
TEST_F(DownloadVideoPreviewTest, SoundOnlyAndTheSiteOrHostAreSaid)
{
    // Made beforehand, so createsDestination stays false below.
    const QUrl downloads = folder(u"home/Downloads"_s);
    const struct {
        QString link;
        QString format;
        QString summary;
    } cases[] = {
        {u"https://www.youtube.com/watch?v=1"_s, u"audio"_s, u"Download the sound of the video from YouTube into Downloads"_s},
        {u"https://www.youtube.com/watch?v=1"_s, u"p720"_s, u"Download the video from YouTube into Downloads"_s},
        {u"https://www.youtube.com/watch?v=1"_s, u"Audio"_s, u"Download the video from YouTube into Downloads"_s},
        {u"https://Videos.Example.org/a"_s, u"audio"_s,
         u"Download the sound of the video from videos.example.org into Downloads"_s},
    };
    for (const auto& c : cases) {
        const auto [preview, handed] = downloaded(downloadStep(c.link, VoiceCommand::Place::downloads, {}, c.format));
        EXPECT_EQ(preview.summary, c.summary);
        EXPECT_EQ(Simulation::key(preview.destination.value_or(QUrl())), Simulation::key(downloads));
        EXPECT_FALSE(preview.createsDestination);
        EXPECT_FALSE(preview.problem);
    }
}

// Unlike a bad link or folder, a missing program doesn't end the preview: the summary is written
// and the outputs are replaced as if the download could run.
TEST_F(DownloadVideoPreviewTest, WithoutYtDlpTheStepSaysHowToInstallItAndStillGoesAhead)
{
    tools = {temp.folder(u"empty"_s)};
    // A folder or a file that can't run is no program.
    temp.folder(u"empty/yt-dlp"_s);
    const auto [preview, handed] = downloaded(downloadStep(u"https://vimeo.com/1"_s));
    EXPECT_EQ(preview.problem, kNoYtDlp);
    EXPECT_EQ(preview.summary, u"Download the video from Vimeo into “Job”"_s);
    EXPECT_TRUE(handed.outputs.isEmpty());
    EXPECT_TRUE(handed.afterCheck);
    // The constructor set this to true, so the step itself must have cleared it, although it has a
    // problem to report.
    EXPECT_FALSE(run.checkFailures);
}

} // namespace
} // namespace tarnwick::Agent
