#pragma once

#include <QAbstractButton>
#include <QColor>

#include <functional>

namespace tarnwick {

// The fields editor's buttons without a bezel: an optional symbol and an
// optional text after it (content font at `size`), both in `ink`, asked
// again at every paint; the whole frame takes the click. Disabled, it is
// drawn at 40 %. Main thread.
class FieldsPlainButton : public QAbstractButton {
    Q_OBJECT
public:
    struct Look {
        QString symbol = {};
        QString text = {};
        double size = 13;
        std::function<QColor()> ink;
        // A fixed frame; empty hugs the content.
        QSize frame = {};
        // Drawn under the content at the theme's version of `radius`.
        std::function<QColor()> tile = {};
        double radius = 11;
    };

    explicit FieldsPlainButton(Look look, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont font() const;

    Look look_;
};

} // namespace tarnwick
