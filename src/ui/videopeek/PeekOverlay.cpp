/*
 * Stacks one page per phase over the player and shows the page that matches the model. The
 * constructor builds the pages once; after that each phaseChanged leads to showPhase, which fills
 * in the page's changing parts before switching to it, decides whether clicks pass through and
 * asks for a repaint. paintEvent reads the phase again to choose between see-through and black.
 * The model is held by reference, so it must outlive the overlay.
 */
#include "ui/videopeek/PeekOverlay.h"

#include "core/theme/ThemeRoles.h"
#include "media/download/VideoDownload.h"
#include "platform/desktop/InstallWatch.h"
#include "platform/text/Localization.h"
#include "platform/text/LocalizedFilled.h"
#include "ui/kit/TerminalCommandField.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ToolProgressBar.h"
#include "ui/kit/TurningArc.h"
#include "ui/videopeek/PeekPhases.h"

#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// The opacity is captured by value, so the returned function stays valid after this call and can
// be asked for the colour at any later time.
std::function<QColor()> white(double opacity)
{
    return [opacity] {
        QColor ink(Qt::white);
        ink.setAlphaF(opacity);
        return ink;
    };
}

// A page whose content sits in the middle of the overlay.
QWidget* page(QVBoxLayout*& column, int spacing, int padding)
{
    auto* made = new QWidget;
    // Handed back through the reference parameter: the constructor reuses a single pointer, which
    // from here on means the newest page's column.
    column = new QVBoxLayout(made);
    column->setSpacing(spacing);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setAlignment(Qt::AlignCenter);
    return made;
}

} // namespace

PeekOverlay::PeekOverlay(PeekStatusModel& model, std::function<void()> retry, QWidget* parent)
    : QWidget(parent), model_(model), retry_(std::move(retry)), pages_(new QStackedLayout(this))
{
    QVBoxLayout* column = nullptr;
    loading_ = page(column, 0, 0);
    column->addWidget(new TurningArc(16, white(0.8)), 0, Qt::AlignCenter);
    playing_ = new QWidget;

    preparing_ = page(column, 8, 0);
    preparingTitle_ = new ThemeText({.size = 13, .weight = QFont::Medium, .face = ThemeText::Face::interface,
                                     .ink = white(1)},
                                    localized(u"Preparing preview with ffmpeg…"_s));
    bar_ = new ToolProgressBar([] { return Theme::accent(); });
    bar_->setFixedSize(240, ToolProgressBar::kHeight);
    percent_ = new ThemeText({.size = 11, .face = ThemeText::Face::interface, .ink = white(0.6)});
    column->addWidget(preparingTitle_, 0, Qt::AlignHCenter);
    column->addWidget(bar_, 0, Qt::AlignHCenter);
    column->addWidget(percent_, 0, Qt::AlignHCenter);

    needsFFmpeg_ = page(column, 10, 24);
    headline_ = new ThemeText({.size = 14, .weight = QFont::DemiBold, .face = ThemeText::Face::interface,
                               .ink = white(1), .wraps = true});
    headline_->setAlignment(Qt::AlignCenter);
    hint_ = new ThemeText({.size = 12, .face = ThemeText::Face::interface, .ink = white(0.7), .wraps = true},
                          localized(u"To play it here, install ffmpeg once — in Terminal:"_s));
    hint_->setAlignment(Qt::AlignCenter);
    command_ = new TerminalCommandField(kInstallCommand, VideoDownload::installButtonTitle(u"ffmpeg"_s), 11,
                                        TerminalCommandField::Surface::video);
    command_->setMaximumWidth(600);
    column->addWidget(headline_);
    column->addWidget(hint_);
    column->addWidget(command_, 0, Qt::AlignHCenter);

    failed_ = page(column, 0, 24);
    failure_ = new ThemeText({.size = 12, .face = ThemeText::Face::interface, .ink = white(0.8), .wraps = true});
    failure_->setAlignment(Qt::AlignCenter);
    column->addWidget(failure_);

    // Adding a page to the stacked layout makes it a child of the overlay, which then owns it;
    // until here the pages have no parent.
    for (QWidget* each : {loading_, playing_, preparing_, needsFFmpeg_, failed_})
        pages_->addWidget(each);
    connect(&model_, &PeekStatusModel::phaseChanged, this, &PeekOverlay::showPhase);
    // Coming back from the terminal that installed ffmpeg starts the preview.
    connect(&InstallWatch::shared(), &InstallWatch::revisionChanged, this, [this] {
        // The signal can come in any phase, but only this one waits for an install. An empty retry
        // is skipped, as calling an empty std::function throws.
        if (model_.phase().kind == PeekPhase::Kind::needsFFmpeg && retry_)
            retry_();
    });
    // The signal reports only later changes, so the phase the model already has is shown by hand.
    showPhase();
}

QWidget* PeekOverlay::currentPage() const
{
    return pages_->currentWidget();
}

void PeekOverlay::showPhase()
{
    const PeekPhase& phase = model_.phase();
    switch (phase.kind) {
    case PeekPhase::Kind::loading: pages_->setCurrentWidget(loading_); break;
    case PeekPhase::Kind::playing: pages_->setCurrentWidget(playing_); break;
    case PeekPhase::Kind::preparing:
        bar_->setFraction(phase.fraction);
        // Cut down rather than rounded, so that 100 does not appear before the preview is
        // complete: 0.996 would round to 100 but shows as 99.
        percent_->setText(localizedNumbers(u"%lld %"_s, {qint64(std::trunc(phase.fraction * 100))}));
        pages_->setCurrentWidget(preparing_);
        break;
    case PeekPhase::Kind::needsFFmpeg:
        headline_->setText(localizedFilled(u"Tarnwick can’t play %@ video."_s, {phase.text}));
        pages_->setCurrentWidget(needsFFmpeg_);
        break;
    case PeekPhase::Kind::failed:
        failure_->setText(phase.text);
        pages_->setCurrentWidget(failed_);
        break;
    }
    // While the player is the thing to look at, clicks go to it.
    const bool seeThrough = phase.kind == PeekPhase::Kind::loading || phase.kind == PeekPhase::Kind::playing;
    // Written in both directions on each change, so that the command field takes clicks again when
    // a message page follows loading.
    setAttribute(Qt::WA_TransparentForMouseEvents, seeThrough);
    // The background painted below depends on the phase, so a new phase needs a repaint of the
    // whole overlay.
    update();
}

void PeekOverlay::paintEvent(QPaintEvent*)
{
    const PeekPhase::Kind kind = model_.phase().kind;
    if (kind == PeekPhase::Kind::loading || kind == PeekPhase::Kind::playing)
        return;
    // The player is blank behind a message; the panel's black is made sure of.
    QPainter(this).fillRect(rect(), Qt::black);
}

} // namespace tarnwick
