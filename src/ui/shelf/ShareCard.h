#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;

namespace tarnwick {

class ShareBadge;
class ThemeText;

// The one-line card of the share shelf: the badge, the title over the
// value, then the trailing view (a stop or close button) at the end.
//
// Contract:
// - The title is content font 9.5 in the dim sidebar text at 0.9, one
//   line cut at its end; it is shown as given (callers localise).
// - The value is one line of parts, each in its own ink, in the content
//   font at the card's size and weight; too long, it is cut in the middle
//   of its first part.
// - Padded 6 at the start, 8 at the end, 5 above and below, 8 between the
//   parts, on the sidebar card colour with the shelf's corners (12, 6 or 8
//   by style).
// Main thread.
class ShareCard : public QWidget {
    Q_OBJECT
public:
    struct Part {
        QString text = {};
        std::function<QColor()> ink = {};
    };
    struct Look {
        QColor tint = {};
        QString symbol = {};
        QString title = {};
        std::optional<double> progress = std::nullopt;  // see ShareBadge
        bool done = false;
        double valueSize = 13;
        QFont::Weight valueWeight = QFont::Normal;
        QList<Part> value = {};
    };

    // The card takes `trailing` (may be null).
    explicit ShareCard(const Look& look, QWidget* trailing = nullptr, QWidget* parent = nullptr);

    void setLook(const Look& look);
    const Look& look() const { return look_; }
    ShareBadge& badge() const { return *badge_; }
    ThemeText& title() const { return *title_; }
    QWidget& valueLine() const { return *value_; }
    // The value's parts joined, as read aloud.
    QString valueText() const;
    QWidget* trailing() const { return trailing_; }

    // Inks of the sidebar's texts, asked at every paint.
    static std::function<QColor()> sidebarInk();
    static std::function<QColor()> sidebarDimInk();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look look_;
    ShareBadge* badge_;
    ThemeText* title_;
    QWidget* value_;
    QWidget* trailing_;
};

} // namespace tarnwick
