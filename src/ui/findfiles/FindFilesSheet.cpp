/*
 * Puts a file search form and its results on screen, either as a fixed-size sheet or, when given a
 * tool tab, as a scrolling page inside a pane. Edits are written into `form_`, `startSearch` hands
 * its query to the runner, and the runner's signals come back to the results model and to
 * `refresh`, which redraws the state from scratch. `refreshFolder` separately keeps the displayed
 * folder in step with the tab that would be searched. The two layouts fill many of the same
 * members, and the later methods tell them apart by `tool_` or by members that only the tab layout
 * sets. One of the layouts has to be built before any refresh runs, because the refreshes use its
 * widgets unchecked.
 */
#include "ui/findfiles/FindFilesSheet.h"

#include "core/files/FolderPaths.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "core/theme/ThemeRoles.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "search/files/FileSearchRunner.h"
#include "state/AppState.h"
#include "state/chrome/WindowBars.h"
#include "state/tools/ToolTabs.h"
#include "ui/deck/ActiveToolDefaultAction.h"
#include "ui/deck/DeckCard.h"
#include "ui/deck/DeckExpandRow.h"
#include "ui/deck/DeckField.h"
#include "ui/deck/DeckFooter.h"
#include "ui/deck/DeckHead.h"
#include "ui/deck/DeckMainButton.h"
#include "ui/deck/DeckPair.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/deck/DeckSwitchRow.h"
#include "ui/findfiles/FindFilesFormRow.h"
#include "ui/findfiles/FindFilesHitsTable.h"
#include "ui/findfiles/FindFilesResultsModel.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/DelayedFocus.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/ReturnInField.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SheetTextField.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/SmallCheck.h"
#include "ui/kit/ThemeDivider.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ToolEmptyState.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/tools/ToolTabHeader.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarnwick {
namespace {

// Placeholder of the name field in both layouts. In the tab, `refreshFields` swaps it for another
// word while the name is a regular expression.
const QString kNamePrompt = QStringLiteral("*.txt;*.md|*~.tmp");

// Returns a function instead of a colour, so the theme is asked at the time of the call and not
// once when a label is built.
std::function<QColor()> dim()
{
    return [] { return Theme::textDim().resolve(); };
}

} // namespace

FindFilesSheet::FindFilesSheet(AppState& app, ToolTab* tool, QWidget* parent)
    : QWidget(parent), app_(app), runner_(app.search()), tool_(tool)
{
    model_ = new FindFilesResultsModel(runner_.results(), this);
    // Connected before `refresh` is: Qt calls directly connected slots in the order of connection,
    // so the rows are already in the model when `refresh` brings the table to the front.
    connect(&runner_, &FileSearchRunner::resultsChanged, model_, &FindFilesResultsModel::hitsChanged);
    if (tool_)
        buildTab();
    else
        buildSheet();

    // All of these lead to the same slot, which reads the runner's whole state again, so it
    // doesn't matter which signal comes first or how many come together.
    for (const auto changed : {&FileSearchRunner::resultsChanged, &FileSearchRunner::isRunningChanged,
                               &FileSearchRunner::scannedChanged, &FileSearchRunner::currentFolderChanged,
                               &FileSearchRunner::errorTextChanged, &FileSearchRunner::hitLimitChanged})
        connect(&runner_, changed, this, &FindFilesSheet::refresh);
    // The searched tab can change with the active side or with the active tab of a pane, so both
    // are followed. A change of folder within the tab is followed by `refreshFolder` itself.
    connect(&app_, &AppState::activeSideChanged, this, &FindFilesSheet::refreshFolder);
    for (const PaneSide side : PaneSide::allCases)
        connect(&app_.pane(side), &PaneModel::activeIndexChanged, this, &FindFilesSheet::refreshFolder);
    if (tool_) {
        connect(tool_, &ToolTab::sourceTabChanged, this, &FindFilesSheet::refreshFolder);
        // Queued, as a seed handed over while the tab is being set up is
        // taken once the view is in place.
        connect(tool_, &ToolTab::seedRevisionChanged, this, &FindFilesSheet::takeTabSeed, Qt::QueuedConnection);
    }
    refreshFolder();
    refresh();
}

FindFilesSheet::~FindFilesSheet() = default;

