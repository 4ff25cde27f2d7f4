/*
 * Assembles the photo editor, as a tool tab when given a ToolTab and as a fixed-size sheet
 * otherwise, around a controller it creates and owns. Buttons and shortcuts act on the controller,
 * and its signals come back through follow, which enables the buttons, and followFailure, which
 * replaces the body with an error page. The picture is loaded at the first show, not at
 * construction. On resize, arrange moves the same canvas and column between a side-by-side and a
 * stacked layout. Shortcuts cover the whole window, so followKeys switches them by active tab and
 * focus.
 */
#include "ui/photoeditor/PhotoEditorView.h"

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "media/photo/PhotoEditorController.h"
#include "platform/text/KeyHints.h"
#include "state/AppState.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SheetEmptyState.h"
#include "ui/kit/ThemeDivider.h"
#include "ui/kit/ViewEnvironment.h"
#include "media/photo/PhotoLayerActions.h"
#include "platform/text/Localization.h"
#include "ui/alerts/FilesChooser.h"
#include "ui/photoeditor/AddLayersContent.h"
#include "ui/photoeditor/FontPicker.h"
#include "ui/photoeditor/LayerArrangement.h"
#include "ui/photoeditor/LayerInspector.h"
#include "ui/photoeditor/LayerOverlay.h"
#include "ui/photoeditor/MarkupCanvas.h"
#include "ui/photoeditor/PanelColumn.h"
#include "ui/photoeditor/PhotoCanvas.h"
#include "ui/photoeditor/PhotoTopBar.h"
#include "ui/photoeditor/SelectSection.h"
#include "ui/photoeditor/SheetSymbolButton.h"
#include "ui/tools/ToolTabJob.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

QShortcut* windowKey(Shortcut shortcut, QWidget* owner)
{
    // A window shortcut fires wherever the focus is in the window, so several open editors would
    // compete for the same key; followKeys enables it only for the one in front.
    auto* key = new QShortcut(keySequence(shortcut), owner);
    key->setContext(Qt::WindowShortcut);
    return key;
}

} // namespace

