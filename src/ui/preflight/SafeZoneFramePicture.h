#pragma once

#include "checks/safezone/SafeZoneSnapshot.h"
#include "ui/preflight/SafeZoneFrameDrawing.h"

#include <QImage>
#include <QWidget>

namespace tarnwick {

// The picture block of the safe-zone card: the decoded frame with its zone
// drawing, in the snapshot's shape (width ÷ height, a height under 1 taken
// as 1), as large as the width allows up to `maxHeight`, at the leading
// edge. The frame is decoded once, by whoever makes the block; the drawing
// is made once for each size, pixel ratio and set of colours, and blitted
// at every paint (scrolling and hovering nearby repaint often). Main
// thread.
class SafeZoneFramePicture : public QWidget {
    Q_OBJECT
public:
    SafeZoneFramePicture(const SafeZoneSnapshot& shot, QImage frame, QWidget* parent = nullptr);

    void setMaxHeight(double height);
    double maxHeight() const { return maxHeight_; }
    // Width ÷ height of the snapshot.
    double aspect() const;
    // Where the picture is drawn at the present size.
    QRectF pictureRect() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // What the drawing in `drawn_` was made for.
    struct Made {
        QSizeF size;
        qreal pixelRatio = 0;
        double radius = 0;
        SafeZoneFrameDrawing::Inks inks;

        bool operator==(const Made&) const = default;
    };

    SafeZoneSnapshot shot_;
    QImage frame_;
    double maxHeight_ = 420;
    QImage drawn_;
    Made made_;
};

} // namespace tarnwick