// Builds a check box bound to one boolean of the query through a member pointer: the first
// function reads it, the second writes it. The box keeps no copy of its own here, so a change made
// elsewhere in the form shows at its next paint. The widget has no parent until the caller's
// layout takes it.
QWidget* FindFilesSheet::check(const QString& caption, const char* name, bool SearchQuery::*field)
{
    auto* box = new SmallCheck(localized(caption), {[this, field] { return form_.query.*field; },
                                                    [this, field](bool on) {
                                                        form_.query.*field = on;
                                                        // Other fields depend on the switches: turning on
                                                        // Regex changes a placeholder in the tab, for
                                                        // instance.
                                                        refreshFields();
                                                    }});
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// The number stays as typed text in the query; nothing is parsed or checked at this point. The
// object name matters beyond styling, because `refreshFields` finds the editor by it.
QWidget* FindFilesSheet::numberField(const QString& caption, const char* name, QString SearchQuery::*field)
{
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(new ThemeText({.size = 12, .tracking = true, .ink = dim()}, localized(caption)));
    auto* editor = new SheetTextField(QString(), false);
    editor->setObjectName(QString::fromLatin1(name));
    editor->setAccessibleName(caption);
    editor->setFixedWidth(56);
    // `textEdited` reports only the user's typing, so the `setText` calls in `refreshFields` don't
    // write back into the form.
    connect(editor, &QLineEdit::textEdited, this, [this, field](const QString& text) { form_.query.*field = text; });
    row->addWidget(editor);
    return holder;
}

// Shared by both layouts, which differ only in the spacing they pass: 10 for the sheet, 12 for the
// tab. The flow layout lets the fields wrap when the row is too narrow.
QWidget* FindFilesSheet::moreConditionsContent(double spacing)
{
    auto* content = new QWidget;
    auto* flow = new FlowLayout(spacing, content);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->addWidget(numberField(QStringLiteral("Min KB"), "minSizeKB", &SearchQuery::minSizeKB));
    flow->addWidget(numberField(QStringLiteral("Max KB"), "maxSizeKB", &SearchQuery::maxSizeKB));
    flow->addWidget(numberField(QStringLiteral("Newer than, days"), "notOlderThanDays", &SearchQuery::notOlderThanDays));
    flow->addWidget(check(QStringLiteral("Inside app bundles"), "searchInsidePackages", &SearchQuery::searchInsidePackages));
    flow->addWidget(check(QStringLiteral("Folders too"), "foldersToo", &SearchQuery::foldersToo));
    return content;
}

void FindFilesSheet::submitOnReturn(QLineEdit& editor)
{
    // Return starts afresh, not the default button, which would stop a
    // running search.
    onReturnInField(editor, [this] { startSearch(); });
}

// Builds the sheet from plain line edits and leaves `nameField_`, `header_` and `folderName_`
// unset. The refresh methods test those members to know that they are not dealing with the tab.
void FindFilesSheet::buildSheet()
{
    setFixedSize(kWidth, kHeight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    formBlock_ = new QWidget;
    auto* form = new QVBoxLayout(formBlock_);
    form->setContentsMargins(12, 12, 12, 12);
    form->setSpacing(10);
    form->addWidget(new ThemeText({.size = 13, .weight = QFont::DemiBold, .face = ThemeText::Face::interface,
                                   .tracking = true},
                                  localized(QStringLiteral("Find Files"))));

    auto* name = new SheetTextField(kNamePrompt, false);
    nameEditor_ = name;
    // The pattern goes through the form's setter instead of straight into the query, and
    // `refreshFields` then shows whatever the form holds afterwards.
    connect(name, &QLineEdit::textEdited, this, [this](const QString& text) {
        form_.setNamePattern(text);
        refreshFields();
    });
    submitOnReturn(*name);
    rows_.append(new FindFilesFormRow(
        localized(QStringLiteral("Search for")), name,
        {check(QStringLiteral("Regex"), "nameIsRegex", &SearchQuery::nameIsRegex),
         check(QStringLiteral("Case"), "nameCaseSensitive", &SearchQuery::nameCaseSensitive)}));

    auto* text = new SheetTextField(localized(QStringLiteral("Text inside files (optional)")), false);
    textEditor_ = text;
    connect(text, &QLineEdit::textEdited, this, [this](const QString& value) { form_.query.contentText = value; });
    submitOnReturn(*text);
    rows_.append(new FindFilesFormRow(
        localized(QStringLiteral("Find text")), text,
        {check(QStringLiteral("Regex"), "contentIsRegex", &SearchQuery::contentIsRegex),
         check(QStringLiteral("Case"), "contentCaseSensitive", &SearchQuery::contentCaseSensitive),
         check(QStringLiteral("Whole words"), "wholeWords", &SearchQuery::wholeWords),
         check(QStringLiteral("Not containing"), "invertContent", &SearchQuery::invertContent)}));

    folder_ = new ThemeText({.size = 12, .tracking = true, .ink = dim(), .elide = Qt::ElideLeft});
    // Ignoring the width hint keeps a long path from pushing the row wider. The text is elided on
    // the left instead, so the innermost folders stay readable.
    folder_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    rows_.append(new FindFilesFormRow(
        localized(QStringLiteral("Search in")), folder_,
        {check(QStringLiteral("Subfolders"), "includeSubfolders", &SearchQuery::includeSubfolders),
         check(QStringLiteral("Hidden"), "includeHidden", &SearchQuery::includeHidden)}));
    for (FindFilesFormRow* row : rows_)
        form->addWidget(row);

    // Whether the extra conditions are open is kept in the form and not in the row, which reads
    // and writes it through these two functions.
    more_ = new DeckExpandRow(std::nullopt, QStringLiteral("More conditions"), false,
                              {[this] { return form_.showAdvanced; }, [this](bool open) { form_.showAdvanced = open; }},
                              moreConditionsContent(10));
    form->addWidget(more_);

    // In the sheet the message is its own row, so both members point to one widget. In the tab the
    // row also holds an icon, and `refresh` hides the row as a whole in either case.
    errorRow_ = error_ = new ThemeText({.size = 11, .tracking = true, .ink = [] { return Theme::danger(); },
                                        .wraps = true});
    form->addWidget(error_);
    column->addWidget(formBlock_);

    column->addWidget(new ThemeDivider(Qt::Horizontal));
    // The stretch gives the results all the height that the form and the footer leave over.
    column->addWidget(buildResults(), 1);
    column->addWidget(new ThemeDivider(Qt::Horizontal));

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(12, 12, 12, 12);
    footer->setSpacing(8);
    status_ = new ThemeText({.size = 11, .tracking = true, .ink = dim(), .elide = Qt::ElideMiddle});
    status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    footer->addWidget(status_, 1);
    feed_ = new SheetButton(localized(QStringLiteral("Feed to Panel")), SheetButtonStyle::Weight::normal);
    connect(feed_, &QAbstractButton::clicked, this, &FindFilesSheet::feedToPanel);
    footer->addWidget(feed_);
    close_ = new SheetButton(localized(QStringLiteral("Close")), SheetButtonStyle::Weight::normal);
    connect(close_, &QAbstractButton::clicked, this, &FindFilesSheet::close);
    footer->addWidget(close_);
    search_ = new SheetButton(localized(QStringLiteral("Search")), SheetButtonStyle::Weight::primary);
    // The same button starts and stops; `refresh` changes its caption to match what the next click
    // does.
    connect(search_, &QAbstractButton::clicked, this, &FindFilesSheet::toggleSearch);
    new ActiveToolDefaultAction(*search_);
    footer->addWidget(search_);
    column->addLayout(footer);
}

// Builds the tab layout, in which the deck fields and rows read the form through functions passed
// to them. The form and results blocks have to exist before `applyCompact` at the end, which sets
// their outer margins.
void FindFilesSheet::buildTab()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The header, the form and the results scroll together above the
    // footer: a pane too short or too narrow for all of them scrolls
    // instead of squeezing a field out of sight or over another.
    scroll_ = new QScrollArea;
    scroll_->setFrameShape(QFrame::NoFrame);
    // The page takes the viewport's width and grows in height as its contents need, so only
    // vertical scrolling remains.
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The page shows the pane's card behind it.
    scroll_->setAutoFillBackground(false);
    scroll_->viewport()->setAutoFillBackground(false);
    auto* page = new QWidget;
    page->setAutoFillBackground(false);
    // As wide as the pane, never wider: what does not fit wraps.
    page->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(0, 0, 0, 0);
    pageColumn->setSpacing(0);
    header_ = new ToolTabHeader(app_, *tool_, true);
    pageColumn->addWidget(header_);

    formBlock_ = new QWidget;
    auto* form = new QVBoxLayout(formBlock_);
    form->setSpacing(16);

    // The name column: the field, its two switches and the all-words note.
    auto* nameColumn = new QWidget;
    auto* nameRows = new QVBoxLayout(nameColumn);
    nameRows->setContentsMargins(0, 0, 0, 0);
    nameRows->setSpacing(10);
    // The field is given a reader and a writer for the pattern, so `refreshFields` can later make
    // it show the form's value without passing any text.
    nameField_ = new DeckField(QStringLiteral("File name"),
                               {[this] { return form_.query.namePattern; },
                                [this](const QString& text) {
                                    form_.setNamePattern(text);
                                    refreshFields();
                                }},
                               kNamePrompt, false, false, true, [this] { startSearch(); });
    nameEditor_ = &nameField_->editor();
    nameRows->addWidget(nameField_);
    // The note goes to a line of its own where the pane is too narrow.
    auto* nameOptions = new QWidget;
    auto* nameFlow = new FlowLayout(18, nameOptions);
    nameFlow->setContentsMargins(0, 0, 0, 0);
    nameFlow->addWidget(check(QStringLiteral("Regex"), "nameIsRegex", &SearchQuery::nameIsRegex));
    nameFlow->addWidget(check(QStringLiteral("Case"), "nameCaseSensitive", &SearchQuery::nameCaseSensitive));
    allWordsNote_ = new ThemeText({.size = 11, .tracking = true, .ink = dim()},
                                  localized(QStringLiteral("All words, any order")));
    nameFlow->addWidget(allWordsNote_);
    nameRows->addWidget(nameOptions);

    auto* textColumn = new QWidget;
    auto* textRows = new QVBoxLayout(textColumn);
    textRows->setContentsMargins(0, 0, 0, 0);
    textRows->setSpacing(10);
    textField_ = new DeckField(QStringLiteral("Text inside"),
                               {[this] { return form_.query.contentText; },
                                [this](const QString& text) { form_.query.contentText = text; }},
                               QStringLiteral("Optional"), false, false, false, [this] { startSearch(); });
    textEditor_ = &textField_->editor();
    textRows->addWidget(textField_);
    auto* textOptions = new QWidget;
    auto* textFlow = new FlowLayout(14, textOptions);
    textFlow->setContentsMargins(0, 0, 0, 0);
    textFlow->addWidget(check(QStringLiteral("Regex"), "contentIsRegex", &SearchQuery::contentIsRegex));
    textFlow->addWidget(check(QStringLiteral("Case"), "contentCaseSensitive", &SearchQuery::contentCaseSensitive));
    textFlow->addWidget(check(QStringLiteral("Whole words"), "wholeWords", &SearchQuery::wholeWords));
    textFlow->addWidget(check(QStringLiteral("Not containing"), "invertContent", &SearchQuery::invertContent));
    textRows->addWidget(textOptions);
    form->addWidget(new DeckPair(nameColumn, textColumn));

    // The folder card: what is searched, and how deep.
    // The switches go under the folder where the pane has no room beside it.
    folderCard_ = new QWidget;
    // The card is a plain widget with no resize handling of its own; `eventFilter` watches its
    // width to decide where the switches go.
    folderCard_->installEventFilter(this);
    // A `QBoxLayout`, not a `QHBoxLayout`, as its direction is turned at run time.
    folderSplit_ = new QBoxLayout(QBoxLayout::LeftToRight, folderCard_);
    folderSplit_->setContentsMargins(0, 0, 0, 0);
    folderSplit_->setSpacing(8);
    auto* folderRow = new QHBoxLayout;
    // This spacing and the icon size of 17 below are repeated as numbers in `eventFilter`; change
    // them together.
    folderRow->setSpacing(14);
    folderRow->addWidget(new GlyphImage(QStringLiteral("folder"), 17, std::nullopt));
    auto* folderTexts = new QVBoxLayout;
    folderTexts->setSpacing(3);
    folderCaption_ = new ThemeText({.size = 12, .tracking = true, .ink = dim()}, localized(QStringLiteral("Search in")));
    folderTexts->addWidget(folderCaption_);
    folderName_ = new ThemeText({.size = 13, .weight = QFont::Medium, .tracking = true, .elide = Qt::ElideMiddle});
    folderName_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    folderTexts->addWidget(folderName_);
    folder_ = new ThemeText({.size = 12, .tracking = true, .ink = dim(), .elide = Qt::ElideLeft});
    folder_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    folderTexts->addWidget(folder_);
    folderRow->addLayout(folderTexts, 1);
    folderSplit_->addLayout(folderRow, 1);
    folderSwitches_ = new QWidget;
    auto* switches = new QVBoxLayout(folderSwitches_);
    switches->setContentsMargins(0, 0, 0, 0);
    switches->setSpacing(8);
    // The setters made here write the form only, without the `refreshFields` call that the boxes
    // from `check` make.
    for (const auto& [caption, name, field] :
         {std::tuple{QStringLiteral("Subfolders"), "includeSubfolders", &SearchQuery::includeSubfolders},
          std::tuple{QStringLiteral("Hidden"), "includeHidden", &SearchQuery::includeHidden}}) {
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        line->addStretch(1);
        line->addWidget(new ThemeText({.size = 13, .tracking = true}, localized(caption)));
        auto* toggle = new DeckSwitch({[this, field] { return form_.query.*field; },
                                       [this, field](bool on) { form_.query.*field = on; }});
        toggle->setObjectName(QString::fromLatin1(name));
        line->addWidget(toggle);
        switches->addLayout(line);
    }
    folderSplit_->addWidget(folderSwitches_);
    form->addWidget(new DeckCard(std::nullopt, nullptr, folderCard_));

    more_ = new DeckExpandRow(std::nullopt, QStringLiteral("More conditions"), true,
                              {[this] { return form_.showAdvanced; }, [this](bool open) { form_.showAdvanced = open; }},
                              moreConditionsContent(12));
    form->addWidget(more_);

    // Icon and message share one holder, so hiding it leaves neither a stray icon nor a gap in the
    // form.
    errorRow_ = new QWidget;
    auto* errorLine = new QHBoxLayout(errorRow_);
    errorLine->setContentsMargins(0, 0, 0, 0);
    errorLine->setSpacing(6);
    errorLine->addWidget(new GlyphImage(QStringLiteral("xmark.circle.fill"), 12, Theme::danger()), 0, Qt::AlignTop);
    error_ = new ThemeText({.size = 12, .ink = [] { return Theme::danger(); }, .wraps = true});
    errorLine->addWidget(error_, 1);
    form->addWidget(errorRow_);
    pageColumn->addWidget(formBlock_);

    resultsBlock_ = new QWidget;
    auto* results = new QVBoxLayout(resultsBlock_);
    results->setSpacing(0);
    // `buildResults` is what sets `stack_`, so the minimum height can only be given after this
    // call.
    results->addWidget(buildResults());
    // The list keeps a few rows however short the pane; the page scrolls.
    stack_->setMinimumHeight(kLeastResultRows * kTabRowHeight);
    pageColumn->addWidget(resultsBlock_, 1);
    scroll_->setWidget(page);
    column->addWidget(scroll_, 1);

    auto* leading = new QWidget;
    auto* leadingRow = new QHBoxLayout(leading);
    leadingRow->setContentsMargins(0, 0, 0, 0);
    leadingRow->setSpacing(16);
    feed_ = new DeckSecondaryButton(QStringLiteral("Feed to Panel"), false, [this] { feedToPanel(); });
    feed_->setToolTip(localized(
        QStringLiteral("Show the results in the pane as a list — label, copy or share them like files in a folder")));
    leadingRow->addWidget(feed_);
    status_ = new ThemeText({.size = 12, .tracking = true, .ink = dim(), .wraps = true});
    // Allows two lines of wrapped text and a little slack: at a line spacing of 15 the limit is 2
    // × 15 + 2 = 32 pixels. A longer status can't push the footer up further.
    status_->setMaximumHeight(2 * QFontMetrics(status_->styledFont()).lineSpacing() + 2);
    leadingRow->addWidget(status_, 1);
    auto* main = new DeckMainButton(QStringLiteral("Search"), true, std::nullopt, true, [this] { toggleSearch(); });
    // Kept under the same member as the sheet's button, so `refresh` can set the caption without
    // knowing the layout.
    search_ = main;
    footer_ = new DeckFooter(leading, main);
    column->addWidget(footer_);

    // The margins follow the compact setting from here on; the direct call after it sets them for
    // the first display.
    ViewEnvironment::follow<FormCompactKey>(*this, [this] { applyCompact(); });
    applyCompact();
}

// Makes three pages, the hits, the idle hint and the searching notice, of which `refresh` shows
// one at a time. Both layouts use it; only the row height differs.
QWidget* FindFilesSheet::buildResults()
{
    stack_ = new QStackedWidget;
    table_ = new FindFilesHitsTable(*model_, inTab() ? kTabRowHeight : 24);
    // A double click opens the selected rows, and the clicked row only if the selection yields no
    // hit. The URLs are collected into a set first, since `open` looks them up in the runner's
    // results.
    connect(table_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        QSet<QUrl> urls;
        for (const QModelIndex& row : table_->selectionModel()->selectedRows())
            if (const FileItem* hit = model_->item(row.row()))
                urls.insert(hit->url);
        if (urls.isEmpty())
            if (const FileItem* hit = model_->item(index.row()))
                urls.insert(hit->url);
        open(urls);
    });
    stack_->addWidget(table_);
    idle_ = new ToolEmptyState(QStringLiteral("magnifyingglass"), localized(QStringLiteral("No results yet")),
                               localized(QStringLiteral("Set a mask like *.psd, or text to look for inside files.")));
    stack_->addWidget(idle_);
    searching_ = new ToolEmptyState(QStringLiteral("magnifyingglass"), localized(QStringLiteral("Searching…")),
                                    QString());
    stack_->addWidget(searching_);
    return stack_;
}

