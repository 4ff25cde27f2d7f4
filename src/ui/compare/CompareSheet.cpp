/*
 * Builds the compare sheet's widgets once and then keeps them in step with a folder model it owns.
 * User actions go straight to the model; its change signals all lead to follow, which rereads the
 * model and sets every text, enabled state and visibility anew. follow ends in fit, which measures
 * the controls and places the options and the footer in one row or wrapped. Both need all the
 * widgets, so the constructor connects the signals and calls follow last. Showing and hiding the
 * sheet are passed on to the model.
 */
#include "ui/compare/CompareSheet.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "ui/compare/CompareFolderModel.h"
#include "ui/compare/CompareResultsModel.h"
#include "ui/compare/CompareSheetText.h"
#include "ui/deck/ActiveToolDefaultAction.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/SmallCheck.h"
#include "ui/kit/ThemeDivider.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/menus/ThemedPicker.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QShortcut>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// Hands out a function instead of a colour, so the dim role is resolved when the colour is asked
// for and not when the text is styled.
std::function<QColor()> dim()
{
    return [] { return Theme::textDim().resolve(); };
}

// The ideal width of a row of widgets `spacing` apart, hidden ones left out.
int rowWidth(const QList<QWidget*>& widgets, int spacing)
{
    int width = 0;
    int shown = 0;
    for (const QWidget* widget : widgets) {
        // isHidden tells whether a widget itself was hidden, while isVisible is also false as long
        // as the sheet is not on screen; the constructor measures before that, and its controls
        // must count.
        if (widget->isHidden())
            continue;
        width += widget->sizeHint().width();
        ++shown;
    }
    // Gaps lie only between shown widgets: widths 60 and 40 with a hidden third and spacing 8 give
    // 108. With none shown, max keeps the gap count at 0 instead of -1.
    return width + std::max(0, shown - 1) * spacing;
}

} // namespace

CompareSheet::CompareSheet(AppState& app, QWidget* parent)
    : QWidget(parent), model_(std::make_unique<CompareFolderModel>(app))
{
    // Set first, so width() is already 900 when the constructor reaches fit. Qt holds back the
    // resize event of a widget not yet shown, so resizeEvent does not run here while the child
    // pointers are still null.
    setFixedSize(kWidth, kHeight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header());
    column->addWidget(new ThemeDivider(Qt::Horizontal));
    column->addWidget(optionsBar());
    column->addWidget(new ThemeDivider(Qt::Horizontal));

    results_ = new CompareResultsModel(*model_, this);
    table_ = new QTableView;
    // The model has to be set before the header calls below, as they address columns by index and
    // those exist only once the table has a model.
    table_->setModel(results_);
    // setItemDelegate does not take ownership, so the delegate gets the table as its parent to be
    // deleted with it.
    table_->setItemDelegate(new CompareStatusDelegate(table_));
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setFocusPolicy(Qt::NoFocus);
    table_->setTextElideMode(Qt::ElideMiddle);
    table_->setShowGrid(false);
    table_->setFrameShape(QFrame::NoFrame);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(22);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView* head = table_->horizontalHeader();
    head->setSectionResizeMode(QHeaderView::Fixed);
    // Must follow the call for all sections, which would override it. The four fixed columns take
    // 24 + 110 + 90 + 90 = 314 points, so the path gets 586 of the 900, less a vertical scroll
    // bar.
    head->setSectionResizeMode(CompareResultsModel::pathColumn, QHeaderView::Stretch);
    head->resizeSection(CompareResultsModel::symbolColumn, CompareResultsModel::kSymbolWidth);
    head->resizeSection(CompareResultsModel::statusColumn, CompareResultsModel::kStatusWidth);
    head->resizeSection(CompareResultsModel::leftColumn, CompareResultsModel::kSizeWidth);
    head->resizeSection(CompareResultsModel::rightColumn, CompareResultsModel::kSizeWidth);
    // The only stretching row of the column, so the table gives up the height the log panel takes
    // when it appears.
    column->addWidget(table_, 1);

    logPanel_ = new QWidget;
    auto* logColumn = new QVBoxLayout(logPanel_);
    logColumn->setContentsMargins(0, 0, 0, 0);
    logColumn->setSpacing(0);
    logColumn->addWidget(new ThemeDivider(Qt::Horizontal));
    log_ = new QPlainTextEdit;
    log_->setReadOnly(true);
    log_->setFrameShape(QFrame::NoFrame);
    log_->setFixedHeight(kLogHeight);
    log_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont caption = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    caption.setPixelSize(10);
    log_->setFont(caption);
    logColumn->addWidget(log_);
    column->addWidget(logPanel_);

    column->addWidget(new ThemeDivider(Qt::Horizontal));
    column->addWidget(footer());

    auto* closeKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Escape), this);
    closeKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(closeKey, &QShortcut::activated, this, &CompareSheet::close);

    CompareFolderModel* model = model_.get();
    // The signals can share one list because their member pointers have the same type. One that
    // carries other arguments needs a connect of its own.
    for (const auto signal : {&CompareFolderModel::entriesChanged, &CompareFolderModel::runningChanged,
                              &CompareFolderModel::comparedChanged, &CompareFolderModel::syncingChanged,
                              &CompareFolderModel::undoingChanged, &CompareFolderModel::logChanged,
                              &CompareFolderModel::optionsChanged, &CompareFolderModel::foldersChanged,
                              &CompareFolderModel::lastSyncIDChanged})
        connect(model, signal, this, &CompareSheet::follow);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, &CompareSheet::follow);
    // Nothing has been signalled yet, so this call fills in the first state; through fit it also
    // puts the widgets into the options and footer grids, which are empty until now.
    follow();
}

