#pragma once

#include <QUrl>
#include <QWidget>

namespace tarnwick {

class DualVideo;
class DualVideoView;
class MediaPlayerPort;
class VideoTimeline;

// Two video files compared in lockstep: the picture area over the
// scrubber, fed by one desktop player per file. A's facts set the pair's
// duration and frame rate as soon as they are read; each new frame of
// either player redraws the picture. Hiding or deleting the comparison
// stops both players. Main thread.
class DualVideoComparison : public QWidget {
    Q_OBJECT
public:
    DualVideoComparison(const QUrl& a, const QUrl& b, QWidget* parent = nullptr);
    ~DualVideoComparison() override;

    DualVideo& video() const { return *video_; }
    DualVideoView& view() const { return *view_; }
    VideoTimeline& timeline() const { return *timeline_; }
    MediaPlayerPort& playerA() const { return *a_; }
    MediaPlayerPort& playerB() const { return *b_; }

Q_SIGNALS:
    // A's facts were read (or found missing); duration() and fps() hold them.
    void loaded();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    MediaPlayerPort* a_;
    MediaPlayerPort* b_;
    DualVideo* video_;
    DualVideoView* view_;
    VideoTimeline* timeline_;
};

} // namespace tarnwick
