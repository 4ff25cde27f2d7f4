/*
 * Builds the brand guardian's action bar and keeps it in step with the guardian state. The
 * constructor makes the widgets once; after that `refresh` turns state into enabled flags and a
 * title, and `relayout` puts the same widgets into a row or a stack. Resizes, layout requests and
 * deck flag changes end in `relayout` too. `laidOut_` and `stacked_` let it return early, so
 * whoever changes something other than the form must clear `laidOut_` first.
 */
#include "ui/brand/BrandFooter.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/brand/BrandGuardianState.h"
#include "ui/deck/DeckBarBackground.h"
#include "ui/deck/DeckFlags.h"
#include "ui/deck/DeckMainButton.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/ThemeText.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QPainter>
#include <QShortcut>
#include <QSpacerItem>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

constexpr int kSpacing = 10;
constexpr int kLeastGap = 8;

} // namespace

BrandFooter::BrandFooter(BrandGuardianState& state, bool inTab, std::function<void()> dismiss, QWidget& scope,
                         QWidget* parent)
    : QWidget(parent), state_(state), dismiss_(std::move(dismiss)), background_(deckBarBackground(this))
{
    // In no layout: `resizeEvent` sizes it by hand, and it has to stay beneath its siblings.
    background_->lower();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    buttons_ = new QWidget(this);
    auto* row = new QHBoxLayout(buttons_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kSpacing);
    report_ = new SheetButton(localized(u"Report"_s), SheetButtonStyle::Weight::normal);
    report_->setToolTip(localized(u"Copy the report"_s));
    connect(report_, &QAbstractButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(state_.reportText()); });
    row->addWidget(report_);
    files_ = new SheetButton(localized(u"Check Files…"_s), SheetButtonStyle::Weight::normal);
    connect(files_, &QAbstractButton::clicked, this, [this] { state_.chooseLayoutsToCheck(); });
    row->addWidget(files_);
    if (!inTab) {
        close_ = new SheetButton(localized(u"Close"_s), SheetButtonStyle::Weight::normal);
        connect(close_, &QAbstractButton::clicked, this, [this] { dismiss_(); });
        row->addWidget(close_);
        // The shortcut belongs to the scope and can outlive the footer; the footer as context of
        // the connection below ends the call with it.
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), &scope);
        escape->setContext(Qt::WidgetWithChildrenShortcut);
        // Over a preview Escape is the preview's: it goes back to the review.
        connect(escape, &QShortcut::activated, this, [this] {
            if (state_.previewURL())
                state_.closePreview();
            else
                close_->click();
        });
    }
    // `addWidget` made the buttons children of `buttons_`, so this finds Close as well, but only
    // because it runs after the row is filled.
    for (SheetButton* button : buttons_->findChildren<SheetButton*>())
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    buttons_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    note_ = new ThemeText({.size = 12, .tracking = true, .ink = [] { return Theme::textDim().resolve(); }},
                          localized(u"Without Qwen review"_s), this);
    note_->setToolTip(localized(u"Needs Ollama with the command model — Settings ▸ AI Agent"_s));
    check_ = new DeckMainButton(localized(u"Check"_s), true, u"arrow.clockwise"_s, false,
                                [this] { state_.checkAgain(); }, this);
    // Made once and kept at `kDimmed`; `refresh` only switches it on and off.
    dim_ = new QGraphicsOpacityEffect(check_);
    dim_->setOpacity(kDimmed);
    check_->setGraphicsEffect(dim_);

    // The list takes signals of one signature only, as its elements must share a type.
    for (const auto signal : {&BrandGuardianState::reportsChanged, &BrandGuardianState::runningChanged,
                              &BrandGuardianState::analyzingChanged, &BrandGuardianState::guideChanged,
                              &BrandGuardianState::qwenReadyChanged, &BrandGuardianState::lastCheckedChanged})
        connect(&state_, signal, this, &BrandFooter::refresh);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { update(); });
    // After the check button's own watch, which sets its width rule.
    DeckFlags::watch(*this, [this] {
        // A compact change alters the paddings even when the form stays the same, which the early
        // return would miss.
        laidOut_ = false;
        relayout();
    });
    refresh();
}

