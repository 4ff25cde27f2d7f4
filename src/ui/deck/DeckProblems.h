#pragma once

#include "ui/deck/DeckCardBackground.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <utility>

namespace tarnwick {

class ThemeText;

// The card of the files a tool run could not process, filled with the
// danger colour at 8 %, outlined, padded.
//
// Contract:
// - Title, after a warning symbol in the danger colour, both 14 semibold:
//   "Didn’t work" for one failure, else "%lld files didn’t work" with the
//   count (also 0).
// - The first `limit` failures in order, each its message through
//   problemText (13, wrapping, selectable), with the file's name above it
//   (12 medium, cut in the middle) when there are two failures or more.
// - More failures than `limit`: "… and %lld more" with the rest.
// `limit` is 0 or more (a negative one counts as 0). Main thread.
class DeckProblems : public DeckCardBackground {
    Q_OBJECT
public:
    using Failure = std::pair<QUrl, QString>;

    DeckProblems(QList<Failure> failures, int limit, QWidget* parent = nullptr);

    static QString titleFor(qsizetype count);
    ThemeText& title() const { return *title_; }
    // Per row shown: the file name (null for a single failure) and message.
    const QList<std::pair<ThemeText*, ThemeText*>>& rows() const { return rows_; }
    ThemeText* more() const { return more_; }

private:
    ThemeText* title_;
    QList<std::pair<ThemeText*, ThemeText*>> rows_;
    ThemeText* more_ = nullptr;
};

} // namespace tarnwick
