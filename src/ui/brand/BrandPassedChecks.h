#pragma once

#include "checks/preflight/PreflightReport.h"

#include <QWidget>

namespace tarnwick {

// The passed checks of one report on one card (the raised colour, the
// glass card colour on glass; corners of the theme's radius for 18): a row
// each, in report order, of a check mark in the dim colour, the item's
// name (13, localised), and its value as stored (11, dim, one line, cut at
// its end when the row is short), 12 apart, padded 12 above and below and
// 18 at the sides. One widget draws them all. Main thread.
class BrandPassedChecks : public QWidget {
    Q_OBJECT
public:
    explicit BrandPassedChecks(const QList<Preflight::Item>& passed, QWidget* parent = nullptr);

    int rows() const { return int(passed_.size()); }
    // Each row's name as shown.
    QStringList names() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double rowHeight() const;

    QList<Preflight::Item> passed_;
};

} // namespace tarnwick
