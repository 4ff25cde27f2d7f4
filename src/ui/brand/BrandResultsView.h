#pragma once

#include "checks/preflight/PreflightReport.h"

#include <QList>
#include <QUrl>
#include <QWidget>

class QVBoxLayout;

namespace tarnwick {

class BrandFindingCard;
class BrandGuardianState;
class DeckHeroNumber;
class ThemeText;

// The results of a check run: the verdict header (the problems as a hero
// number at least two digits long, green at none and signal orange
// otherwise, beside the verdict sentence, 22 medium, over the counts line,
// 12 dim) and one section per report in run order: the file's tile, its
// name (13 medium, cut in the middle) over "PDF · Brand compliance" (11
// dim), the Preview button for PDF and Illustrator files when previews
// are offered, the status badge; its finding cards, errors before
// warnings each in the check's order; and its passed checks (a check
// mark, the name, the value as stored) on one card. Info items show
// nowhere.
//
// Contract: rebuilt whole when the reports change, and only then (so an
// opened fix keeps its card's state through the key, not the card);
// compact from the form flag: tighter gaps and paddings, the Preview
// button without its word. Main thread; the state outlives it.
class BrandResultsView : public QWidget {
    Q_OBJECT
public:
    BrandResultsView(BrandGuardianState& state, bool offersPreview, QWidget* parent = nullptr);

    // The report's warn and fail items, fails first, each in report order.
    static QList<Preflight::Item> problems(const Preflight::Report& report);
    static bool previewable(const QUrl& file);

    // Whether the Preview buttons are there: only with a page to show.
    void setOffersPreview(bool offers);

    DeckHeroNumber& hero() const { return *hero_; }
    ThemeText& verdict() const { return *verdict_; }
    ThemeText& counts() const { return *counts_; }
    // One per report, in order.
    const QList<QWidget*>& sections() const { return sections_; }

Q_SIGNALS:
    void previewRequested(const QUrl& file);

private:
    void rebuild();
    QWidget* header(const Preflight::Report& report, bool compact);
    QWidget* section(const Preflight::Report& report, bool compact);

    BrandGuardianState& state_;
    bool offersPreview_;
    QVBoxLayout* column_;
    DeckHeroNumber* hero_;
    ThemeText* verdict_;
    ThemeText* counts_;
    QWidget* verdictRow_;
    QList<QWidget*> sections_;
};

} // namespace tarnwick
