/*
 * Builds the tool page that compares two folders and synchronises them, and keeps its widgets in
 * step with a CompareFolderModel that the page owns. The constructor builds the cards in turn, and
 * the builders leave pointers to their widgets in members. Controls read and set the model through
 * callbacks, and the model's change signals lead back to follow(), which writes its state into the
 * widgets. follow() passes the rows to followList(), which ends in fitList(), and the footer to
 * followFooter(). Because follow() uses the widget pointers unchecked, it may run only after the
 * builders are done.
 */
#include "ui/compare/ComparePage.h"

#include "core/files/FolderPaths.h"
#include "core/theme/Appearance.h"
#include "core/theme/Theme.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "files/compare/SyncChecks.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "ui/compare/CompareEntryList.h"
#include "ui/compare/CompareFilterTiles.h"
#include "ui/compare/CompareFolderModel.h"
#include "ui/compare/CompareSheetText.h"
#include "ui/deck/DeckCard.h"
#include "ui/deck/DeckCardBackground.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckFlags.h"
#include "ui/deck/DeckFooter.h"
#include "ui/deck/DeckMainButton.h"
#include "ui/deck/DeckMenu.h"
#include "ui/deck/DeckPair.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/deck/DeckSwitchRow.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/Mono.h"
#include "ui/kit/RowOrColumnLayout.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/SmallCheck.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/tools/ToolTabHeader.h"
#include "ui/tools/ToolTabJob.h"

#include <QHBoxLayout>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Text = ThemeText::Style;

std::function<QColor()> dim() { return DeckColors::role(Theme::textDim()); }
// Wraps a colour that is already resolved, so it does not change with the theme. Callers have to
// set it again on a theme change, which happens because didChange runs follow() and that sets the
// styles anew.
std::function<QColor()> fixed(QColor colour)
{
    return [colour] { return colour; };
}

// Lets a builder return a layout as a widget. setLayout gives the box ownership of the layout and
// makes the box the parent of the widgets in it, so builders can create them without a parent. The
// layout's own margins are overwritten with zero, so padding must be set on a layout inside it.
// The box itself has no parent until the caller places it.
QWidget* bare(QLayout* layout)
{
    auto* box = new QWidget;
    layout->setContentsMargins(0, 0, 0, 0);
    box->setLayout(layout);
    return box;
}

// The log's card: the card fill on a rounded rectangle of radius 14.
class FilledCard : public QWidget {
protected:
    // Radius and fill are looked up at paint time, so a repaint is enough to pick up a changed
    // theme, including a switch between the glass and the plain card colour.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double radius = Theme::radius(14);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), radius, radius);
        painter.fillPath(shape, Theme::resolved().glass ? Theme::glassCard().resolve() : Theme::elevated().resolve());
    }
};

// The trailing slash has to go first: for /work/alpha/ RemoveFilename would otherwise drop only
// the empty name after the last slash and leave alpha itself. Stripped, the path is /work/alpha;
// removing the file name and the slash gives /work, so the card shows "work".
QString parentName(const QUrl& folder)
{
    return lastPathComponent(folder.adjusted(QUrl::StripTrailingSlash).adjusted(QUrl::RemoveFilename
                                                                                | QUrl::StripTrailingSlash));
}

} // namespace

