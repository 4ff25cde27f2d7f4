/*
 * Forwards painting, left-button drags and file drops to the callbacks in handlers_, passing
 * itself along so that they can convert coordinates. The picture's rectangle is set from outside
 * and the output size is read from the controller, which together give the mapping. start_ is the
 * only drag state: it holds the press position and is set exactly while a drag runs.
 */
#include "ui/photoeditor/LayerCanvas.h"

#include "media/photo/PhotoEditorController.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace tarnwick {

LayerCanvas::LayerCanvas(PhotoEditorController& editor, Handlers handlers, QWidget* parent)
    : QWidget(parent), editor_(editor), handlers_(std::move(handlers))
{
    setAttribute(Qt::WA_NoSystemBackground);
    setAcceptDrops(true);
    connect(&editor_, &PhotoEditorController::editChanged, this, qOverload<>(&QWidget::update));
}

void LayerCanvas::setImageRect(const QRectF& rect)
{
    // An unchanged rectangle causes neither a repaint nor a signal.
    if (rect == rect_)
        return;
    rect_ = rect;
    update();
    Q_EMIT imageRectChanged();
}

PictureMapping LayerCanvas::mapping() const
{
    // Built anew at each call, so a changed output size counts at once. A picture 400 wide on
    // screen for an output 1600 wide has a scale of 0.25.
    return {rect_, editor_.outputSize().width()};
}

double LayerCanvas::scale() const
{
    return mapping().scale();
}

QPointF LayerCanvas::toView(PhotoPoint point) const
{
    return mapping().toView(point);
}

PhotoPoint LayerCanvas::toCanvas(QPointF location) const
{
    return mapping().toCanvas(location);
}

void LayerCanvas::paintEvent(QPaintEvent*)
{
    if (!handlers_.paint)
        return;
    QPainter painter(this);
    handlers_.paint(painter, *this);
}

void LayerCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    start_ = event->position();
    // The press already reports a drag of zero length, so a plain click reaches the handler too.
    if (handlers_.dragChanged)
        handlers_.dragChanged(*start_, *start_, *this);
}

void LayerCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (start_ && handlers_.dragChanged)
        handlers_.dragChanged(*start_, event->position(), *this);
}

void LayerCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (!start_ || event->button() != Qt::LeftButton)
        return;
    // Cleared before the handler runs, so a move delivered meanwhile no longer counts as part of
    // the drag.
    start_.reset();
    if (handlers_.dragEnded)
        handlers_.dragEnded(*this);
}

void LayerCanvas::dragEnterEvent(QDragEnterEvent* event)
{
    // This only lets the drag in; whether the files are taken is decided in dropEvent.
    if (handlers_.drop && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void LayerCanvas::dropEvent(QDropEvent* event)
{
    if (handlers_.drop && handlers_.drop(event->mimeData()->urls(), event->position(), *this))
        event->acceptProposedAction();
    else
        event->ignore();
}

} // namespace tarnwick
