#pragma once

#include "state/AppLanguage.h"

#include <QStringList>
#include <QWidget>

#include <functional>

namespace tarnwick {

class SettingsGroup;
class SettingsRow;
class SettingsWindow;
class ThemedPicker;

// The Language page: the picker of the interface language, which stores
// the choice at once, and, while the choice resolves to another language
// than the one the program runs in, a row that says so with "Restart Now".
// Main thread.
class LanguagePage : public QWidget {
    Q_OBJECT
public:
    // What the page needs to know of the program's languages.
    struct Languages {
        QList<AppLanguage> available;
        // The system's preferences, most wanted first.
        QStringList preferences;
        // The code the program started in.
        QString running;
        std::function<void()> relaunch;

        // The program's, with its relaunch.
        static Languages program(std::function<void()> relaunch);
    };

    LanguagePage(SettingsWindow& model, Languages languages, QWidget* parent = nullptr);

    ThemedPicker& picker() const { return *picker_; }
    // Shown only while a restart is pending.
    SettingsRow& restartRow() const { return *restart_; }

private:
    void showRestart();

    SettingsWindow& model_;
    Languages languages_;
    ThemedPicker* picker_;
    SettingsGroup* group_;
    SettingsRow* restart_;
};

} // namespace tarnwick