// The model must exist before the body runs, because the builders capture its pointer and
// syncControls() reads the side names from it. The job's stop callback goes to model_->stop(),
// which covers a comparison as well as a sync or an undo.
ComparePage::ComparePage(AppState& app, ToolTab& tool, QWidget* parent)
    : QWidget(parent)
    , model_(std::make_unique<CompareFolderModel>(app, &tool))
    , job_(new ToolTabJob(*this, false, [] { return false; }, [this] { model_->stop(); }))
    , deck_(new ToolDeckScaffold(new ToolTabHeader(app, tool), DeckHead{}, kSpacing, kCompactSpacing,
                                 [this](double width) {
                                     // The width is kept because fitList() also runs from
                                     // followList(), when no new width is reported, and needs it
                                     // for the side columns.
                                     paneWidth_ = width;
                                     fitList();
                                 },
                                 this))
{
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(deck_);
    // The results come right under the two folders, so they show in a
    // pane of the window at its first size; the filter tiles, the options
    // and the paths follow them.
    deck_->addCard(folders());
    notCompared_ = new ThemeText({.size = 12, .tracking = true, .ink = [] { return Theme::warning(); }, .wraps = true});
    deck_->addCard(notCompared_);
    deck_->addCard(entryList());
    tiles_ = new CompareFilterTiles([this](CompareEntry::Filter filter) { model_->setFilter(filter); });
    deck_->addCard(tiles_);
    deck_->addCard(options());
    deck_->addCard(new DeckCard(u"Synchronize direction"_s, nullptr, syncControls()));
    deck_->addCard(buildLog());
    deck_->setFooter(footer());

    CompareFolderModel* model = model_.get();
    // The list can hold only signals without arguments, as its elements share one pointer type;
    // busyChanged(bool) does not fit. It is not needed either: busy is made up of running, syncing
    // and undoing, whose own signals are here. A new model property shown on the page needs its
    // signal added, or the page shows the old value until something else changes.
    for (const auto signal :
         {&CompareFolderModel::entriesChanged, &CompareFolderModel::runningChanged,
          &CompareFolderModel::comparedChanged, &CompareFolderModel::syncingChanged,
          &CompareFolderModel::undoingChanged, &CompareFolderModel::logChanged, &CompareFolderModel::optionsChanged,
          &CompareFolderModel::foldersChanged, &CompareFolderModel::lastSyncIDChanged,
          &CompareFolderModel::filterChanged, &CompareFolderModel::previewActionsChanged,
          &CompareFolderModel::lockedRowsChanged, &CompareFolderModel::contentProgressChanged})
        connect(model, signal, this, &ComparePage::follow);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, &ComparePage::follow);
    // follow() reads the compact and narrow flags afresh on each pass, so a change of flags needs
    // no handling beyond another pass.
    DeckFlags::watch(*this, [this] { follow(); });
    follow();
}

// As a member, the model is destroyed before QWidget's destructor deletes the child widgets. Their
// callbacks hold a plain pointer to the model, so nothing may invoke them at that late stage.
ComparePage::~ComparePage() = default;

// The two label pointers are passed by reference and filled in here, so one builder serves both
// the left and the right members. The labels stay without text until follow() sets it.
QWidget* ComparePage::folderCard(const QString& side, ThemeText*& name, ThemeText*& parent)
{
    auto* card = new DeckCardBackground({.outline = true, .padded = true});
    card->body().setSpacing(0);
    card->body().addWidget(new Mono(side));
    name = new ThemeText({.size = 13, .weight = QFont::Medium, .tracking = true, .elide = Qt::ElideMiddle});
    // With the Ignored policy the text's own width does not count in the layout. A long folder
    // name is then elided inside the card instead of pushing the card and the page wider.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    card->body().addWidget(name);
    parent = new ThemeText({.size = 11, .tracking = true, .ink = dim(), .elide = Qt::ElideRight});
    parent->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    parent->setContentsMargins(0, 5, 0, 0);
    card->body().addWidget(parent);
    return card;
}

QWidget* ComparePage::folders()
{
    return new DeckPair(folderCard(u"LEFT"_s, leftName_, leftParent_), folderCard(u"RIGHT"_s, rightName_, rightParent_));
}

QWidget* ComparePage::paths()
{
    auto* column = new QVBoxLayout;
    column->setSpacing(12);
    // Whether the paths are shown is state of the page, not of the model, so no signal announces
    // the change and the handler has to call follow() itself.
    paths_ = new DeckSecondaryButton(u"Show folder paths"_s, false, [this] {
        showPaths_ = !showPaths_;
        follow();
    });
    column->addWidget(paths_, 0, Qt::AlignLeft);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(4);
    // Eliding on the left keeps the end of a long path, where the folder's own name stands.
    const Text path{.size = 11, .face = ThemeText::Face::monospaced, .ink = dim(), .elide = Qt::ElideLeft};
    leftPath_ = new ThemeText(path);
    rightPath_ = new ThemeText(path);
    for (ThemeText* line : {leftPath_, rightPath_}) {
        line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        line->setTextInteractionFlags(Qt::TextSelectableByMouse);
        lines->addWidget(line);
    }
    pathsBox_ = bare(lines);
    column->addWidget(pathsBox_);
    return bare(column);
}

