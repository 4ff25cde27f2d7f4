#pragma once

#include "core/panes/TabColor.h"
#include "ui/kit/EasedValue.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace tarnwick {

class CloseTabButton;

// One tab of the tab strip: an icon (the tool's symbol, the lock, or the
// folder in the tab's colour), the title on one line and, when the tab may
// close, the close cross at its trailing end. A click selects the tab.
//
// Contract:
// - The cross shows, and takes clicks, only while the chip is active or
//   hovered; elsewhere a click on it selects the chip.
// - In the light appearance a chip neither active nor hovered is drawn at
//   60 %, and the active one draws its title and cross in the pane colour
//   over the strip's dark pill. A chip looks the same on either side.
// - Hover changes ease over 0.12 s (at once with reduced motion); a change
//   of `isActive` springs when the face is set with `animated`.
// - Tool tip: the full title, else the title. Main thread.
class TabChip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 24;
    static constexpr int kPadding = 8;

    struct Face {
        QString title;
        QString fullTitle;
        TabColor color = TabColor::none;
        std::optional<QString> toolSymbol;
        bool isActive = false;
        bool canClose = false;
        std::optional<QString> lockSymbol;

        bool operator==(const Face&) const = default;
    };

    TabChip(std::function<void()> onSelect, std::function<void()> onClose, QWidget* parent = nullptr);

    const Face& face() const { return face_; }
    void setFace(const Face& face, bool animated);
    bool isHovered() const { return hovered_; }
    // The cross; none while the tab cannot close.
    CloseTabButton* closeButton() const { return canCloseButton(); }

    // The glyph the chip's icon draws.
    static QString iconSymbol(const Face& face);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    CloseTabButton* canCloseButton() const { return face_.canClose ? close_ : nullptr; }
    void placeCross();
    void restyleCross();

    std::function<void()> onSelect_;
    Face face_;
    bool hovered_ = false;
    bool pressed_ = false;
    CloseTabButton* close_;
    EasedValue hover_;
    EasedValue active_;
};

} // namespace tarnwick
