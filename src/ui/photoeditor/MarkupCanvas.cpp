/*
 * Turns left-button drags over the picture into annotations of the controller's edit, and paints
 * those annotations. Pointer positions go through the picture mapping into canvas pixels, then to
 * dragChanged and dragEnded, which build up current_, a mark not yet in the edit; a finished mark
 * is appended through EditWrites::change. Text takes a second path: the release sets pending_ and
 * opens the field there, and the event filter turns Return and Escape into a commit or a cancel.
 * Painting reads the edit afresh, so undo and redo need only a repaint.
 */
#include "ui/photoeditor/MarkupCanvas.h"

#include "core/theme/Typography.h"
#include "media/photo/PhotoEditorController.h"
#include "platform/text/Localization.h"
#include "ui/photoeditor/AnnotationDrawing.h"
#include "ui/photoeditor/EditWrites.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick {

MarkupCanvas::MarkupCanvas(PhotoEditorController& editor, QWidget* parent)
    : QWidget(parent), editor_(editor), field_(new QLineEdit(this))
{
    setAttribute(Qt::WA_NoSystemBackground);
    field_->setPlaceholderText(localized(u"Text…"_s));
    field_->setFont(Typography::font(13));
    field_->setFixedWidth(int(kFieldWidth));
    field_->installEventFilter(this);
    field_->hide();
    // Marks of the edit change by undo, redo and the panel's reset too.
    connect(&editor_, &PhotoEditorController::editChanged, this, qOverload<>(&QWidget::update));
    connect(&editor_, &PhotoEditorController::sourceChanged, this, qOverload<>(&QWidget::update));
}

void MarkupCanvas::setImageRect(const QRectF& rect)
{
    // The owner may hand over an unchanged rectangle often; this spares moving the field and
    // repainting.
    if (rect == rect_)
        return;
    rect_ = rect;
    placeField();
    update();
}

PictureMapping MarkupCanvas::mapping() const
{
    // With the picture at (16, 16), 500 wide on screen for a canvas of 2000, the scale is 0.25 and
    // the location (116, 66) becomes the point (400, 200).
    return {rect_, editor_.outputSize().width()};
}

double MarkupCanvas::scale() const
{
    return mapping().scale();
}

PhotoPoint MarkupCanvas::imagePoint(QPointF location) const
{
    return mapping().toCanvas(location);
}

void MarkupCanvas::dragChanged(PhotoPoint point)
{
    const DrawTool tool = editor_.drawTool();
    if (tool == DrawTool::text)
        return;
    if (tool == DrawTool::eraser) {
        // A stroke width of 6 reaches 18 canvas pixels around the pointer. The test before the
        // change keeps a sweep over empty picture from writing an edit that removes nothing.
        const double reach = kEraserReach * editor_.strokeWidth();
        const std::vector<Annotation>& marks = editor_.edit().annotations;
        if (std::none_of(marks.begin(), marks.end(),
                         [&](const Annotation& mark) { return mark.hits(point.x, point.y, reach); }))
            return;
        EditWrites::change(editor_, [&](PhotoEdit& edit) {
            std::erase_if(edit.annotations,
                          [&](const Annotation& mark) { return mark.hits(point.x, point.y, reach); });
        });
        return;
    }
    // The press finds no mark and begins one, fixing its tool, colour and width; later moves only
    // alter its points.
    if (!current_) {
        current_ = Annotation{QUuid::createUuid(), tool, {point}, editor_.colorHex(), editor_.strokeWidth(), {}};
    } else if (current_->tool.isShape()) {
        // Shapes never hold more than two points: a press at (10, 10) and moves to (20, 15) and
        // (40, 30) leave (10, 10) and (40, 30).
        current_->points = {current_->points.front(), point};
    } else {
        current_->points.push_back(point);
    }
    update();
}

void MarkupCanvas::dragEnded(PhotoPoint point)
{
    if (editor_.drawTool() == DrawTool::text) {
        pending_ = point;
        field_->clear();
        placeField();
        field_->show();
        field_->setFocus(Qt::MouseFocusReason);
    } else if (current_) {
        // Taken out of current_ first, so the mark is not held both here and in the edit while the
        // change runs. The release's position is not added: the last move's point stays the end.
        Annotation kept = std::move(*current_);
        current_.reset();
        if (kept.points.size() >= 2 || kept.tool == DrawTool::pen)
            EditWrites::change(editor_, [&](PhotoEdit& edit) { edit.annotations.push_back(std::move(kept)); });
    }
    // Also drops a mark begun before the tool was switched to text in the middle of the drag.
    current_.reset();
    update();
}

void MarkupCanvas::commitText()
{
    if (!pending_)
        return;
    // Both values are copied out first, because cancelText clears the point and the field.
    const PhotoPoint at = *pending_;
    const QString text = field_->text().trimmed();
    cancelText();
    if (text.isEmpty())
        return;
    EditWrites::change(editor_, [&](PhotoEdit& edit) {
        edit.annotations.push_back(
            Annotation{QUuid::createUuid(), DrawTool::text, {at}, editor_.colorHex(), editor_.strokeWidth(), text});
    });
}

void MarkupCanvas::cancelText()
{
    pending_.reset();
    field_->clear();
    field_->hide();
}

void MarkupCanvas::placeField()
{
    // Without a pending point there is nothing to place, so resizes and new picture rectangles can
    // call this freely.
    if (!pending_)
        return;
    const QPointF at = mapping().toView(*pending_);
    // The size must be settled before the height is used: a field 22 high at y = 100 gets its top
    // at 89.
    field_->adjustSize();
    field_->move(QPoint(int(std::lround(at.x())), int(std::lround(at.y() - field_->height() / 2.0))));
}

bool MarkupCanvas::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == field_ && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool ours = key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter;
        if (ours && event->type() == QEvent::ShortcutOverride) {
            // The field's, before the window's Escape closes the tab or the sheet.
            event->accept();
            // An accepted override makes Qt deliver the key as an ordinary KeyPress, which then
            // comes through here again and is acted on below.
            return true;
        }
        if (ours) {
            if (key == Qt::Key_Escape)
                cancelText();
            else
                commitText();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MarkupCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setClipRect(rect());
    const double s = scale();
    for (const Annotation& mark : editor_.edit().annotations)
        drawAnnotation(mark, painter, s, rect_.topLeft());
    // Painted last, so it lies above the others, as it will once appended to the end of the edit's
    // list.
    if (current_)
        drawAnnotation(*current_, painter, s, rect_.topLeft());
}

void MarkupCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    dragging_ = true;
    dragChanged(imagePoint(event->position()));
}

void MarkupCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_)
        dragChanged(imagePoint(event->position()));
}

void MarkupCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    // A release without a press of the left button here, or of another button during the drag,
    // ends nothing.
    if (!dragging_ || event->button() != Qt::LeftButton)
        return;
    dragging_ = false;
    dragEnded(imagePoint(event->position()));
}

void MarkupCanvas::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeField();
}

} // namespace tarnwick