PhotoEditorView::PhotoEditorView(AppState& app, QUrl url, ToolTab* tool, LayersPanel::Contents layers,
                                 LayerCanvas::Handlers layerCanvas, QWidget* parent)
    : QWidget(parent), app_(app), tool_(tool)
{
    // Only a tab has a busy state to report, so a sheet makes no job and the host's busy callback
    // has to test for it.
    if (tool)
        // Unsaved changes keep the tab busy; the tab's discard only closes.
        job_ = new ToolTabJob(*this, false, [] { return false; }, [] {});
    PhotoEditorController::Host host{
        [this](bool busy) {
            if (job_)
                job_->setBusy(busy);
        },
        [this] { return revealTab(); },
        [this] { app_.refreshAll(); },
    };
    // Made before the widgets below, which take it by reference and read it while they are being
    // built.
    editor_ = new PhotoEditorController(std::move(url), std::move(host), PhotoEditorController::standardRenderer(),
                                        nullptr, this);

    topBar_ = new PhotoTopBar(*editor_, !tool);
    // The order matters: the canvas is built with the overlay's handlers, and the overlay can
    // attach only once the canvas has made its layer canvas.
    overlay_ = new LayerOverlay(*editor_, this);
    canvas_ = new PhotoCanvas(*editor_, overlay_->handlers(std::move(layerCanvas)));
    overlay_->attach(canvas_->layers());
    sideDivider_ = new ThemeDivider(Qt::Vertical);
    stackDivider_ = new ThemeDivider(Qt::Horizontal);
    // The window is asked for at the time of the question, since the view has not been placed in
    // one yet.
    chooseFiles_ = [this](FileOps::FilesQuestion question) { return FilesChooser::present(question, window()); };
    // Picking a markup tool discards a text entry that is still open instead of committing it.
    column_ = new PanelColumn(*editor_, [this] { canvas_->markup().cancelText(); }, standardLayers(std::move(layers)));
    columnHolder_ = new QWidget;
    auto* padded = new QVBoxLayout(columnHolder_);
    padded->setContentsMargins(kColumnPadding, kColumnPadding, kColumnPadding, kColumnPadding);
    padded->addWidget(column_);
    padded->addStretch(1);
    scroll_ = new QScrollArea;
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the background painted by this view show through behind the column.
    scroll_->viewport()->setAutoFillBackground(false);

    body_ = new QWidget;
    auto* row = new QHBoxLayout(body_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(sideDivider_);
    row->addWidget(scroll_);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(topBar_);
    page->addWidget(new ThemeDivider(Qt::Horizontal));
    page->addWidget(body_, 1);
    if (!tool)
        setFixedSize(kSheetWidth, kSheetHeight);
    // Puts the canvas, the column and the dividers in place for the first time; until this call
    // the canvas and the column holder have no parent.
    arrange(false);

    connect(&topBar_->beforeButton(), &QAbstractButton::clicked, this, &PhotoEditorView::toggleBefore);
    connect(&topBar_->undoButton(), &QAbstractButton::clicked, editor_, &PhotoEditorController::undo);
    connect(&topBar_->redoButton(), &QAbstractButton::clicked, editor_, &PhotoEditorController::redo);
    connect(&topBar_->resetButton(), &QAbstractButton::clicked, this, &PhotoEditorView::resetEdit);
    connect(&topBar_->saveCopyButton(), &QAbstractButton::clicked, editor_, [this] { editor_->save(true); });
    connect(&topBar_->saveButton(), &QAbstractButton::clicked, editor_, [this] { editor_->save(false); });
    // There may be no close button. The dismiss action is looked up at the click, so it is the one
    // in force then.
    if (SheetButton* close = topBar_->closeButton())
        connect(close, &QAbstractButton::clicked, this, [this] { ViewEnvironment::value<SheetDismissKey>(*this)(); });

    beforeKey_ = windowKey(Shortcut::photoBeforeAfter, this);
    undoKey_ = windowKey(Shortcut::photoUndo, this);
    redoKey_ = windowKey(Shortcut::photoRedo, this);
    saveKey_ = windowKey(Shortcut::photoSave, this);
    connect(beforeKey_, &QShortcut::activated, this, &PhotoEditorView::toggleBefore);
    for (auto [key, button] : {std::pair{undoKey_, static_cast<QAbstractButton*>(&topBar_->undoButton())},
                               std::pair{redoKey_, static_cast<QAbstractButton*>(&topBar_->redoButton())},
                               std::pair{saveKey_, static_cast<QAbstractButton*>(&topBar_->saveButton())}}) {
        // Going through the button gives key and click the same effect and the same condition:
        // what follow has disabled, the key cannot do either.
        connect(key, &QShortcut::activated, button, [button] {
            if (button->isEnabled())
                button->click();
        });
    }
    // Any focus change in the application can start or end typing, so the keys are checked again
    // each time.
    connect(qApp, &QApplication::focusChanged, this, &PhotoEditorView::followKeys);
    ViewEnvironment::follow<ToolTabActiveKey>(*this, [this] { followKeys(); });

    for (auto signal : {&PhotoEditorController::editChanged, &PhotoEditorController::historyChanged,
                        &PhotoEditorController::savedEditChanged, &PhotoEditorController::savingChanged,
                        &PhotoEditorController::sourceChanged, &PhotoEditorController::beforeChanged})
        connect(editor_, signal, this, &PhotoEditorView::follow);
    connect(editor_, &PhotoEditorController::failedChanged, this, &PhotoEditorView::followFailure);
    // paintEvent resolves its colour at each painting, so a repaint is enough.
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, qOverload<>(&QWidget::update));
    follow();
    followKeys();
}

