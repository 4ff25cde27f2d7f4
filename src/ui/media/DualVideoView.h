#pragma once

#include "media/compare/VisualDiffSheetMode.h"

#include <QImage>
#include <QWidget>

namespace tarnwick {

// The picture area of a video comparison: the current frames of A and B
// combined by the mode — side by side with a 6-point black gap, B left of
// the swipe line over A, B over A at an opacity, or the per-channel
// difference (identical areas black). Each picture is fitted whole,
// letterboxed on black. Main thread.
class DualVideoView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGap = 6;

    explicit DualVideoView(QWidget* parent = nullptr);

    void setFrames(const QImage& a, const QImage& b);
    void setMode(VisualDiffSheet::Mode mode);
    void setSwipe(double fraction);
    void setOpacity(double opacity);
    VisualDiffSheet::Mode mode() const { return mode_; }

    // Where A and B are drawn in a view of that size.
    static std::pair<QRectF, QRectF> areas(VisualDiffSheet::Mode mode, QSizeF size);
    // The picture the view shows at that size.
    static QImage compose(const QImage& a, const QImage& b, VisualDiffSheet::Mode mode, double swipe, double opacity,
                          QSize size);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage a_;
    QImage b_;
    VisualDiffSheet::Mode mode_ = VisualDiffSheet::Mode::swipe;
    double swipe_ = 0.5;
    double opacity_ = 0.5;
};

} // namespace tarnwick
