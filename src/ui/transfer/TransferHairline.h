#pragma once

#include <QWidget>

namespace tarnwick {

// A line one point high in the theme's stroke colour, resolved whenever it
// is painted so it follows the appearance. Main thread.
class TransferHairline : public QWidget {
    Q_OBJECT
public:
    explicit TransferHairline(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tarnwick
