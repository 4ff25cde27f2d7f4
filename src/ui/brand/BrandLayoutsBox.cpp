/*
 * Shows the box that asks for layouts and turns it into a progress display while a check runs. The
 * constructor builds symbol, line and the optional widget below; follow() then chooses between the
 * two looks whenever the state reports a change in running or in progress. Nothing about the run
 * is kept here, so each call asks the state again.
 */
#include "ui/brand/BrandLayoutsBox.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/brand/BrandGuardianState.h"
#include "ui/deck/DeckSymbol.h"
#include "ui/kit/ThemeText.h"
#include "ui/preflight/PreflightCard.h"

#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {

BrandLayoutsBox::BrandLayoutsBox(BrandGuardianState& state, QWidget* below, QWidget* parent)
    : QWidget(parent), state_(state), below_(below)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, kPadding, 20, kPadding);
    column->setSpacing(12);
    // Made without a symbol name, as the follow() call at the end of the constructor chooses it.
    symbol_ = new DeckSymbol(QString(), 28, [] { return Theme::textDim().resolve(); });
    column->addWidget(symbol_, 0, Qt::AlignHCenter);
    line_ = new ThemeText({.size = 12, .tracking = true, .ink = [] { return Theme::textDim().resolve(); },
                           .wraps = true});
    line_->setAlignment(Qt::AlignHCenter);
    column->addWidget(line_);
    // The caller may pass null for a box without buttons. Otherwise the layout makes the widget a
    // child of this box, which then deletes it.
    if (below_)
        column->addWidget(below_, 0, Qt::AlignHCenter);
    connect(&state_, &BrandGuardianState::runningChanged, this, &BrandLayoutsBox::follow);
    // The progress text can change many times within one run, so it has a signal beside the one
    // for start and end.
    connect(&state_, &BrandGuardianState::checkingChanged, this, &BrandLayoutsBox::follow);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { update(); });
    follow();
}

void BrandLayoutsBox::follow()
{
    const bool running = state_.running();
    symbol_->setSymbol(running ? u"hourglass"_s : u"doc.badge.arrow.up"_s);
    // The progress is filled in after the phrase is localised, so the translation may place it
    // anywhere in the sentence.
    line_->setText(running ? pseudoMarked(localized(u"Checking %1…"_s).arg(state_.checking()))
                           : localized(u"Drop layouts here — PDF, AI, images, PPTX, DOCX, video."_s));
    if (below_)
        below_->setVisible(!running);
}

void BrandLayoutsBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PreflightCard::paint(painter, QRectF(rect()));
}

} // namespace tarnwick
