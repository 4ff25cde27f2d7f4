#include "ui/visualsearch/ResultActions.h"

#include "core/files/FolderPaths.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "platform/files/NativePath.h"
#include "ui/media/MomentPlayer.h"
#include "ui/menus/MenuModel.h"
#include "ui/preview/QuickLook.h"
#include "ui/visualsearch/IndexFigures.h"
#include "ui/visualsearch/IndexTarget.h"
#include "ui/visualsearch/ResultCell.h"
#include "ui/visualsearch/VisualSearchState.h"

using namespace Qt::StringLiterals;

namespace tarnwick {

ResultActions::ResultActions(AppState& app, ToolTab* tool, VisualSearchState& state, IndexFigures& figures,
                             std::function<void()> dismiss)
    : app_(app), tool_(tool), state_(state), figures_(figures), dismiss_(std::move(dismiss))
{
}

void ResultActions::open(const VisualQuery::Match& match)
{
    if (ResultCell::isVideo(match))
        MomentPlayer::shared().open(ResultCell::url(match), match.time);
    else
        revealInPane(ResultCell::url(match));
}

void ResultActions::revealInPane(const QUrl& file)
{
    // Dismissing may take the tool tab and this view with it: what the
    // tab is found from is held apart first.
    AppState& app = app_;
    const QPointer<TabModel> source = tool_ ? tool_->sourceTab() : nullptr;
    const bool fromTool = !tool_.isNull();
    const auto currentTab = [&app, source, fromTool]() -> TabModel* {
        if (fromTool && source)
            return source;
        return IndexTarget::currentTab(app, nullptr);
    };
    const std::function<void()> dismiss = dismiss_;
    dismiss();
    if (TabModel* tab = currentTab())
        tab->navigate(fileURL(parentPath(file)), true);
    // Navigating may have replaced the tab's listing: ask again.
    if (TabModel* tab = currentTab())
        tab->selectWhenLoaded(lastPathComponent(file));
}

QString ResultActions::similarColoursQuery(const VisualAsset& asset)
{
    QStringList names;
    for (const VisualAsset::Swatch& swatch : asset.colors.mid(0, 2))
        names.append(swatch.name);
    return names.join(u' ');
}

void ResultActions::findSimilarColours(const VisualQuery::Match& match)
{
    state_.search(similarColoursQuery(match.asset));
}

void ResultActions::fillMenu(MenuModel& menu, const VisualQuery::Match& match)
{
    const QUrl url = ResultCell::url(match);
    if (ResultCell::isVideo(match)) {
        const std::optional<double> time = match.time;
        // The time is the menu's own, not a text to translate.
        MenuEntry& play = menu.item(time ? u"Play from "_s : u"Play"_s, true,
                                    [url, time] { MomentPlayer::shared().open(url, time); });
        if (time)
            play.title += MomentPlayer::momentTime(*time);
    }
    // The menu may outlive the view that opened it: its state, a child of
    // the view as these actions are its member, tells whether both remain.
    const QPointer<VisualSearchState> alive(&state_);
    menu.item(u"Reveal in Pane"_s, true, [this, alive, url] {
        if (alive)
            revealInPane(url);
    });
    menu.item(u"Quick Look"_s, true, [url] { QuickLook::shared().show({url}); });
    menu.item(u"Find Similar Colours"_s, true, [this, alive, match] {
        if (alive)
            findSimilarColours(match);
    });
    if (figures_.semantic().ready) {
        menu.item(u"Find Similar"_s, true, [alive, url] {
            if (alive)
                alive->findSimilar(url);
        });
    }
}

} // namespace tarnwick