// Only the tab may call this, as the sheet has no results block. A compact form gets side margins
// of 12 instead of 24, and 12 between its rows instead of 16. The cast relies on `buildTab` having
// given the form block a `QVBoxLayout`.
void FindFilesSheet::applyCompact()
{
    const bool compact = ViewEnvironment::value<FormCompactKey>(*this);
    const int side = compact ? 12 : 24;
    formBlock_->layout()->setContentsMargins(side, 0, side, 12);
    static_cast<QVBoxLayout*>(formBlock_->layout())->setSpacing(compact ? 12 : 16);
    resultsBlock_->layout()->setContentsMargins(side, 6, side, 16);
}

// Prefers the tab that the tool was opened from and falls back to the active tab of the active
// pane. The answer is worked out on each call and can be null, so callers check it and don't keep
// it across a navigation.
TabModel* FindFilesSheet::searchTab() const
{
    if (tool_ && tool_->sourceTab())
        return tool_->sourceTab();
    return app_.pane(app_.activeSide()).activeTab();
}

void FindFilesSheet::startSearch()
{
    TabModel* tab = searchTab();
    // The folder is read at the moment of starting, so later navigation doesn't change what was
    // passed. With no tab the runner gets an empty list of places.
    runner_.start(form_.query, tab ? QList<QUrl>{tab->url()} : QList<QUrl>{});
}

