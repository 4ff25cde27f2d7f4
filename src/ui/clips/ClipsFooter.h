#pragma once

#include "ui/deck/DeckMainButton.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/kit/ThemeText.h"

#include <QPointer>
#include <QString>
#include <QUrl>

#include <optional>

namespace tarnwick {

class ClipsDeck;
class DeckFooter;

// The best-clips page's footer over its deck. At its start, by the first
// case that holds: while searching "Stop" and the finder's detail; while
// saving "Stop" and "Saving clip 2 of 3…"; once saved "Close", "Find
// again" and the line of what was written (in the green, made readable); else "Close" and "Find
// again" with clips, or the video's length without. "Find again" is
// disabled while readiness has a problem or has not answered. At its end
// one main button: "Show files" once saved; with clips and no search
// running the save ("Save the clip", "Save 3 clips"; enabled with a chosen
// clip, not while saving); else "Find clips", enabled with a video, a
// finished readiness check without a problem and no search running.
//
// Contract: `make` builds the footer for the cases as they stand (the
// caller puts it in); `stale` tells whether the cases have changed since;
// `refresh` brings texts and enabling up to date. Main thread.
class ClipsFooter {
public:
    enum class Leading { searching, saving, done, resting };
    enum class Main { showFiles, save, find };

    explicit ClipsFooter(ClipsDeck& deck);

    // "Saving clip n of m…", n = min(⌊max(m, 1) × progress⌋ + 1, m).
    static QString savingText(double progress, qint64 chosen);
    // "3 clips in “Talk clips”".
    static QString doneLine(qint64 made, const std::optional<QUrl>& folder);
    // "1:35 of video"; a single space without a length.
    static QString durationLine(double duration);
    // "Save the clip" for one, else "Save 3 clips".
    static QString saveTitle(qint64 chosen);

    Leading leading() const;
    Main main() const;
    bool stale() const;
    DeckFooter* make();
    void refresh();

    // The parts of the footer last made; none where it has none.
    DeckSecondaryButton* first() const { return first_; }
    DeckSecondaryButton* findAgain() const { return findAgain_; }
    ThemeText* line() const { return line_; }
    DeckMainButton* mainButton() const { return main_; }

private:
    ClipsDeck& deck_;
    std::optional<Leading> madeLeading_;
    std::optional<Main> madeMain_;
    bool madeWithClips_ = false;
    QPointer<DeckSecondaryButton> first_;
    QPointer<DeckSecondaryButton> findAgain_;
    QPointer<ThemeText> line_;
    QPointer<DeckMainButton> main_;
};

} // namespace tarnwick
