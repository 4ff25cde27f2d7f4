#pragma once

#include "checks/preflight/PreflightProfile.h"

#include <QWidget>

#include <functional>

class QAbstractButton;
class QVBoxLayout;

namespace tarnwick {

class MenuModel;
class PreflightCardBox;
class PreflightSheetState;
class ThemeText;
class ThemedMenuButton;

// The profile card of the preflight's files mode, padded 14 (compact) or
// 20 on the card surface: "Check against" (12, dim) over the profile menu
// (the current profile's name, 13 medium, and a chevron), then the
// profiles folder and reload buttons (44-point squares); the profile's
// description (12, dim, wrapping); and for a profile with a safe zone a
// divider, its line ("Safe zone: …") and "Logo from" with the logo menu
// (the chosen guide's name or "No brand guide"). Below the card: why the
// profiles folder could not be opened, when it could not, and the line
// naming profile files that were not read.
//
// Contract:
// - The menus and the reload button are disabled while the state runs;
//   the folder button stays enabled.
// - The profile menu lists the loaded profiles in their order (custom
//   ones marked, the chosen one checked); choosing one sets the state's
//   profile. The logo menu lists "No brand guide — titles only" (checked
//   without a chosen guide) and each guide (the chosen one checked);
//   choosing one goes to PreflightSheetState::chooseLogoGuide.
// Main thread; the state outlives it.
class PreflightProfileCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kIconSide = 44;

    PreflightProfileCard(PreflightSheetState& state, std::function<void()> openFolder, QWidget* parent = nullptr);

    static void buildProfileMenu(MenuModel& menu, PreflightSheetState& state);
    static void buildLogoMenu(MenuModel& menu, PreflightSheetState& state);
    // "Not read: a.json (reason) · b.json (reason)"; empty without any.
    static QString skippedLine(const QList<SkippedProfile>& skipped);

    // Shown under the card until the next attempt; empty hides it.
    void setFolderProblem(const QString& sentence);

    ThemedMenuButton& profileMenu() const { return *profileMenu_; }
    ThemeText& name() const { return *name_; }
    QAbstractButton& folderButton() const { return *folderButton_; }
    QAbstractButton& reloadButton() const { return *reloadButton_; }
    ThemeText& description() const { return *description_; }
    QWidget& zonePart() const { return *zonePart_; }
    ThemeText& zoneLine() const { return *zoneLine_; }
    ThemedMenuButton& logoMenu() const { return *logoMenu_; }
    ThemeText& logoName() const { return *logoName_; }
    ThemeText& folderProblem() const { return *folderProblem_; }
    ThemeText& skipped() const { return *skipped_; }

private:
    void follow();
    void relayout();

    PreflightSheetState& state_;
    PreflightCardBox* box_;
    QVBoxLayout* card_;
    ThemedMenuButton* profileMenu_;
    ThemeText* name_;
    QAbstractButton* folderButton_;
    QAbstractButton* reloadButton_;
    ThemeText* description_;
    QWidget* zonePart_;
    ThemeText* zoneLine_;
    ThemedMenuButton* logoMenu_;
    ThemeText* logoName_;
    ThemeText* folderProblem_;
    ThemeText* skipped_;
};

} // namespace tarnwick