// Decides by the runner's state and not by the button's caption. Return in a field goes to
// `startSearch` directly and so never stops a search.
void FindFilesSheet::toggleSearch()
{
    if (runner_.isRunning())
        runner_.stop();
    else
        startSearch();
}

// Reveals a single hit however many are passed: the first one in result order. With rows 2 and 5
// selected, row 2 is the one shown, whichever was clicked.
void FindFilesSheet::open(const QSet<QUrl>& urls)
{
    for (const FileItem& hit : runner_.results()) {
        if (urls.contains(hit.url)) {
            reveal(hit);
            return;
        }
    }
}

void FindFilesSheet::reveal(const FileItem& item)
{
    // The hit may go with a new search: keep what is needed first.
    const QUrl folder = fileURL(parentPath(item.url));
    const QString name = item.name;
    // The tab is looked up again for the selection instead of being reused, so the name goes to
    // whichever tab is the searched one after navigating. The selection is requested second
    // because it concerns the folder just being loaded.
    if (TabModel* tab = searchTab())
        tab->navigate(folder, true);
    if (TabModel* tab = searchTab())
        tab->selectWhenLoaded(name);
    // The environment holds a function for dismissing; the second pair of parentheses calls it.
    ViewEnvironment::value<SheetDismissKey>(*this)();
}

