#pragma once

#include "media/photo/PhotoGeometry.h"
#include "ui/photoeditor/LayerCanvas.h"

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QWidget>

namespace tarnwick {

class CropOverlay;
class MarkupCanvas;
class PhotoEditorController;
class TurningArc;

// A caption on a dark capsule over the picture (the busy badge, "Before"):
// white text in the content font 11 with the theme's tracking, optionally
// after a small turning arc, padded, on black at the given opacity. It
// takes no clicks. Main thread.
class CanvasCapsule : public QWidget {
    Q_OBJECT
public:
    CanvasCapsule(QFont::Weight weight, double fill, QSizeF padding, bool turning, QWidget* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return text_; }
    // Moves the capsule so its centre lies at `centre`.
    void centreAt(QPointF centre);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont font() const;

    QFont::Weight weight_;
    double fill_;
    QSizeF padding_;
    TurningArc* arc_ = nullptr;
    QString text_;
};

// The editor's canvas: the shown bitmap (the before picture, or the preview
// while there is none yet, in before mode; else the preview) fitted with a
// 16-point margin on black at 30 %, over the checkerboard where the edit
// leaves parts transparent (not in before mode), a spinner while there is
// no bitmap; over it, only with a bitmap and out of before mode, the
// panel's overlay (CropOverlay on Crop, MarkupCanvas on Annotate,
// LayerCanvas on Layers) given the picture's rectangle; the busy badge
// while the controller is thinking, centred at (W ÷ 2, H − 30), and in
// before mode the "Before" label centred at (44, 26).
//
// Contract: the crop overlay reads the edit's crop, the whole picture for
// none, and writes none for exactly the whole picture; its ratio is the
// controller's for the bitmap's pixel size. Main thread; the controller
// outlives the canvas.
class PhotoCanvas : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMargin = 16;
    static constexpr int kMinimumSide = 200;

    PhotoCanvas(PhotoEditorController& editor, LayerCanvas::Handlers layers = {}, QWidget* parent = nullptr);

    // The bitmap of `bitmap` pixels fitted into a canvas of `canvas` points
    // less the margins, in the canvas's coordinates; empty when either has
    // no room.
    static QRectF fittedRect(QSizeF canvas, QSize bitmap);
    // What the crop overlay reads for a crop, and what it stores for a frame.
    static PhotoRect shownCrop(const std::optional<PhotoRect>& crop);
    static std::optional<PhotoRect> storedCrop(const PhotoRect& frame);

    const QImage& shownBitmap() const;
    QRectF imageRect() const { return fittedRect(QSizeF(size()), shownBitmap().size()); }

    CropOverlay& cropOverlay() const { return *crop_; }
    MarkupCanvas& markup() const { return *markup_; }
    LayerCanvas& layers() const { return *layers_; }
    CanvasCapsule& busyBadge() const { return *busy_; }
    CanvasCapsule& beforeLabel() const { return *beforeLabel_; }
    TurningArc& spinner() const { return *spinner_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void follow();

    PhotoEditorController& editor_;
    CropOverlay* crop_;
    MarkupCanvas* markup_;
    LayerCanvas* layers_;
    CanvasCapsule* busy_;
    CanvasCapsule* beforeLabel_;
    TurningArc* spinner_;
};

} // namespace tarnwick
