/*
 * Builds the preflight tool's view around one state object it owns, either inside a tool tab's
 * scaffold or as a fixed-width sheet with its own scroll column. User input goes one way, from a
 * button or switch to a QAction and from there to the state. Changes come back as the state's
 * signals, which end in follow() or followHead(), where the widgets are set again from the state.
 * The actions must exist before the content and footer are built, and the first pass of relayout,
 * rebuildFileList and follow comes last. The two coroutines may outlive the view, so they hold it
 * through a QPointer.
 */
#include "ui/preflight/PreflightSheet.h"

#include "checks/brand/BrandStore.h"
#include "checks/preflight/PreflightSheetState.h"
#include "checks/preflight/PreflightSheetTexts.h"
#include "checks/specs/SpecSheetModel.h"
#include "core/files/FolderPaths.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "platform/Error.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "platform/threads/OnWorkPool.h"
#include "state/AppState.h"
#include "ui/alerts/FilesChooser.h"
#include "ui/deck/DeckFooter.h"
#include "ui/deck/DeckMainButton.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/FirstAppear.h"
#include "ui/kit/PillSwitch.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/preflight/PreflightFileRow.h"
#include "ui/preflight/PreflightProfileCard.h"
#include "ui/preflight/PreflightReportButton.h"
#include "ui/preflight/PreflightResultArea.h"
#include "ui/preflight/PreflightSummaryCard.h"
#include "ui/preflight/SpecSheetPanel.h"
#include "ui/tools/ToolSources.h"
#include "ui/tools/ToolTabHeader.h"
#include "ui/tools/ToolTabJob.h"

#include <QAction>
#include <QActionGroup>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

constexpr int kSheetPadding = 20;
// How long the sheet's notices stay.
constexpr double kNoticeSeconds = 6;

// Both callbacks are asked when the state wants an answer, not now, so they see the tab and side
// that are active then. The QPointer is copied into the lambda: once the tool tab is gone,
// toolSources gets a null tab instead of a dangling one.
PreflightSheetState::Host hostOf(AppState& app, const QPointer<ToolTab>& tool)
{
    PreflightSheetState::Host host;
    host.sources = [&app, tool] { return toolSources(app, tool.data()); };
    host.activeFolder = [&app] {
        const TabModel* tab = app.pane(app.activeSide()).activeTab();
        // A side without an active tab answers with an empty URL.
        return tab ? tab->url() : QUrl();
    };
    return host;
}

} // namespace

// Members are initialised in the header's order, which matters here: hostOf reads tool_, so tool_
// has to stay declared before state_. The stop callback given to the tab job reads state_ when it
// is called.
PreflightSheet::PreflightSheet(AppState& app, ToolTab* tool, PreflightFileCheck::Steps steps,
                               SpecCheck::Steps specSteps, QWidget* parent)
    : QWidget(parent),
      app_(app),
      tool_(tool),
      state_(std::make_unique<PreflightSheetState>(hostOf(app, tool_), app.d(),
                                                   BrandStore(BrandStore::brandsFolder(), app.d()), std::move(steps),
                                                   std::move(specSteps))),
      tabJob_(new ToolTabJob(*this, false, [] { return false; }, [this] { state_->stop(); })),
      savePanel_(PreflightReportExport::savePanel(*this))
{
    // buildFooter copies the actions' texts and connects buttons to them, so the actions have to
    // be there first.
    makeActions();
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    QWidget* content = buildContent();
    QWidget* footer = buildFooter();
    if (tool_) {
        // Only the tab form reports its width to the state; the sheet's width is fixed.
        scaffold_ = new ToolDeckScaffold(new ToolTabHeader(app_, *tool_, true), headOf(*state_), 0, 0,
                                         [this](double width) { state_->setPaneWidth(width); });
        scaffold_->addCard(content);
        scaffold_->setFooter(footer);
        frame->addWidget(scaffold_);
    } else {
        // With 20 of padding on either side, the 760 leave the content at most 720.
        setFixedWidth(kSheetWidth);
        scroll_ = new QScrollArea;
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setWidgetResizable(true);
        scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll_->setFixedHeight(kScrollHeight);
        // Neither the viewport nor the padded widget fills itself, so the base colour painted in
        // paintEvent shows through.
        scroll_->viewport()->setAutoFillBackground(false);
        auto* padded = new QWidget;
        padded->setAutoFillBackground(false);
        auto* paddedColumn = new QVBoxLayout(padded);
        paddedColumn->setContentsMargins(kSheetPadding, kSheetPadding, kSheetPadding, kSheetPadding);
        paddedColumn->addWidget(content);
        // Takes up the spare height when the content is shorter than the scroll area, keeping the
        // cards at the top.
        paddedColumn->addStretch(1);
        scroll_->setWidget(padded);
        frame->addWidget(scroll_);
        frame->addWidget(footer);
    }

    const PreflightSheetState& state = *state_;
    // A braced list needs one common type, so a signal with other parameters cannot join it and
    // needs a connect of its own.
    for (const auto signal : {&PreflightSheetState::busyChanged, &PreflightSheetState::runningChanged,
                              &PreflightSheetState::reportsChanged, &PreflightSheetState::modeChanged,
                              &PreflightSheetState::sourcesChanged})
        connect(&state, signal, this, &PreflightSheet::follow);
    // Progress comes many times a second and moves only the header's word.
    connect(&state, &PreflightSheetState::progressChanged, this, &PreflightSheet::followHead);
    const SpecSheetModel& spec = state.spec();
    for (const auto signal : {&SpecSheetModel::doneChanged, &SpecSheetModel::totalChanged, &SpecSheetModel::runningChanged,
                              &SpecSheetModel::resultChanged, &SpecSheetModel::tableChanged,
                              &SpecSheetModel::folderChanged})
        connect(&spec, signal, this, &PreflightSheet::follow);
    // Kept apart from follow() because it throws the rows away and makes new ones; only a change
    // of the sources calls for that.
    connect(&state, &PreflightSheetState::sourcesChanged, this, &PreflightSheet::rebuildFileList);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { update(); });
    ViewEnvironment::follow<FormCompactKey>(*this, [this] { relayout(); });
    onFirstAppear(*this, [this] { state_->prepare(); });
    // Signals tell only of changes, so the starting state is applied by hand once everything is
    // built and connected.
    relayout();
    rebuildFileList();
    follow();
}