QWidget* ComparePage::options()
{
    CompareFolderModel* model = model_.get();
    // The boxes get a getter and a setter instead of a copy of the value. The model refuses an
    // option while it is busy; the getter then still returns the old value, so the box cannot show
    // a setting the model did not take.
    showIdentical_ = new SmallCheck(u"Show identical"_s, {[model] { return model->showIdentical(); },
                                                          [model](bool on) { model->setShowIdentical(on); }});
    includeHidden_ = new SmallCheck(u"Include hidden"_s, {[model] { return model->includeHidden(); },
                                                          [model](bool on) { model->setIncludeHidden(on); }});
    checkContents_ = new SmallCheck(u"Check contents"_s, {[model] { return model->checkContents(); },
                                                          [model](bool on) { model->setCheckContents(on); }});
    checkContents_->setToolTip(localized(
        u"Files of the same size are compared byte by byte, whatever their dates. Cloud-only files are not read."_s));
    auto* group = new QWidget;
    auto* flow = new FlowLayout(14, group);
    for (QWidget* box : std::initializer_list<QWidget*>{showIdentical_, includeHidden_, checkContents_})
        flow->addWidget(box);
    // The row's ideal width is the three boxes side by side.
    group->setMinimumWidth(0);
    again_ = new DeckSecondaryButton(u"Compare again"_s, false, [model] { model->runCompare(); });
    auto* box = new QWidget;
    new RowOrColumnLayout(group, again_, 20, 12, box);
    auto* column = new QVBoxLayout;
    column->setSpacing(16);
    column->addWidget(box);
    column->addWidget(paths());
    return bare(column);
}

QWidget* ComparePage::entryList()
{
    auto* column = new QVBoxLayout;
    column->setSpacing(0);

    // The header is a widget of its own so that followList() can hide the titles and the rule
    // together on a narrow page.
    columnHeader_ = new QWidget;
    auto* head = new QVBoxLayout(columnHeader_);
    head->setContentsMargins(0, 0, 0, 0);
    head->setSpacing(0);
    auto* titles = new QHBoxLayout;
    titles->setContentsMargins(12, 0, 12, 10);
    titles->setSpacing(12);
    const Text caption{.size = 12, .tracking = true, .ink = dim()};
    titles->addWidget(new ThemeText(caption, localized(u"File / folder"_s)), 1);
    headerLeft_ = new ThemeText({.size = 12, .tracking = true, .ink = dim(), .elide = Qt::ElideMiddle});
    headerRight_ = new ThemeText({.size = 12, .tracking = true, .ink = dim(), .elide = Qt::ElideMiddle});
    // Right alignment goes with the fixed width fitList() gives these titles: it is the same side
    // width the delegate gets, which keeps the titles over the columns of the rows.
    for (ThemeText* side : {headerLeft_, headerRight_}) {
        side->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        titles->addWidget(side);
    }
    head->addLayout(titles);
    auto* rule = new QWidget;
    rule->setFixedHeight(1);
    rule->setAutoFillBackground(true);
    // followList() finds the rule by this name to recolour it, so the two strings must stay equal.
    // The colour is set through the Window role, which shows only because autoFillBackground is
    // on.
    rule->setObjectName(u"rule"_s);
    head->addWidget(rule);
    column->addWidget(columnHeader_);

    progressRow_ = new QWidget;
    auto* progress = new QHBoxLayout(progressRow_);
    progress->setContentsMargins(12, 12, 12, 12);
    progress->setSpacing(10);
    auto* spinner = new QProgressBar;
    // An empty range makes QProgressBar show a busy indicator, as this row has no fraction to
    // give.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(16, 6);
    progress->addWidget(spinner, 0, Qt::AlignVCenter);
    progressText_ = new ThemeText({.size = 12, .ink = dim(), .elide = Qt::ElideMiddle});
    progressText_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    progress->addWidget(progressText_, 1);
    column->addWidget(progressRow_);

    messageRow_ = new QWidget;
    auto* message = new QHBoxLayout(messageRow_);
    message->setContentsMargins(12, 18, 12, 18);
    message->setSpacing(6);
    messageSymbol_ = new GlyphImage(u"checkmark.circle.fill"_s, 13);
    message->addWidget(messageSymbol_, 0, Qt::AlignVCenter);
    messageText_ = new ThemeText({.size = 13, .weight = QFont::Medium});
    message->addWidget(messageText_, 1);
    column->addWidget(messageRow_);

    rows_ = new CompareEntryListModel(this);
    delegate_ = new CompareEntryDelegate(this);
    list_ = new QListView;
    list_->setModel(rows_);
    list_->setItemDelegate(delegate_);
    // The rows are only for reading, so they take neither selection nor focus. No horizontal
    // scroll bar is needed because fitList() lays the rows out at the width of the viewport.
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The view and its viewport fill their backgrounds separately, so both are turned off to let
    // what lies behind the list show through.
    list_->viewport()->setAutoFillBackground(false);
    list_->setAutoFillBackground(false);
    list_->setStyleSheet(u"QListView { background: transparent; }"_s);
    column->addWidget(list_);
    return bare(column);
}

