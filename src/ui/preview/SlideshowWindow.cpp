/*
 * Stacks a picture and a one-line label on a black window that stays above the others. The two
 * child widgets hold the state: the setters hand their values on and the getters read them back.
 * resizeEvent places both children by hand, as no layout manages them.
 */
#include "ui/preview/SlideshowWindow.h"

#include "ui/kit/FittedPicture.h"

#include <QLabel>

namespace tarnwick {

SlideshowWindow::SlideshowWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      picture_(new FittedPicture(this)), label_(new QLabel(this))
{
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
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
    picture_->setPicture(picture);
}

const QImage& SlideshowWindow::picture() const
{
    return picture_->picture();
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

void SlideshowWindow::resizeEvent(QResizeEvent*)
{
    picture_->setGeometry(rect());
    // At 1920 by 1080 this gives x 24, y 1040 and width 1872; in a window narrower than 48 the
    // width stops at 0 rather than going negative.
    label_->setGeometry(24, height() - 20 - 20, std::max(0, width() - 48), 20);
}

} // namespace tarnwick
