#pragma once

#include <QColor>
#include <QScrollArea>

class QVBoxLayout;

namespace tarnwick {

class BrandCardSection;
class BrandColourFlow;
class BrandColourLists;
class BrandColourSwatches;
class BrandGuardianState;
class BrandFontsSection;
class BrandLayoutSection;
class BrandLegalSection;
class BrandLogoFilesSection;
class BrandNotesText;
class BrandReadingLine;
class BrandRulesSection;
class BrandTypographySection;
class SheetTextField;
class ThemeText;

// The guide on the brand guardian's "Brand guide" page: a scrolling column
// of the guide's sections on a rounded plate (the glass fill under glass,
// else the raised colour) with a 1-point edge inside it, corners of 10
// points in the instrument style, 4 in the teenage one, else 6.
//
// Contract:
// - The column, spacing 20 and padding 18, tightened to 12 and 12 in the
//   editor, holds in this order, each only under its condition: the brand
//   name field (editor; bound to the guide's name) or else the note of
//   where the guide was read from (a read guide); the reading line (while
//   a reading runs); the hint of an empty guide (nothing to check and no
//   reading); the colours, by role (outside the editor, for a guide with
//   roles) or else as one "Colours" group whose editor caption carries the
//   tolerance; the editor's secondary colours; typography (outside the
//   editor, for a guide with typefaces) or else fonts; logo and layout;
//   logo variants; rules; legal text; logo colours; notes.
// - Sections are made once and follow the state in place: a field keeps
//   its text and focus, an open group stays open, while the guide changes.
// - The sheet's notice is not repeated here: the sheet shows it once under
//   its header.
// Main thread; the state outlives it.
class BrandGuideCard : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int kViewSpacing = 20;
    static constexpr int kEditSpacing = 12;
    static constexpr int kViewPadding = 18;
    static constexpr int kEditPadding = 12;

    explicit BrandGuideCard(BrandGuardianState& state, QWidget* parent = nullptr);

    // The corner radius of the card and its reading line in the current
    // style.
    static double cornerRadius();
    static QColor plateFill();

    QVBoxLayout& column() const { return *column_; }
    SheetTextField& nameField() const { return *nameField_; }
    ThemeText& readingNote() const { return *readingNote_; }
    BrandReadingLine& readingLine() const { return *readingLine_; }
    ThemeText& emptyHint() const { return *emptyHint_; }
    BrandColourLists& colourLists() const { return *colourLists_; }
    BrandCardSection& colours() const { return *colours_; }
    BrandColourSwatches& swatches() const { return *swatches_; }
    BrandCardSection& secondaryColours() const { return *secondary_; }
    BrandColourFlow& secondaryFlow() const { return *secondaryFlow_; }
    BrandCardSection& typography() const { return *typography_; }
    BrandTypographySection& typefaces() const { return *typefaces_; }
    BrandCardSection& fonts() const { return *fonts_; }
    BrandFontsSection& fontList() const { return *fontList_; }
    BrandCardSection& logoAndLayout() const { return *logoAndLayout_; }
    BrandLayoutSection& layoutLines() const { return *layoutLines_; }
    BrandCardSection& logoVariants() const { return *logoVariants_; }
    BrandLogoFilesSection& logoFiles() const { return *logoFiles_; }
    BrandRulesSection& rules() const { return *rules_; }
    BrandCardSection& legalText() const { return *legalText_; }
    BrandLegalSection& legalLines() const { return *legalLines_; }
    BrandCardSection& logoColours() const { return *logoColours_; }
    BrandColourFlow& logoColourFlow() const { return *logoColourFlow_; }
    BrandCardSection& notes() const { return *notes_; }
    BrandNotesText& notesText() const { return *notesText_; }

protected:
    bool event(QEvent* event) override;

private:
    // A headed section of `content`, appended to the column.
    BrandCardSection* section(const QString& heading, QWidget* content);
    void follow();
    void takeName(const QString& typed);

    BrandGuardianState& state_;
    QVBoxLayout* column_;
    SheetTextField* nameField_;
    ThemeText* readingNote_;
    BrandReadingLine* readingLine_;
    ThemeText* emptyHint_;
    BrandColourLists* colourLists_;
    BrandCardSection* colours_;
    BrandColourSwatches* swatches_;
    BrandCardSection* secondary_;
    BrandColourFlow* secondaryFlow_;
    BrandCardSection* typography_;
    BrandTypographySection* typefaces_;
    BrandCardSection* fonts_;
    BrandFontsSection* fontList_;
    BrandCardSection* logoAndLayout_;
    BrandLayoutSection* layoutLines_;
    BrandCardSection* logoVariants_;
    BrandLogoFilesSection* logoFiles_;
    BrandRulesSection* rules_;
    BrandCardSection* legalText_;
    BrandLegalSection* legalLines_;
    BrandCardSection* logoColours_;
    BrandColourFlow* logoColourFlow_;
    BrandCardSection* notes_;
    BrandNotesText* notesText_;
};

} // namespace tarnwick