QWidget* ComparePage::syncControls()
{
    CompareFolderModel* model = model_.get();
    auto* stack = new QVBoxLayout;
    stack->setSpacing(16);
    // The names the menu was built with are remembered so that follow() can tell when its titles
    // are out of date. The stack is kept too, as the new menu has to take the old one's place in
    // it.
    menuNames_ = CompareSheetText::sideNames(model->leftURL(), model->rightURL());
    direction_ = directionMenu(menuNames_);
    stack->addWidget(direction_);
    syncStack_ = stack;
    mirror_ = new DeckSwitchRow(u"Mirror"_s, u"Files that exist only on the receiving side go to the Trash"_s,
                                {[model] { return model->mirror(); }, [model](bool on) { model->setMirror(on); }});
    stack->addWidget(mirror_);
    preview_ = new ThemeText({.size = 12, .tracking = true, .ink = dim(), .wraps = true});
    newer_ = new ThemeText({.size = 12, .tracking = true, .ink = [] { return Theme::warning(); }, .wraps = true});
    locked_ = new ThemeText({.size = 12, .tracking = true, .ink = [] { return Theme::danger(); }, .wraps = true});
    for (ThemeText* text : {preview_, newer_, locked_}) {
        text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        stack->addWidget(text);
    }
    undo_ = new DeckSecondaryButton(u"Undo Sync"_s, true, [model] { model->undoSync(); });
    stack->addWidget(undo_, 0, Qt::AlignLeft);
    return bare(stack);
}

// The direction travels as an int inside a QVariant, and the getter and the choices must use the
// same cast for the current choice to be found. With the sides named Photos and Backup the titles
// read "Photos → Backup", "Backup → Photos" and "Both ways (newer wins)". The names are fixed at
// construction, hence the replacement in follow().
DeckMenu* ComparePage::directionMenu(const CompareSheetText::SideNames& names)
{
    CompareFolderModel* model = model_.get();
    return new DeckMenu({[model] { return QVariant(int(model->direction())); },
                         [model](const QVariant& value) { model->setDirection(SyncDirection(value.toInt())); }},
                        {{QVariant(int(SyncDirection::leftToRight)), names.left + u" → "_s + names.right},
                         {QVariant(int(SyncDirection::rightToLeft)), names.right + u" → "_s + names.left},
                         {QVariant(int(SyncDirection::bidirectional)), u"Both ways (newer wins)"_s}},
                        true, true);
}

