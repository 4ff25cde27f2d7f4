/*
 * Connects the picture's host to layer editing: it draws the selected layer's box and the
 * selection outline, and feeds drags and drops to the editor. Callbacks arrive in view coordinates
 * and are converted to canvas coordinates before they reach the drag or the layer actions, while
 * drawing converts the other way. The badge and the repaints work only after attach, which
 * connects the change signals to follow.
 */
#include "ui/photoeditor/LayerOverlay.h"

#include "core/theme/ThemeRoles.h"
#include "media/photo/PhotoEditorController.h"
#include "media/photo/PhotoLayerActions.h"
#include "platform/text/Localization.h"
#include "ui/photoeditor/PhotoCanvas.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

bool subjectSelected(const PhotoEditorController& editor)
{
    return editor.selection() && std::holds_alternative<PhotoSelection::Mask>(editor.selection()->area);
}

QPainterPath outline(const PhotoSelection& selection, const LayerCanvas& canvas)
{
    const double scale = canvas.scale();
    const auto viewRect = [&](const PhotoRect& rect) {
        // Only the corner goes through toView; the size is merely scaled, so at scale 0.5 a 200 by
        // 100 area becomes 100 by 50.
        return QRectF(canvas.toView({rect.x, rect.y}), QSizeF(rect.width * scale, rect.height * scale));
    };
    QPainterPath path;
    if (const auto* rect = std::get_if<PhotoSelection::Rect>(&selection.area)) {
        path.addRect(viewRect(rect->rect));
    } else if (const auto* ellipse = std::get_if<PhotoSelection::Ellipse>(&selection.area)) {
        path.addEllipse(viewRect(ellipse->rect));
    } else if (const auto* lasso = std::get_if<PhotoSelection::Lasso>(&selection.area)) {
        // A lasso without points leaves the path empty, and nothing is stroked; front() would be
        // invalid on it.
        if (!lasso->points.empty()) {
            path.moveTo(canvas.toView(lasso->points.front()));
            for (std::size_t index = 1; index < lasso->points.size(); ++index)
                path.lineTo(canvas.toView(lasso->points[index]));
            path.closeSubpath();
        }
    } else {
        // A subject mask has no simple shape to trace here, so the picture's whole frame stands
        // for it.
        path.addRect(canvas.imageRect());
    }
    return path;
}

} // namespace

LayerOverlay::LayerOverlay(PhotoEditorController& editor, QObject* parent) : QObject(parent), editor_(editor) {}

// Handlers the caller has set are kept. The ones added here capture this, so the overlay must live
// as long as they can be called.
LayerCanvas::Handlers LayerOverlay::handlers(LayerCanvas::Handlers given)
{
    if (!given.paint)
        given.paint = [this](QPainter& painter, const LayerCanvas& canvas) { draw(painter, editor_, canvas); };
    if (!given.dragChanged)
        given.dragChanged = [this](QPointF start, QPointF location, const LayerCanvas& canvas) {
            // Dividing by the scale keeps the grab radius constant on screen: at scale 0.5, 10
            // view points are 20 canvas units.
            drag_.step(editor_, canvas.toCanvas(start), canvas.toCanvas(location), kHandleRadius / canvas.scale());
        };
    if (!given.dragEnded)
        given.dragEnded = [this](const LayerCanvas&) { drag_.end(editor_); };
    if (!given.drop)
        given.drop = [this](const QList<QUrl>& urls, QPointF location, const LayerCanvas& canvas) {
            // Only files on this computer: a dropped web address is never
            // fetched behind the user's back.
            QList<QUrl> files;
            for (const QUrl& url : urls)
                if (url.isLocalFile())
                    files.append(url);
            PhotoLayerActions::addImageLayers(&editor_, files, canvas.toCanvas(location));
            return true;
        };
    return given;
}

// Meant to be called once per overlay, since each call makes a badge and adds connections. canvas_
// and badge_ must be set before follow, which uses both unchecked.
void LayerOverlay::attach(LayerCanvas& canvas)
{
    canvas_ = &canvas;
    badge_ = new CanvasCapsule(QFont::DemiBold, 0.55, {8, 3}, false, &canvas);
    badge_->setText(localized(u"Subject selected"_s));
    connect(&editor_, &PhotoEditorController::selectionChanged, this, &LayerOverlay::follow);
    connect(&editor_, &PhotoEditorController::selectedLayerChanged, this, &LayerOverlay::follow);
    // The badge is placed from the picture's rectangle in the view, so it has to move whenever
    // that rectangle does.
    connect(&canvas, &LayerCanvas::imageRectChanged, this, &LayerOverlay::follow);
    follow();
}

void LayerOverlay::follow()
{
    const QRectF frame = canvas_->imageRect();
    badge_->centreAt({frame.center().x(), frame.top() + kBadgeBelowTop});
    badge_->setVisible(subjectSelected(editor_));
    canvas_->update();
}

void LayerOverlay::draw(QPainter& painter, const PhotoEditorController& editor, const LayerCanvas& canvas)
{
    painter.setRenderHint(QPainter::Antialiasing);
    if (const std::optional<std::size_t> index = editor.selectedIndex()) {
        QPolygonF box;
        for (const PhotoPoint& corner : editor.edit().layers[*index].corners())
            box.append(canvas.toView(corner));
        painter.setPen(QPen(Theme::accent(), kLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolygon(box);
        // A thin dark edge keeps a handle in sight over a light picture.
        painter.setPen(QPen(QColor(0, 0, 0, 140), 1));
        painter.setBrush(Qt::white);
        // Drawn after the box, so each white square covers the line at its corner; half the side
        // is taken off to centre it there.
        for (const QPointF& corner : box)
            painter.drawRect(QRectF(corner - QPointF(kHandleSide / 2, kHandleSide / 2), QSizeF(kHandleSide, kHandleSide)));
    }
    if (!editor.selection())
        return;
    const QPainterPath path = outline(*editor.selection(), canvas);
    // The solid black line goes first and shows through the gaps of the white dashes, keeping the
    // outline visible on light and dark pictures. Flat caps matter: Qt's default square caps would
    // lengthen each dash by a line width and shrink the gaps.
    QPen line(Qt::black, kLine, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    line.setMiterLimit(10);
    painter.setBrush(Qt::NoBrush);
    painter.strokePath(path, line);
    // Dashes in Qt are counted in line widths.
    line.setColor(Qt::white);
    // At a width of 1.5, 5 / 1.5 is about 3.33 widths, which gives dashes 5 points long.
    line.setDashPattern({5 / kLine, 4 / kLine});
    line.setDashOffset(0);
    painter.strokePath(path, line);
}

} // namespace tarnwick
