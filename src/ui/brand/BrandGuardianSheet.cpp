/*
 * Puts the brand guardian together, either as a card in a tool tab's scaffold or as a sheet of
 * fixed size with its own scroll area. The widgets call into `state_`, and its signals come back
 * to `follow`, which writes the state into the widgets, or to `followPreview`, which handles the
 * page over the content. For the selected layouts and for dialogs the state calls out through the
 * functions made in `host`. A preview takes the whole round: the results ask, the state holds the
 * file, its signal shows the page.
 */
#include "ui/brand/BrandGuardianSheet.h"

#include "checks/brand/BrandStore.h"
#include "core/panes/ToolTab.h"
#include "core/theme/ControlInk.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"
#include "ui/alerts/ChoiceAlert.h"
#include "ui/alerts/FilesChooser.h"
#include "ui/brand/BrandCheckButtons.h"
#include "ui/brand/BrandDropZones.h"
#include "ui/brand/BrandFooter.h"
#include "ui/brand/BrandGuardianTexts.h"
#include "ui/brand/BrandGuideCard.h"
#include "ui/brand/BrandGuideHeader.h"
#include "ui/brand/BrandLayoutsBox.h"
#include "ui/brand/BrandPreviewPage.h"
#include "ui/brand/BrandResultsView.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/FirstAppear.h"
#include "ui/kit/PillSwitch.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/tools/ToolSources.h"
#include "ui/tools/ToolTabHeader.h"
#include "ui/tools/ToolTabJob.h"
#include "ui/tools/ToolTargetWatch.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

constexpr int kSheetPadding = 20;

} // namespace

// `host()` runs while members are still being set up. That works because it only stores functions,
// which read the tool and the window when they are called.
BrandGuardianSheet::BrandGuardianSheet(AppState& app, ToolTab* tool, QWidget* parent)
    : QWidget(parent),
      app_(app),
      tool_(tool),
      state_(std::make_unique<BrandGuardianState>(host(), app.d(), BrandStore(BrandStore::brandsFolder(), app.d()))),
      // Runs are not stopped: a closed tab lets its run end unseen.
      tabJob_(new ToolTabJob(*this, false, [] { return false; }, [] {})),
      // A report's preview is the brand preview of its file against the
      // guide on the card.
      makePage_([this](const QUrl& file) {
          // Takes the guide the state holds when the page is made, not the one from construction.
          return new BrandPreviewPage(file, state_->guide(), [this] { state_->closePreview(); });
      })
{
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    QWidget* column = buildColumn();
    // The dismiss action is looked up when Close is pressed. In a tab the footer makes no Close
    // button, so it is not asked for there. The sheet itself is the scope for Escape.
    footer_ = new BrandFooter(*state_, tool_ != nullptr, [this] { ViewEnvironment::value<SheetDismissKey>(*this)(); },
                              *this);
    if (tool_) {
        scaffold_ = new ToolDeckScaffold(new ToolTabHeader(app_, *tool_, true), headOf(*state_), 16, 12,
                                         [this](double width) { state_->setPaneWidth(width); });
        scaffold_->addCard(column);
        scaffold_->setFooter(footer_);
        content_ = scaffold_;
    } else {
        setFixedSize(kWidth, kHeight);
        content_ = new QWidget;
        auto* stack = new QVBoxLayout(content_);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(0);
        scroll_ = new QScrollArea;
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setWidgetResizable(true);
        scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll_->viewport()->setAutoFillBackground(false);
        auto* padded = new QWidget;
        padded->setAutoFillBackground(false);
        auto* paddedColumn = new QVBoxLayout(padded);
        paddedColumn->setContentsMargins(kSheetPadding, kSheetPadding, kSheetPadding, kSheetPadding);
        paddedColumn->addWidget(column);
        // Keeps a short column at the top instead of spreading it over the viewport.
        paddedColumn->addStretch(1);
        scroll_->setWidget(padded);
        stack->addWidget(scroll_, 1);
        stack->addWidget(footer_);
    }
    frame->addWidget(content_);
    contentEffect_ = new QGraphicsOpacityEffect(content_);
    contentEffect_->setOpacity(1);
    // Off until `followPreview` has to hide the content.
    contentEffect_->setEnabled(false);
    content_->setGraphicsEffect(contentEffect_);

    // Created after the content was added, so it lies above it. The maker goes through `makePage_`
    // at each call, which lets `setPreviewPageMaker` change it later; an empty maker gives no
    // page.
    previewLayer_ = new BrandPreviewLayer(
        [this](const QUrl& file) { return makePage_ ? makePage_(file) : nullptr; },
        [this] { return tool_ && Theme::resolved().glass; }, [this] { state_->closePreview(); }, this);
    dropZones_ = new BrandDropZones(*this, *state_, [this](BrandDropZone zone, const QList<QUrl>& files) {
        state_->handleDrop(zone, files);
    });

    const BrandGuardianState& state = *state_;
    // `follow` reads everything afresh, so it does not matter which of these signals came or in
    // what order.
    for (const auto signal : {&BrandGuardianState::reportsChanged, &BrandGuardianState::runningChanged,
                              &BrandGuardianState::analyzingChanged, &BrandGuardianState::noticeChanged,
                              &BrandGuardianState::pageChanged})
        connect(&state, signal, this, &BrandGuardianSheet::follow);
    connect(&state, &BrandGuardianState::previewURLChanged, this, &BrandGuardianSheet::followPreview);
    // A new selection may give the check buttons files, or take them.
    selection_ = new ToolTargetWatch(app_, tool_.data(), this);
    connect(selection_, &ToolTargetWatch::changed, this, [this] {
        checkButtons_->refresh();
        footer_->refresh();
    });
    // The new theme may bring glass or take it away, so whether the content is hidden is decided
    // again even with the same file open.
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] {
        followPreview();
        update();
    });
    ViewEnvironment::follow<FormCompactKey>(*this, [this] { relayout(); });
    // Waits for the first showing, so building the sheet alone does not start this.
    onFirstAppear(*this, [this] { state_->appear(); });
    relayout();
    follow();
}

