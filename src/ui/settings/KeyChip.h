#pragma once

#include <QWidget>

namespace tarnwick {

// A key combination shown as a small chip: the text as given, never
// localized, in the interface font at 11 points medium, padded 7 points
// left and right and 2 above and below, on the pane colour with a 1-point
// stroke inside a rounded rectangle of the control radius (10 instrument,
// 4 teenage, 6 otherwise). Colours and radius are the current theme's at
// every paint. Main thread.
class KeyChip : public QWidget {
    Q_OBJECT
public:
    explicit KeyChip(const QString& keys, QWidget* parent = nullptr);

    const QString& keys() const { return keys_; }
    static double radius();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static QFont font();

    QString keys_;
};

} // namespace tarnwick