// Shows the hits as a list in a file tab, trying the targets in order: for a tool tab, its
// browsing tab, then its host tab; otherwise the active tab of the other side. `refresh` disables
// the button while there are no hits.
void FindFilesSheet::feedToPanel()
{
    QList<QUrl> urls;
    urls.reserve(runner_.results().size());
    for (const FileItem& hit : runner_.results())
        urls.append(hit.url);
    const QString title = form_.feedTitle();
    if (tool_) {
        if (TabModel* tab = app_.toolTabs().browsingTab(*tool_)) {
            tab->showList(title, urls);
            // Leaves without dismissing, so the search stays open beside the list when a browsing
            // tab takes it.
            return;
        }
    }
    TabModel* target = tool_ && tool_->hostTab() ? tool_->hostTab() : app_.pane(app_.otherSide()).activeTab();
    target->showList(title, urls);
    ViewEnvironment::value<SheetDismissKey>(*this)();
}

void FindFilesSheet::close() { ViewEnvironment::value<SheetDismissKey>(*this)(); }

// The form decides whether the text is usable; if it declines, the fields stay as they are and no
// search starts. The fields are refreshed before the search so that they show what is being looked
// for.
void FindFilesSheet::applySeed(const QString& text)
{
    if (!form_.applySeed(text))
        return;
    refreshFields();
    startSearch();
}

