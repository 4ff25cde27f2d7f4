#pragma once

#include <QString>
#include <QWidget>

namespace tarnwick {

class DeckSecondaryButton;
class DeckSymbol;
class IndexCommands;
class IndexMenu;
class ProgressTrack;
class ThemeText;

// The scope line of the visual search tool tab's index card: a photo tile,
// the number of indexed files ("12 345 files", grouped by narrow no-break
// spaces) over either "Images & videos · 2 indexed folders" or, while the
// job runs, its progress and "Indexing NAME…", and at the end "Manage"
// (the index menu) or, while the job runs, "Stop".
//
// Contract: follows the figures and the job; "Stop" only asks the job to
// stop, and the line turns back when the job says it no longer runs. The
// tile is `tileSide` points square (30 compact, 36 otherwise) with the
// corner radius of 0.24 of its side as the theme draws it. Main thread.
class IndexScopeLine : public QWidget {
    Q_OBJECT
public:
    static constexpr double kCompactTile = 30;
    static constexpr double kTile = 36;

    explicit IndexScopeLine(IndexCommands& commands, QWidget* parent = nullptr);

    void setTileSide(double side);
    double tileSide() const { return tileSide_; }
    // The corner radius the tile is drawn with.
    double tileRadius() const;

    // "0 files", "1 file", "1 234 567 files".
    static QString countText(qint64 count);
    // "Images & videos · no folders indexed yet", "… · 2 indexed folders".
    static QString folderText(qsizetype roots);
    // "Indexing photo.jpg…", "Indexing …" without a file.
    static QString indexingText(const QString& fileName);

    QWidget& tile() const { return *tile_; }
    ThemeText& countLabel() const { return *count_; }
    ThemeText& detailLabel() const { return *detail_; }
    ProgressTrack& progress() const { return *progress_; }
    DeckSecondaryButton& stopButton() const { return *stop_; }
    IndexMenu& manageButton() const { return *manage_; }

private:
    void render();

    IndexCommands& commands_;
    double tileSide_ = kTile;
    QWidget* tile_;
    DeckSymbol* symbol_;
    ThemeText* count_;
    ProgressTrack* progress_;
    ThemeText* detail_;
    DeckSecondaryButton* stop_;
    IndexMenu* manage_;
};

} // namespace tarnwick
