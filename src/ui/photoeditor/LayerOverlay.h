#pragma once

#include "media/photo/PhotoLayerDrag.h"
#include "ui/photoeditor/LayerCanvas.h"

#include <QObject>

class QPainter;

namespace tarnwick {

class CanvasCapsule;
class PhotoEditorController;

// What the Layers panel's host over the picture draws and does: the
// selected layer's box (accent, 1.5 points) with white corner handles 10
// points square, the selection's outline (white dashes 5 on 4 over a black
// line, both 1.5 points; a subject selection outlines the whole picture)
// and, while a subject is selected, the badge "Subject selected" centred
// 16 points below the picture's top. Drags go to a PhotoLayerDrag with
// handles of 10 view points; dropped local files become picture layers
// where they are dropped.
//
// Contract: `handlers` fills in what the given handlers lack; `attach`
// puts the badge on the host and repaints it whenever the selection or
// the selected layer changes. Main thread; the controller and the host
// outlive the overlay's use.
class LayerOverlay : public QObject {
    Q_OBJECT
public:
    static constexpr double kHandleRadius = 10;
    static constexpr double kHandleSide = 10;
    static constexpr double kLine = 1.5;
    static constexpr double kBadgeBelowTop = 16;

    explicit LayerOverlay(PhotoEditorController& editor, QObject* parent = nullptr);

    LayerCanvas::Handlers handlers(LayerCanvas::Handlers given);
    void attach(LayerCanvas& canvas);

    const PhotoLayerDrag& drag() const { return drag_; }
    // None before `attach`.
    CanvasCapsule* badge() const { return badge_; }

    static void draw(QPainter& painter, const PhotoEditorController& editor, const LayerCanvas& canvas);

private:
    void follow();

    PhotoEditorController& editor_;
    PhotoLayerDrag drag_;
    LayerCanvas* canvas_ = nullptr;
    CanvasCapsule* badge_ = nullptr;
};

} // namespace tarnwick
