#pragma once

#include <QWidget>

namespace tarnwick {

class TerminalCommandField;
class ThemeText;

// What the audio options show while no MP3 encoder is installed: a line
// saying MP3 needs LAME beside (or, where that does not fit, above) the
// distribution's install command under "Install LAME", indented like the
// form's controls except in a compact form. Main thread.
class ConvertLameHint : public QWidget {
    Q_OBJECT
public:
    static inline const QString kCommand = QStringLiteral("sudo apt install lame");

    explicit ConvertLameHint(QWidget* parent = nullptr);

    ThemeText& label() const { return *label_; }
    TerminalCommandField& command() const { return *command_; }

private:
    ThemeText* label_;
    TerminalCommandField* command_;
};

} // namespace tarnwick
