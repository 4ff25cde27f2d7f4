#pragma once

#include "ui/kit/SmallSwitch.h"

#include <QAbstractButton>
#include <QUrl>
#include <QWidget>

#include <optional>

namespace tarnwick {

class DeckFileTile;
class DeckSymbol;
class Disclosure;
class ThemeText;
class ToolProgressBar;
class UpscaleFileRows;
class UpscaleSheetState;

// The upscale page's source card: the first picture's tile, the title (the
// one picture's name, else "<n> images"; 13 medium, cut at its start so
// the extension stays, or wrapped whole while the full name is asked for)
// and the status line (11, the danger colour while a picture is too large,
// else dim; one line, two when compact); for one picture with a long name
// the "Full filename" / "Short filename" toggle; the one picture's bar
// while it runs; for two pictures or more "Show files" over the file list.
//
// Contract: shows the sheet as it is at each follow(); the two open states
// are the caller's, which the toggles flip. Main thread.
class UpscaleSourceCard : public QWidget {
    Q_OBJECT
public:
    UpscaleSourceCard(const UpscaleSheetState& sheet, SmallSwitch::Binding fullName, SmallSwitch::Binding showFiles,
                      QWidget* parent = nullptr);

    void follow();
    void progressed();

    DeckFileTile* tile() const { return tile_; }
    ThemeText& title() const { return *title_; }
    ThemeText& status() const { return *status_; }
    QAbstractButton& nameToggle() const { return *nameToggle_; }
    ThemeText& nameToggleText() const { return *nameToggleText_; }
    ToolProgressBar& bar() const { return *bar_; }
    Disclosure& files() const { return *files_; }
    // The open list; none while closed.
    UpscaleFileRows* fileRows() const;

private:
    void restyle();

    // What the texts' styles were made from.
    struct Look {
        bool fullName = false;
        bool compact = false;
        bool tooLarge = false;
        bool operator==(const Look&) const = default;
    };

    const UpscaleSheetState& sheet_;
    SmallSwitch::Binding fullName_;
    QWidget* row_;
    DeckFileTile* tile_ = nullptr;
    std::optional<QUrl> tileFile_;
    ThemeText* title_;
    ThemeText* status_;
    QAbstractButton* nameToggle_;
    ThemeText* nameToggleText_;
    ToolProgressBar* bar_;
    Disclosure* files_;
    std::optional<Look> look_;
};

} // namespace tarnwick
