#pragma once

#include <QWidget>

namespace tarnwick {

// A widget drawn on the preflight card surface (PreflightCard) with the
// corners of a design radius; its layout is its own. Redrawn when the
// theme changes. Main thread.
class PreflightCardBox : public QWidget {
    Q_OBJECT
public:
    explicit PreflightCardBox(double designRadius = 20, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double designRadius_;
};

} // namespace tarnwick