// The state is a member and goes before QWidget deletes the children. Child widgets hold
// references to it, so their destructors must not use it.
PreflightSheet::~PreflightSheet()
{
    // The state's signals reach none of the parts being taken down.
    state_->disconnect(this);
}

DeckHead PreflightSheet::headOf(const PreflightSheetState& state)
{
    DeckHead head;
    head.state = state.statusWord();
    head.stateColor = state.busy() ? signalOrange() : Theme::textDim().resolve();
    return head;
}

// The actions carry the text, the enabled state and the visibility that follow() sets; the footer
// buttons only trigger them.
void PreflightSheet::makeActions()
{
    checkAction_ = new QAction(localized(u"Check"_s), this);
    connect(checkAction_, &QAction::triggered, this, [this] { state_->check(); });
    stopAction_ = new QAction(localized(u"Stop"_s), this);
    connect(stopAction_, &QAction::triggered, this, [this] { state_->stop(); });
    closeAction_ = new QAction(localized(u"Close"_s), this);
    // The dismiss function is looked up at the moment of closing, so the one in force then is
    // called.
    connect(closeAction_, &QAction::triggered, this, [this] { ViewEnvironment::value<SheetDismissKey>(*this)(); });
    // In a tab its page owns Escape; a second shortcut would make it
    // ambiguous.
    if (!tool_) {
        closeAction_->setShortcut(QKeySequence(Qt::Key_Escape));
        // Escape counts only while the focus is within the sheet. The shortcut works through the
        // widget the action is added to, hence addAction.
        closeAction_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(closeAction_);
    }
    // The group is exclusive by default, so checking one mode unchecks the other. The index is the
    // mode: 0 for files, 1 for the folder against the sheet.
    auto* modes = new QActionGroup(this);
    const std::array<QString, 2> titles{u"Files"_s, u"Folder vs spec sheet"_s};
    for (int mode = 0; mode < 2; ++mode) {
        QAction* action = modes->addAction(localized(titles[mode]));
        action->setCheckable(true);
        // Connected to triggered, which setChecked does not emit, so follow() can check an action
        // without setting the mode again.
        connect(action, &QAction::triggered, this, [this, mode] { state_->setMode(mode); });
        modeActions_[mode] = action;
    }
}

