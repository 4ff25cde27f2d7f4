#pragma once

#include "media/photo/Annotation.h"
#include "ui/photoeditor/PictureMapping.h"

#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <optional>

class QLineEdit;

namespace tarnwick {

class PhotoEditorController;

// The Annotate panel's layer over the picture: it draws the edit's marks
// (the preview is rendered without them) and the one being drawn, and
// turns the pointer into marks with the controller's tool, colour and
// width, in canvas pixels: point = (location − picture's corner) ÷ scale,
// scale = the picture's width on screen ÷ the canvas width (1 for none).
//
// Contract:
// - A press starts a drag at its own point, each move continues it and the
//   release ends it; a click is a drag that never moved.
// - Pen: the press's point and every move's, in order, none thinned; kept
//   on release even as a single point (a dot). Line, arrow, rectangle,
//   ellipse: the press's point and the latest, kept only with two points.
//   Eraser: at the press and at every move, every mark that Annotation::hits
//   at the point within 3 × the width goes, in one change each time; the
//   others keep their order. Text: nothing while dragging; the release
//   opens the text field there, empty (an open one moves there and is
//   emptied).
// - The text field (placeholder "Text…", interface font 13, 200 points
//   wide) starts at the point and is centred on it vertically. Return adds
//   a text mark with its text trimmed of white space at both ends, unless
//   that is empty, and closes the field; Escape closes it. Either key is
//   the field's while it has focus, before any shortcut of the window.
// - A kept mark is appended to the edit's marks in one change, with a new
//   id and the colour and width of when it was begun.
// Main thread; the controller outlives the layer.
class MarkupCanvas : public QWidget {
    Q_OBJECT
public:
    static constexpr double kFieldWidth = 200;
    static constexpr double kEraserReach = 3;

    explicit MarkupCanvas(PhotoEditorController& editor, QWidget* parent = nullptr);

    // The picture's rectangle on screen, in this layer's coordinates.
    void setImageRect(const QRectF& rect);
    const QRectF& imageRect() const { return rect_; }
    PictureMapping mapping() const;
    double scale() const;
    PhotoPoint imagePoint(QPointF location) const;

    const std::optional<Annotation>& current() const { return current_; }
    const std::optional<PhotoPoint>& pendingTextPoint() const { return pending_; }
    QLineEdit& textField() const { return *field_; }
    // Return and Escape in the field.
    void commitText();
    void cancelText();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void dragChanged(PhotoPoint point);
    void dragEnded(PhotoPoint point);
    void placeField();

    PhotoEditorController& editor_;
    QRectF rect_;
    bool dragging_ = false;
    std::optional<Annotation> current_;
    std::optional<PhotoPoint> pending_;
    QLineEdit* field_;
};

} // namespace tarnwick
