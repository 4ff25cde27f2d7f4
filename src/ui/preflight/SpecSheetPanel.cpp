/*
 * Mirrors a SpecSheetModel in a column of widgets and passes the user's choices back to it. Input
 * goes one way: choosers and row clicks write to the model, and its change signals then run the
 * follow methods, which read the model afresh and fill or hide their blocks. The constructor
 * builds every block once; later only visibility, texts and the lines for unreadable cells change.
 * A new result passes through followResult into followSelected, so the rows are in place before
 * the opened one is looked up.
 */
#include "ui/preflight/SpecSheetPanel.h"

#include "checks/preflight/PreflightSheetState.h"
#include "checks/specs/SpecPanelTexts.h"
#include "checks/specs/SpecSheetModel.h"
#include "core/files/FolderPaths.h"
#include "core/theme/ThemeRoles.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/Mono.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/preflight/PreflightNoticeBox.h"
#include "ui/preflight/PreflightResultArea.h"
#include "ui/preflight/SpecExtrasCard.h"
#include "ui/preflight/SpecRowList.h"
#include "ui/preflight/SpecRowModel.h"
#include "ui/preflight/SpecSourceCard.h"
#include "ui/preflight/SpecSummaryCard.h"

#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

ThemeText* noteText()
{
    return new ThemeText({.size = 12, .tracking = true, .wraps = true});
}

// A notice's column: its parts 6 apart.
QVBoxLayout* noticeColumn(QWidget* box)
{
    auto* column = new QVBoxLayout(box);
    column->setSpacing(6);
    return column;
}

} // namespace

SpecSheetPanel::SpecSheetPanel(PreflightSheetState& state, ChooseSheet sheetChooser, ChooseFolder folderChooser,
                               QWidget* parent)
    : QWidget(parent),
      state_(state),
      spec_(state.spec()),
      chooseSheet_(std::move(sheetChooser)),
      chooseFolder_(std::move(folderChooser)),
      column_(new QVBoxLayout(this))
{
    column_->setContentsMargins(0, 0, 0, 0);
    source_ = new SpecSourceCard(spec_, [this] { chooseSheet(); }, [this] { chooseFolder(); });
    column_->addWidget(source_);

    errorBox_ = new PreflightNoticeBox([] { return Theme::danger(); }, PreflightNoticeBox::kErrorOpacity);
    errorText_ = noteText();
    noticeColumn(errorBox_)->addWidget(errorText_);
    column_->addWidget(errorBox_);

    unusedNote_ = new PreflightNoticeBox([] { return Theme::warning(); }, PreflightNoticeBox::kWarningOpacity);
    QVBoxLayout* unused = noticeColumn(unusedNote_);
    unusedCaption_ = new Mono(QString());
    unused->addWidget(unusedCaption_);
    unusedText_ = noteText();
    unused->addWidget(unusedText_);
    column_->addWidget(unusedNote_);

    unreadableNote_ = new PreflightNoticeBox([] { return Theme::warning(); }, PreflightNoticeBox::kWarningOpacity);
    QVBoxLayout* unreadable = noticeColumn(unreadableNote_);
    unreadableCaption_ = new Mono(QString());
    unreadable->addWidget(unreadableCaption_);
    // The lines get a body of their own so that followTable can empty its layout without touching
    // the caption above.
    unreadableBody_ = new QWidget;
    auto* cells = new QVBoxLayout(unreadableBody_);
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setSpacing(6);
    unreadable->addWidget(unreadableBody_);
    column_->addWidget(unreadableNote_);

    results_ = new QWidget;
    resultsColumn_ = new QVBoxLayout(results_);
    resultsColumn_->setContentsMargins(0, 0, 0, 0);
    summary_ = new SpecSummaryCard;
    resultsColumn_->addWidget(summary_);
    rowList_ = new SpecRowList;
    connect(rowList_, &SpecRowList::opened, this, &SpecSheetPanel::open);
    resultsColumn_->addWidget(rowList_);
    extras_ = new SpecExtrasCard;
    resultsColumn_->addWidget(extras_);
    fileCaption_ = new Mono(QString());
    resultsColumn_->addWidget(fileCaption_);
    // Looks the opened row up again at each call instead of keeping a pointer into a result that
    // may be replaced. Without a result, an opened row or a report in that row, the answer is
    // nullopt.
    reportArea_ = new PreflightResultArea(state_, [this]() -> std::optional<Preflight::Report> {
        const std::optional<SpecCheck::Result>& result = spec_.result();
        const SpecCheck::RowResult* row = result ? SpecPanelTexts::opened(*result, spec_.selected()) : nullptr;
        return row ? row->report : std::nullopt;
    });
    resultsColumn_->addWidget(reportArea_);
    column_->addWidget(results_);

    connect(&spec_, &SpecSheetModel::errorChanged, this, &SpecSheetPanel::followError);
    connect(&spec_, &SpecSheetModel::tableChanged, this, &SpecSheetPanel::followTable);
    connect(&spec_, &SpecSheetModel::resultChanged, this, &SpecSheetPanel::followResult);
    connect(&spec_, &SpecSheetModel::selectedChanged, this, &SpecSheetPanel::followSelected);
    ViewEnvironment::follow<FormCompactKey>(*this, [this] { relayout(); });
    // The signals tell only of later changes, so what the model already holds is shown by hand
    // here. This comes last because relayout and the follow methods use the blocks built above.
    // followSelected is not called, as followResult ends in it.
    relayout();
    followError();
    followTable();
    followResult();
}