PhotoEditorView::~PhotoEditorView()
{
    // The children go after this body, and a focused one hands the focus on
    // as it goes: the application's focus change must not reach a view that
    // is no longer whole.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void PhotoEditorView::toggleBefore()
{
    editor_->setBefore(!editor_->before());
}

void PhotoEditorView::resetEdit()
{
    editor_->setEdit(PhotoEdit());
}

// Fills in only the functions the caller left empty; a given one wins. The lambdas capture this
// view, which owns the column that holds them.
LayersPanel::Contents PhotoEditorView::standardLayers(LayersPanel::Contents given)
{
    if (!given.add)
        given.add = [this] { return new AddLayersContent(*editor_, [this] { chooseImageLayers(this); }); };
    if (!given.layers)
        given.layers = [this] { return new LayerArrangement(*editor_); };
    if (!given.inspector)
        given.inspector = [this](std::size_t index) {
            return new LayerInspector(*editor_, index, FontPicker::families());
        };
    if (!given.select)
        given.select = [this] { return new SelectSection(*editor_); };
    if (!given.resetLook)
        given.resetLook = [this](std::size_t index) { PhotoLayerActions::resetLayerLook(*editor_, index); };
    return given;
}

QCoro::Task<> PhotoEditorView::chooseImageLayers(QPointer<PhotoEditorView> view)
{
    // The view can be closed while the coroutine waits for the chooser, so it is held by a guarded
    // pointer and tested again after the wait.
    const QPointer<PhotoEditorView> self = view;
    if (!self)
        co_return;
    FileOps::FilesQuestion question;
    if (TabModel* tab = self->revealTab())
        question.startFolder = tab->url();
    question.confirmTitle = localized(u"Add"_s);
    question.pictures = true;
    QCoro::Task<QList<QUrl>> asking = self->chooseFiles_(question);
    const QList<QUrl> chosen = co_await std::move(asking);
    // Nothing chosen, as when the question is cancelled, adds nothing.
    if (!self || chosen.isEmpty())
        co_return;
    // Read after the answer, so it is the canvas size at that time. For 3000 × 2000 the pictures
    // are added at (1500, 1000).
    const QSize canvas = self->editor_->outputSize();
    QCoro::Task<> adding = PhotoLayerActions::addImageLayers(self->editor_, chosen,
                                                            {canvas.width() / 2.0, canvas.height() / 2.0});
    co_await std::move(adding);
}

QSize PhotoEditorView::minimumSizeHint() const
{
    // Side by side, the layout would ask for the canvas's minimum plus the fixed column. A parent
    // that honours this could then keep the view too wide to ever reach the narrow arrangement.
    return {PhotoCanvas::kMinimumSide, QWidget::minimumSizeHint().height()};
}

void PhotoEditorView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A tab is shown again each time it comes back to the front; loading happens only once.
    if (loaded_)
        return;
    loaded_ = true;
    editor_->load();
}

void PhotoEditorView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A width of exactly kNarrowBelow still counts as wide.
    arrange(width() < kNarrowBelow);
}

