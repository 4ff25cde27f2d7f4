/*
 * Builds the guide card's logo section and keeps it in step with the state. Both signals end in
 * follow, which first brings the tiles in line with the guide's list and then sets which of the
 * three parts are visible. The tiles go first because the flow's visibility depends on the result.
 * Running follow again with an unchanged guide keeps the tiles as they are.
 */
#include "ui/brand/BrandLogoFilesSection.h"

#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/brand/BrandGuardianState.h"
#include "ui/brand/BrandLogoFileTile.h"
#include "ui/brand/BrandMinWidthRow.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/ThemeText.h"

#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick {

BrandLogoFilesSection::BrandLogoFilesSection(BrandGuardianState& state, QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , hint_(new ThemeText(
          {.size = 12, .tracking = true, .ink = [] { return Theme::textDim().resolve(); }, .wraps = true},
          localized(u"none — drop PNG/SVG-rasterised logo files here"_s)))
    , flowHolder_(new QWidget)
    , flow_(new FlowLayout(kTileSpacing, flowHolder_))
    , minWidth_(new BrandMinWidthRow(state))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSpacing);
    flow_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(hint_);
    column->addWidget(flowHolder_);
    column->addWidget(minWidth_, 0, Qt::AlignLeft);
    for (const auto signal : {&BrandGuardianState::guideChanged, &BrandGuardianState::editingChanged})
        connect(&state_, signal, this, &BrandLogoFilesSection::follow);
    follow();
}

void BrandLogoFilesSection::follow()
{
    followTiles();
    const bool empty = state_.guide().logoFiles.isEmpty();
    // The hint goes by the guide's list and the flow by the tiles: when names are listed but the
    // store has a place for none of them, both are hidden.
    hint_->setVisible(empty);
    flowHolder_->setVisible(!tiles_.isEmpty());
    minWidth_->setVisible(minWidth_->showsSomething());
}

void BrandLogoFilesSection::followTiles()
{
    const BrandGuide& guide = state_.guide();
    struct Wanted {
        QString name;
        QUrl url;
    };
    QList<Wanted> wanted;
    for (const QString& name : guide.logoFiles) {
        if (const std::optional<QUrl> url = state_.store().fileURL(guide, name))
            wanted.append({name, *url});
    }
    const bool same = std::ranges::equal(wanted, tiles_, [](const Wanted& want, const BrandLogoFileTile* tile) {
        return want.name == tile->fileName() && want.url == tile->url();
    });
    if (same)
        return;

    // A tile that stays keeps its picture: each wanted file takes the first
    // unused tile of its name and place.
    QList<BrandLogoFileTile*> unused = tiles_;
    QList<BrandLogoFileTile*> tiles;
    for (const Wanted& want : wanted) {
        // With tiles a, c and wanted a, b, c, the tiles a and c are reused and b is made new. A
        // tile once taken leaves the unused list, so a name listed twice gets two tiles, and what
        // remains there at the end is to be removed.
        const auto kept = std::ranges::find_if(unused, [&](const BrandLogoFileTile* tile) {
            return tile->fileName() == want.name && tile->url() == want.url;
        });
        if (kept != unused.end()) {
            tiles.append(*kept);
            unused.erase(kept);
        } else {
            tiles.append(new BrandLogoFileTile(state_, want.name, want.url));
        }
    }
    // The flow is emptied and refilled so that the tiles stand in the new order. takeAt hands over
    // the layout item only, so deleting it leaves its tile alive.
    while (flow_->count() > 0)
        delete flow_->takeAt(0);
    for (BrandLogoFileTile* tile : unused) {
        // Later: the removal may have come from this tile's own menu.
        tile->hide();
        tile->deleteLater();
    }
    for (BrandLogoFileTile* tile : tiles)
        flow_->addWidget(tile);
    tiles_ = tiles;
}

} // namespace tarnwick