QCoro::Task<> SpecSheetPanel::chooseSheet()
{
    // The panel may be destroyed while the chooser is open. After the wait, members are reached
    // only through this pointer, once it has been checked.
    const QPointer<SpecSheetPanel> self(this);
    FileOps::FilesQuestion question;
    if (spec_.sheet())
        question.startFolder = fileURL(parentPath(*spec_.sheet()));
    else if (spec_.folder())
        question.startFolder = *spec_.folder();
    question.confirmTitle = localized(u"Choose"_s);
    question.oneFile = true;
    question.nameFilters = {localized(u"Spec sheets"_s) + u" (*.xlsx *.xlsm *.csv *.tsv *.gsheet)"_s};
    QCoro::Task<QList<QUrl>> asking = chooseSheet_(std::move(question));
    const QList<QUrl> chosen = co_await asking;
    // The panel is checked first, then the answer: an empty list means that nothing was chosen,
    // and the model stays as it was.
    if (!self || chosen.isEmpty())
        co_return;
    self->spec_.load(chosen.first());
}

QCoro::Task<> SpecSheetPanel::chooseFolder()
{
    const QPointer<SpecSheetPanel> self(this);
    // With no folder set yet, the question carries an empty QUrl as its start.
    FileOps::FolderQuestion question{spec_.folder().value_or(QUrl()), localized(u"Choose"_s)};
    QCoro::Task<std::optional<QUrl>> asking = chooseFolder_(std::move(question));
    const std::optional<QUrl> chosen = co_await asking;
    if (!self || !chosen)
        co_return;
    self->spec_.setFolder(*chosen);
}

void SpecSheetPanel::open(int row)
{
    // This is a public method, so the row may come from a caller other than the list; a number
    // outside the rows is ignored before it can reach QList::at.
    if (row < 0 || row >= rowList_->rows().rowCount())
        return;
    const SpecRowModel::Row& opened = rowList_->rows().row(row);
    // The id is copied into the argument, so nothing that selectedChanged sets off depends on the
    // reference into the model's rows.
    spec_.setSelected(opened.hasReport ? std::optional(opened.id) : std::nullopt);
    state_.setPage(0);
}

void SpecSheetPanel::followError()
{
    const std::optional<QString>& error = spec_.error();
    errorText_->setText(error.value_or(QString()));
    errorBox_->setVisible(error.has_value());
}

