/*
 * Runs splitIntoShots on small videos in a temporary folder and checks the clip names, the folder
 * they go to, and what stays on disk when there is nothing to split or the work is stopped. The
 * fixture holds the settings and the cancel flag that each call receives, so a setting changed
 * within a test applies to the calls after it. Failures arrive as thrown Error objects, which
 * failureOf turns into text that can be compared.
 */
#include "agent/planner/ShotSplitting.h"

#include "core/jobs/CancelFlag.h"
#include "media/convert/MediaTools.h"
#include "media/shots/ShotTypes.h"
#include "platform/files/NativePath.h"
#include "platform/store/AppFolders.h"
#include "platform/store/Defaults.h"
#include "support/EventLoop.h"
#include "support/PollUntil.h"
#include "support/ShotFixtures.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <future>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

class ShotSplittingTest : public test::TempHomeTest {
protected:
    QUrl twoShots(const QString& name)
    {
        const QString path = temp / name;
        // EXPECT, not ASSERT: a fatal assertion returns without a value, which a function
        // returning a QUrl cannot do.
        EXPECT_TRUE(test::makeTwoShots(path));
        return fileURL(path);
    }

    static QStringList namesIn(const QString& folder)
    {
        // Hidden entries are listed too, so a leftover dot file would fail the tests that expect a
        // folder to hold nothing else. QDir sorts by name unless told otherwise, which lets
        // callers compare whole lists.
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    static QStringList fileNames(const QList<QUrl>& files)
    {
        QStringList names;
        for (const QUrl& file : files)
            names.append(file.fileName());
        return names;
    }

    // Returns a fixed text when nothing is thrown, so a test that expects a message fails instead
    // of passing by accident. Exceptions other than Error pass through to the caller.
    std::string failureOf(const QUrl& video)
    {
        try {
            splitIntoShots(video, std::nullopt, cancel, settings);
        } catch (const Error& error) {
            return error.message().toStdString();
        }
        return "no failure";
    }

    Defaults settings{home.path() + u"/settings.json"_s};
    CancelFlag cancel;
};

TEST_F(ShotSplittingTest, TwoShotsBecomeTwoClipsInANewFolderBesideTheVideo)
{
    const QUrl video = twoShots(u"clip.mov"_s);
    const ShotClips first = splitIntoShots(video, std::nullopt, cancel, settings);
    EXPECT_EQ(first.folder, fileURL(temp / u"clip shots"_s));
    EXPECT_EQ(fileNames(first.clips), (QStringList{u"clip 001.mov"_s, u"clip 002.mov"_s}));
    EXPECT_EQ(namesIn(temp / u"clip shots"_s), fileNames(first.clips));

    // A second split never writes into the first one's folder.
    const ShotClips second = splitIntoShots(video, std::nullopt, cancel, settings);
    EXPECT_EQ(second.folder, fileURL(temp / u"clip shots 2"_s));
    EXPECT_EQ(namesIn(temp / u"clip shots"_s).size(), 2);

    // Exact cutting re-encodes into MPEG-4, into the destination given.
    settings.set(u"splitMode"_s, u"exact"_s);
    QDir().mkpath(temp / u"out"_s);
    const ShotClips exact = splitIntoShots(video, fileURL(temp / u"out"_s), cancel, settings);
    EXPECT_EQ(exact.folder, fileURL(temp / u"out/clip shots"_s));
    EXPECT_EQ(fileNames(exact.clips), (QStringList{u"clip 001.mp4"_s, u"clip 002.mp4"_s}));
}

TEST_F(ShotSplittingTest, OneShotIsNothingToSplitAndLeavesNoFolder)
{
    const QString path = temp / u"clip.mp4"_s;
    ASSERT_TRUE(test::makeOneShot(path));
    EXPECT_EQ(failureOf(fileURL(path)), "clip.mp4: one shot only — nothing to split.");
    EXPECT_EQ(namesIn(temp.path()), QStringList{u"clip.mp4"_s});
}

TEST_F(ShotSplittingTest, AStopWhileTheSecondClipIsWrittenLeavesNothing)
{
    // The second run of ffmpeg says it started and waits to be stopped;
    // the first is the real program.
    const std::optional<QUrl> real = MediaConvert::toolURL(u"ffmpeg"_s);
    // Looked up before the wrapper is written: found afterwards, the path could be the wrapper's
    // own, and the script would run itself. ASSERT, because the value is dereferenced below.
    ASSERT_TRUE(real);
    const QString mark = temp / u"started"_s;
    QDir().mkpath(AppFolders::toolsPath());
    const QString wrapper = AppFolders::toolsPath() + u"/ffmpeg"_s;
    QFile script(wrapper);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The mark file tells the runs apart: the first finds none, creates it and becomes the real
    // program; the second finds it, creates the ".second" mark and sleeps. With exec the sleep
    // replaces the shell, so stopping the process leaves no child behind.
    script.write(u"#!/bin/sh\nif [ -e '%1' ]; then touch '%1.second'; exec sleep 120; fi\ntouch '%1'\nexec '%2' \"$@\"\n"_s
                     .arg(mark, real->toLocalFile())
                     .toUtf8());
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    const QUrl video = twoShots(u"clip.mov"_s);
    // The async policy forces a second thread. A deferred call would start only at get(), and the
    // wait for the second mark would time out.
    auto splitting = std::async(std::launch::async, [&] { return failureOf(video); });
    // EXPECT lets a timeout still reach the cancel below. Returning here would block in the
    // future's destructor until the split ended by itself.
    EXPECT_TRUE(test::pollUntil([&] { return QFileInfo::exists(mark + u".second"_s); }, test::kEventWait));
    cancel.cancel();
    EXPECT_EQ(splitting.get(), "Stopped.");
    // Both marks come from the script, so apart from them only the video remains: the first clip,
    // though finished, went with its folder.
    EXPECT_EQ(namesIn(temp.path()), (QStringList{u"clip.mov"_s, u"started"_s, u"started.second"_s}));
}

} // namespace
} // namespace tarnwick::Agent
