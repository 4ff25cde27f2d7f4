#pragma once

#include "ui/kit/SmallSwitch.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace tarnwick {

class ThemeText;

// A title, an optional note under it that wraps onto as many lines as it
// needs, and at the right, at least 8 points away and centred against the
// texts, a small switch bound to the caller's flag. The row keeps no
// state: the switch draws its binding at each paint. Title 13, note 11 in
// `Theme.textDim`, both with the theme's tracking; texts are localised.
// Disabled, the switch takes no clicks. Main thread.
class SwitchRow : public QWidget {
    Q_OBJECT
public:
    SwitchRow(const QString& title, const std::optional<QString>& note, SmallSwitch::Binding isOn,
              QWidget* parent = nullptr);

    // Shows `note` under the title, or no second line.
    void setNote(const std::optional<QString>& note);

    ThemeText& title() const { return *title_; }
    ThemeText* note() const { return note_; }
    SmallSwitch& toggle() const { return *switch_; }

protected:
    // For rows that draw the switch and the note in colours of their own.
    SwitchRow(const QString& title, const std::optional<QString>& note, SmallSwitch* toggle,
              std::function<QColor()> noteInk, QWidget* parent);

private:
    QVBoxLayout* texts_;
    ThemeText* title_;
    ThemeText* note_ = nullptr;
    SmallSwitch* switch_;
    std::function<QColor()> noteInk_;
};

} // namespace tarnwick
