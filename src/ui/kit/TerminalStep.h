#pragma once

#include <QWidget>

namespace tarnwick {

class TerminalCommandField;
class ThemeText;

// One step of instructions given step by step: the localised sentence
// (content font 11, theme tracking, text colour, wrapping) and 4 points
// under it the command's field (10 points, settings surface). Main thread.
class TerminalStep : public QWidget {
    Q_OBJECT
public:
    TerminalStep(const QString& step, const QString& command, const QString& title, QWidget* parent = nullptr);

    ThemeText& stepText() const { return *step_; }
    TerminalCommandField& field() const { return *field_; }

private:
    ThemeText* step_;
    TerminalCommandField* field_;
};

} // namespace tarnwick
