/*
 * Shows how much is indexed and switches between an idle look and a running one. Signals from the
 * figures and from the job both lead to render, which reads the two anew, so nothing about a run
 * is remembered here. The tile's side is the one value kept, and the tile asks this widget for the
 * matching radius when it paints.
 */
#include "ui/visualsearch/IndexScopeLine.h"

#include "core/theme/Theme.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/GroupedCount.h"
#include "platform/text/Localization.h"
#include "search/indexer/VisualIndexJob.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/deck/DeckSymbol.h"
#include "ui/kit/ThemeText.h"
#include "ui/strips/ProgressTrack.h"
#include "ui/visualsearch/IndexCommands.h"
#include "ui/visualsearch/IndexFigures.h"
#include "ui/visualsearch/IndexMenu.h"
#include "ui/visualsearch/IndexTarget.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// The rounded square behind the photo symbol.
class Tile : public QWidget {
public:
    // Only the reference is stored here, since the line is still under construction when it
    // creates the tile.
    explicit Tile(const IndexScopeLine& line) : line_(line) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(DeckColors::at(Theme::text().resolve(), 0.07));
        // Read at each paint, so a new side needs no copy in the tile, only a repaint.
        const double radius = line_.tileRadius();
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
    }

private:
    const IndexScopeLine& line_;
};

} // namespace

// The parts are created without a parent. Adding them to the layouts of this widget makes it their
// parent, and it deletes them with itself.
IndexScopeLine::IndexScopeLine(IndexCommands& commands, QWidget* parent)
    : QWidget(parent), commands_(commands), tile_(new Tile(*this)),
      symbol_(new DeckSymbol(u"photo.on.rectangle"_s, 16, DeckColors::role(Theme::text()))),
      count_(new ThemeText({.size = 13, .weight = QFont::Medium, .tracking = true})), progress_(new ProgressTrack),
      detail_(new ThemeText({.size = 11, .tracking = true, .ink = DeckColors::role(Theme::textDim())})),
      stop_(new DeckSecondaryButton(localized(u"Stop"_s), false, [this] { commands_.job().cancel(); })),
      manage_(new IndexMenu(commands))
{
    auto* tileLayout = new QHBoxLayout(tile_);
    tileLayout->setContentsMargins(0, 0, 0, 0);
    tileLayout->addWidget(symbol_, 0, Qt::AlignCenter);
    progress_->setMaximumWidth(220);

    auto* text = new QVBoxLayout;
    text->setSpacing(4);
    text->addWidget(count_);
    text->addWidget(progress_);
    text->addWidget(detail_);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    row->addWidget(tile_);
    // The stretch gives the text column the spare width and keeps the buttons at the far end.
    row->addLayout(text, 1);
    row->addSpacing(8);
    row->addWidget(stop_, 0, Qt::AlignVCenter);
    row->addWidget(manage_, 0, Qt::AlignVCenter);

    connect(&commands_.figures(), &IndexFigures::rootsChanged, this, &IndexScopeLine::render);
    connect(&commands_.job(), &VisualIndexJob::changed, this, &IndexScopeLine::render);
    // Needed although tileSide_ already starts at this value: only the call gives the tile widget
    // its fixed size.
    setTileSide(kTile);
    render();
}

void IndexScopeLine::setTileSide(double side)
{
    tileSide_ = side;
    // The widget's size drops any fraction, while the radius is worked out from the full value.
    tile_->setFixedSize(int(side), int(side));
    tile_->update();
}

double IndexScopeLine::tileRadius() const
{
    // A side of 36 asks the theme for 8.64 and one of 30 for 7.2; the theme has the last word on
    // what is drawn.
    return Theme::radius(0.24 * tileSide_);
}

QString IndexScopeLine::countText(qint64 count)
{
    // The count is passed twice, as the number the phrase is chosen by and as the grouped text
    // that stands in it.
    return countPhrase(count, u"file"_s, std::nullopt, groupedCount(count));
}

QString IndexScopeLine::folderText(qsizetype roots)
{
    // Zero has a phrase of its own instead of a number. Two roots give "2 indexed folders", which
    // then fills the place in the longer sentence.
    const QString phrase = roots == 0 ? pseudoMarked(localized(u"no folders indexed yet"_s))
                                      : countPhrase(roots, u"indexed folder"_s, u"indexed folders"_s);
    return pseudoMarked(localized(u"Images & videos · %1"_s).arg(phrase));
}

QString IndexScopeLine::indexingText(const QString& fileName)
{
    return pseudoMarked(localized(u"Indexing %1…"_s).arg(fileName));
}

void IndexScopeLine::render()
{
    const VisualIndexJob& job = commands_.job();
    const bool running = job.running();
    count_->setText(countText(commands_.figures().count()));
    progress_->setVisible(running);
    progress_->setFraction(job.progress());
    // Wrapping is off during a run, so a long file name cannot add lines and change the height as
    // the files go by.
    detail_->setStyle({.size = 11, .tracking = true, .ink = DeckColors::role(Theme::textDim()), .wraps = !running});
    // The job may run without a current file; the empty name then leaves "Indexing …".
    if (running)
        detail_->setText(indexingText(job.current() ? IndexTarget::lastComponent(*job.current()) : QString()));
    else
        detail_->setText(folderText(commands_.figures().roots().size()));
    // These two conditions are opposites, so the stop button and the menu button take turns in the
    // same place.
    stop_->setVisible(running);
    manage_->setVisible(!running);
}

} // namespace tarnwick
