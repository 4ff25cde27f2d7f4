#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QBoxLayout;

#include <utility>

namespace tarnwick {

class CallNotesPage;
class ThemeText;
class ThemedPicker;

// "Notes in" and the language menu ("Same as the call", with the spoken
// language's own name once one was detected, then ten languages), and the
// spoken line, side by side when the line fits whole beside the menu, else
// under it, wrapping where it needs to. The menu is disabled while the page
// is busy; a choice goes to the page. Main thread.
class CallNotesLanguageRow : public QWidget {
    Q_OBJECT
public:
    // The menu's codes and titles, in order.
    static const QList<std::pair<QString, QString>>& languageOptions();

    explicit CallNotesLanguageRow(CallNotesPage& page, QWidget* parent = nullptr);

    ThemedPicker& picker() const { return *picker_; }
    ThemeText& spokenLine() const { return *spoken_; }

    void follow();
    bool inRow() const { return inRow_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();

    CallNotesPage& page_;
    QWidget* menu_;
    ThemedPicker* picker_;
    ThemeText* spoken_;
    QBoxLayout* layout_;
    bool inRow_ = true;
};

} // namespace tarnwick
