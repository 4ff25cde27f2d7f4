/*
 * Shows one running operation in three parallel layouts and lets a FitFirst pick among them. The
 * constructor builds the rows with makeVariant, and each signal of the progress then leads to
 * refresh, which writes the same values into all three rows, sets which parts each may show and
 * asks for a new fit. Theme changes go through restyle, which handles the Cancel buttons alone.
 * The buttons feed back into the progress through cancel.
 */
#include "ui/strips/StatusProgress.h"

#include "core/jobs/OperationProgress.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemePalette.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "ui/kit/ThemedInk.h"
#include "ui/strips/FitFirst.h"
#include "ui/strips/ProgressTrack.h"
#include "ui/strips/StripText.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace tarnwick {
namespace {

constexpr double kTextSize = 9.5;

StripText::FontMaker contentFont(QFont::Weight weight)
{
    return [weight] { return StripText::tracked(Typography::contentFont(kTextSize, weight)); };
}

// Status ink: the theme's status text colour when it sets one.
// The text colour the window's content draws in stands for the inherited
// one (the platform palette does not follow the theme).
QColor statusInk(const QPalette&)
{
    return themedInkIfSet(&ThemePalette::statusText).value_or(Theme::text().resolve());
}

QColor secondaryStatusInk(const QPalette&)
{
    return themedInk(&ThemePalette::statusText, Theme::textDim().resolve());
}

} // namespace

// The rows must exist before refresh and restyle run, because both work by looping over variants_.
// The order of the calls to addVariant is also the order of preference: 0, 1, 2 stand for A, B, C.
StatusProgress::StatusProgress(OperationProgress& progress, QWidget* parent)
    : QWidget(parent), progress_(progress), fit_(new FitFirst(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fit_);
    for (int index = 0; index < 3; ++index) {
        variants_.append(makeVariant(index));
        fit_->addVariant(variants_.last().row);
    }
    // A braced list in a loop needs signals of one and the same type, so the two signals below are
    // connected separately.
    for (auto signal : {&OperationProgress::titleChanged, &OperationProgress::detailChanged,
                        &OperationProgress::itemChanged, &OperationProgress::counterChanged})
        connect(&progress_, signal, this, [this] { refresh(); });
    connect(&progress_, &OperationProgress::fractionChanged, this, [this] { refresh(); });
    connect(&progress_, &OperationProgress::indefiniteChanged, this, [this] { refresh(); });
    refresh();
    restyle();
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { restyle(); });
    connect(&ThemeStore::shared(), &ThemeStore::currentChanged, this, [this] { restyle(); });
}

// Builds one row with all its parts, whatever the index; the index sets only how title and item
// may shrink. Which parts show is left to refresh. The row starts without a parent and is handed
// to fit_ by the constructor, while the parts belong to the row.
StatusProgress::Variant StatusProgress::makeVariant(int index)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    Variant variant{.row = row,
                    .track = new ProgressTrack(row),
                    .title = new StripText(contentFont(QFont::Medium), statusInk, row),
                    .counter = new StripText(contentFont(QFont::Normal), statusInk, row),
                    .item = new StripText(contentFont(QFont::Medium), statusInk, row),
                    .detail = new StripText(contentFont(QFont::Normal), secondaryStatusInk, row),
                    .cancel = new QPushButton(localized(QStringLiteral("Cancel")), row)};
    variant.track->setFixedWidth(90);
    QPushButton* cancel = variant.cancel;
    cancel->setFlat(true);
    cancel->setFocusPolicy(Qt::NoFocus);
    cancel->setToolTip(localized(QStringLiteral("Stop this task")));
    cancel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The local pointer hides the member function of the same name, hence the explicit this.
    connect(cancel, &QPushButton::clicked, this, [this] { this->cancel(); });
    // With no minimum given, a title cut at its tail may shrink to nothing in B and C.
    variant.title->setSqueeze(index == 0 ? StripText::Squeeze::never : StripText::Squeeze::tail);
    // The 60 counts only for the squeezed item of C: there a text 200 wide asks for at least 60
    // and one 40 wide for 40. An item that is never squeezed asks for its full width and ignores
    // the number.
    variant.item->setSqueeze(index == 2 ? StripText::Squeeze::middle : StripText::Squeeze::never, 60);
    line->addWidget(variant.track);
    line->addWidget(cancel);
    line->addWidget(variant.title);
    line->addWidget(variant.counter);
    line->addWidget(variant.item, 1);
    line->addWidget(variant.detail);
    return variant;
}

// Only passes on the request. The strip stays until StatusBar finds that the progress no longer
// runs or shows.
void StatusProgress::cancel() { progress_.setCancelled(true); }

// Updates the hidden variants too, so that a later resize can switch to one whose texts are
// current. Title and detail are translated here, while counter and item are shown as they come.
void StatusProgress::refresh()
{
    const QString title = localized(progress_.title());
    const QString detail = localized(progress_.detail());
    for (int index = 0; index < variants_.size(); ++index) {
        const Variant& variant = variants_[index];
        variant.track->setFraction(progress_.fraction());
        variant.track->setIndefinite(progress_.indefinite());
        variant.title->setText(title);
        // With an item in work only A keeps the title; without one B and C show it too, so they
        // still say what is running.
        variant.title->setVisible(index == 0 || progress_.item().isEmpty());
        variant.counter->setText(progress_.counter());
        variant.counter->setVisible(!progress_.counter().isEmpty());
        variant.item->setText(progress_.item());
        variant.item->setVisible(!progress_.item().isEmpty());
        variant.detail->setText(detail);
        variant.detail->setVisible(index < 2 && !detail.isEmpty());
    }
    // Comes after the loop because texts and visibility both change the widths that decide which
    // variant fits.
    fit_->refit();
}

int StatusProgress::shownVariant() const { return fit_->shownIndex(); }

// Asks isHidden rather than isVisible: it reports a part's own setting, so the answer holds even
// for a variant that is not on screen. The index must be 0 to 2.
StatusProgress::Parts StatusProgress::parts(int variant) const
{
    const Variant& shown = variants_[variant];
    return {.title = !shown.title->isHidden(),
            .counter = !shown.counter->isHidden(),
            .item = !shown.item->isHidden(),
            .detail = !shown.detail->isHidden()};
}

ProgressTrack& StatusProgress::track(int variant) const { return *variants_[variant].track; }

// The texts renew their own fonts and inks on a theme change; the plain push buttons cannot, so
// font and accent colour are set on them here.
void StatusProgress::restyle()
{
    for (const Variant& variant : variants_) {
        variant.cancel->setFont(Typography::contentFont(kTextSize, QFont::Medium));
        variant.cancel->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0 2px; color: %1; }")
                                          .arg(Theme::accent().name()));
    }
}

} // namespace tarnwick
