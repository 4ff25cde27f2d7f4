#pragma once

#include "ui/kit/SymbolButton.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QGraphicsOpacityEffect;

namespace tarnwick {

class Mono;

// One group of the adjust panel: its upper-case title, an eye that
// switches the group's changes off and on (only with an `on` binding; the
// content then shows at 45 % while off, still working), a reset button that
// calls `reset` whether on or off, and the content below. It keeps no
// value of its own; `refresh` shows the bound flag again after a change
// made elsewhere. Main thread.
class EditSection : public QWidget {
    Q_OBJECT
public:
    struct Binding {
        std::function<bool()> get;
        std::function<void(bool)> set;
    };
    static constexpr double kDimmed = 0.45;

    EditSection(const QString& title, std::optional<Binding> on, std::function<void()> reset, QWidget* content,
                QWidget* parent = nullptr);

    void refresh();
    // A new title (a layer renamed while its group is shown).
    void setTitle(const QString& title);

    Mono* titleLabel() const { return title_; }
    // None without an `on` binding.
    SymbolButton* eyeButton() const { return eye_; }
    SymbolButton* resetButton() const { return reset_; }
    QWidget* content() const { return content_; }
    // The content's opacity now.
    double contentOpacity() const;

private:
    std::optional<Binding> on_;
    Mono* title_;
    SymbolButton* eye_ = nullptr;
    SymbolButton* reset_;
    QWidget* content_;
    QGraphicsOpacityEffect* dimming_;
};

} // namespace tarnwick