// For the sheet only, as a tool tab carries its seed itself. A seed meant for another kind of tool
// is left in place for that tool to pick up.
void FindFilesSheet::takePendingSeed()
{
    if (tool_)
        return;
    const std::optional<ToolTab::Seed> seed = app_.bars().pendingToolSeed();
    if (!seed || seed->kind != ToolTab::Kind::findFiles)
        return;
    // Cleared before it is applied, so showing the sheet again doesn't repeat the search.
    app_.bars().setPendingToolSeed(std::nullopt);
    applySeed(seed->text);
}

// Reached both from `showEvent` and from the queued signal. Whichever comes first takes the seed
// and clears it, and the other finds nothing and returns.
void FindFilesSheet::takeTabSeed()
{
    if (!tool_ || !tool_->seedQuery())
        return;
    // Copied out first, because the next line empties the place it came from.
    const QString text = *tool_->seedQuery();
    tool_->setSeedQuery(std::nullopt);
    applySeed(text);
}

QString FindFilesSheet::statusLine() const { return FindFilesForm::statusLine(runner_); }

// Runs at each showing, not just the first: the folder is read anew and a waiting seed is taken.
// In the sheet the name field also gets the focus.
void FindFilesSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refreshFolder();
    if (tool_) {
        // The deck field asks for the focus itself each time it shows.
        takeTabSeed();
        return;
    }
    // Each showing gets a fresh task object in place of the last one. On the first showing there
    // is none, and deleting null does nothing.
    delete focusTask_;
    focusTask_ = new QObject(this);
    delayedFocus(focusTask_, focusing(*nameEditor_));
    takePendingSeed();
}

