#pragma once

#include <QWidget>

class QAbstractButton;

namespace tarnwick {

class AppState;
class DeckField;
class DeckMainButton;
class DeckProgressCard;
class DeckSourceCard;
class NoteEditor;
class PillSwitch;
class ReduvadaSheet;
class ThemeText;
class ToolDeckScaffold;
class ToolTab;

// The Úschovna send in a tool tab: the deck page with the source card
// (the files, their size, "· folders go as zip"), one card by the job's
// phase (the form, packing, sending, the link, the failure) and the
// footer of that phase; the tab's head shows PACKING, SENDING, SENT or
// FAILED.
//
// Contract:
// - The form's fields write the sheet's state; the problem line shows the
//   check's failure only once "To" or "From" holds a character. Compact
//   (FormCompactKey) the form's parts are 16 apart, else 20.
// - Idle: Cancel, the recipient line ("Email to N recipients", "Link
//   only") and "Send" or, without recipients, "Get link", enabled while the
//   sheet can send. Busy: Stop, "Keep the tab open until it's sent" and
//   the same main button, disabled. Done: "Sent" and "Done", which closes.
//   Failed: Close and "Try again".
// - The size reads "…" until the sheet's survey is in.
// Main thread; the sheet owns the page.
class ReduvadaPage : public QWidget {
    Q_OBJECT
public:
    ReduvadaPage(AppState& app, ToolTab& tool, ReduvadaSheet& sheet, QWidget* parent = nullptr);

    ToolDeckScaffold& scaffold() const { return *scaffold_; }
    DeckSourceCard& sourceCard() const { return *source_; }
    QWidget& form() const { return *form_; }
    DeckField& toField() const { return *to_; }
    DeckField& fromField() const { return *from_; }
    NoteEditor& messageEditor() const { return *message_; }
    ThemeText& messagePlaceholder() const { return *placeholder_; }
    PillSwitch& languageSwitch() const { return *language_; }
    QWidget& problemRow() const { return *problemRow_; }
    ThemeText& problemLine() const { return *problem_; }
    DeckProgressCard& progressCard() const { return *progress_; }
    QWidget& linkCard() const { return *linkCard_; }
    ThemeText& linkText() const { return *link_; }
    ThemeText& linkNote() const { return *linkNote_; }
    QWidget& failureCard() const { return *failureCard_; }
    ThemeText& failureText() const { return *failure_; }
    // The footer's parts as the phase has them now.
    QAbstractButton* secondaryButton() const { return secondary_; }
    ThemeText& footerLine() const { return *footerLine_; }
    DeckMainButton& mainButton() const { return *main_; }

private:
    QWidget* buildForm();
    QWidget* buildProgress();
    QWidget* buildLinkCard();
    QWidget* buildFailureCard();
    void followFiles();
    void followForm();
    void followPhase();
    void followProgress();
    void buildFooter();

    ReduvadaSheet& sheet_;
    ToolDeckScaffold* scaffold_;
    QWidget* sourceHolder_ = nullptr;
    DeckSourceCard* source_ = nullptr;
    QWidget* form_ = nullptr;
    DeckField* to_ = nullptr;
    DeckField* from_ = nullptr;
    NoteEditor* message_ = nullptr;
    ThemeText* placeholder_ = nullptr;
    PillSwitch* language_ = nullptr;
    QWidget* problemRow_ = nullptr;
    ThemeText* problem_ = nullptr;
    DeckProgressCard* progress_ = nullptr;
    QWidget* linkCard_ = nullptr;
    ThemeText* link_ = nullptr;
    ThemeText* linkNote_ = nullptr;
    QWidget* failureCard_ = nullptr;
    ThemeText* failure_ = nullptr;
    QAbstractButton* secondary_ = nullptr;
    ThemeText* footerLine_ = nullptr;
    DeckMainButton* main_ = nullptr;
};

} // namespace tarnwick
