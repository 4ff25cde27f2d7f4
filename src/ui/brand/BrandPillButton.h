#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>

#include <functional>

namespace tarnwick {

// A plain button of the brand guardian's results: a label and a symbol
// side by side (8 apart, or 6 with the symbol first) on a rounded pill of
// the theme's radius for 10, in colours asked at every paint; "Preview"
// is the text colour on itself at 7 %, the eye before the word (left out
// when compact). Kept at its natural size. Main thread.
class BrandPillButton : public QAbstractButton {
    Q_OBJECT
public:
    struct Look {
        QString symbol;
        bool symbolFirst = false;
        double symbolSize = 12;
        std::function<QColor()> ink;
        std::function<QColor()> fill;
        int sidePadding = 12;
        int verticalPadding = 8;
    };

    BrandPillButton(const QString& title, Look look, QWidget* parent = nullptr);

    static Look preview();

    QFont labelFont() const;
    QColor ink() const { return look_.ink(); }
    QColor fill() const { return look_.fill(); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double gap() const { return look_.symbolFirst ? 6 : 8; }

    Look look_;
};

} // namespace tarnwick
