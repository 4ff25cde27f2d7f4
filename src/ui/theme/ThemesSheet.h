#pragma once

#include "core/theme/ThemeSpec.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAbstractButton;
class QLineEdit;

namespace tarnwick {

class Clock;
class ColorChooser;
class ColourControl;
class PointStepper;
class SettingsGroup;
class SettingsRow;
class ThemeList;
class ThemeSlider;
class ThemeStore;
class ThemeText;

namespace FileOps {
class Prompter;
}

// The theme editor. It edits one theme, the draft, and shows every edit
// at once across the program by making the draft the store's current theme
// and announcing ThemeNotifier::didChange; the store alone writes
// themes.json. Two forms:
// - the sheet form (780 × 804 in the window's overlay): the list of themes
//   on the left, the editor on the right, a footer of Reset to Default or
//   Delete Theme, Duplicate as My Theme, Close and Use / Save & Use. Edits
//   are kept only by Save & Use.
// - the inline form (`inlineForm`, inside the settings window): the editor
//   and a row of Reset to Default or Delete Theme, Duplicate as My Theme
//   and a status text. It saves half a second after the last edit, saves
//   at once when hidden, and follows the current theme when something else
//   makes another one current, saving a pending edit under its old id first.
//
// Contract:
// - `draft` and `original` start as the store's current theme; `dirty`
//   says the draft has edits not saved yet.
// - Close makes the stored version of `original` current again whenever the
//   live theme differs from it and nothing was used; the sheet going away
//   otherwise (Escape) does the same on the next turn of the event loop,
//   unless the live theme changed meanwhile. An inline editor that goes
//   away with a save pending saves on the next turn as well.
// - Delete Theme asks "Delete “<name>”?" first (Cancel the default) through
//   the prompter; once deleted, the store's current theme becomes the
//   draft and `original`.
// - A store write that fails is shown as a warning over the window; the
//   store has finished the change in memory.
// Main thread; the store, the prompter and the clock outlive the editor.
class ThemesSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kSaveDelay{500};
    static constexpr int kWidth = 780;
    static constexpr int kHeight = 804;

    struct Services {
        ThemeStore& store;
        FileOps::Prompter& prompter;
        std::shared_ptr<Clock> clock;
        std::shared_ptr<ColorChooser> colours;
    };

    ThemesSheet(bool inlineForm, Services services, QWidget* parent = nullptr);
    ~ThemesSheet() override;

    bool isInline() const { return inline_; }
    const ThemeSpec& draft() const { return draft_; }
    const ThemeSpec& original() const { return original_; }
    bool isDirty() const { return dirty_; }
    bool savePending() const { return savePending_; }

    // Changes the draft and applies it as an edit.
    void edit(const std::function<void(ThemeSpec&)>& change);
    // After every change to the draft: dirty, live, and (inline) a save
    // half a second after the last of a run of edits.
    void markEdited();
    // Saves a pending delayed save at once; nothing without one.
    void flushPendingSave();
    // Previews a theme as stored: the draft, clean, current; nothing saved.
    void choose(const ThemeSpec& theme);

    void resetToDefault();
    QCoro::Task<> deleteTheme();
    void duplicateAsMine();
    // The sheet form's Close and Use / Save & Use; both dismiss the sheet.
    void close();
    void use();

    // The parts the tests drive.
    ThemeList* list() const { return list_; }
    QLineEdit& nameField() const { return *nameField_; }
    const ThemeText& subtitle() const { return *subtitle_; }
    SettingsRow& fontRow() const { return *fontRow_; }
    QAbstractButton& fontButton() const { return *fontButton_; }
    PointStepper& sizeStepper() const { return *sizeStepper_; }
    PointStepper& trackingStepper() const { return *trackingStepper_; }
    ColourControl& accentControl() const { return *accent_; }
    QAbstractButton& glassSwitch() const { return *glassSwitch_; }
    ThemeSlider& transparencySlider() const { return *transparency_; }
    const ThemeText& transparencyLabel() const { return *transparencyLabel_; }
    ThemeSlider& liftSlider() const { return *lift_; }
    const ThemeText& liftLabel() const { return *liftLabel_; }
    const std::vector<SettingsGroup*>& colourGroups() const { return colourGroups_; }
    QAbstractButton& resetButton() const { return *reset_; }
    QAbstractButton& deleteButton() const { return *delete_; }
    QAbstractButton& duplicateButton() const { return *duplicate_; }
    QAbstractButton* closeButton() const { return close_; }
    QAbstractButton* useButton() const { return use_; }
    const ThemeText* status() const { return status_; }

    // The percentage a slider row shows: round(fraction × 100), halves away
    // from zero.
    static int percent(double fraction);

protected:
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Layout of the two forms.
    QWidget* makeSections();
    QWidget* makeNameBlock();
    SettingsGroup* makeTypeface();
    SettingsGroup* makeSignals();
    SettingsGroup* makeSurfaces();
    QWidget* makeColours();
    QWidget* makeFooter();
    QWidget* makeActionRow();
    QWidget* makePercentRow(ThemeSlider*& slider, ThemeText*& label, double lower, double upper,
                            std::function<double(const ThemeSpec&)> value, std::function<void(ThemeSpec&, double)> set,
                            std::function<double(const ThemeSpec&)> shown);
    ColourControl* colourControl(std::function<ThemeColor(const ThemeSpec&)> get,
                                 std::function<void(ThemeSpec&, ThemeColor)> set);
    QWidget* optionalCell(std::size_t group, std::size_t role, bool dark);
    QWidget* fontMenuButton();

    // What every change shows again.
    void refresh();
    void cancelPendingSave();
    QCoro::Task<> saveLater(int generation);
    void followCurrentTheme();
    ThemeSpec storedOriginal() const;
    static void saveQuietly(ThemeStore& store, const ThemeSpec& theme);
    void dismiss();
    // Runs a store operation; a failed write is shown, not thrown.
    void storing(const std::function<void()>& operation);

    bool inline_;
    ThemeStore& store_;
    FileOps::Prompter& prompter_;
    std::shared_ptr<Clock> clock_;
    std::shared_ptr<ColorChooser> colours_;

    ThemeSpec draft_;
    ThemeSpec original_;
    bool dirty_ = false;
    bool savePending_ = false;
    int saveGeneration_ = 0;
    // Set once Close or Use has decided the live theme.
    bool ended_ = false;
    QString followedID_;

    std::vector<std::function<void()>> refreshers_;
    ThemeList* list_ = nullptr;
    QLineEdit* nameField_ = nullptr;
    ThemeText* subtitle_ = nullptr;
    SettingsRow* fontRow_ = nullptr;
    QAbstractButton* fontButton_ = nullptr;
    PointStepper* sizeStepper_ = nullptr;
    PointStepper* trackingStepper_ = nullptr;
    ColourControl* accent_ = nullptr;
    QAbstractButton* glassSwitch_ = nullptr;
    ThemeSlider* transparency_ = nullptr;
    ThemeText* transparencyLabel_ = nullptr;
    ThemeSlider* lift_ = nullptr;
    ThemeText* liftLabel_ = nullptr;
    std::vector<SettingsGroup*> colourGroups_;
    QAbstractButton* reset_ = nullptr;
    QAbstractButton* delete_ = nullptr;
    QAbstractButton* duplicate_ = nullptr;
    QAbstractButton* close_ = nullptr;
    QAbstractButton* use_ = nullptr;
    ThemeText* status_ = nullptr;
};

} // namespace tarnwick
