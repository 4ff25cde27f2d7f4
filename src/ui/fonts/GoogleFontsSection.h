#pragma once

#include "ui/menus/ThemedPicker.h"

#include <QList>
#include <QString>
#include <QWidget>

namespace tarnwick {

class GlyphImage;
class GoogleFamilyActions;
class GoogleFontsList;
class PlainTextButton;
class ThemeText;

// The font manager's Google Fonts section: a header bar on the raised
// colour, and below it the catalogue's rows (GoogleFontsList).
//
// Contract:
// - The header, left to right, 8 apart, 16 in at the sides and 8 above and
//   below: the globe in the accent, "Google Fonts" (content font 13
//   semibold), the status (11, dim: "loading catalog…" while the catalogue
//   loads, else the number of families shown and " families · files
//   download on demand"), the catalogue's failure while there is one (11,
//   in the danger ink, at most 420 wide and three lines, selectable, the
//   whole text as its tip), then at the right the category picker (150
//   wide) and "Refresh".
// - The status counts the families the search text and the category leave.
// - The picker's choice is the state's Google category; Refresh loads the
//   catalogue forced (the client ignores it while a load runs).
// - Each time the section comes on screen it asks for the catalogue,
//   unforced: a cache younger than seven days spares the network.
// Main thread.
class GoogleFontsSection : public QWidget {
    Q_OBJECT
public:
    static constexpr int kErrorWidth = 420;
    static constexpr int kErrorLines = 3;
    static constexpr int kPickerWidth = 150;

    explicit GoogleFontsSection(GoogleFamilyActions& actions, QWidget* parent = nullptr);

    // "" for all, then the five categories, each its own title.
    static QList<ThemedPicker::Option> categoryOptions();
    // The status for a catalogue loading or showing `shown` families.
    static QString statusText(bool loading, qsizetype shown);

    QWidget& header() const { return *header_; }
    ThemeText& status() const { return *status_; }
    ThemeText& error() const { return *error_; }
    ThemedPicker& categoryPicker() const { return *picker_; }
    PlainTextButton& refreshButton() const { return *refresh_; }
    GoogleFontsList& list() const { return *list_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeHeader();
    void showStatus();
    void showError();
    void showLook();

    GoogleFamilyActions& actions_;
    QWidget* header_ = nullptr;
    GlyphImage* globe_ = nullptr;
    ThemeText* status_ = nullptr;
    ThemeText* error_ = nullptr;
    ThemedPicker* picker_ = nullptr;
    PlainTextButton* refresh_ = nullptr;
    GoogleFontsList* list_;
};

} // namespace tarnwick
