#pragma once

#include "capture/studio/CursorTrack.h"
#include "capture/studio/StudioModel.h"
#include "capture/studio/StudioSideFile.h"
#include "support/EventLoop.h"
#include "support/ManualClock.h"
#include "support/MediaFixtures.h"
#include "support/RunTask.h"
#include "support/TempFolder.h"
#include "support/TempHome.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

// The studio's cards over a real recording: a minute of grey picture made
// by ffmpeg once per program (and a camera clip beside it), opened by a
// model whose clock moves only when the test moves it, so each restyle
// shows as one wait on the clock.
namespace tarnwick::test {

class StudioRecording {
public:
    static const StudioRecording& shared()
    {
        static const StudioRecording made;
        return made;
    }
    QUrl screen() const { return QUrl::fromLocalFile(folder.path() + QStringLiteral("/Screen Recording.mp4")); }
    QString camera() const { return folder.path() + QStringLiteral("/camera.mov"); }

    TempFolder folder;
    bool made = false;

private:
    StudioRecording()
    {
        made = makeWithFfmpeg(screen().toLocalFile(),
                              {"-f", "lavfi", "-i", "color=gray:s=64x48:r=1:d=60", "-c:v", "libx264", "-preset",
                               "ultrafast", "-pix_fmt", "yuv420p"}) &&
               makeWithFfmpeg(camera(), {"-f", "lavfi", "-i", "color=red:s=32x32:r=5:d=4", "-c:v", "libx264",
                                         "-preset", "ultrafast", "-pix_fmt", "yuv420p"});
    }
};

class StudioCardTest : public TempHomeTest {
protected:
    void SetUp() override { ASSERT_TRUE(StudioRecording::shared().made); }
    void TearDown() override
    {
        model.reset();
        clock->advance(std::chrono::seconds(1));
        spinUntil([this] { return clock->sleepers() == 0; });
    }

    // A pointer track with clicks far enough apart for a zoom each, naming
    // `sounds` as its sound tracks.
    static CursorTrack trackWith(const QList<double>& clicks, std::optional<QStringList> sounds = std::nullopt)
    {
        CursorTrack track;
        track.points = {{0, 0.5, 0.5, 0}, {60, 0.5, 0.5, 0}};
        for (const double t : clicks)
            track.clicks.append({t, 0.5, 0.5, -1});
        track.audioTracks = std::move(sounds);
        return track;
    }

    // The recording opened with `track` (none: a video from elsewhere) and,
    // when asked, its camera clip.
    StudioModel& loaded(const std::optional<CursorTrack>& track, bool camera = false)
    {
        const QUrl screen = StudioRecording::shared().screen();
        if (track) {
            CursorTrack saved = *track;
            if (camera)
                saved.cameraOffset = 0;
            EXPECT_TRUE(saved.save(screen, StudioModel::tracksFolder()));
        }
        if (camera) {
            const QString file = StudioSideFile::path(screen, StudioModel::tracksFolder(), QStringLiteral(".camera.mov"));
            QFile::remove(file);
            EXPECT_TRUE(QFile::copy(StudioRecording::shared().camera(), file));
        }
        model = std::make_unique<StudioModel>(clock);
        runTask(model->load(screen));
        EXPECT_EQ(model->phase(), StudioModel::Phase::ready());
        return *model;
    }

    // Each restyle waits on the clock once before it rebuilds.
    qsizetype restyles() const { return clock->sleeps().size(); }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::unique_ptr<StudioModel> model;
};

} // namespace tarnwick::test