void FindFilesSheet::paintEvent(QPaintEvent*)
{
    // The tab paints nothing, which lets the pane's card show through; the sheet has to fill its
    // own background.
    if (tool_)
        return;
    QPainter(this).fillRect(rect(), Theme::base().resolve());
}

bool FindFilesSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == folderCard_ && event->type() == QEvent::Resize) {
        // The folder's texts shrink to their caption; the switches keep
        // their size.
        const int beside = 17 + 14 + folderCaption_->sizeHint().width() + folderSplit_->spacing()
                           + folderSwitches_->sizeHint().width();
        // The sum is icon, gap, caption, layout spacing and switches. With a caption of 60 and
        // switches of 110 it is 17 + 14 + 60 + 8 + 110 = 209, so a card 209 wide keeps them side
        // by side and one of 208 stacks them.
        const auto direction = folderCard_->width() >= beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
        // Set only on a real change, as turning the layout makes it lay itself out again, and this
        // runs on every resize of the card.
        if (folderSplit_->direction() != direction)
            folderSplit_->setDirection(direction);
    }
    return QWidget::eventFilter(watched, event);
}

void FindFilesSheet::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The header's contents depend on the pane's width, so only a new width calls for a refresh; a
    // change of height alone does not.
    if (tool_ && width() != paneWidth_) {
        paneWidth_ = width();
        refresh();
    }
}