QWidget* ComparePage::buildLog()
{
    auto* card = new FilledCard;
    auto* inside = new QVBoxLayout(card);
    inside->setContentsMargins(14, 14, 14, 14);
    log_ = new ThemeText({.size = 11, .face = ThemeText::Face::monospaced, .ink = dim(), .wraps = true});
    log_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    log_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    inside->addWidget(log_);
    // follow() hides the whole card, not just the text: with an empty log the margins alone would
    // leave a filled strip 28 high.
    logCard_ = card;
    return card;
}

QWidget* ComparePage::footer()
{
    auto* leading = new QHBoxLayout;
    leading->setSpacing(16);
    footerButton_ = new DeckSecondaryButton(u"Close"_s, false, [this] { footerAction(); });
    footerStatus_ = new ThemeText({.size = 12, .tracking = true, .ink = dim(), .elide = Qt::ElideMiddle});
    footerStatus_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    leading->addWidget(footerButton_, 0, Qt::AlignVCenter);
    leading->addWidget(footerStatus_, 1, Qt::AlignVCenter);
    // The returned task is not awaited. The course and the outcome of the run reach the page
    // through the model's signals.
    sync_ = new DeckMainButton(u"Synchronize"_s, false, u"arrow.triangle.2.circlepath"_s, false,
                               [this] { model_->synchronize(); });
    return new DeckFooter(bare(leading), sync_);
}

// One button does three jobs. The tests come in the same order as in followFooter(), which sets
// the label, so the action matches the word on the button; change both together. When nothing
// runs, the button closes through the dismiss function of the surrounding environment, and does
// nothing where none is set.
void ComparePage::footerAction()
{
    CompareFolderModel& model = *model_;
    if (model.syncing() || model.undoing())
        model.stopSync();
    else if (model.running())
        model.stopCompare();
    else if (const auto dismiss = ViewEnvironment::value<SheetDismissKey>(*this))
        dismiss();
}

// Qt sends this again whenever the page comes back into view, so the model's show() has to bear
// repeated calls; it is meant to compare only the first time.
void ComparePage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    model_->show();
}

void ComparePage::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    model_->hide();
}

