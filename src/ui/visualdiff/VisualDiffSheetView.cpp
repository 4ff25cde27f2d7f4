/*
 * Runs one comparison from picking the pair to showing its result, with SheetState as the only
 * link between the runs and the widgets. load() finds the pair on first appearance, and start()
 * decides the kind off the main thread and launches the matching run. Whoever changes the state
 * calls touch(), and follow() then brings the header, the main area and the footer in line with
 * it. Code here therefore sets all the fields it needs first and touches once after.
 */
#include "ui/visualdiff/VisualDiffSheetView.h"

#include "core/panes/ToolTab.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "platform/threads/OnWorkPool.h"
#include "state/AppState.h"
#include "ui/kit/AdaptiveChoice.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/FirstAppear.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SheetEmptyState.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ToolProgressBar.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/media/DualVideoComparison.h"
#include "media/compare/DualVideo.h"
#include "ui/tools/ToolTabContent.h"
#include "ui/visualdiff/VisualDiffChangesPanel.h"
#include "ui/visualdiff/VisualDiffPageList.h"
#include "ui/visualdiff/VisualDiffSplit.h"
#include "ui/visualdiff/VisualDiffVideoPanel.h"
#include "ui/visualdiff/VisualDiffVideoView.h"
#include "ui/visualdiff/VisualDiffViewer.h"

#include <QAction>
#include <QClipboard>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;
using Mode = VisualDiffSheet::Mode;
using VisualDiff::Kind;

constexpr int kPadding = 12;
constexpr int kHeaderRise = 4;
constexpr int kTitleSpacing = 8;
constexpr int kStackedSpacing = 6;

QString modeTitle(Mode mode)
{
    switch (mode) {
    case Mode::sideBySide: return u"Side by side"_s;
    case Mode::swipe: return u"Swipe"_s;
    case Mode::overlay: return u"Overlay"_s;
    case Mode::heat: return u"Changes"_s;
    }
    return {};
}

// Adds an empty page to the stack, which owns it. The page's index is its place in the order of
// calls, and that index is used as an Area value. The constructor must therefore make the pages in
// the order of the enum: progress, error, image, pdf, video, noVideo.
QWidget* page(QStackedWidget& stack, QVBoxLayout** column = nullptr)
{
    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    stack.addWidget(widget);
    if (column)
        *column = layout;
    return widget;
}

} // namespace