// Defined here because unique_ptr needs the complete CompareFolderModel to delete it, and the
// header only declares that class.
CompareSheet::~CompareSheet() = default;

QWidget* CompareSheet::header()
{
    auto* stack = new QVBoxLayout;
    stack->setContentsMargins(12, 12, 12, 12);
    stack->setSpacing(4);
    stack->addWidget(new ThemeText({.size = 13, .weight = QFont::DemiBold, .face = ThemeText::Face::interface,
                                    .tracking = true},
                                   localized(u"Compare Folders"_s)));
    auto* folders = new QHBoxLayout;
    folders->setSpacing(6);
    const ThemeText::Style path{.size = 10, .face = ThemeText::Face::interface, .tracking = true, .ink = dim(),
                                .elide = Qt::ElideLeft};
    leftPath_ = new ThemeText(path);
    rightPath_ = new ThemeText(path);
    // Ignored drops the text's own width from the layout, so a long path cannot push the other
    // aside. With equal stretch both get half of what the glyph leaves, and eliding on the left
    // keeps the end of the path readable.
    leftPath_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    rightPath_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    folders->addWidget(leftPath_, 1);
    folders->addWidget(new GlyphImage(u"arrow.left.arrow.right"_s, 10, Theme::textDim().resolve()), 0,
                       Qt::AlignVCenter);
    folders->addWidget(rightPath_, 1);
    stack->addLayout(folders);
    auto* widget = new QWidget;
    widget->setLayout(stack);
    return widget;
}

