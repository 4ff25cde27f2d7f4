#pragma once

#include "ui/menus/ThemedMenuButton.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

namespace tarnwick {

// A pop-up choice among labelled values, opened as a themed menu.
//
// Contract:
// - The trigger shows the title of the first option whose value equals the
//   selection (empty when none does), localised, and a 9-point chevron.
//   With `fullWidth` it stretches (title at 13, chevron at the right end,
//   padding 18, radius 14); otherwise it hugs the title (title at 12,
//   chevron 12 after it, padding 16, radius 11). Padding 10 above and
//   below. Fill: the text colour at 7 % on a card, else the elevated
//   colour (glass white on glass themes).
// - The menu, built at each click: one enabled entry per option in the
//   given order, checked where the option's value equals the selection;
//   choosing one writes its value. Without options no menu opens.
// Main thread.
class DeckMenu : public ThemedMenuButton {
    Q_OBJECT
public:
    struct Option {
        QVariant value;
        QString title;
    };
    struct Binding {
        std::function<QVariant()> get;
        std::function<void(const QVariant&)> set;
    };

    DeckMenu(Binding selection, QList<Option> options, bool fullWidth, bool onCard, QWidget* parent = nullptr);

    QString currentTitle() const;
    // Fills `menu` as a click does.
    void build(MenuModel& menu);
    QColor fill() const;
    QFont titleFont() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Binding selection_;
    QList<Option> options_;
    bool fullWidth_;
    bool onCard_;
};

} // namespace tarnwick
