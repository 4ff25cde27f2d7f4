#pragma once

#include <QIconEngine>

#include <functional>

namespace tarnwick {

// An icon of one bucket size whose picture is painted when it is drawn, at
// the destination's size and device pixel ratio, so drawn artwork resolves
// the appearance and its colours at that moment and stays sharp at any
// scale. Main thread (QPixmap).
class BucketIconEngine : public QIconEngine {
public:
    using Painter = std::function<void(QPainter& painter, const QRectF& rect)>;

    BucketIconEngine(int bucket, Painter paint) : bucket_(bucket), paint_(std::move(paint)) {}

    // The icon's own size: bucket × bucket.
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QIconEngine* clone() const override;
    QString key() const override;

private:
    int bucket_;
    Painter paint_;
};

} // namespace tarnwick
