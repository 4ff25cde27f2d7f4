#pragma once

#include <QImage>
#include <QWidget>

class QLabel;

namespace tarnwick {
class FittedPicture;
}

namespace tarnwick {

// The slideshow's full-screen surface: black, the current picture scaled to
// fit (up or down, keeping its shape) and centred, and a one-line label
// along the bottom left (24 points in, 20 up, 20 tall, as wide as the screen
// less 48). Frameless and above other windows; it knows nothing of stepping
// or keys, the slideshow drives it.
class SlideshowWindow : public QWidget {
    Q_OBJECT
public:
    explicit SlideshowWindow(QWidget* parent = nullptr);

    // An empty picture leaves the surface black.
    void setPicture(const QImage& picture);
    const QImage& picture() const;

    void setLabelText(const QString& text);
    void setLabelColor(const QColor& color);
    QString labelText() const;
    QColor labelColor() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    FittedPicture* picture_;
    QLabel* label_;
};

} // namespace tarnwick