QWidget* PreflightSheet::buildContent()
{
    auto* content = new QWidget;
    contentColumn_ = new QVBoxLayout(content);
    contentColumn_->setContentsMargins(0, 0, 0, 0);
    modeSwitch_ = new PillSwitch({u"Files"_s, u"Folder vs spec sheet"_s}, PillSwitch::Style::light);
    // A pick goes through the action, so the switch obeys the same enabled state. For example,
    // picking 1 while a check runs in mode 0 finds the action disabled, and the selection goes
    // back to 0.
    connect(modeSwitch_, &PillSwitch::picked, this, [this](int mode) {
        if (modeActions_[mode]->isEnabled())
            modeActions_[mode]->trigger();
        // A refused pick shows the mode that holds.
        modeSwitch_->setSelection(state_->mode());
    });
    contentColumn_->addWidget(modeSwitch_);

    // Both modes' contents are built once and stay; follow() only shows one and hides the other,
    // so neither is rebuilt by a switch.
    files_ = new QWidget;
    filesColumn_ = new QVBoxLayout(files_);
    filesColumn_->setContentsMargins(0, 0, 0, 0);
    summary_ = new PreflightSummaryCard(*state_);
    filesColumn_->addWidget(summary_);
    profile_ = new PreflightProfileCard(*state_, [this] { openProfilesFolder(); });
    filesColumn_->addWidget(profile_);
    fileList_ = new QWidget;
    auto* rows = new QVBoxLayout(fileList_);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(6);
    filesColumn_->addWidget(fileList_);
    results_ = new PreflightResultArea(*state_);
    filesColumn_->addWidget(results_);
    contentColumn_->addWidget(files_);

    // window() is asked when the question comes, since the view may not yet be in its final window
    // during construction.
    specPanel_ = new SpecSheetPanel(
        *state_, [this](FileOps::FilesQuestion question) { return FilesChooser::present(std::move(question), window()); },
        [this](FileOps::FolderQuestion question) { return app_.prompter().ask(std::move(question)); });
    contentColumn_->addWidget(specPanel_);
    return content;
}

QWidget* PreflightSheet::buildFooter()
{
    auto* leading = new QWidget;
    auto* row = new QHBoxLayout(leading);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    reportButton_ = new PreflightReportButton([this] { copyReport(); }, [this] { saveReport(); });
    row->addWidget(reportButton_);
    stopButton_ = new SheetButton(stopAction_->text(), SheetButtonStyle::Weight::danger);
    connect(stopButton_, &QAbstractButton::clicked, stopAction_, &QAction::trigger);
    row->addWidget(stopButton_);
    if (!tool_) {
        closeButton_ = new SheetButton(closeAction_->text(), SheetButtonStyle::Weight::normal);
        connect(closeButton_, &QAbstractButton::clicked, closeAction_, &QAction::trigger);
        row->addWidget(closeButton_);
    }
    row->addStretch(1);
    checkButton_ = new DeckMainButton(checkAction_->text(), true, u"arrow.clockwise"_s, false,
                                      [this] { checkAction_->trigger(); });
    return new DeckFooter(leading, checkButton_);
}