VisualDiffSheetView::VisualDiffSheetView(AppState& app, ToolTab* tool, QWidget* parent)
    : QWidget(parent), app_(app), tool_(tool), state_(std::make_shared<VisualDiff::SheetState>())
{
    column_ = new QVBoxLayout(this);
    column_->setSpacing(10);
    if (inTab()) {
        column_->setContentsMargins(0, 0, 0, 0);
    } else {
        setFixedSize(kWidth, kHeight);
        column_->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    }

    header_ = new QWidget;
    headerGrid_ = new QGridLayout(header_);
    headerGrid_->setContentsMargins(0, 0, 0, 0);
    headerGrid_->setHorizontalSpacing(0);
    titleGroup_ = new QWidget;
    auto* titleRow = new QHBoxLayout(titleGroup_);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(kTitleSpacing);
    title_ = new ThemeText({.size = 13, .weight = QFont::DemiBold, .face = ThemeText::Face::interface,
                            .tracking = true},
                           localized(u"Visual Diff"_s));
    title_->setVisible(!inTab());
    titleRow->addWidget(title_, 0, Qt::AlignBaseline);
    names_ = new ThemeText({.size = 13, .tracking = true, .ink = [] { return Theme::textDim().resolve(); },
                            .elide = Qt::ElideMiddle});
    // Ignored lets the layout squeeze the names below their ideal width, where they are cut in the
    // middle, instead of forcing the view wider.
    names_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    titleRow->addWidget(names_, 1, Qt::AlignBaseline);
    QList<AdaptiveChoice::Option> options;
    for (const Mode mode : {Mode::sideBySide, Mode::swipe, Mode::overlay, Mode::heat})
        options.append({QVariant::fromValue(int(mode)), modeTitle(mode)});
    // The picker reads the mode from the state and writes it back there. touch() then lets
    // follow() refresh the picker along with everything else that depends on the mode.
    modes_ = new AdaptiveChoice({[this] { return QVariant::fromValue(int(state_->mode)); },
                                 [this](const QVariant& value) {
                                     state_->mode = Mode(value.toInt());
                                     state_->touch();
                                 }},
                                options, AdaptiveChoice::Wide::segmented);
    // The grid is still empty here. The title group and the picker are placed by arrangeHeader(),
    // first reached through follow() at the end of the constructor.
    column_->addWidget(header_);

    main_ = new QStackedWidget;
    QVBoxLayout* progressColumn = nullptr;
    page(*main_, &progressColumn)->setObjectName(u"progress"_s);
    progress_ = new ToolProgressBar([] { return Theme::accent(); });
    progressColumn->setSpacing(4);
    progressColumn->addWidget(progress_);
    progressColumn->addWidget(new ThemeText(
        {.size = 12, .tracking = true, .ink = [] { return Theme::textDim().resolve(); }},
        localized(u"Comparing…"_s)));
    progressColumn->addStretch(1);
    errorPage_ = page(*main_);
    QVBoxLayout* imageColumn = nullptr;
    page(*main_, &imageColumn);
    viewer_ = new VisualDiffViewer(*state_);
    changes_ = new VisualDiffChangesPanel(*state_);
    pictures_ = new VisualDiffSplit(viewer_, changes_);
    imageColumn->addWidget(pictures_);
    QVBoxLayout* pdfColumn = nullptr;
    page(*main_, &pdfColumn);
    pageList_ = new VisualDiffPageList(*state_, [this](qint64 page) { comparePage(page); });
    pdfColumn->addWidget(pageList_);
    videoPage_ = page(*main_);
    noVideoPage_ = page(*main_);
    noVideoPage_->layout()->addWidget(
        new SheetEmptyState(u"exclamationmark.triangle"_s, u"Cannot play these videos"_s, std::nullopt, true));
    column_->addWidget(main_, 1);

    auto* footer = new QHBoxLayout;
    copy_ = new SheetButton(localized(u"Copy Summary"_s), SheetButtonStyle::Weight::normal);
    close_ = new SheetButton(localized(u"Close"_s), SheetButtonStyle::Weight::normal);
    footer->addWidget(copy_);
    footer->addStretch(1);
    footer->addWidget(close_);
    column_->addLayout(footer);

    // One action for the button and the key; in a tab its page owns
    // Escape, and a second shortcut there would make the key ambiguous.
    closeAction_ = new QAction(localized(u"Close"_s), this);
    if (!inTab()) {
        closeAction_->setShortcut(QKeySequence(Qt::Key_Escape));
        closeAction_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(closeAction_);
    }
    // The dismiss function is looked up when the action fires, so a value set in the environment
    // after construction is the one used.
    connect(closeAction_, &QAction::triggered, this, [this] { ViewEnvironment::value<SheetDismissKey>(*this)(); });
    connect(close_, &QAbstractButton::clicked, closeAction_, &QAction::trigger);
    connect(copy_, &QAbstractButton::clicked, this, &VisualDiffSheetView::copySummary);
    connect(state_.get(), &VisualDiff::SheetState::changed, this, &VisualDiffSheetView::follow);

    onFirstAppear(*this, [this] { load(); });
    ViewEnvironment::follow<FormWideKey>(*this, [this] { arrangeForms(); });
    ViewEnvironment::follow<FormCompactKey>(*this, [this] { arrangeForms(); });
    arrangeForms();
    // Comes last because it reads and sets widgets made throughout the constructor.
    follow();
}

// A run may keep the shared state alive longer than the view. The connection is cut first, so that
// a change cannot reach follow() while the child widgets are being destroyed.
VisualDiffSheetView::~VisualDiffSheetView()
{
    // A run still going finds the view gone and drops its results.
    state_->disconnect(this);
}