BrandGuardianSheet::~BrandGuardianSheet()
{
    // The state's signals reach none of the parts being taken down.
    state_->disconnect(this);
}

QList<QUrl> BrandGuardianSheet::layoutsOf(const AppState& app, const ToolTab* tool)
{
    // What is a folder is what the listing says: the disk is not asked on
    // the window's thread, and a file deleted since it was selected stays.
    QSet<QUrl> folders;
    for (const FileItem& item : toolSourceItems(app, tool))
        if (item.isDirectory)
            folders.insert(item.url);
    QList<QUrl> layouts;
    // A source that no item marks as a folder is kept.
    for (const QUrl& file : toolSources(app, tool))
        if (!folders.contains(file))
            layouts.append(file);
    return layouts;
}

// Called for the first head and again in `follow`, which compares the two. Only a run turns the
// colour orange; reading a guide alone leaves it dim.
DeckHead BrandGuardianSheet::headOf(const BrandGuardianState& state)
{
    DeckHead head;
    head.state = BrandGuardianTexts::statusWord(state.analyzing().has_value(), state.running(),
                                                !state.reports().isEmpty());
    head.stateColor = state.running() ? signalOrange() : Theme::textDim().resolve();
    return head;
}

// The functions capture the sheet, so they must not be called after it is gone. `window()` is
// asked at each call, since the sheet may not be in its final window when this runs.
BrandGuardianState::Host BrandGuardianSheet::host()
{
    BrandGuardianState::Host host;
    host.layouts = [this] { return layoutsOf(app_, tool_.data()); };
    host.chooseFiles = [this](FileOps::FilesQuestion question) { return FilesChooser::present(question, window()); };
    host.askChoice = [this](FileOps::ChoiceQuestion question) {
        return ChoiceAlert::present(std::move(question), window());
    };
    return host;
}

// Needs `state_` to exist already. Both pages go into the column together and `follow` shows one
// of them; the spacings are left to `relayout`. The parts have no parent here and get one from the
// layouts.
QWidget* BrandGuardianSheet::buildColumn()
{
    auto* column = new QWidget;
    column_ = new QVBoxLayout(column);
    column_->setContentsMargins(0, 0, 0, 0);

    header_ = new BrandGuideHeader(*state_);
    column_->addWidget(header_);

    notice_ = new ThemeText({.size = 12, .tracking = true, .ink = [] { return Theme::readable(Theme::warning()); },
                             .wraps = true});
    column_->addWidget(notice_);

    // These titles only last until the first `follow`, which puts the findings into the first one.
    pageSwitch_ = new PillSwitch({u"Review"_s, u"Brand guide"_s}, PillSwitch::Style::light);
    connect(pageSwitch_, &PillSwitch::picked, this, [this](int page) { state_->setPage(page); });
    column_->addWidget(pageSwitch_);

    reviewPage_ = new QWidget;
    reviewColumn_ = new QVBoxLayout(reviewPage_);
    reviewColumn_->setContentsMargins(0, 0, 0, 0);
    // Placed by the layouts box, but kept here too, as a changed selection refreshes it directly.
    checkButtons_ = new BrandCheckButtons(*state_);
    layoutsBox_ = new BrandLayoutsBox(*state_, checkButtons_);
    reviewColumn_->addWidget(layoutsBox_);
    results_ = new BrandResultsView(*state_, offersPreview());
    connect(results_, &BrandResultsView::previewRequested, this, &BrandGuardianSheet::requestPreview);
    reviewColumn_->addWidget(results_);
    column_->addWidget(reviewPage_);

    guidePage_ = new BrandGuideCard(*state_);
    guidePage_->setFixedHeight(kGuidePageHeight);
    column_->addWidget(guidePage_);
    return column;
}

