/*
 * Builds the convert tool around one model and lays it out either as a tool tab's page or as a
 * sheet. make() gathers the host's callbacks from the program's state, and the constructor then
 * wires model, file facts, column and footer together. A change of the model passes its files to
 * the facts; a change of the source pane's active tab or selection refreshes the column. Whether a
 * scaffold was made decides later which scroll area is returned and whether the background is
 * painted.
 */
#include "ui/media/convert/ConvertSheetView.h"

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/TabSelection.h"
#include "core/panes/ToolTab.h"
#include "core/theme/ThemeRoles.h"
#include "media/convert/ConvertSheetModel.h"
#include "state/AppState.h"
#include "ui/alerts/FolderChooser.h"
#include "ui/deck/DeckHead.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/media/convert/ConvertFileFacts.h"
#include "ui/media/convert/ConvertFooter.h"
#include "ui/tools/ToolSources.h"

#include <QEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace tarnwick {
namespace {

// The sheet's scroll area: as tall as its content up to a limit, beyond
// which the content scrolls.
class FittedScroll : public QScrollArea {
public:
    explicit FittedScroll(int limit) : limit_(limit)
    {
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // With Maximum the size hint is the upper bound for the height: the area may shrink in a
        // low window but takes no spare height beyond its content.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    }

    QSize sizeHint() const override
    {
        if (!widget())
            return {0, 0};
        // Measured at the whole width: a content that fits needs no scroll
        // bar, so it is laid out that wide.
        const int width = this->width() > 0 ? this->width() : widget()->sizeHint().width();
        const int content = widget()->hasHeightForWidth() ? widget()->heightForWidth(width)
                                                          : widget()->sizeHint().height();
        // With a limit of 640, content 300 high asks for 300 and content 900 high for 640, the
        // rest being scrolled.
        return {widget()->sizeHint().width(), std::min(content, limit_)};
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }

private:
    int limit_;
};

QWidget* padded(QWidget* content, const QMargins& margins)
{
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(margins);
    layout->addWidget(content);
    // The stretch takes the spare height, so content shorter than the holder stays at the top.
    layout->addStretch();
    holder->setAutoFillBackground(false);
    return holder;
}

QList<QUrl> groupedFiles(const ConvertSheetModel& model)
{
    QList<QUrl> files;
    for (const QList<QUrl>& group : model.groups())
        files.append(group);
    return files;
}

} // namespace

ConvertSheetView::ConvertSheetView(Setup setup, ConvertColumnParts parts, QWidget* parent)
    : QWidget(parent), facts_(new ConvertFileFacts(this)), tool_(setup.host.tool), dismiss_(setup.host.dismiss)
{
    model_ = new ConvertSheetModel(setup.host, std::move(setup.engines), std::move(setup.toolFolders), setup.defaults,
                                   this);
    ConvertSourceHeader::Offer offer;
    ConvertSourceHeader::Take take;
    // Both callbacks stay empty in a sheet or without a tab to ask, and the header then makes no
    // offer.
    if (tool_ && setup.offerTab) {
        offer = [this, offerTab = setup.offerTab] {
            return ConvertSelectionOffer::of(offerTab(), model_->sources(), model_->job().running());
        };
        take = [this](const ConvertSelectionOffer& chosen) {
            // tool_ turns null when the tool is destroyed, so it is tested again at the time of
            // the click.
            if (tool_)
                tool_->setSources(chosen.files, chosen.from);
        };
    }
    // Copied out first, because the parts are moved into the column on the next line and the
    // footer still needs this one.
    const ConvertColumnParts::Part runStatus = parts.runStatus;
    column_ = new ConvertContentColumn(*model_, *facts_, state_, std::move(parts), std::move(offer), std::move(take));
    footer_ = new ConvertFooter(*model_, tool_ != nullptr, runStatus, [this] { cancelOrClose(); },
                                [this] { model_->convert(); });
    connect(model_, &ConvertSheetModel::changed, this, [this] { facts_->setFiles(groupedFiles(*model_)); });

    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    if (tool_) {
        scaffold_ = new ToolDeckScaffold(nullptr, DeckHead{}, 0, 0, [](double) {});
        // The scaffold's top inset and this make the tab's 16 above the hero.
        scaffold_->addCard(padded(column_, {0, 8, 0, 0}));
        scaffold_->setFooter(footer_);
        frame->addWidget(scaffold_);
    } else {
        setFixedWidth(kSheetWidth);
        sheetScroll_ = new FittedScroll(kSheetScrollHeight);
        QWidget* content = padded(column_, {kSheetPadding, kSheetPadding, kSheetPadding, kSheetPadding});
        sheetScroll_->setWidget(content);
        content->installEventFilter(sheetScroll_);
        // The content shows the sheet's base colour behind it.
        sheetScroll_->setAutoFillBackground(false);
        sheetScroll_->viewport()->setAutoFillBackground(false);
        frame->addWidget(sheetScroll_);
        frame->addWidget(footer_);
    }
}

// The body runs before QWidget deletes the children, so the model and its job still exist here.
ConvertSheetView::~ConvertSheetView()
{
    // Nothing of a run outlives the view that shows it.
    model_->job().cancel();
}

ConvertSheetView* ConvertSheetView::make(AppState& app, ToolTab* tool, ConvertColumnParts parts)
{
    // The host's callbacks are made before the view they need. They share this pointer, which is
    // filled once the view exists and turns null when it is destroyed, so a late call finds
    // nothing to dismiss.
    auto shown = std::make_shared<QPointer<ConvertSheetView>>();
    Setup setup;
    setup.host.activeSelection = [&app] { return toolSources(app, nullptr); };
    setup.host.activeTab = [&app] { return app.pane(app.activeSide()).activeTab(); };
    setup.host.otherPaneTab = [&app] { return app.pane(app.otherSide()).activeTab(); };
    setup.host.tool = tool;
    setup.host.dismiss = [shown] {
        if (*shown)
            ViewEnvironment::value<SheetDismissKey>(**shown)();
    };
    setup.host.chooseFolder = [shown](FileOps::FolderQuestion question) {
        return FolderChooser::present(std::move(question), *shown ? (*shown)->window() : nullptr);
    };
    PaneModel* pane = tool ? &app.pane(tool->sourceSide()) : nullptr;
    if (pane)
        setup.offerTab = [pane] { return pane->activeTab(); };
    auto* view = new ConvertSheetView(std::move(setup), std::move(parts));
    *shown = view;
    if (pane) {
        // The offer follows the source pane's active tab and its selection.
        auto selection = std::make_shared<QMetaObject::Connection>();
        auto follow = [view, pane, selection] {
            // Only the active tab's selection is followed, so the previous tab's connection is cut
            // first. On the first run the connection is still empty and the call does nothing.
            QObject::disconnect(*selection);
            if (TabModel* tab = pane->activeTab())
                *selection = connect(&tab->selectionState(), &TabSelection::selectionChanged, view,
                                     &ConvertSheetView::refresh);
            view->refresh();
        };
        connect(pane, &PaneModel::activeIndexChanged, view, follow);
        // No index change comes for the tab that is active already, so it is followed by a direct
        // call.
        follow();
    }
    return view;
}

QScrollArea& ConvertSheetView::scrollArea() const { return scaffold_ ? scaffold_->scrollArea() : *sheetScroll_; }

void ConvertSheetView::cancelOrClose()
{
    model_->job().cancel();
    // A job that still counts as running after the cancel keeps the sheet open; the button has to
    // be pressed again once it has stopped.
    if (tool_ || model_->job().running())
        return;
    if (dismiss_)
        dismiss_();
}

void ConvertSheetView::refresh() { column_->refresh(); }

void ConvertSheetView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    model_->prepare();
    model_->attachStop();
}

void ConvertSheetView::paintEvent(QPaintEvent*)
{
    if (scaffold_)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), Theme::base().resolve());
}

} // namespace tarnwick
