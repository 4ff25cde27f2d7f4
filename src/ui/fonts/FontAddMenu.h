#pragma once

#include "ui/fonts/FontAddFlow.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

namespace tarnwick {

// One row of the add menu: its title centred in the content font 14 with
// the theme's tracking, 7 points above and below, the whole row taking
// clicks; under the pointer it lies on the accent tint in a rounded
// rectangle of the style's corner radius. Its help is its tool tip.
class FontAddMenuRow : public QAbstractButton {
    Q_OBJECT
public:
    FontAddMenuRow(const FontAddFlow::Row& row, QWidget* parent = nullptr);

    bool hovered() const { return hover_; }
    QSize sizeHint() const override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool hover_ = false;
};

// The add menu, the content of the Add button's popover: the flow's rows
// one under another, 2 points apart, 8 points in, 220 points wide.
class FontAddMenu : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 220;

    explicit FontAddMenu(FontAddFlow& flow, QWidget* parent = nullptr);

    const QList<FontAddMenuRow*>& rows() const { return rows_; }

private:
    QList<FontAddMenuRow*> rows_;
};

} // namespace tarnwick