void BrandGuardianSheet::follow()
{
    const BrandGuardianState& state = *state_;
    // There is no scaffold outside a tab, and an unchanged head is not set again.
    if (scaffold_ && scaffold_->head() != headOf(state))
        scaffold_->setHead(headOf(state));
    tabJob_->setBusy(state.running());
    notice_->setVisible(state.notice().has_value());
    notice_->setText(state.notice().value_or(QString()));
    const bool hasReports = !state.reports().isEmpty();
    // Failures and warnings count alike: 2 failed and 3 warned make 5 findings.
    const qsizetype findings = state.count(Preflight::Status::fail) + state.count(Preflight::Status::warn);
    pageSwitch_->setTitles({BrandGuardianTexts::reviewTitle(hasReports, findings), u"Brand guide"_s});
    pageSwitch_->setSelection(state.page());
    reviewPage_->setVisible(state.page() == 0);
    guidePage_->setVisible(state.page() != 0);
    // The box and the results take turns on the review page. When a new brand clears the reports,
    // the box comes back.
    layoutsBox_->setVisible(!hasReports);
    results_->setVisible(hasReports);
}

// Applies from the next page on; one already open is not rebuilt. The results must be told, as
// they got their answer when they were made.
void BrandGuardianSheet::setPreviewPageMaker(BrandPreviewLayer::MakePage make)
{
    makePage_ = std::move(make);
    results_->setOffersPreview(offersPreview());
}

// Only sets the file in the state; the page appears when `previewURLChanged` reaches
// `followPreview`.
void BrandGuardianSheet::requestPreview(const QUrl& file)
{
    if (offersPreview())
        state_->openPreview(file);
}

// A disabled effect draws at full strength whatever opacity it holds, and after `followPreview` it
// holds 0.
double BrandGuardianSheet::contentOpacity() const
{
    return contentEffect_->isEnabled() ? contentEffect_->opacity() : 1.0;
}

void BrandGuardianSheet::followPreview()
{
    const std::optional<QUrl>& file = state_->previewURL();
    // Glass in a tab shows through the page: the content beneath goes.
    contentEffect_->setOpacity(0);
    // Both are needed: without an open file the content must show, and under a layer that is not
    // clear it need not be hidden.
    contentEffect_->setEnabled(file && previewLayer_->clear());
    // Holds for every preview, so the content and its children take no mouse input even where they
    // are still drawn.
    content_->setAttribute(Qt::WA_TransparentForMouseEvents, file.has_value());
    // Comes after the steps above, which a theme change needs as well, and keeps that change from
    // building the open page anew.
    if (previewLayer_->file() == file)
        return;
    // Sized before the file is shown, so the page starts at the right size. An empty file is
    // passed on too and closes the page.
    previewLayer_->setGeometry(rect());
    previewLayer_->showFile(file);
}

void BrandGuardianSheet::relayout()
{
    const bool compact = ViewEnvironment::value<FormCompactKey>(*this);
    column_->setSpacing(compact ? 12 : 16);
    header_->setCompact(compact);
    // Copied, so the gaps on the review page match those of the column around it.
    reviewColumn_->setSpacing(column_->spacing());
}

void BrandGuardianSheet::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The layer is in no layout and would keep its old size.
    previewLayer_->setGeometry(rect());
}

void BrandGuardianSheet::paintEvent(QPaintEvent*)
{
    // In a tab the sheet paints no ground of its own, so what lies behind it stays visible.
    if (tool_)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), Theme::base().resolve());
}

} // namespace tarnwick