// Rewrites the page from the model's present state, whichever signal came, so the order of signals
// does not matter and an extra call does no harm. The model is held by const reference: a pass
// that set an option would raise a signal and start another pass.
void ComparePage::follow()
{
    const CompareFolderModel& model = *model_;
    const CompareSheetText::SideNames names = CompareSheetText::sideNames(model.leftURL(), model.rightURL());

    DeckHead head;
    if (const std::optional<CompareSheetText::PhaseLabel> phase = CompareSheetText::phaseLabel(model)) {
        head.state = phase->word;
        if (phase->ink == CompareSheetText::Ink::signal)
            head.stateColor = signalOrange();
        else if (phase->ink == CompareSheetText::Ink::match)
            head.stateColor = matchGreen();
    }
    // The count appears only after a comparison, so that a 0 in the head means no differences and
    // not that nothing has been compared yet.
    if (model.compared())
        head.count = int(model.differenceCount());
    // Content progress alone can bring a pass up to ten times a second, so the head is set only
    // when it really differs.
    if (!(head == deck_->head()))
        deck_->setHead(head);

    const bool compact = DeckFlags::compact(*this);
    leftName_->setText(lastPathComponent(model.leftURL()));
    rightName_->setText(lastPathComponent(model.rightURL()));
    for (ThemeText* name : {leftName_, rightName_})
        name->setContentsMargins(0, compact ? 4 : 14, 0, 0);
    leftParent_->setText(parentName(model.leftURL()));
    rightParent_->setText(parentName(model.rightURL()));
    // A compact page keeps its height for the results: the parents are in
    // the folder paths below them.
    for (ThemeText* parent : {leftParent_, rightParent_})
        parent->setVisible(!compact);
    // The button names what a click will do, not the present state. Its text changes in length, so
    // the layout is told to ask for its size again.
    paths_->setText(localized(showPaths_ ? u"Hide folder paths"_s : u"Show folder paths"_s));
    paths_->updateGeometry();
    pathsBox_->setVisible(showPaths_);
    leftPath_->setText(pathText(nativePath(model.leftURL())));
    rightPath_->setText(pathText(nativePath(model.rightURL())));

    // A repaint is enough, since the boxes read their values from the model through their getters.
    for (SmallCheck* box : {showIdentical_, includeHidden_, checkContents_})
        box->update();
    again_->setEnabled(!model.running() && !model.syncing());

    // The tiles are built from the full list of entries, not from the filtered group, so choosing
    // a filter does not take away what the other tiles are made from.
    tiles_->setTiles(CompareSheetText::filterTiles(model.entries(), model.showIdentical(), names), model.filter(),
                     DeckFlags::narrow(*this), compact);
    const std::optional<QString> note = CompareSheetText::notComparedNote(model.entries());
    notCompared_->setText(note.value_or(QString()));
    notCompared_->setVisible(note.has_value());

    followList();

    // The menu's titles carry the side names, so a new pair of names gets a new menu.
    if (names != menuNames_) {
        menuNames_ = names;
        DeckMenu* menu = directionMenu(names);
        // replaceWidget needs the old menu still in the layout and hands back only its layout
        // item, which the caller owns. The menu widget is not deleted with that item, so it goes
        // separately, and only then does the member point to the new one.
        delete syncStack_->replaceWidget(direction_, menu);
        delete direction_;
        direction_ = menu;
    }
    // Set after the possible swap, so that a newly made menu gets the right state as well.
    direction_->setEnabled(!model.syncing());
    // The model keeps the mirror setting when the direction is both ways, though it has no effect
    // there. The switch is only disabled, and the earlier choice is back once a one-way direction
    // is picked.
    mirror_->setEnabled(model.direction() != SyncDirection::bidirectional && !model.syncing());
    mirror_->toggle().update();
    // This gates the preview sentence and both warnings: they need a finished comparison with at
    // least one difference. Matching folders therefore show none of the three, even though
    // previewSummary() would still return a sentence.
    const bool preview = model.compared() && model.differenceCount() > 0;
    preview_->setVisible(preview);
    preview_->setText(model.previewSummary());
    const std::optional<QString> newer =
        preview ? FolderCompare::newerWarning(model.previewActions(), model.direction()) : std::nullopt;
    newer_->setText(newer.value_or(QString()));
    newer_->setVisible(newer.has_value());
    const std::optional<QString> locked =
        preview ? FolderCompare::lockedNote(model.lockedRows().size()) : std::nullopt;
    locked_->setText(locked.value_or(QString()));
    locked_->setVisible(locked.has_value());
    undo_->setVisible(model.canUndoSync() && !model.syncing() && !model.undoing());
    undo_->setEnabled(!model.running());

    logCard_->setVisible(!model.log().isEmpty());
    log_->setText(model.log());

    followFooter();
    job_->setBusy(model.busy());
}

