#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QGraphicsOpacityEffect;
class QShortcut;

namespace tarnwick {

class BrandGuardianState;
class DeckMainButton;
class FrostedGlass;
class SheetButton;
class ThemeText;

// The brand guardian's footer: a hairline in the stroke colour over the
// deck's bar background, then "Report" (copies every report's text; off
// without reports), "Check Files…" (off while a run goes on, a guide is
// read or the guide has nothing to check against), "Close" outside a tool
// tab (Escape anywhere in `scope`, which closes a preview first), the note "Without Qwen review" while
// the model was not found ready, and the check button ("Check", or "Check
// again" with reports: the files of the latest run, else the current
// layouts).
//
// Contract:
// - Wide: one row, 10 apart, the check button at its natural width at the
//   end. Stacked, when the wide row (its note counted) does not fit: the
//   buttons' row over the check button spanning the width, and no note.
//   Padded 24 at the sides and 14 above and below, 12 and 10 compact.
// - The check button is off while a run goes on, a guide is read, the
//   guide has nothing to check against, or there is nothing to check (no
//   latest run and no current layouts); it is dimmed to 45 % for the first
//   three only, so a guide waiting for files keeps a full-strength button.
//   Return presses it while its tool is in front.
// - `refresh` follows the state and the selection. Main thread; the state
//   outlives it.
class BrandFooter : public QWidget {
    Q_OBJECT
public:
    static constexpr double kDimmed = 0.45;

    BrandFooter(BrandGuardianState& state, bool inTab, std::function<void()> dismiss, QWidget& scope,
                QWidget* parent = nullptr);

    SheetButton& reportButton() const { return *report_; }
    SheetButton& checkFilesButton() const { return *files_; }
    // None in a tool tab.
    SheetButton* closeButton() const { return close_; }
    ThemeText& reviewMissingNote() const { return *note_; }
    DeckMainButton& checkButton() const { return *check_; }
    // The check button's opacity: 1 or kDimmed.
    double checkOpacity() const;
    bool stacked() const { return stacked_; }
    // Whether the wide row fits `width`.
    bool wideFits(int width) const;
    void refresh();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();
    bool compact() const;

    BrandGuardianState& state_;
    std::function<void()> dismiss_;
    FrostedGlass* background_;
    QWidget* buttons_;
    SheetButton* report_;
    SheetButton* files_;
    SheetButton* close_ = nullptr;
    ThemeText* note_;
    DeckMainButton* check_;
    QGraphicsOpacityEffect* dim_;
    bool stacked_ = false;
    bool laidOut_ = false;
};

} // namespace tarnwick
