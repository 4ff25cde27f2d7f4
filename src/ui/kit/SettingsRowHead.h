#pragma once

#include <QString>
#include <QWidget>

#include <optional>

namespace tarnwick {

class ThemeText;

// The line inside a settings row: the title (content font 12, tracked, in
// the ink of its surroundings) over an optional note (content font 10,
// dim, wrapped at its full height), then at least 12 points and the
// control at the trailing edge, centred against the texts. No padding of
// its own. The texts are shown as given, never localized: callers pass
// them localized. No control gives texts alone. Main thread.
class SettingsRowHead : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpacing = 12;

    SettingsRowHead(const QString& title, const std::optional<QString>& note, QWidget* control,
                    QWidget* parent = nullptr);

    ThemeText& title() const { return *title_; }
    ThemeText& note() const { return *note_; }
    QWidget* control() const { return control_; }
    // A note that changes with what the row shows (none hides it).
    void setNote(const std::optional<QString>& note);

private:
    ThemeText* title_;
    ThemeText* note_;
    QWidget* control_;
};

} // namespace tarnwick
