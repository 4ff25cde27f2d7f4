/*
 * Turns the state of the image-text model, the index figures and the running job into one line of
 * text, with a symbol and a button to describe pending files. Each signal from those sources, and
 * each change of the picture flag, leads to the same full render, which reads everything afresh,
 * so the order of the signals does not matter. The decision about the model's state is kept apart
 * from the widget, as a function of its arguments alone.
 */
#include "ui/visualsearch/SemanticStatusLine.h"

#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "search/indexer/VisualIndexJob.h"
#include "search/semantic/SemanticInstaller.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckSymbol.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/ThemeText.h"
#include "ui/visualsearch/IndexFigures.h"

#include <QHBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {

// The order of the checks decides: a ready model counts as on before the system version is looked
// at, and a system that is too old is reported even when the model is installed. Only needsOS
// carries a version; the others leave it 0.
SemanticState SemanticState::of(bool ready, const SemanticInstaller& installer, const SemanticModel::OSMajor& osMajor)
{
    if (ready)
        return {Kind::on, 0};
    if (!SemanticModel::runsHere(installer.manifest(), osMajor))
        return {Kind::needsOS, installer.manifest().minimumOS};
    if (installer.installed())
        return {Kind::notReady, 0};
    return {Kind::off, 0};
}

SemanticStatusLine::SemanticStatusLine(IndexFigures& figures, VisualIndexJob& job, SemanticInstaller& installer,
                                       SemanticModel::OSMajor osMajor, QWidget* parent)
    : QWidget(parent), figures_(figures), job_(job), installer_(installer), osMajor_(std::move(osMajor)),
      symbol_(new DeckSymbol(u"sparkles"_s, 10, [] { return Theme::accent(); })),
      label_(new ThemeText({.size = 12, .tracking = true, .ink = DeckColors::role(Theme::textDim()), .wraps = true})),
      describe_(new SheetButton(localized(u"Describe Now"_s), SheetButtonStyle::Weight::normal))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(symbol_, 0, Qt::AlignVCenter);
    row->addWidget(label_, 1);
    row->addWidget(describe_, 0, Qt::AlignVCenter);
    // The button only starts the pass; it is disabled by render, once the job signals a change and
    // reports that it is running.
    connect(describe_, &QAbstractButton::clicked, this, [this] { job_.describePending(); });
    connect(&figures_, &IndexFigures::semanticChanged, this, &SemanticStatusLine::render);
    connect(&figures_, &IndexFigures::rootsChanged, this, &SemanticStatusLine::render);
    connect(&job_, &VisualIndexJob::changed, this, &SemanticStatusLine::render);
    connect(&installer_, &SemanticInstaller::changed, this, &SemanticStatusLine::render);
    // Comes last because render touches the symbol, label and button and asks parentWidget, which
    // the layout and the base constructor have settled by now.
    render();
}

void SemanticStatusLine::setPictureQuery(bool picture)
{
    picture_ = picture;
    render();
}

SemanticState SemanticStatusLine::state() const
{
    return SemanticState::of(figures_.semantic().ready, installer_, osMajor_);
}

std::optional<QString> SemanticStatusLine::text() const
{
    return line_;
}

void SemanticStatusLine::render()
{
    const IndexFigures::Semantic& semantic = figures_.semantic();
    const qint64 count = figures_.count();
    const SemanticState current = state();
    std::optional<QString> line;
    QString symbol = u"sparkles"_s;
    bool describe = false;
    // The note on picture parts goes ahead of the "on" line and leaves describe false, so the
    // button is hidden even with files pending. With 40 of 100 files done the note shows; with 100
    // of 100, or with no files at all (0 < 0), the line falls through to the model's state.
    if (picture_ && semantic.ready && semantic.partsReady < count) {
        symbol = u"square.grid.3x3"_s;
        // Without a parts model, more indexing would not help, so the text names the model instead
        // of a count.
        line = semantic.partsModel
                   ? localizedNumbers(u"Parts of pictures are indexed for %lld of %lld files — in the rest a part is "
                                      u"found once the next indexing pass gets to them; whole pictures are found "
                                      u"everywhere."_s,
                                      {semantic.partsReady, count})
                   : localized(u"Finding a part of a picture needs the SigLIP 2 Base model (Settings ▸ Tools); whole "
                               u"pictures are found without it."_s);
    } else if (current.kind == SemanticState::Kind::on) {
        line = semantic.pending != 0
                   ? pseudoMarked(localized(u"Semantic search on · %1 not described yet."_s)
                                      .arg(countPhrase(semantic.pending, u"file"_s, u"files"_s)))
                   : localized(u"Semantic search on — every indexed file is described."_s);
        describe = semantic.pending >= 1;
    } else if (current.kind == SemanticState::Kind::needsOS) {
        line = localizedNumbers(u"Semantic search needs system version %lld; the search runs on labels, text, "
                                u"colours and dates."_s,
                                {current.version});
    } else if (current.kind == SemanticState::Kind::off) {
        line = localized(u"Semantic search is off — install the SigLIP 2 model in Settings ▸ Tools to search by "
                         u"meaning and find similar images."_s);
    }
    // No branch above handles notReady, so the line stays empty there and everything below is
    // hidden. The text is kept so that text() returns what was last rendered.
    line_ = line;
    const bool shown = line.has_value();
    symbol_->setSymbol(symbol);
    // The needs-system and off notes stand without a symbol unless a picture is being searched by.
    symbol_->setVisible(shown && (picture_ || current.kind == SemanticState::Kind::on));
    label_->setText(line.value_or(QString()));
    label_->setVisible(shown);
    describe_->setVisible(describe);
    // While a job runs the button stays visible but cannot start a second pass.
    describe_->setEnabled(!job_.running());
    // Only a placed line hides itself: a widget without a parent would show
    // as a window of its own.
    if (parentWidget())
        setVisible(shown);
}

} // namespace tarnwick
