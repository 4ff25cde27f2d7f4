/*
 * Shows the state of semantic search at the foot of the results, beside a close button and up to
 * two text links. Figures, job and installer each trigger the same render, which picks the text by
 * priority and decides which links apply. The describe link acts on the job directly, while
 * closing and opening the settings are only signalled, for the owner to carry out. The model's
 * state is judged by the same function as in the status line, so both agree on when the system is
 * too old.
 */
#include "ui/visualsearch/TabResultsFooter.h"

#include "core/theme/ControlInk.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "search/indexer/VisualIndexJob.h"
#include "search/semantic/SemanticInstaller.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckFooter.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/deck/DeckSymbol.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/visualsearch/IndexFigures.h"
#include "ui/visualsearch/SemanticStatusLine.h"

#include <QHBoxLayout>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// A plain text button in the tools' orange.
class OrangeTextButton : public QAbstractButton {
public:
    // The label is a child of the button and does the drawing; this first ink takes no account of
    // the enabled state, which changeEvent adds.
    explicit OrangeTextButton(const QString& title)
        : label_(new ThemeText({.size = 12, .ink = [] { return Theme::readable(signalOrange()); }}, title, this))
    {
        // Without this the label, which covers the whole button, would receive the clicks.
        label_->setAttribute(Qt::WA_TransparentForMouseEvents);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return label_->sizeHint(); }

protected:
    // QAbstractButton leaves painting to its subclasses, so an override is required; there is
    // nothing to draw under the label.
    void paintEvent(QPaintEvent*) override {}
    void resizeEvent(QResizeEvent*) override { label_->setGeometry(rect()); }
    // Setting a new style makes the label take up an ink that looks at isEnabled whenever it is
    // asked: full strength when enabled, 45 % when not.
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::EnabledChange)
            label_->setStyle({.size = 12,
                              .ink = [this] { return DeckColors::at(Theme::readable(signalOrange()), isEnabled() ? 1.0 : 0.45); }});
        QAbstractButton::changeEvent(event);
    }

private:
    ThemeText* label_;
};

} // namespace

TabResultsFooter::TabResultsFooter(IndexFigures& figures, VisualIndexJob& job, SemanticInstaller& installer,
                                   SemanticModel::OSMajor osMajor, QWidget* parent)
    : QWidget(parent), figures_(figures), job_(job), installer_(installer), osMajor_(std::move(osMajor)),
      symbol_(new DeckSymbol(u"sparkles"_s, 15,
                             [this] {
                                 // Reads the figures each time the colour is asked for, so the
                                 // symbol needs only a repaint when the model becomes ready.
                                 return figures_.semantic().ready ? Theme::text().resolve()
                                                                  : Theme::textDim().resolve();
                             })),
      // Never cut: the off text ends with where to install the model.
      status_(new ThemeText({.size = 12, .tracking = true, .ink = DeckColors::role(Theme::textDim()), .wraps = true})),
      describe_(new OrangeTextButton(localized(u"Describe now"_s))),
      settings_(new OrangeTextButton(localized(u"Open Settings ▸ Tools"_s))),
      close_(new DeckSecondaryButton(localized(u"Close"_s), false, [this] { Q_EMIT closeRequested(); }))
{
    auto* leading = new QWidget;
    // The text takes the width the footer has, not only its own hint.
    leading->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(leading);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(symbol_, 0, Qt::AlignVCenter);
    // The link under the text, so the text keeps the row's width.
    auto* lines = new QVBoxLayout;
    lines->setSpacing(4);
    lines->addWidget(status_);
    lines->addWidget(settings_, 0, Qt::AlignLeft);
    // The stretch gives the text column the width that symbol and describe link leave over.
    row->addLayout(lines, 1);
    row->addWidget(describe_, 0, Qt::AlignVCenter);
    footer_ = new DeckFooter(leading, close_);
    // As tall as its wrapped text, which a fixed height would cut.
    footer_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(footer_);

    // Pressing the link does not disable it here; the job's changed signal leads to render, which
    // does so while the job runs.
    connect(describe_, &QAbstractButton::clicked, this, [this] { job_.describePending(); });
    connect(settings_, &QAbstractButton::clicked, this, &TabResultsFooter::settingsRequested);
    connect(&figures_, &IndexFigures::semanticChanged, this, &TabResultsFooter::render);
    connect(&figures_, &IndexFigures::rootsChanged, this, &TabResultsFooter::render);
    connect(&job_, &VisualIndexJob::changed, this, &TabResultsFooter::render);
    connect(&installer_, &SemanticInstaller::changed, this, &TabResultsFooter::render);
    // Sets the first text and hides the links that do not apply, before any signal has arrived.
    render();
}

// The text goes by priority: a notice from the figures, then the ready model, then a system that
// is too old, then the off text. The describe link is judged on its own, so with a notice and 3
// files pending both the notice and the link show.
void TabResultsFooter::render()
{
    const IndexFigures::Semantic& semantic = figures_.semantic();
    const SemanticState state = SemanticState::of(semantic.ready, installer_, osMajor_);
    QString text;
    bool off = false;
    if (figures_.notice())
        text = *figures_.notice();
    else if (semantic.ready)
        text = semantic.pending != 0
                   ? localizedNumbers(u"Semantic search on · %lld not described yet"_s, {semantic.pending})
                   : localized(u"Semantic search on"_s);
    else if (state.kind == SemanticState::Kind::needsOS)
        text = localizedNumbers(u"Semantic search needs system version %lld"_s, {state.version});
    else {
        // Both remaining kinds, off and notReady, arrive here. Only this branch sets the flag, so
        // the settings link stands under this text and no other.
        text = localized(u"Semantic search is off — install the SigLIP 2 model in Settings ▸ Tools"_s);
        off = true;
    }
    status_->setText(text);
    // The symbol's ink depends on whether the model is ready, which may have just changed.
    symbol_->update();
    describe_->setVisible(semantic.ready && semantic.pending > 0);
    settings_->setVisible(off);
    // With 5 files pending and the job running, the link stays in place but dimmed, and comes back
    // when the job signals its end.
    describe_->setEnabled(!job_.running());
}

} // namespace tarnwick
