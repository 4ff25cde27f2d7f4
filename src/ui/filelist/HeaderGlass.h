#pragma once

#include <QColor>
#include <QWidget>

namespace tarnwick {

// The translucent strip behind a table's column header: the pane colour
// at the tint's opacity, fading out over its lowest 2 pixels where the
// header meets the rows. It takes no clicks and no focus. Main thread.
class HeaderGlass : public QWidget {
    Q_OBJECT
public:
    explicit HeaderGlass(QWidget* parent = nullptr);

    void setTint(const QColor& tint);
    const QColor& tint() const { return tint_; }

    // The strip's height under a header of this height: all of it up to 40.
    static int heightFor(int headerHeight);
    static constexpr int kTallest = 40;
    static constexpr int kFade = 2;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor tint_ = Qt::transparent;
};

} // namespace tarnwick
