#pragma once

#include "ui/deck/DeckMenu.h"

#include <QList>
#include <QString>
#include <QWidget>

namespace tarnwick {

class PillSwitch;
class StudioSheetState;
class ThemeText;

// The studio's "Export" card content, 16 apart: the format switch "MP4" /
// "GIF" (the shared setting "studio.exportGIF"), the row "Size" with its
// menu at the end (720p, 1080p, 1440p, 2160p, "As recorded" for 0), and
// the note on what the format keeps.
//
// Contract (main thread; the state outlives the card):
// - The switch writes the setting and shows it; the note follows it at
//   once. Switching leaves the style and the phase alone.
// - The menu reads and writes the style's outputSize through the sheet's
//   binding (so a choice restyles) and follows the style as it changes.
class StudioExportCard : public QWidget {
    Q_OBJECT
public:
    explicit StudioExportCard(StudioSheetState& state, QWidget* parent = nullptr);

    static QList<DeckMenu::Option> sizeOptions();
    static QString note(bool gif);

    PillSwitch& formatSwitch() const { return *format_; }
    ThemeText& sizeLabel() const { return *sizeLabel_; }
    DeckMenu& sizeMenu() const { return *size_; }
    ThemeText& noteText() const { return *note_; }

private:
    void follow();

    StudioSheetState& state_;
    PillSwitch* format_;
    ThemeText* sizeLabel_;
    DeckMenu* size_;
    ThemeText* note_;
};

} // namespace tarnwick