// Carries the form's values back to the widgets, the opposite way from the edit handlers. It is
// needed whenever the form changes by something other than typing in that very field, such as a
// seed.
void FindFilesSheet::refreshFields()
{
    if (nameField_) {
        nameField_->refresh();
        textField_->refresh();
        nameField_->placeholder().setText(form_.query.nameIsRegex ? localized(QStringLiteral("Pattern")) : kNamePrompt);
        textField_->placeholder().setText(form_.query.contentIsRegex ? localized(QStringLiteral("Pattern"))
                                                                     : localized(QStringLiteral("Optional")));
        allWordsNote_->setVisible(form_.showsAllWordsNote());
    } else {
        // `setText` moves the cursor to the end and clears the undo history, so it is skipped when
        // the text already matches. Without the test, typing in the middle of the pattern would
        // throw the cursor to the end at each key.
        if (nameEditor_->text() != form_.query.namePattern)
            nameEditor_->setText(form_.query.namePattern);
        if (textEditor_->text() != form_.query.contentText)
            textEditor_->setText(form_.query.contentText);
    }
    for (const auto& [name, field] : {std::pair{"minSizeKB", &SearchQuery::minSizeKB},
                                      std::pair{"maxSizeKB", &SearchQuery::maxSizeKB},
                                      std::pair{"notOlderThanDays", &SearchQuery::notOlderThanDays}}) {
        // `numberField` keeps no pointers to its editors, so they are found by object name. These
        // names must stay the same as those passed in `moreConditionsContent`.
        auto* editor = findChild<QLineEdit*>(QString::fromLatin1(name));
        if (editor && editor->text() != form_.query.*field)
            editor->setText(form_.query.*field);
    }
    // The check boxes and switches read the form at every paint.
    update();
    for (QWidget* child : findChildren<QAbstractButton*>())
        child->update();
}

// Shows the folder that a search would start in and keeps a single connection to its tab, so that
// navigating there updates the text.
void FindFilesSheet::refreshFolder()
{
    TabModel* tab = searchTab();
    if (tab != watchedTab_) {
        // The previous tab is let go first; otherwise its navigation would go on triggering
        // updates here.
        disconnect(tabWatch_);
        watchedTab_ = tab;
        if (tab)
            tabWatch_ = connect(tab, &TabModel::urlChanged, this, &FindFilesSheet::refreshFolder);
    }
    const QUrl folder = tab ? tab->url() : QUrl();
    // Without a tab this works on an empty URL, and the labels are still set, so no earlier folder
    // stays on display.
    const QString path = displayText(nativePath(folder));
    folder_->setText(path);
    folder_->setToolTip(path);
    if (folderName_)
        folderName_->setText(displayName(folder));
}

// Derives everything shown about the search from the runner's current state, keeping nothing from
// the call before. That makes it fine to call at any time once a layout is built.
void FindFilesSheet::refresh()
{
    const bool running = runner_.isRunning();
    const QString status = statusLine();
    const bool hasHits = !runner_.results().isEmpty();
    status_->setText(status);
    // In the tab an empty status line is used for a hint on how to write masks; the sheet leaves
    // it blank.
    if (nameField_ && status.isEmpty())
        status_->setText(localized(QStringLiteral("Masks: *.psd;*.ai — | excludes")));
    feed_->setEnabled(hasHits);
    search_->setText(localized(running ? QStringLiteral("Stop") : QStringLiteral("Search")));
    // The two captions differ in width, so the footer is told to measure the button again.
    search_->updateGeometry();
    // Only the sheet's button class has a weight to set; for a button of another class the cast
    // gives null and this step is skipped.
    if (auto* button = qobject_cast<SheetButton*>(search_))
        button->setWeight(running ? SheetButtonStyle::Weight::danger : SheetButtonStyle::Weight::primary);
    // Hits take precedence over the running state: the table appears with the first hit while the
    // search goes on, and the searching notice is seen only until then.
    if (hasHits) {
        stack_->setCurrentWidget(table_);
    } else if (running) {
        searching_->setDescription(runner_.currentFolder());
        stack_->setCurrentWidget(searching_);
    } else {
        stack_->setCurrentWidget(idle_);
    }
    const std::optional<QString>& error = runner_.errorText();
    error_->setText(error.value_or(QString()));
    // The row's visibility follows whether there is an error at all, not whether its text is
    // empty.
    errorRow_->setVisible(error.has_value());
    if (header_) {
        DeckHead head;
        if (running) {
            head.state = pseudoMarked(localized(QStringLiteral("SEARCHING")));
            head.stateColor = signalOrange();
        }
        // The count is given whether or not a search is running, while the state mark above is set
        // only during one.
        head.count = int(runner_.results().size());
        header_->showHead(paneWidth_, head);
    }
}

} // namespace tarnwick
