/*
 * Paints a rounded frame and takes in local files dragged onto it. The drag handlers record the
 * drag in the shared VisualSearchState, whose changed signal schedules a repaint; paintEvent then
 * reads the flag back through borderInk and borderWidth. Focus takes a separate path: the event
 * filter keeps it in focused_ and asks for the repaint itself.
 */
#include "ui/visualsearch/QueryFrame.h"

#include "core/theme/ThemeRoles.h"
#include "ui/visualsearch/VisualSearchState.h"
#include "ui/visualsearch/WordsField.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>

namespace tarnwick {
namespace {

// Web and other non-local URLs are left out, so two files and a web link give two entries. Null
// data gives an empty list, which dragEnterEvent turns away.
QList<QUrl> fileURLs(const QMimeData* data)
{
    QList<QUrl> files;
    if (!data)
        return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            files.append(url);
    return files;
}

} // namespace

QueryFrame::QueryFrame(VisualSearchState& state, Look look, bool noteFailure, QWidget* parent)
    : QWidget(parent), state_(state), look_(std::move(look)), noteFailure_(noteFailure)
{
    setAcceptDrops(true);
    connect(&state_, &VisualSearchState::changed, this, qOverload<>(&QWidget::update));
}

void QueryFrame::watchFocus(WordsField& field) { field.installEventFilter(this); }

bool QueryFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        focused_ = event->type() == QEvent::FocusIn;
        update();
    }
    // The base filter returns false, so the field still receives its own focus events.
    return QWidget::eventFilter(watched, event);
}

QColor QueryFrame::borderInk() const
{
    return state_.imageDrop() || focused_ ? look_.focusInk() : Theme::stroke().resolve();
}

double QueryFrame::borderWidth() const { return state_.imageDrop() ? 2 : 1; }

void QueryFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double line = borderWidth();
    // A pen is centred on its path, so pulling the rectangle in by half the line, 1 on each side
    // for a width of 2, keeps the whole stroke inside the widget.
    const QRectF inside = QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2);
    const double corner = look_.radius();
    QPainterPath shape;
    shape.addRoundedRect(inside, corner, corner);
    painter.fillPath(shape, look_.fill());
    painter.setPen(QPen(borderInk(), line));
    painter.drawPath(shape);
}

void QueryFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (fileURLs(event->mimeData()).isEmpty())
        return;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    state_.setImageDrop(true);
}

void QueryFrame::dragLeaveEvent(QDragLeaveEvent* event)
{
    state_.setImageDrop(false);
    QWidget::dragLeaveEvent(event);
}

void QueryFrame::dropEvent(QDropEvent* event)
{
    // Qt sends no leave event after a drop, so the flag has to be cleared here as well.
    state_.setImageDrop(false);
    if (state_.dropPictures(fileURLs(event->mimeData()), noteFailure_)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

} // namespace tarnwick
