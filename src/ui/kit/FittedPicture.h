#pragma once

#include <QImage>
#include <QWidget>

namespace tarnwick {

// A picture scaled up or down to fit the view, keeping its shape, centred,
// over nothing (the parent shows through). An empty picture draws nothing.
class FittedPicture : public QWidget {
    Q_OBJECT
public:
    explicit FittedPicture(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }
    // Where the picture is drawn at the present size; empty without one.
    QRectF pictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};

} // namespace tarnwick
