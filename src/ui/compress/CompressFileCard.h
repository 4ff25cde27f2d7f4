#pragma once

#include <QAbstractButton>
#include <QList>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class QVariantAnimation;

namespace tarnwick {

class CompressFileList;
class CompressProgressBar;
class CompressSheetModel;
class DeckBadge;
class DeckFileTile;
class ThemeText;

// The compress deck's file card: the group's first file (its tile, its name
// or the group's count phrase, and under it its size, its before and after
// or the failure sentence), the common format badge, the bar of a single
// file's run, the warning when a picture kept its full resolution, and for
// two files or more the "Show files" toggle over the sheet's file list.
//
// Contract: shows the sheet as it is at each follow(); the open state of
// the list is the caller's (`showFiles`), which the toggle flips, opening
// and closing over 0.2 s unless the desktop asks for less motion.
// Main thread.
class CompressFileCard : public QWidget {
    Q_OBJECT
public:
    struct Binding {
        std::function<bool()> get;
        std::function<void(bool)> set;
    };

    CompressFileCard(const CompressSheetModel& sheet, Binding showFiles, QWidget* parent = nullptr);

    // "2 MB → 500 KB · −75%" for one reduced file (verbatim); "Didn’t work —
    // the reason is below" for one failed file; else "Original · 4 MB".
    static QString subtitle(const CompressSheetModel& sheet);
    // The common extension of the files in capitals ("JPG" also for JPEG),
    // "MIX" for several or a file without one; none without files.
    static std::optional<QString> formatBadge(const QList<QUrl>& files);
    // "2 MB → 500 KB · −75%": the sizes before and after and the saving.
    static QString reducedLine(qint64 before, qint64 after);
    // The saving of after against before in whole percent (halves away from
    // zero); 0 when before is 0.
    static qint64 savingPercent(qint64 before, qint64 after);

    void follow();
    // The running file's share only.
    void followProgress();

    ThemeText& title() const { return *title_; }
    ThemeText& subtitleText() const { return *subtitle_; }
    DeckBadge& badge() const { return *badge_; }
    DeckFileTile* tile() const { return tile_; }
    CompressProgressBar& progress() const { return *progress_; }
    QWidget& keptWarning() const { return *warning_; }
    QAbstractButton& listToggle() const { return *toggle_; }
    CompressFileList& fileList() const { return *list_; }
    // How far the list is open, 0 to 1.
    double listReveal() const;

private:
    void toggleList();
    void placeList();

    const CompressSheetModel& sheet_;
    Binding showFiles_;
    QWidget* line_;
    DeckFileTile* tile_ = nullptr;
    std::optional<QUrl> tileFile_;
    ThemeText* title_;
    ThemeText* subtitle_;
    DeckBadge* badge_;
    CompressProgressBar* progress_;
    QWidget* warning_;
    QAbstractButton* toggle_;
    QWidget* holder_;
    CompressFileList* list_;
    QVariantAnimation* reveal_;
};

} // namespace tarnwick