QWidget* CompareSheet::optionsBar()
{
    // The boxes and buttons below capture this raw pointer, so model_ must not be replaced once
    // they are built. Each box gets a getter and a setter, which leaves the option itself in the
    // model.
    CompareFolderModel* model = model_.get();
    showIdentical_ = new SmallCheck(u"Show identical"_s, {[model] { return model->showIdentical(); },
                                                          [model](bool on) { model->setShowIdentical(on); }});
    includeHidden_ = new SmallCheck(u"Include hidden"_s, {[model] { return model->includeHidden(); },
                                                          [model](bool on) { model->setIncludeHidden(on); }});
    checkContents_ = new SmallCheck(u"Check contents"_s, {[model] { return model->checkContents(); },
                                                          [model](bool on) { model->setCheckContents(on); }});
    checkContents_->setToolTip(localized(
        u"Files of the same size are compared byte by byte, whatever their dates. Cloud-only files are not read."_s));
    compare_ = new SheetButton(localized(u"Compare"_s), SheetButtonStyle::Weight::normal);
    connect(compare_, &QAbstractButton::clicked, this, [model] { model->runCompare(); });
    busy_ = new QProgressBar;
    // An empty range makes Qt show a busy animation instead of a percentage.
    busy_->setRange(0, 0);
    busy_->setTextVisible(false);
    busy_->setFixedSize(16, 6);
    stop_ = new SheetButton(localized(u"Stop"_s), SheetButtonStyle::Weight::normal);
    connect(stop_, &QAbstractButton::clicked, this, [model] { model->stopSync(); });
    optionControls_ = new QWidget;
    auto* flow = new FlowLayout(6, optionControls_);
    for (QWidget* control : std::initializer_list<QWidget*>{showIdentical_, includeHidden_, checkContents_, compare_,
                                                             busy_, stop_})
        flow->addWidget(control);
    summary_ = new ThemeText({.size = 10, .face = ThemeText::Face::interface, .tracking = true});

    options_ = new QWidget;
    // Stays empty here: where the controls and the summary go depends on their widths, and fit
    // adds them.
    auto* grid = new QGridLayout(options_);
    grid->setContentsMargins(14, 8, 14, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    return options_;
}

QWidget* CompareSheet::footer()
{
    CompareFolderModel* model = model_.get();
    QList<ThemedPicker::Option> options;
    for (const SyncDirection direction :
         {SyncDirection::leftToRight, SyncDirection::rightToLeft, SyncDirection::bidirectional}) {
        // The picker holds the direction as an int in a QVariant. The selection handler casts it
        // back and follow sets it the same way, so all three places must agree on the type.
        options.append({QVariant(int(direction)), direction == SyncDirection::leftToRight   ? u"Left to right"_s
                                                  : direction == SyncDirection::rightToLeft ? u"Right to left"_s
                                                                                           : u"Both ways (newer wins)"_s});
    }
    direction_ = new ThemedPicker(options, QVariant(int(model->direction())));
    connect(direction_, &ThemedPicker::selectionChanged, this,
            [model](const QVariant& value) { model->setDirection(SyncDirection(value.toInt())); });
    mirror_ = new SmallCheck(u"Mirror (extra files to Trash)"_s,
                             {[model] { return model->mirror(); }, [model](bool on) { model->setMirror(on); }});
    mirror_->setToolTip(localized(u"Files that exist only on the receiving side go to the Trash"_s));

    footerLeading_ = new QWidget;
    auto* leading = new QHBoxLayout(footerLeading_);
    leading->setContentsMargins(0, 0, 0, 0);
    leading->setSpacing(6);
    leading->addWidget(new ThemeText({.size = 12, .tracking = true}, localized(u"Direction"_s)));
    leading->addWidget(direction_);
    leading->addSpacing(12);
    leading->addWidget(mirror_);

    close_ = new SheetButton(localized(u"Close"_s), SheetButtonStyle::Weight::normal);
    undo_ = new SheetButton(localized(u"Undo Sync"_s), SheetButtonStyle::Weight::normal);
    sync_ = new SheetButton(localized(u"Synchronize"_s), SheetButtonStyle::Weight::primary);
    new ActiveToolDefaultAction(*sync_);
    connect(close_, &QAbstractButton::clicked, this, &CompareSheet::close);
    connect(undo_, &QAbstractButton::clicked, this, [model] { model->undoSync(); });
    connect(sync_, &QAbstractButton::clicked, this, [model] { model->synchronize(); });
    buttons_ = new QWidget;
    auto* buttons = new QHBoxLayout(buttons_);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    // The leading stretch pushes the buttons to the right edge of whatever cell fit gives this
    // row, wrapped or not.
    buttons->addStretch(1);
    buttons->addWidget(close_);
    buttons->addWidget(undo_);
    buttons->addWidget(sync_);

    footer_ = new QWidget;
    auto* grid = new QGridLayout(footer_);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    return footer_;
}

void CompareSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Called on each show; which of them starts a comparison is for the model to decide.
    model_->show();
    fit();
}

void CompareSheet::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    model_->hide();
}

void CompareSheet::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fit();
}

