/*
 * Holds an image and works out its centred rectangle from the widget's size at each paint, so a
 * resize needs no stored state.
 */
#include "ui/kit/FittedPicture.h"

#include <QPainter>

namespace tarnwick {

FittedPicture::FittedPicture(QWidget* parent) : QWidget(parent)
{
    // Clicks go to whatever lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FittedPicture::setPicture(const QImage& picture)
{
    picture_ = picture;
    update();
}

QRectF FittedPicture::pictureRect() const
{
    if (picture_.isNull())
        return {};
    QSizeF size = picture_.deviceIndependentSize();
    // A 200 by 100 picture in a 100 by 100 view becomes 100 by 50, set 25 down.
    size.scale(QSizeF(this->size()), Qt::KeepAspectRatio);
    return {QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size};
}

void FittedPicture::paintEvent(QPaintEvent*)
{
    if (picture_.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(pictureRect(), picture_);
}

} // namespace tarnwick
