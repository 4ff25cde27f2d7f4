#pragma once

#include "ui/kit/SmallSwitch.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace tarnwick {

class ThemeText;

// A small switch in the signal orange, bound to the caller's flag.
class DeckSwitch : public SmallSwitch {
    Q_OBJECT
public:
    explicit DeckSwitch(Binding isOn, QWidget* parent = nullptr);
};

// A title, an optional note under it that wraps onto as many lines as it
// needs, and at the right, at least 10 points away and centred against
// the texts, a small switch. Texts are localised. Main thread.
class DeckSwitchRow : public QWidget {
    Q_OBJECT
public:
    DeckSwitchRow(const QString& title, const std::optional<QString>& note, DeckSwitch::Binding isOn,
                  QWidget* parent = nullptr);

    ThemeText& title() const { return *title_; }
    ThemeText* note() const { return note_; }
    DeckSwitch& toggle() const { return *switch_; }

private:
    ThemeText* title_;
    ThemeText* note_ = nullptr;
    DeckSwitch* switch_;
};

} // namespace tarnwick