// Chooses between the progress row, a message and the rows. It uses the filtered group for the
// rows, but the unfiltered entries to decide about progress and the message.
void ComparePage::followList()
{
    const CompareFolderModel& model = *model_;
    const bool narrow = DeckFlags::narrow(*this);
    const CompareSheetText::SideNames names = CompareSheetText::sideNames(model.leftURL(), model.rightURL());
    const QList<CompareEntry> group = CompareSheetText::group(model.entries(), model.filter());

    columnHeader_->setVisible(!narrow);
    headerLeft_->setText(names.left);
    headerRight_->setText(names.right);
    QWidget* rule = columnHeader_->findChild<QWidget*>(u"rule"_s);
    QPalette line = rule->palette();
    line.setColor(QPalette::Window, Theme::stroke().resolve());
    rule->setPalette(line);

    // The row appears only while there is nothing to list. When entries are present during a
    // comparison, the list keeps its place and the footer alone tells the progress. The message is
    // held back while running, so that a verdict such as identical does not stand beside a
    // comparison still under way.
    progressRow_->setVisible(model.running() && model.entries().isEmpty());
    progressText_->setText(CompareSheetText::comparingStatus(model.contentProgress()));
    const std::optional<CompareSheetText::ListMessage> message =
        model.running() ? std::nullopt : CompareSheetText::listMessage(model.entries(), group.size(), model.compared());
    messageRow_->setVisible(message.has_value());
    if (message) {
        const QColor ink = message->identical ? matchGreen() : Theme::textDim().resolve();
        // The cast is unchecked and relies on entryList() creating a GlyphImage here; another kind
        // of widget there would break it.
        auto* symbol = static_cast<GlyphImage*>(messageSymbol_);
        symbol->setSymbol(message->identical ? u"checkmark.circle.fill"_s : u"line.3.horizontal.decrease"_s);
        symbol->setInk(ink);
        messageText_->setText(message->text);
        Text style = messageText_->style();
        style.ink = fixed(ink);
        messageText_->setStyle(style);
    }

    // Group, warnings, locks and names are handed over in one call, so the rows are not drawn from
    // a mix of old and new state.
    rows_->setRows({.group = group,
                    .newer = FolderCompare::newerOverwrites(model.previewActions()),
                    .locked = model.lockedRows(),
                    .names = names,
                    .narrow = narrow});
    list_->setVisible(!group.isEmpty());
    // Must follow setRows(), because the height is measured from the rows now in the list model.
    fitList();
}

void ComparePage::fitList()
{
    // The scaffold's width callback is set up before entryList() has run, so a width may arrive
    // when there is no list to fit yet. The width is stored by then, and the constructor's
    // follow() does the fitting.
    if (!delegate_)
        return;
    const int side = CompareEntryDelegate::sideWidth(paneWidth_);
    const bool narrow = DeckFlags::narrow(*this);
    // Before the first layout the viewport may have no width, and the pane's width stands in for
    // it. The delegate needs its layout before the loop below asks it for row heights.
    delegate_->setLayout(list_->viewport()->width() > 0 ? list_->viewport()->width() : int(paneWidth_), side, narrow);
    for (ThemeText* title : {headerLeft_, headerRight_})
        title->setFixedWidth(side);
    // The list is as tall as its rows up to its cap, and scrolls beyond.
    int height = 0;
    // Measuring stops at the cap, so a list of thousands of rows costs no more than the few that
    // fit. If the cap were 300 and rows 40 high, the loop would end after eight rows at 320, and
    // the minimum would cut that to 300. Without rows the height is 0.
    QStyleOptionViewItem option;
    for (int row = 0; row < rows_->rowCount() && height < kListHeight; ++row)
        height += delegate_->sizeHint(option, rows_->index(row)).height();
    list_->setFixedHeight(std::min(height, kListHeight));
}

void ComparePage::followFooter()
{
    const CompareFolderModel& model = *model_;
    Text style = footerStatus_->style();
    // The ink starts from dim on each pass; otherwise the green of a matching result would stay on
    // for the texts that follow it.
    style.ink = dim();
    if (model.syncing() || model.undoing()) {
        footerButton_->setText(localized(u"Stop"_s));
        footerStatus_->setText(localized(model.undoing() ? u"Undoing…"_s : u"Synchronizing…"_s));
    } else if (model.running()) {
        footerButton_->setText(localized(u"Stop"_s));
        footerStatus_->setText(CompareSheetText::comparingStatus(model.contentProgress()));
    } else {
        footerButton_->setText(localized(u"Close"_s));
        if (!model.compared()) {
            footerStatus_->setText(QString());
        } else if (const qint64 differences = model.differenceCount(); differences > 0) {
            // Only a finished comparison gets here, so no differences can be reported as a match;
            // before the first result the status stays blank.
            footerStatus_->setText(countPhrase(differences, u"difference"_s));
        } else {
            footerStatus_->setText(localized(u"Identical — the folders match"_s));
            style.ink = fixed(matchGreen());
        }
    }
    footerStatus_->setStyle(style);
    footerButton_->updateGeometry();
    sync_->setActionEnabled(model.canSynchronize());
}

} // namespace tarnwick