void PhotoEditorView::arrange(bool narrow)
{
    // Resizes come in streams, and only crossing the limit moves widgets. arranged_ lets the
    // constructor's first call through, when narrow_ does not yet describe a layout.
    if (arranged_ && narrow == narrow_)
        return;
    arranged_ = true;
    narrow_ = narrow;
    // Takes ownership back from the scroll area, whose setWidget would otherwise delete the widget
    // it holds, and the column with it. The result is null on the first call, the column holder
    // after the wide layout and the stack after the narrow one.
    QWidget* old = scroll_->takeWidget();
    auto* row = static_cast<QHBoxLayout*>(body_->layout());
    if (narrow) {
        auto* stack = new QWidget;
        auto* column = new QVBoxLayout(stack);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        canvas_->setFixedHeight(kNarrowCanvasHeight);
        column->addWidget(canvas_);
        column->addWidget(stackDivider_);
        column->addWidget(columnHolder_);
        stackDivider_->show();
        sideDivider_->hide();
        // Lifts the fixed width that the wide layout sets on the scroll area, which now fills the
        // body.
        scroll_->setMinimumWidth(0);
        scroll_->setMaximumWidth(QWIDGETSIZE_MAX);
        scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        scroll_->setWidget(stack);
    } else {
        // Both limits must be reset, because the narrow layout's fixed height set the minimum and
        // the maximum.
        canvas_->setMinimumSize(PhotoCanvas::kMinimumSide, PhotoCanvas::kMinimumSide);
        canvas_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        row->insertWidget(0, canvas_, 1);
        // Moved out of the old stack, which is deleted below and would take the divider along. The
        // canvas and the column holder leave it by being added to their new places.
        stackDivider_->setParent(body_);
        stackDivider_->hide();
        sideDivider_->show();
        scroll_->setFixedWidth(kColumnWidth);
        scroll_->setWidget(columnHolder_);
    }
    // Changing a widget's parent hides it, so both are shown again.
    canvas_->show();
    columnHolder_->show();
    // Only a stack is thrown away. The column holder is in use again in either layout.
    if (old && old != columnHolder_)
        old->deleteLater();
}

void PhotoEditorView::follow()
{
    const PhotoEditorController& editor = *editor_;
    const PhotoHistory& history = editor.history();
    const bool loadedPicture = !editor.source().isNull();
    topBar_->beforeButton().setSymbol(editor.before() ? u"eye.slash"_s : u"eye"_s);
    topBar_->undoButton().setEnabled(!history.steps().empty());
    topBar_->redoButton().setEnabled(!history.undone().empty());
    // Compared with a fresh edit, the same value resetEdit sets, so the button goes off once there
    // is nothing to reset.
    topBar_->resetButton().setEnabled(!(editor.edit() == PhotoEdit()));
    topBar_->saveCopyButton().setEnabled(!editor.saving() && loadedPicture);
    // Saving over the file also needs unsaved changes; a copy can be saved without them.
    topBar_->saveButton().setEnabled(!editor.saving() && loadedPicture && editor.dirty());
}

void PhotoEditorView::followFailure()
{
    // The error page is made once and stays, so a repeated signal adds no second one.
    if (!editor_->failed() || empty_)
        return;
    empty_ = new SheetEmptyState(u"photo"_s, PhotoEditorController::failureTitle(), editor_->fileName(), true);
    auto* row = static_cast<QHBoxLayout*>(body_->layout());
    scroll_->hide();
    sideDivider_->hide();
    canvas_->hide();
    row->insertWidget(0, empty_, 1);
    follow();
}

void PhotoEditorView::followKeys()
{
    // False while another tab of the window is in front; the keys are then left to that tab.
    const bool front = ViewEnvironment::value<ToolTabActiveKey>(*this);
    // Typing into a field (a mark's text) is never a shortcut.
    const bool typing = qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr;
    beforeKey_->setEnabled(front && !typing);
    for (QShortcut* key : {undoKey_, redoKey_, saveKey_})
        key->setEnabled(front);
}

TabModel* PhotoEditorView::revealTab() const
{
    // The tab the tool was opened from counts only while its pane still holds it. Otherwise, and
    // for a sheet, the active tab of the active pane is used.
    if (tool_)
        if (TabModel* source = tool_->sourceTab(); source && app_.pane(tool_->sourceSide()).tabs().contains(source))
            return source;
    return app_.pane(app_.activeSide()).activeTab();
}

void PhotoEditorView::paintEvent(QPaintEvent*)
{
    // A tab blends in with its pane, while a sheet uses the base colour.
    QPainter(this).fillRect(rect(), (tool_ ? Theme::pane() : Theme::base()).resolve());
}

} // namespace tarnwick
