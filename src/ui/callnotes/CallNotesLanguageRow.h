#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <utility>

namespace tarnwick {

class CallNotesPage;
class ThemeText;
class ThemedPicker;

// "Notes in" and the language menu ("Same as the call", with the spoken
// language's own name once one was detected, then ten languages), and the
// spoken line, side by side when both fit, else one above the other. The
// menu is disabled while the page is busy; a choice goes to the page.
// Main thread.
class CallNotesLanguageRow : public QWidget {
    Q_OBJECT
public:
    // The menu's codes and titles, in order.
    static const QList<std::pair<QString, QString>>& languageOptions();

    explicit CallNotesLanguageRow(CallNotesPage& page, QWidget* parent = nullptr);

    ThemedPicker& picker() const { return *picker_; }
    ThemeText& spokenLine() const { return *spoken_; }

    void follow();

private:
    CallNotesPage& page_;
    ThemedPicker* picker_;
    ThemeText* spoken_;
};

} // namespace tarnwick
