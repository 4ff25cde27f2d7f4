#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QString>

#include <functional>
#include <optional>

namespace tarnwick {

class ActiveToolDefaultAction;

// A tool's main action: a capsule in the signal orange with its title in
// the signal ink (content font 14 semibold), an optional symbol before it
// and an optional up-right arrow after it, 22 points of padding at the
// sides and 11 above and below. Return clicks it while its tool is in
// front (ActiveToolDefaultAction).
//
// Contract:
// - The title is localised and never cut: the button grows. Compact, the
//   button takes the full width of its column; otherwise its natural one.
// - `actionEnabled` false draws the faint capsule (the text colour at 9 %)
//   with the text at half opacity, and blocks clicks and Return. Disabling
//   it from outside (setEnabled on it or a parent) blocks the same way but
//   keeps the colours: they follow `actionEnabled` only.
// Main thread.
class DeckMainButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr double kSidePadding = 22;
    static constexpr double kVerticalPadding = 11;
    static constexpr double kFaintFill = 0.09;

    DeckMainButton(const QString& title, bool enabled, std::optional<QString> icon, bool arrow,
                   std::function<void()> action, QWidget* parent = nullptr);

    bool actionEnabled() const { return enabled_; }
    void setActionEnabled(bool enabled);
    const ActiveToolDefaultAction& defaultAction() const { return *defaultAction_; }

    QFont labelFont() const;
    QColor fill() const;
    QColor ink() const;
    bool fullWidth() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    void relayout();
    double labelWidth() const;

    bool enabled_;
    std::optional<QString> icon_;
    bool arrow_;
    ActiveToolDefaultAction* defaultAction_;
};

} // namespace tarnwick