bool BrandFooter::compact() const { return DeckFlags::compact(*this); }

double BrandFooter::checkOpacity() const { return dim_->isEnabled() ? dim_->opacity() : 1.0; }

// Must add up the same paddings and gaps as `relayout` uses. With buttons 300 wide, a check button
// of 120 and normal padding, the row needs 48 + 300 + 10 + 8 + 10 + 120 = 496; a note of 130 adds
// 140, so at 600 the bar is stacked until the note goes.
bool BrandFooter::wideFits(int width) const
{
    const int padding = compact() ? 12 : 24;
    int needed = 2 * padding + buttons_->sizeHint().width() + kSpacing + kLeastGap + kSpacing
                 + check_->sizeHint().width();
    if (!state_.qwenReady())
        needed += note_->sizeHint().width() + kSpacing;
    return needed <= width;
}

void BrandFooter::refresh()
{
    const BrandGuardianState& state = state_;
    report_->setEnabled(!state.reports().isEmpty());
    const bool held = state.running() || state.analyzing() || !state.canCheck();
    files_->setEnabled(!held);
    const QString title = localized(state.reports().isEmpty() ? u"Check"_s : u"Check again"_s);
    if (check_->text() != title) {
        check_->setText(title);
        check_->updateGeometry();
    }
    // The files are gathered only when nothing else holds the button back.
    check_->setEnabled(!held && (!state.lastChecked().isEmpty() || !state.currentLayouts().isEmpty()));
    dim_->setEnabled(held);
    // The note can come or go while the row stays wide, and only a full pass sets its visibility.
    laidOut_ = false;
    relayout();
}

void BrandFooter::relayout()
{
    const bool stacked = !wideFits(width());
    // Filling a layout itself posts a layout request to this widget, so without this return each
    // rebuild would bring on the next.
    if (laidOut_ && layout() && stacked == stacked_)
        return;
    laidOut_ = true;
    stacked_ = stacked;
    // A widget takes a new layout only once the old one is gone. The parts are children of
    // widgets, not of the layout, and survive this.
    delete layout();
    const int padding = compact() ? 12 : 24;
    const int vertical = compact() ? 10 : 14;
    QBoxLayout* bar = nullptr;
    note_->setVisible(!stacked && !state_.qwenReady());
    if (stacked) {
        bar = new QVBoxLayout(this);
        bar->addWidget(buttons_, 0, Qt::AlignLeft);
        check_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        bar->addWidget(check_);
    } else {
        bar = new QHBoxLayout(this);
        bar->addWidget(buttons_, 0, Qt::AlignVCenter);
        bar->addWidget(note_, 0, Qt::AlignVCenter);
        // Takes all the spare width, which pushes the check button to the end.
        bar->addItem(new QSpacerItem(kLeastGap, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
        check_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        bar->addWidget(check_, 0, Qt::AlignVCenter);
    }
    bar->setSpacing(kSpacing);
    // One more point above for the hairline.
    bar->setContentsMargins(padding, 1 + vertical, padding, vertical);
    // A stack is taller than a row, so the parent has to ask for the height again.
    updateGeometry();
}

void BrandFooter::resizeEvent(QResizeEvent*)
{
    background_->setGeometry(rect());
    relayout();
}

bool BrandFooter::event(QEvent* event)
{
    // A part's natural width changed ("Check again"): the row may fit now,
    // or no longer.
    if (event->type() == QEvent::LayoutRequest)
        relayout();
    return QWidget::event(event);
}

void BrandFooter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(QRectF(0, 0, width(), 1), Theme::stroke().resolve());
}

} // namespace tarnwick
