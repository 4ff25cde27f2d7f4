#pragma once

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <optional>

namespace tarnwick {

class DeckSymbol;
class EasedValue;

// A disclosure row: an optional hairline above, a header (optional symbol
// in a 20-point box, the title, "plus" while closed and "minus" while
// open, 14 above and below, the whole row clickable) and, while open, the
// content with 18 below it.
//
// Contract:
// - A click on the header flips the caller's open flag; the content opens
//   and closes over 0.2 s, at once when the desktop asks for less motion
//   (asked at the click).
// Texts are localised. Main thread.
class DeckExpandRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kOpenMilliseconds = 200;
    struct Binding {
        std::function<bool()> get;
        std::function<void(bool)> set;
    };

    DeckExpandRow(const std::optional<QString>& symbol, const QString& title, bool divider, Binding open,
                  QWidget* content, QWidget* parent = nullptr);

    QAbstractButton& header() const { return *header_; }
    QWidget* content() const { return content_; }
    QWidget* divider() const { return divider_; }
    bool isOpen() const { return open_.get(); }
    // How far the content is shown, 0 to 1.
    double reveal() const;
    bool moving() const;
    QString stateSymbol() const { return isOpen() ? QStringLiteral("minus") : QStringLiteral("plus"); }
    // Shows the caller's open flag again once the caller changed it
    // itself: moving as a click does, or at once.
    void refresh(bool animated = true);

private:
    void toggle();
    void place();

    Binding open_;
    QWidget* divider_ = nullptr;
    QAbstractButton* header_;
    QWidget* holder_;
    QWidget* content_;
    DeckSymbol* state_ = nullptr;
    EasedValue* reveal_;
};

} // namespace tarnwick