VisualDiffSheetView::Area VisualDiffSheetView::area() const
{
    return Area(main_->currentIndex());
}

// The kind turns to image before the run starts, so follow() leaves the page list for the progress
// bar now and picks the picture area once the work ends without an error.
void VisualDiffSheetView::comparePage(qint64 page)
{
    if (!state_->pair)
        return;
    state_->working = true;
    state_->kind = Kind::image;
    state_->mode = Mode::swipe;
    state_->touch();
    VisualDiff::runPage(state_, this, *state_->pair, page);
}

// With no lines the clipboard keeps what it had.
void VisualDiffSheetView::copySummary()
{
    const QStringList lines = state_->summaryLines();
    if (lines.isEmpty())
        return;
    QGuiApplication::clipboard()->clear();
    QGuiApplication::clipboard()->setText(VisualDiff::summaryText(lines));
}

void VisualDiffSheetView::load()
{
    std::optional<VisualDiff::FilePair> pair = tool_ ? ToolTabContent::comparePair(*tool_) : std::nullopt;
    if (!pair)
        pair = app_.comparePair();
    if (!pair) {
        // working is not set on this path, so follow() goes on to the error. Without the touch()
        // the message would not be drawn.
        state_->error = u"Select two files (or one in each pane)"_s;
        state_->touch();
        return;
    }
    state_->pair = pair;
    // Set and announced before start(), so the progress page already stands while the kind is
    // being read on the pool.
    state_->working = true;
    state_->touch();
    start(*pair);
}

// The pair is taken by value so that the coroutine keeps its own copy: load() returns at the first
// suspension and its local pair is gone.
QCoro::Task<> VisualDiffSheetView::start(VisualDiff::FilePair pair)
{
    QPointer<VisualDiffSheetView> view(this);
    // first and decide live in the coroutine's frame, which outlasts the wait. That is what allows
    // the reference capture and std::ref.
    const QUrl first = pair.first;
    auto decide = [&first] { return VisualDiff::kindOf(first); };
    const Kind kind = co_await onWorkPool(std::ref(decide));
    // The view may have been deleted during the wait. No member may be used before this check.
    if (!view)
        co_return;
    state_->kind = kind;
    switch (kind) {
    case Kind::pdf:
        VisualDiff::runPDFs(state_, view.data(), pair);
        break;
    case Kind::video:
        video_ = new DualVideoComparison(pair.first, pair.second);
        videoView_ = new VisualDiffVideoView(*state_, *video_);
        videoPanel_ = new VisualDiffVideoPanel(*state_, video_->video());
        videos_ = new VisualDiffSplit(videoView_, videoPanel_);
        videoPage_->layout()->addWidget(videos_);
        // The earlier calls found no videos_, so the new split still needs the current form.
        arrangeForms();
        state_->mode = Mode::swipe;
        VisualDiff::runVideos(state_, view.data(), pair);
        break;
    case Kind::image:
        VisualDiff::runPictures(state_, view.data(), pair);
        break;
    }
    // Announces the kind, and for videos also the mode and the views made above.
    state_->touch();
}

