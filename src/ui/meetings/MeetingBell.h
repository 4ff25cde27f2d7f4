#pragma once

#include "ui/kit/EasedValue.h"

#include <QAbstractButton>
#include <QColor>
#include <QString>

#include <optional>

namespace tarnwick {

// The meetings button's bell: the outlined bell while no calendar is
// connected, the filled one otherwise, 16 points, drawn by the meeting
// glyphs in every style (the desktop's icon set has one bell for both),
// and beside it the
// countdown to the next meeting (narrow 12 semibold, 8 points of padding
// either side), at least 32 × 28 points. While its popover is open it is a
// solid accent tile with on-accent ink, except in the teenage style, which
// keeps its colours and shows a 4-point accent dot below.
//
// Contract:
// - Ink and ground: open (not teenage) on-accent on the accent; with a
//   countdown the accent on the accent tint, the tint 1.6 times as strong
//   while hovered; otherwise the toolbar ink on nothing, the tint while
//   hovered.
// - Hover eases over 0.12 s and opening over 0.2 s, both at once while the
//   desktop asks for less motion. Main thread.
class MeetingBell : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr double kGlyph = 16;
    static constexpr int kLeastWidth = 32;
    static constexpr int kHeight = 28;
    static constexpr int kCountdownPadding = 8;
    static constexpr double kHoveredTint = 1.6;

    explicit MeetingBell(QWidget* parent = nullptr);

    void present(bool filled, const std::optional<QString>& countdown);
    void setOpen(bool open);

    const QString& symbol() const { return symbol_; }
    const std::optional<QString>& countdown() const { return countdown_; }
    bool isOpen() const { return open_; }
    bool isHovered() const { return hovered_; }
    // How far the hover and the open look have come, 0 to 1.
    double hoverAmount() const { return hover_.value(); }
    double openAmount() const { return openLook_.value(); }
    // What the label is drawn in at rest, for its present state.
    QColor ink() const;
    QColor ground() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QFont countdownFont() const;

    QString symbol_;
    std::optional<QString> countdown_;
    bool open_ = false;
    bool hovered_ = false;
    EasedValue hover_;
    EasedValue openLook_;
};

} // namespace tarnwick