void SpecSheetPanel::followTable()
{
    const std::optional<SpecSheet::Table>& table = spec_.table();
    const QStringList unused = table ? table->unusedColumns : QStringList();
    // With no unused columns the note is only hidden; its old words stay in it until the next
    // table that has some.
    unusedNote_->setVisible(!unused.isEmpty());
    if (!unused.isEmpty()) {
        unusedCaption_->setText(SpecPanelTexts::unusedColumnsCaption(unused.size()));
        unusedText_->setText(SpecPanelTexts::unusedColumnsText(unused));
    }
    QLayout* cells = unreadableBody_->layout();
    // takeAt hands the layout item over to the caller and leaves its widget alive, so both are
    // deleted here, the widget first because it is reached through the item. The loop ends when
    // takeAt(0) returns null.
    while (QLayoutItem* item = cells->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The pointers in this list were just deleted with their widgets, so it is cleared even when
    // the new table brings no warnings and the method returns early.
    unreadableLines_.clear();
    const QList<SpecSheet::Warning> warnings = table ? table->warnings : QList<SpecSheet::Warning>();
    unreadableNote_->setVisible(!warnings.isEmpty());
    if (warnings.isEmpty())
        return;
    unreadableCaption_->setText(SpecPanelTexts::unreadableCellsCaption(warnings.size()));
    for (const SpecSheet::Warning& warning : warnings) {
        ThemeText* line = noteText();
        line->setText(warning.label());
        cells->addWidget(line);
        unreadableLines_.append(line);
    }
}

void SpecSheetPanel::followResult()
{
    const std::optional<SpecCheck::Result>& result = spec_.result();
    results_->setVisible(result.has_value());
    if (result) {
        summary_->show(*result);
        // The selection goes in with the rows, so they are right from the first paint; the
        // setSelected call in followSelected then finds nothing changed and returns.
        rowList_->rows().show(result->rows, spec_.selected());
        extras_->show(result->extras);
        extras_->setVisible(!result->extras.isEmpty());
    } else {
        // Empties the hidden list as well, so that no rows of an earlier result remain and open()
        // turns down every row number.
        rowList_->rows().show({}, std::nullopt);
    }
    followSelected();
}

void SpecSheetPanel::followSelected()
{
    rowList_->rows().setSelected(spec_.selected());
    const std::optional<SpecCheck::Result>& result = spec_.result();
    // A selected id alone is not enough: without a result, or when `opened` finds no row for it,
    // the caption is hidden.
    const SpecCheck::RowResult* row = result ? SpecPanelTexts::opened(*result, spec_.selected()) : nullptr;
    fileCaption_->setVisible(row != nullptr);
    if (row)
        fileCaption_->setText(localized(SpecPanelTexts::fileCaption(*row)));
    // Runs even when no row is opened, since the area gets its report through the function passed
    // at construction and must ask again to drop the old one.
    reportArea_->refresh();
}

void SpecSheetPanel::relayout()
{
    const bool compact = ViewEnvironment::value<FormCompactKey>(*this);
    // The outer and the results column share one spacing, so the blocks inside results_ stand as
    // far apart as those around it: 12 when compact, otherwise 16.
    const int spacing = compact ? 12 : 16;
    column_->setSpacing(spacing);
    resultsColumn_->setSpacing(spacing);
    const int padding = compact ? 14 : 18;
    // Each box has its layout from noticeColumn; a box added here without one would give a null
    // layout().
    for (QWidget* box : {static_cast<QWidget*>(errorBox_), static_cast<QWidget*>(unusedNote_),
                         static_cast<QWidget*>(unreadableNote_)})
        box->layout()->setContentsMargins(padding, padding, padding, padding);
    // Changes the rows' padding and thereby the list's height; SpecRowList ignores an unchanged
    // flag, so relayout can run repeatedly.
    rowList_->setCompact(compact);
}

} // namespace tarnwick
