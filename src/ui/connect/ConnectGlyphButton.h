#pragma once

#include <QAbstractButton>
#include <QColor>

#include <functional>
#include <optional>

namespace tarnwick {

// The connect sheet's plain buttons: a symbol, and optionally a text after
// it, on nothing or on a rounded tile; the whole frame takes clicks.
//
// Contract:
// - The symbol is drawn at `symbolSize` in `ink` (asked at every paint, so
//   it follows the theme), the text in the content font 12 in the same ink,
//   8 points after the symbol.
// - With a tile, the frame is `frame` and filled with `tile` at the theme's
//   version of `radius`; without one, the frame is `frame` when given, else
//   the symbol and text's natural size.
// - Disabled, everything is drawn at 40 % opacity. Main thread.
class ConnectGlyphButton : public QAbstractButton {
    Q_OBJECT
public:
    struct Look {
        QString symbol;
        double symbolSize = 13;
        std::function<QColor()> ink;
        QString text = {};
        QSize frame = {};
        std::function<QColor()> tile = {};
        double radius = 10;
    };

    explicit ConnectGlyphButton(Look look, QWidget* parent = nullptr);

    const Look& look() const { return look_; }
    void setSymbol(const QString& symbol, std::function<QColor()> ink);
    void setCaption(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look look_;
};

} // namespace tarnwick
