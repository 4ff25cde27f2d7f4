#pragma once

#include "ui/kit/ThemeText.h"

#include <optional>

namespace tarnwick {

// The dim explanatory line under an option panel: the whole note looked up
// for a translation, content font 12 with the theme's tracking in the dim
// ink, wrapped onto as many lines as it needs and never cut; hidden while
// there is no note. Main thread.
class ConvertNoteLine : public ThemeText {
    Q_OBJECT
public:
    explicit ConvertNoteLine(QWidget* parent = nullptr);

    // The note in English; none hides the line.
    void setNote(const std::optional<QString>& note);
    const std::optional<QString>& note() const { return note_; }

private:
    std::optional<QString> note_;
};

} // namespace tarnwick
