#include "ui/preview/SlideshowWindow.h"

#include <QLabel>
#include <QPainter>

namespace tarnwick {

SlideshowWindow::SlideshowWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), label_(new QLabel(this))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    QFont font = label_->font();
    font.setPixelSize(13);
    label_->setFont(font);
    label_->setTextFormat(Qt::PlainText);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setLabelColor(QColor(255, 255, 255, 178));
}

void SlideshowWindow::setPicture(const QImage& picture)
{
    picture_ = picture;
    update();
}

void SlideshowWindow::setLabelText(const QString& text)
{
    label_->setText(text);
}

void SlideshowWindow::setLabelColor(const QColor& color)
{
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, color);
    label_->setPalette(palette);
}

QString SlideshowWindow::labelText() const
{
    return label_->text();
}

QColor SlideshowWindow::labelColor() const
{
    return label_->palette().color(QPalette::WindowText);
}

void SlideshowWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (picture_.isNull())
        return;
    QSizeF size = picture_.deviceIndependentSize();
    size.scale(QSizeF(this->size()), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture_);
}

void SlideshowWindow::resizeEvent(QResizeEvent*)
{
    label_->setGeometry(24, height() - 20 - 20, std::max(0, width() - 48), 20);
}

} // namespace tarnwick
