#pragma once

#include <QDate>
#include <QWidget>

namespace tarnwick {

class PlainTextButton;
class SymbolButton;
class ThemeText;
class TurningArc;

// The day calendar's header: the date in English abbreviations ("Wed, Dec
// 16", whatever the user's language), then "Now" while the window is
// moved, the earlier and later chevrons while the window can move either
// way (a blocked one at 35 %), and the refresh button, or a small spinner
// while a refresh runs. It tells what is clicked; the card decides.
// Main thread.
class DayCalendarHeader : public QWidget {
    Q_OBJECT
public:
    static constexpr double kBlockedOpacity = 0.35;

    explicit DayCalendarHeader(QWidget* parent = nullptr);

    void setState(const QDate& day, bool shifted, bool earlier, bool later, bool refreshing);

    // The date as shown: "Wed, Dec 16".
    static QString dateText(const QDate& day);

    ThemeText& date() const { return *date_; }
    PlainTextButton& nowButton() const { return *now_; }
    SymbolButton& earlierButton() const { return *earlier_; }
    SymbolButton& laterButton() const { return *later_; }
    SymbolButton& refreshButton() const { return *refresh_; }
    QWidget& spinner() const { return *spinner_; }

Q_SIGNALS:
    void nowClicked();
    void earlierClicked();
    void laterClicked();
    void refreshClicked();

private:
    ThemeText* date_;
    PlainTextButton* now_;
    SymbolButton* earlier_;
    SymbolButton* later_;
    SymbolButton* refresh_;
    QWidget* spinner_;
};

} // namespace tarnwick