void CompareSheet::fit()
{
    // Which arrangement fits is measured at the present width, as long
    // translated labels may need the wrapped one.
    const int room = width() - 28;
    const int options = rowWidth({showIdentical_, includeHidden_, checkContents_, compare_, busy_, stop_}, 6);
    // 28 is the options grid's two side margins of 14, so 872 of 900 points remain. With 12 kept
    // free before the summary, controls of 600 and a summary of 260 just fit, and a summary of 261
    // wraps.
    const bool wrapOptions = options + 12 + summary_->sizeHint().width() > room;
    auto* optionGrid = static_cast<QGridLayout*>(options_->layout());
    // fit runs after every model signal, so the grid is rebuilt only when the arrangement changes.
    // The count test forces the first placement, as optionsWrapped_ starts false and a sheet that
    // needs no wrapping would otherwise stay empty.
    if (wrapOptions != optionsWrapped_ || optionGrid->count() == 0) {
        optionsWrapped_ = wrapOptions;
        optionGrid->removeWidget(optionControls_);
        optionGrid->removeWidget(summary_);
        if (wrapOptions) {
            optionGrid->addWidget(optionControls_, 0, 0);
            optionGrid->addWidget(summary_, 1, 0, Qt::AlignLeft);
        } else {
            // One row: the controls at their ideal width, the summary at the end.
            optionGrid->addWidget(optionControls_, 0, 0);
            optionGrid->addWidget(summary_, 0, 1, Qt::AlignRight | Qt::AlignVCenter);
        }
        optionControls_->setMinimumWidth(wrapOptions ? 0 : options);
        // Wrapped, the first column takes the full width for the flow. In one row the second takes
        // the slack, which puts the right-aligned summary at the far end.
        optionGrid->setColumnStretch(0, wrapOptions ? 1 : 0);
        optionGrid->setColumnStretch(1, wrapOptions ? 0 : 1);
    }

    const int leading = footerLeading_->sizeHint().width();
    const int buttons = rowWidth({close_, undo_, sync_}, 8);
    // 24 is the footer's two margins of 12, leaving 876 of 900 points; at least 16 must stay free
    // between the two halves.
    const bool wrapFooter = leading + 16 + buttons > width() - 24;
    auto* footerGrid = static_cast<QGridLayout*>(footer_->layout());
    if (wrapFooter != footerWrapped_ || footerGrid->count() == 0) {
        footerWrapped_ = wrapFooter;
        footerGrid->removeWidget(footerLeading_);
        footerGrid->removeWidget(buttons_);
        auto* leadingRow = static_cast<QHBoxLayout*>(footerLeading_->layout());
        // A QHBoxLayout can change its direction after it is built, so the same layout stacks the
        // label, the picker and the mirror box when wrapped, and no widget has to move to another
        // one.
        leadingRow->setDirection(wrapFooter ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        // In a vertical stack a widget without alignment may be drawn out to the full width;
        // AlignLeft keeps its ideal width. The empty alignment takes that back for the single row.
        leadingRow->setAlignment(direction_, wrapFooter ? Qt::AlignLeft : Qt::Alignment());
        leadingRow->setAlignment(mirror_, wrapFooter ? Qt::AlignLeft : Qt::Alignment());
        footerGrid->addWidget(footerLeading_, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
        footerGrid->addWidget(buttons_, wrapFooter ? 1 : 0, wrapFooter ? 0 : 1);
        footerGrid->setColumnStretch(wrapFooter ? 1 : 0, 0);
        footerGrid->setColumnStretch(wrapFooter ? 0 : 1, 1);
    }
}

// Hides QWidget::close, which is not virtual: the sheet doesn't close itself but asks its
// surroundings to dismiss it through the environment. The model is told first and nothing is
// touched after the handler returns. Without a handler only the model hears of it.
void CompareSheet::close()
{
    model_->hide();
    if (const auto dismiss = ViewEnvironment::value<SheetDismissKey>(*this))
        dismiss();
}

// Sets everything from the model's present state and doesn't ask which signal came, so signals may
// arrive in any order or more than once. Anything new that depends on the model belongs here, and
// its signal in the constructor's list.
void CompareSheet::follow()
{
    const CompareFolderModel& model = *model_;
    leftPath_->setText(pathText(nativePath(model.leftURL())));
    rightPath_->setText(pathText(nativePath(model.rightURL())));
    const CompareSheetText::Summary summary =
        CompareSheetText::summary(model.entries(), model.compared(), model.running());
    summary_->setText(summary.text);
    ThemeText::Style style = summary_->style();
    style.size = summary.identical ? 11 : 10;
    style.weight = summary.identical ? QFont::Medium : QFont::Normal;
    // The lambda is wrapped in std::function because both branches of the conditional need one
    // type, and dim() already returns that.
    style.ink = summary.identical ? std::function<QColor()>([] { return matchGreen(); }) : dim();
    summary_->setStyle(style);
    showIdentical_->update();
    includeHidden_->update();
    checkContents_->update();
    compare_->setEnabled(!model.running());
    busy_->setVisible(model.running());
    stop_->setVisible(model.syncing());
    logPanel_->setVisible(!model.log().isEmpty());
    // setPlainText drops the scroll position and the selection, so the text is replaced only when
    // it differs and other signals leave the reader's place alone.
    if (log_->toPlainText() != model.log())
        log_->setPlainText(model.log());
    direction_->setSelection(QVariant(int(model.direction())));
    // Only the enabled state depends on the direction; the model's mirror value is not changed.
    mirror_->setEnabled(model.direction() != SyncDirection::bidirectional);
    mirror_->update();
    undo_->setVisible(model.canUndoSync());
    undo_->setEnabled(!model.running());
    sync_->setEnabled(!model.entries().isEmpty() && !model.running() && !model.isStale());
    // Has to come last: the summary's text and font and the visibility of the busy bar, Stop and
    // Undo Sync set above all change the widths it measures.
    fit();
}

} // namespace tarnwick
