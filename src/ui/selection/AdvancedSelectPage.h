#pragma once

#include "files/selection/SelectRule.h"

#include <QList>
#include <QWidget>

#include <functional>

namespace tarnwick {

class AdvancedSelectModel;
class AppState;
class DeckBadge;
class DeckField;
class DeckHeroNumber;
class DeckMainButton;
class DeckMenu;
class DeckSecondaryButton;
class PillSwitch;
class SmallCheck;
class ThemeText;
class ToolDeckScaffold;
class ToolTab;

// The advanced selection in a tool tab: the matches card (the number of
// matches "of M items", the source tab's title and chips of the first
// eight names), the Condition, Filters and Then cards, and the deck footer
// with Close, "In <tab>" and the main button titled by the action.
//
// Contract:
// - Works on the tool's source tab while it exists, else the active pane's
//   active tab (AdvancedSelectModel); every control writes the rule at once
//   and the counts, chips and button follow the rule and the listing.
// - Each time it comes on screen it takes the state's pending rule once.
// - The main button (and Return in the Text field) applies the rule to the
//   tab's selection as it lists now, makes the source pane active and
//   closes the tab; it is enabled while something matches (Invert: while
//   the tab lists anything).
// Main thread; the state and the tool outlive it.
class AdvancedSelectPage : public QWidget {
    Q_OBJECT
public:
    static constexpr double kSpacing = 20;
    static constexpr double kCompactSpacing = 16;

    AdvancedSelectPage(AppState& app, ToolTab& tool, QWidget* parent = nullptr);

    AdvancedSelectModel& model() const { return *model_; }
    ToolDeckScaffold& deck() const { return *deck_; }
    DeckBadge& tabBadge() const { return *badge_; }
    DeckHeroNumber& matches() const { return *hero_; }
    // The chips shown, in order, and the "+N more" text (hidden when all fit).
    const QList<ThemeText*>& chips() const { return chips_; }
    ThemeText& moreLabel() const { return *more_; }
    DeckMenu& fieldMenu() const { return *field_; }
    DeckMenu& testMenu() const { return *match_; }
    DeckField& textField() const { return *text_; }
    SmallCheck& caseBox() const { return *case_; }
    PillSwitch& itemsSwitch() const { return *target_; }
    DeckField& minField() const { return *min_; }
    DeckField& maxField() const { return *max_; }
    DeckField& daysField() const { return *days_; }
    PillSwitch& thenSwitch() const { return *action_; }
    DeckSecondaryButton& closeButton() const { return *close_; }
    ThemeText& tabNote() const { return *where_; }
    DeckMainButton& mainButton() const { return *main_; }

    // The labels of a menu's options: the raw value with its first
    // character upper-cased ("Starts with", "Regex").
    static QString menuTitle(const QString& raw);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* matchesCard();
    QWidget* conditionCard();
    QWidget* filtersCard();
    QWidget* thenCard();
    QWidget* footer();
    void edit(const std::function<void(SelectRule&)>& change);
    void showRule();
    void showMatches();

    AdvancedSelectModel* model_;
    ToolDeckScaffold* deck_;
    DeckBadge* badge_ = nullptr;
    DeckHeroNumber* hero_ = nullptr;
    QWidget* chipBox_ = nullptr;
    QList<ThemeText*> chips_;
    ThemeText* more_ = nullptr;
    DeckMenu* field_ = nullptr;
    DeckMenu* match_ = nullptr;
    DeckField* text_ = nullptr;
    SmallCheck* case_ = nullptr;
    PillSwitch* target_ = nullptr;
    DeckField* min_ = nullptr;
    DeckField* max_ = nullptr;
    DeckField* days_ = nullptr;
    PillSwitch* action_ = nullptr;
    DeckSecondaryButton* close_ = nullptr;
    ThemeText* where_ = nullptr;
    DeckMainButton* main_ = nullptr;
};

} // namespace tarnwick
