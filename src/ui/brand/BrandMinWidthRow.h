#pragma once

#include <QString>
#include <QWidget>

#include <optional>

namespace tarnwick {

class BrandGuardianState;
class SheetTextField;
class ThemeText;

// The least logo width of the guide, in the card's logo variants section:
// in the editor "Min width" (content font 12, dim) and a field 60 points
// wide with the prompt "px" holding the width as a whole number written in
// the user's locale ("1,200" in American English), the two centred on one
// row 6 points apart; outside it "min width 120 px" (content font 12, dim)
// when the guide has a width, else nothing (showsSomething is false; the
// section hides the row then).
//
// The field takes what parses as a whole number of at least 0 as the
// guide's width as it is typed, and an emptied field as no width; it
// refuses any other character, and text that is no number (a group
// separator typed last, a number too big) is not taken: once the field is
// left it shows the guide's width again. It keeps what is typed, and its
// focus, while the guide changes elsewhere, and is read-only while a
// reading runs. Main thread; the state outlives it.
class BrandMinWidthRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFieldWidth = 60;
    static constexpr int kSpacing = 6;

    explicit BrandMinWidthRow(BrandGuardianState& state, QWidget* parent = nullptr);

    ThemeText& label() const { return *label_; }
    SheetTextField& field() const { return *field_; }
    // The closed editor's text.
    ThemeText& closedText() const { return *closed_; }
    // Whether the row has anything to show: the editor is open or the
    // guide has a width.
    bool showsSomething() const;

    // A width as the field writes it, and what the field makes of a text:
    // none for text that is no width, an absent width for an empty one.
    static QString fieldText(std::optional<qint64> pixels);
    static std::optional<std::optional<qint64>> parsed(const QString& text);

private:
    void follow();
    // The guide's width in the field, unless the field says it already.
    void showWidth();

    BrandGuardianState& state_;
    ThemeText* label_;
    SheetTextField* field_;
    ThemeText* closed_;
};

} // namespace tarnwick
