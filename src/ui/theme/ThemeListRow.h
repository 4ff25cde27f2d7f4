#pragma once

#include "core/theme/ThemeSpec.h"

#include <QAbstractButton>

namespace tarnwick {

class SignatureDots;
class ThemeText;

// One theme of the themes sheet's list: its name ("Untitled" when empty;
// semibold when selected, medium otherwise), its font family, "edited" for
// a built-in theme with saved edits, its signature dots and, for the
// current theme, a checkmark in the accent. A selected row shows the
// editor's draft, so a name being typed appears at once; the others show
// the theme as stored. Selected, it sits on the accent tint. A click
// chooses the listed theme as stored. Main thread.
class ThemeListRow : public QAbstractButton {
    Q_OBJECT
public:
    struct Look {
        ThemeSpec shown;
        bool selected = false;
        bool current = false;
        bool edited = false;
    };

    explicit ThemeListRow(const ThemeSpec& listed, QWidget* parent = nullptr);

    const ThemeSpec& listed() const { return listed_; }
    const Look& look() const { return look_; }
    void show(const ThemeSpec& listed, Look look);

    const ThemeText& name() const { return *name_; }
    const ThemeText& family() const { return *family_; }
    const ThemeText& editedWord() const { return *edited_; }
    const ThemeText& checkmark() const { return *check_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ThemeSpec listed_;
    Look look_;
    ThemeText* name_;
    ThemeText* family_;
    ThemeText* edited_;
    SignatureDots* dots_;
    ThemeText* check_;
};

} // namespace tarnwick