// A layout item does not own its widget, so both are deleted. The rows go at once, not later, so
// this must not be reached from inside a row's own event handler.
void PreflightSheet::rebuildFileList()
{
    QLayout* rows = fileList_->layout();
    while (QLayoutItem* item = rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QList<QUrl>& sources = state_->sources();
    for (const QUrl& file : sources)
        rows->addWidget(new PreflightFileRow(*state_, file, sources.size() >= 2));
    // A hidden list also gives up its gap in the column, which an empty visible one would keep.
    fileList_->setVisible(!sources.isEmpty());
}

// Sets everything from the state and keeps no memory of which signal came, so it may run any
// number of times in any order.
void PreflightSheet::follow()
{
    const PreflightSheetState& state = *state_;
    const bool busy = state.busy();
    followHead();
    tabJob_->setBusy(busy);
    for (QAction* action : modeActions_)
        action->setEnabled(!busy);
    // Any mode other than 1 counts as files, here and for the visibility below.
    modeActions_[state.mode() == 1 ? 1 : 0]->setChecked(true);
    modeSwitch_->setEnabled(!busy);
    modeSwitch_->setSelection(state.mode());
    files_->setVisible(state.mode() != 1);
    specPanel_->setVisible(state.mode() == 1);

    checkAction_->setText(localized(state.hasResults() ? u"Check again"_s : u"Check"_s));
    checkAction_->setEnabled(!busy && state.canRun());
    stopAction_->setVisible(busy);
    // The button does not follow its action by itself, so the text is carried over. "Check again"
    // is wider than "Check", so the layout is told, but only when the word really changed.
    if (checkButton_->text() != checkAction_->text()) {
        checkButton_->setText(checkAction_->text());
        checkButton_->updateGeometry();
    }
    checkButton_->setActionEnabled(checkAction_->isEnabled());
    // Reads the action's flag set above, so the order of these lines counts.
    stopButton_->setVisible(stopAction_->isVisible());
    reportButton_->setEnabled(state.hasResults());
}

// As a sheet there is no scaffold and this does nothing. In a tab it compares first, so a burst of
// progress signals with the same head costs no new layout.
void PreflightSheet::followHead()
{
    // The header lays itself out again at every head it is given.
    if (scaffold_ && scaffold_->head() != headOf(*state_))
        scaffold_->setHead(headOf(*state_));
}

// Hands over the data of both modes along with the mode. A sheet or folder not yet chosen becomes
// an empty string; the sheet is given by its file name, the folder by its whole path.
QString PreflightSheet::reportText() const
{
    const PreflightSheetState& state = *state_;
    const SpecSheetModel& spec = state.spec();
    return PreflightSheetTexts::reportText(state.mode(), spec.result(),
                                           spec.sheet() ? lastPathComponent(*spec.sheet()) : QString(),
                                           spec.folder() ? localPath(*spec.folder()) : QString(),
                                           state.currentProfile().name, state.reports());
}

void PreflightSheet::copyReport() const
{
    PreflightReportExport::copy(reportText());
}

// The view can be destroyed while the panel is open or the file is being written. The reference to
// the sources is therefore used only before the first co_await.
QCoro::Task<> PreflightSheet::saveReport()
{
    const QPointer<PreflightSheet> self(this);
    const QList<QUrl>& sources = state_->sources();
    PreflightReportExport::SaveQuestion question{PreflightSheetTexts::suggestedReportName(sources),
                                                 sources.isEmpty() ? QUrl() : fileURL(parentPath(sources.first()))};
    QCoro::Task<std::optional<QUrl>> asking = savePanel_(std::move(question));
    const std::optional<QUrl> chosen = co_await asking;
    // No answer from the panel means the user cancelled, and nothing is written.
    if (!self || !chosen)
        co_return;
    // Taken out of the view now: after the write the view is not checked again, so the rest may
    // use only the application.
    AppState& app = self->app_;
    QCoro::Task<std::optional<QString>> writing = PreflightReportExport::write(*chosen, self->reportText());
    const std::optional<QString> failure = co_await writing;
    if (failure)
        app.showNotice(AppNotice{.title = localized(u"Preflight"_s), .text = *failure, .action = std::nullopt,
                                 .failed = true},
                       kNoticeSeconds);
    // A report saved into the shown folder shows up in its list.
    if (TabModel* tab = app.pane(app.activeSide()).activeTab())
        tab->reload();
}

QCoro::Task<> PreflightSheet::openProfilesFolder()
{
    const QPointer<PreflightSheet> self(this);
    AppState& app = app_;
    const QString folder = PreflightProfile::folder();
    struct Written {
        std::optional<QString> failure;
        bool folderThere = false;
    };
    // Runs on the work pool and touches no widget. An Error becomes a value, and the folder is
    // looked at even after one, which tells a folder that could not be made from a single file
    // that could not be written.
    const auto writing = [&folder] {
        Written written;
        try {
            PreflightProfile::writeBuiltIns(folder);
        } catch (const Error& error) {
            written.failure = QString::fromUtf8(error.what());
        }
        struct stat facts {};
        // stat follows links, so a link to a folder counts as one, while a plain file of that name
        // does not.
        written.folderThere = ::stat(nativePath(folder).constData(), &facts) == 0 && S_ISDIR(facts.st_mode);
        return written;
    };
    const Written written = co_await onWorkPool(writing);
    if (!self)
        co_return;
    if (!written.folderThere) {
        // Nothing to show: the sheet stays with the reason.
        self->profile_->setFolderProblem(written.failure.value_or(QString()));
        co_return;
    }
    // Clears a reason left by an earlier try.
    self->profile_->setFolderProblem(QString());
    if (written.failure)
        app.showNotice(AppNotice{.title = localized(u"Preflight"_s), .text = *written.failure,
                                 .action = std::nullopt, .failed = true},
                       kNoticeSeconds);
    // Dismissing may take the view down, so every use of self comes before it and only the
    // application is used after.
    ViewEnvironment::value<SheetDismissKey>(*self)();
    if (TabModel* tab = app.pane(app.activeSide()).activeTab())
        tab->navigate(fileURL(folder), true);
}

// Both columns share one gap, 12 when compact and 16 otherwise, so the cards inside the files mode
// stand as far apart as the parts around them.
void PreflightSheet::relayout()
{
    const int spacing = ViewEnvironment::value<FormCompactKey>(*this) ? 12 : 16;
    contentColumn_->setSpacing(spacing);
    filesColumn_->setSpacing(spacing);
}

// Only the sheet paints its own ground; in a tab the view leaves that to what surrounds it.
void PreflightSheet::paintEvent(QPaintEvent*)
{
    if (tool_)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), Theme::base().resolve());
}

} // namespace tarnwick
