#include "ui/media/DualVideoComparison.h"

#include "media/compare/DualVideo.h"
#include "media/compare/MediaPlayerPort.h"
#include "ui/media/DualVideoView.h"
#include "ui/media/VideoTimeline.h"

#include <QVBoxLayout>

namespace tarnwick {

DualVideoComparison::DualVideoComparison(const QUrl& a, const QUrl& b, QWidget* parent) : QWidget(parent)
{
    auto playerA = std::make_unique<MediaPlayerPort>();
    auto playerB = std::make_unique<MediaPlayerPort>();
    a_ = playerA.get();
    b_ = playerB.get();
    video_ = new DualVideo(std::move(playerA), std::move(playerB), this);
    view_ = new DualVideoView(this);
    timeline_ = new VideoTimeline(*video_, this);

    connect(a_, &MediaPlayerPort::loaded, this, [this](double duration, std::optional<double> fps) {
        video_->setLoaded(duration, fps);
        Q_EMIT loaded();
    });
    const auto showFrames = [this] { view_->setFrames(a_->frame(), b_->frame()); };
    connect(a_, &MediaPlayerPort::frameChanged, this, showFrames);
    connect(b_, &MediaPlayerPort::frameChanged, this, showFrames);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(view_, 1);
    column->addWidget(timeline_);

    a_->open(a);
    b_->open(b);
    // The first frames show before anything plays.
    video_->seek(0);
}

DualVideoComparison::~DualVideoComparison()
{
    video_->stop();
    // The players go with their children after this body, and a player
    // stopping may still say its frame changed: that must not reach a view
    // half taken down.
    a_->disconnect(this);
    b_->disconnect(this);
}

void DualVideoComparison::hideEvent(QHideEvent* event)
{
    video_->pause();
    QWidget::hideEvent(event);
}

} // namespace tarnwick
