#pragma once

#include "ui/menus/ThemedMenuButton.h"

#include <QString>

#include <optional>

namespace tarnwick {

// The pop-up field of a quick-button slot: 200 points wide, the tool's
// title (or "Choose a tool…", dim, for the empty slot) and the chevrons in
// the raised field; a click opens the menu `build` makes. Main thread.
class QuickButtonField : public ThemedMenuButton {
    Q_OBJECT
public:
    static constexpr int kWidth = 200;

    // No title: the empty slot.
    QuickButtonField(const std::optional<QString>& title, Build build, QWidget* parent = nullptr);

    // What the field shows, localized.
    QString shownTitle() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QString> title_;
};

} // namespace tarnwick
