/*
 * Shows the state's reports as a verdict row with totals, followed by one section per report. The
 * verdict row is made once and only gets new values, while the sections are thrown away and made
 * again by rebuild(). That runs from the constructor, on reportsChanged, when the compact setting
 * changes and when previews are switched on or off. Nothing is written back to the reports here; a
 * click on Preview leaves as previewRequested with the file. The view keeps a reference to the
 * state, which therefore has to outlive it.
 */
#include "ui/brand/BrandResultsView.h"

#include "core/files/FolderPaths.h"
#include "core/theme/ControlInk.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/brand/BrandFindingCard.h"
#include "ui/brand/BrandGuardianState.h"
#include "ui/brand/BrandGuardianTexts.h"
#include "ui/brand/BrandPassedChecks.h"
#include "ui/brand/BrandPillButton.h"
#include "ui/brand/BrandReportHeader.h"
#include "ui/deck/DeckHeroNumber.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick {

using Preflight::Status;

BrandResultsView::BrandResultsView(BrandGuardianState& state, bool offersPreview, QWidget* parent)
    : QWidget(parent), state_(state), offersPreview_(offersPreview)
{
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    verdictRow_ = new QWidget;
    auto* row = new QHBoxLayout(verdictRow_);
    row->setContentsMargins(0, 0, 0, 0);
    // The "00" is only a start value, which rebuild() replaces at the end of this constructor. The
    // colour function reads the counts from state_ when called, so it needs no update of its own.
    hero_ = new DeckHeroNumber(u"00"_s, std::nullopt, [this] {
        const bool clean = state_.count(Status::fail) + state_.count(Status::warn) == 0;
        return Theme::readable(clean ? matchGreen() : signalOrange());
    });
    row->addWidget(hero_, 0, Qt::AlignVCenter);
    auto* words = new QVBoxLayout;
    words->setSpacing(6);
    verdict_ = new ThemeText({.size = 22, .weight = QFont::Medium, .tracking = true, .wraps = true});
    counts_ = new ThemeText({.size = 12, .tracking = true, .ink = [] { return Theme::textDim().resolve(); },
                             .wraps = true});
    words->addWidget(verdict_);
    words->addWidget(counts_);
    row->addLayout(words, 1);
    column_->addWidget(verdictRow_);
    connect(&state_, &BrandGuardianState::reportsChanged, this, &BrandResultsView::rebuild);
    ViewEnvironment::follow<FormCompactKey>(*this, [this] { rebuild(); });
    rebuild();
}

void BrandResultsView::setOffersPreview(bool offers)
{
    // An unchanged value returns early and spares remaking all sections.
    if (offersPreview_ == offers)
        return;
    offersPreview_ = offers;
    rebuild();
}

QList<Preflight::Item> BrandResultsView::problems(const Preflight::Report& report)
{
    QList<Preflight::Item> found;
    for (const Preflight::Item& item : report.items)
        if (item.status == Status::warn || item.status == Status::fail)
            found.append(item);
    // Failures go before warnings, and the stable sort keeps the report's order within each group:
    // warn A, fail B, warn C, fail D become B, D, A, C.
    std::ranges::stable_sort(found, [](const Preflight::Item& a, const Preflight::Item& b) {
        return (a.status == Status::fail) > (b.status == Status::fail);
    });
    return found;
}

bool BrandResultsView::previewable(const QUrl& file)
{
    // Goes by the last suffix of the name in lower case, not by the content: Ad.PDF passes,
    // ad.pdf.zip does not.
    const QString extension = QFileInfo(lastPathComponent(file)).suffix().toLower();
    return extension == u"pdf"_s || extension == u"ai"_s;
}

void BrandResultsView::rebuild()
{
    const bool compact = ViewEnvironment::value<FormCompactKey>(*this);
    column_->setSpacing(compact ? 12 : 16);
    // The cast holds because the constructor gave verdictRow_ a QHBoxLayout; another kind of
    // layout there would have to be changed here too.
    static_cast<QHBoxLayout*>(verdictRow_->layout())->setSpacing(compact ? 14 : 22);
    const qsizetype errors = state_.count(Status::fail);
    const qsizetype warnings = state_.count(Status::warn);
    hero_->setValue(BrandGuardianTexts::heroValue(errors + warnings));
    hero_->update();
    verdict_->setText(BrandGuardianTexts::verdict(errors, warnings));
    counts_->setText(BrandGuardianTexts::countsLine(errors, warnings, state_.count(Status::pass)));
    // Deleting a section also takes it out of column_, and the list is cleared afterwards so that
    // no pointer to a deleted widget stays in it.
    for (QWidget* shown : std::as_const(sections_))
        delete shown;
    sections_.clear();
    for (const Preflight::Report& report : state_.reports()) {
        QWidget* made = section(report, compact);
        sections_.append(made);
        column_->addWidget(made);
    }
}

QWidget* BrandResultsView::header(const Preflight::Report& report, bool compact)
{
    // Stays null when previews are off or the file is of another kind; BrandReportHeader accepts
    // that and leaves the button out.
    BrandPillButton* preview = nullptr;
    if (offersPreview_ && previewable(report.url)) {
        // A compact button has an empty label, so the tooltip is what puts its purpose into words.
        preview = new BrandPillButton(compact ? QString() : localized(u"Preview"_s), BrandPillButton::preview());
        preview->setObjectName(u"preview"_s);
        preview->setToolTip(localized(u"See the layout analysed colour by colour"_s));
        // Copied for the click handler, which runs long after the report reference has gone out of
        // scope.
        const QUrl file = report.url;
        connect(preview, &QAbstractButton::clicked, this, [this, file] { Q_EMIT previewRequested(file); });
    }
    return new BrandReportHeader(report, preview);
}

QWidget* BrandResultsView::section(const Preflight::Report& report, bool compact)
{
    auto* made = new QWidget;
    auto* stack = new QVBoxLayout(made);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);
    stack->addWidget(header(report, compact));
    // Each problem gets a card of its own, failures first, while the passed checks share one
    // widget at the end. An item that is neither fail, warn nor pass would not show up.
    for (const Preflight::Item& item : problems(report))
        stack->addWidget(new BrandFindingCard(state_, report, item, compact));
    QList<Preflight::Item> passed;
    for (const Preflight::Item& item : report.items)
        if (item.status == Status::pass)
            passed.append(item);
    // Without passed checks the widget is left out, so no empty block follows the cards.
    if (!passed.isEmpty())
        stack->addWidget(new BrandPassedChecks(passed));
    return made;
}

} // namespace tarnwick