void VisualDiffSheetView::follow()
{
    const VisualDiff::SheetState& state = *state_;
    if (tool_)
        tool_->setBusy(state.working);
    names_->setVisible(state.pair.has_value());
    if (state.pair) {
        names_->setText(localized(u"%1  ↔  %2"_s)
                            .arg(QFileInfo(state.pair->first.path()).fileName(),
                                 QFileInfo(state.pair->second.path()).fileName()));
    }
    // Must come before arrangeHeader(), which measures the picker only if it is not hidden.
    modes_->setVisible(state.showsModes());
    modes_->refresh();
    const int top = !inTab() && state.showsModes() ? kPadding - kHeaderRise : kPadding;
    if (!inTab())
        column_->setContentsMargins(kPadding, top, kPadding, kPadding);
    arrangeHeader();

    progress_->setFraction(state.progress);
    // follow() runs on every change, so the error view is rebuilt only when its text differs. The
    // text is kept in the "note" property for that comparison, and the old view is deleted first
    // so that the page holds only one.
    if (state.error && (!empty_ || empty_->property("note").toString() != *state.error)) {
        delete empty_;
        empty_ = new SheetEmptyState(u"exclamationmark.triangle"_s, u"Nothing to compare"_s, *state.error, true);
        empty_->setProperty("note", *state.error);
        errorPage_->layout()->addWidget(empty_);
    }
    // The order sets the priority: work in progress hides an earlier error, and an error hides any
    // result. noVideo is left when the kind is neither image nor PDF and no video comparison has
    // been made.
    Area shown = Area::noVideo;
    if (state.working)
        shown = Area::progress;
    else if (state.error)
        shown = Area::error;
    else if (state.kind == Kind::image)
        shown = Area::image;
    else if (state.kind == Kind::pdf)
        shown = Area::pdf;
    else if (video_)
        shown = Area::video;
    main_->setCurrentIndex(int(shown));
    copy_->setEnabled(!state.summaryLines().isEmpty());
}

// Runs at construction, when either form value changes and once the video split exists.
void VisualDiffSheetView::arrangeForms()
{
    // A sheet always has the room of the row; a tab only when wide.
    const bool row = !inTab() || ViewEnvironment::value<FormWideKey>(*this);
    const bool compact = ViewEnvironment::value<FormCompactKey>(*this);
    pictures_->setForm(row, compact);
    if (videos_)
        videos_->setForm(row, compact);
}

void VisualDiffSheetView::arrangeHeader()
{
    // The row when the names and the picker fit side by side at their
    // ideal widths; else the picker under the names.
    const int room = inTab() ? width() : kWidth - 2 * kPadding;
    // isHidden() tells whether the widget itself was hidden. isVisible() would also be false while
    // the window has not been shown yet.
    const bool modes = !modes_->isHidden();
    // The names give way inside their group, so the group is measured by
    // its texts' own widths.
    int names = title_->isHidden() ? 0 : title_->sizeHint().width();
    if (!names_->isHidden())
        names += (names > 0 ? kTitleSpacing : 0) + names_->sizeHint().width();
    const bool stacked = modes && names + modes_->sizeHint().width() > room;
    // Skips the work on resizes that change nothing. The count test lets the first call through,
    // when the grid is empty and stacked_ may already match.
    if (headerGrid_->count() > 0 && stacked == stacked_)
        return;
    stacked_ = stacked;
    headerGrid_->removeWidget(titleGroup_);
    headerGrid_->removeWidget(modes_);
    if (stacked) {
        headerGrid_->setVerticalSpacing(kStackedSpacing);
        headerGrid_->addWidget(titleGroup_, 0, 0);
        headerGrid_->addWidget(modes_, 1, 0, Qt::AlignLeft);
        headerGrid_->setColumnStretch(0, 1);
        headerGrid_->setColumnStretch(1, 0);
    } else {
        headerGrid_->addWidget(titleGroup_, 0, 0, Qt::AlignBaseline);
        headerGrid_->addWidget(modes_, 0, 1, Qt::AlignRight | Qt::AlignVCenter);
        // The names take the spare width, which pushes the picker to the right edge.
        headerGrid_->setColumnStretch(0, 1);
        headerGrid_->setColumnStretch(1, 0);
    }
}

void VisualDiffSheetView::paintEvent(QPaintEvent*)
{
    if (!inTab())
        QPainter(this).fillRect(rect(), Theme::base().resolve());
}

void VisualDiffSheetView::resizeEvent(QResizeEvent* event)
{
    // Only after this may the header be arranged again, since in a tab it depends on the new
    // width.
    QWidget::resizeEvent(event);
    arrangeHeader();
}

void VisualDiffSheetView::hideEvent(QHideEvent* event)
{
    if (!inTab() && video_)
        video_->video().stop();
    QWidget::hideEvent(event);
}

} // namespace tarnwick
