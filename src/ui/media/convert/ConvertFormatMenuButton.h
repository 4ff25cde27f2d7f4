#pragma once

#include "ui/menus/ThemedMenuButton.h"

namespace tarnwick {

class ConvertSheetModel;
class DeckSymbol;
class ThemeText;

// The button beside the "OUTPUT" heading that lists every choice of the
// current group: flat, or under the choices' sections in their order with
// a separator between sections; "Title — subtitle" items, the current one
// checked. It reads "Format" for up to four choices and "Select format"
// with a chevron from five on, and is locked while the job runs. The menu
// is built anew on every press. Main thread.
class ConvertFormatMenuButton : public ThemedMenuButton {
    Q_OBJECT
public:
    explicit ConvertFormatMenuButton(ConvertSheetModel& model, QWidget* parent = nullptr);

    // Fills `menu` from the model's choices as a press does.
    static void fill(ConvertSheetModel& model, MenuModel& menu);

    // Shows the label for a list of `count` choices.
    void refresh(qsizetype count);

    ThemeText& title() const { return *title_; }
    bool showsChevron() const;

private:
    ConvertSheetModel& model_;
    ThemeText* title_;
    DeckSymbol* chevron_;
};

} // namespace tarnwick
