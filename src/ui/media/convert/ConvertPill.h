#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>

namespace tarnwick {

// The convert view's small one-line capsule: 11 points, 9 apart at the
// sides and 5 above and below, never wrapped or cut. Highlighted (an offer
// to click), medium in the signal ink on the signal orange; plain, regular
// in the text colour on the text colour at 7 %. The text is shown as
// given (callers localise). Main thread.
class ConvertPill : public QAbstractButton {
    Q_OBJECT
public:
    ConvertPill(const QString& text, bool highlighted, QWidget* parent = nullptr);

    bool highlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    QFont labelFont() const;
    QColor fill() const;
    QColor ink() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool highlighted_;
};

} // namespace tarnwick
