/*
 * Builds the batch rename form as a column of cards and keeps it in step with one model. Controls
 * get closures that read the model and write back to it, for most rule fields through `edit`. The
 * model's `changed` signal runs `showState`, which sets texts, visibility and enabled states again
 * from the model. The builders also fill the widget members that `showState` uses, so they must
 * all have run before its first call. The model is prepared when the page is first shown, not when
 * it is built.
 */
#include "ui/rename/BatchRenamePage.h"

#include "core/theme/Theme.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "platform/RawValues.h"
#include "platform/store/Defaults.h"
#include "platform/text/Localization.h"
#include "ui/deck/DeckBadge.h"
#include "ui/deck/DeckCard.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckExpandRow.h"
#include "ui/deck/DeckField.h"
#include "ui/deck/DeckFooter.h"
#include "ui/deck/DeckMainButton.h"
#include "ui/deck/DeckPair.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/deck/DeckSwitchRow.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/kit/EasedValue.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/Mono.h"
#include "ui/kit/PillSwitch.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/SmallCheck.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/rename/BatchRenameSheetModel.h"
#include "ui/rename/RenamePreviewList.h"
#include "ui/tools/ToolTabHeader.h"

#include <QHBoxLayout>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tarnwick {
namespace {

// Given out as a function because that is the form in which the texts below take their ink.
std::function<QColor()> dim() { return DeckColors::role(Theme::textDim()); }

// Stacks the parts in the order given, with no margin round them. The layout makes the parts
// children of the returned box, which has no parent until the caller places it.
QWidget* column(const QList<QWidget*>& parts, int spacing)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* part : parts)
        layout->addWidget(part);
    return box;
}

// A view at most `width` wide, at the start of its line.
QWidget* capped(QWidget* content, int width)
{
    content->setMaximumWidth(width);
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    // The content takes the line's width until it reaches its maximum, and the spacer gets the
    // rest. With a cap of 420, a line of 600 leaves 180 empty at the end, while in a line of 350
    // the content fills it.
    row->addWidget(content, 1);
    row->addStretch(0);
    return holder;
}

// "Show all N" / "Hide the list" after a small triangle that points right
// while the list is hidden and down while it is shown; the whole rectangle
// takes clicks.
class ShowAllButton : public QAbstractButton {
public:
    ShowAllButton()
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
    }

    // Turns the triangle only. The label is set separately by `showState`, so both have to follow
    // the same flag.
    void setOpen(bool open)
    {
        open_ = open;
        update();
    }
    bool isOpen() const { return open_; }

    QSize sizeHint() const override
    {
        const QFontMetrics metrics(labelFont());
        // Triangle, gap and text side by side, with 2 to spare: a text 90 wide needs 6 + 6 + 90 +
        // 2 = 104. The result changes with the text, so the layout has to be told after a new one
        // is set.
        return {int(std::ceil(kTriangle + kGap + metrics.horizontalAdvance(text()))) + 2, metrics.height() + 4};
    }
    // Keeps a layout from squeezing the button below the width of its label.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor ink = Theme::textDim().resolve();
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        // A triangle pointing up, turned a quarter (right) or a half (down).
        const QPointF centre(kTriangle / 2, height() / 2.0);
        painter.save();
        painter.translate(centre);
        // The painter was moved to the triangle's centre first, so it turns in place. The tip at
        // (0, -3) goes to (3, 0) after a quarter turn and to (0, 3) after a half.
        painter.rotate(open_ ? 180 : 90);
        const double half = kTriangle / 2;
        painter.drawPolygon(QPolygonF{{0, -half}, {half, half * 0.8}, {-half, half * 0.8}});
        // Undoes the move and the turn, so that the label is laid out in the button's own
        // coordinates.
        painter.restore();
        painter.setFont(labelFont());
        painter.setPen(ink);
        painter.drawText(QRectF(kTriangle + kGap, 0, width() - kTriangle - kGap, height()),
                         Qt::AlignLeft | Qt::AlignVCenter, text());
    }

private:
    static constexpr double kTriangle = 6;
    static constexpr double kGap = 6;

    // Used for measuring in `sizeHint` as well as for drawing. With two different fonts or letter
    // spacings the label could be cut off.
    static QFont labelFont()
    {
        QFont font = Typography::contentFont(13);
        font.setLetterSpacing(QFont::AbsoluteSpacing, Theme::resolved().tracking);
        return font;
    }

    bool open_ = false;
};

// The list's surface: the text colour at 4 % in a rounded rectangle.
class ListBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double radius = Theme::radius(10);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), radius, radius);
        painter.fillPath(path, DeckColors::at(Theme::text().resolve(), 0.04));
    }
};

} // namespace

BatchRenamePage::BatchRenamePage(AppState& app, ToolTab& tool, QWidget* parent)
    : QWidget(parent)
    , model_(new BatchRenameSheetModel(app, &tool, Defaults::standard(), this))
    , deck_(new ToolDeckScaffold(new ToolTabHeader(app, tool), DeckHead{}, kSpacing, kCompactSpacing,
                                 [](double) {}, this))
    , listReveal_(new EasedValue(0, this))
{
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(deck_);
    // Cards are added from top to bottom: the preview first, then the rule sections. These calls
    // also create the widgets that `showState` touches, so they come before the connections and
    // the first `showState` below.
    deck_->addCard(previewCard());
    addSections();
    deck_->setFooter(footer());

    // The closing function is looked up only when the model calls this, so it is taken from the
    // surroundings the page has at that time. Where there is none, nothing is closed.
    model_->setDismiss([this] {
        if (const auto dismiss = ViewEnvironment::value<SheetDismissKey>(*this))
            dismiss();
    });
    connect(model_, &BatchRenameSheetModel::changed, this, &BatchRenamePage::showState);
    // Each step of the animation sets the list's height anew.
    connect(listReveal_, &EasedValue::changed, this, &BatchRenamePage::placeList);
    showState();
}

BatchRenamePage::~BatchRenamePage() = default;

int BatchRenamePage::listHeight(qsizetype rows)
{
    // The height grows with the rows up to the cap. Rows beyond it are reached by scrolling in the
    // list view.
    return int(std::min<qsizetype>(rows * kListRow + kListPadding, kListCap));
}

double BatchRenamePage::listReveal() const { return listReveal_->value(); }

// Creates the parts for every state of the preview at once: the message that there is nothing to
// rename, the old and new name of one featured file, the hint, and the list that can be unfolded.
// `showState` later chooses which of them are visible.
QWidget* BatchRenamePage::previewCard()
{
    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);

    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(new Mono(QStringLiteral("LIVE PREVIEW")));
    head->addStretch(1);
    badge_ = new DeckBadge(QString());
    head->addWidget(badge_);
    stack->addLayout(head);

    nothing_ = new ThemeText({.size = 13, .weight = QFont::Medium, .tracking = true, .ink = dim()},
                             localized(QStringLiteral("Nothing to rename here")));
    stack->addWidget(nothing_);

    featured_ = new QWidget;
    auto* featuredStack = new QVBoxLayout(featured_);
    featuredStack->setContentsMargins(0, 0, 0, 0);
    featuredStack->setSpacing(6);
    featuredOld_ = new ThemeText({.size = 12, .face = ThemeText::Face::monospaced, .ink = dim(),
                                  .elide = Qt::ElideMiddle});
    // With its width hint ignored, a long file name is elided in the space there is instead of
    // making the page wider. The new name below is treated the same way.
    featuredOld_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    featuredStack->addWidget(featuredOld_);
    auto* line = new QHBoxLayout;
    line->setSpacing(10);
    auto* arrow = new ThemeText({.size = 16, .face = ThemeText::Face::interface, .ink = dim()},
                                QStringLiteral("\u21B3"));
    line->addWidget(arrow, 0, Qt::AlignBaseline);
    featuredNew_ = new ThemeText({.size = 22, .weight = QFont::Medium, .tracking = true,
                                  .elide = Qt::ElideMiddle, .leastScale = 0.7});
    featuredNew_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    line->addWidget(featuredNew_, 1, Qt::AlignBaseline);
    featuredStack->addLayout(line);
    stack->addWidget(featured_);

    hint_ = new ThemeText({.size = 12, .tracking = true, .ink = dim(), .wraps = true},
                          localized(QStringLiteral("Edit a rule below to see the new name.")));
    stack->addWidget(hint_);

    auto* showAll = new ShowAllButton;
    // The member is also given to `toggleShowAll`, which casts it back to `ShowAllButton`. Another
    // kind of button must not be put here without changing that cast.
    showAllButton_ = showAll;
    connect(showAll, &QAbstractButton::clicked, this, &BatchRenamePage::toggleShowAll);
    stack->addWidget(showAll, 0, Qt::AlignLeft);

    listBox_ = new ListBox;
    auto* boxLayout = new QVBoxLayout(listBox_);
    boxLayout->setContentsMargins(0, 4, 0, 4);
    list_ = new QListView;
    // The row model reads from the same sheet model as the rest of the page and belongs to the
    // view, so it goes when the view goes.
    list_->setModel(new RenamePreviewList(*model_, list_));
    list_->setItemDelegate(new RenamePreviewDelegate(11, [] { return signalOrange(); }, list_));
    // Lets the view measure one row and use its size for the rest, which matters with many files.
    // Rows of different heights would be laid out wrongly.
    list_->setUniformItemSizes(true);
    // The list is for reading only: no row can be selected and it takes no keyboard focus.
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setAutoFillBackground(false);
    // The view and its viewport both leave their background unfilled, so the tinted surface of the
    // box shows behind the rows.
    list_->viewport()->setAutoFillBackground(false);
    boxLayout->addWidget(list_);
    // Starts folded; `placeList` shows it once the reveal value rises above 0.
    listBox_->hide();
    stack->addWidget(listBox_);

    return new DeckCard(std::nullopt, nullptr, content);
}

// Adds the rule cards in the order in which they appear on the page. Titles and notes that depend
// on the selection or the rule are left empty here and filled in by `showState`.
void BatchRenamePage::addSections()
{
    inside_ = new DeckSwitchRow(QString(), QString(),
                                {[this] { return model_->insideFolders(); },
                                 [this](bool on) { model_->setInsideFolders(on); }});
    deck_->addCard(inside_);

    folderName_ = new DeckSwitchRow(QStringLiteral("Use the folder\u2019s name"), QString(),
                                    {[this] { return model_->rule().baseFromFolder; },
                                     [this](bool on) {
                                         model_->setBaseFromFolder(on);
                                         // Files that take their folder's name need numbers to
                                         // differ, so switching this on also opens the numbering
                                         // section. That section is created further down, but the
                                         // member is read only when the switch is used, and by
                                         // then it is set.
                                         if (on) {
                                             model_->setShowNumbering(true);
                                             numberingSection_->refresh();
                                         }
                                     }});
    deck_->addCard(folderName_);

    // Makes the two-way binding for one text field of the rule. The pointer to the member is
    // captured by value because the binding outlives this function. The inner closure may hold
    // `value` by reference because `edit` runs it before returning.
    const auto text = [this](QString RenameRule::*member) {
        return DeckField::Binding{[this, member] { return model_->rule().*member; },
                                  [this, member](const QString& value) { edit([&](RenameRule& r) { r.*member = value; }); }};
    };
    // The same binding for the yes-or-no fields, wrapped in a check box.
    const auto check = [this](const QString& title, bool RenameRule::*member) {
        return new SmallCheck(localized(title), {[this, member] { return model_->rule().*member; },
                                                 [this, member](bool on) { edit([&](RenameRule& r) { r.*member = on; }); }});
    };

    find_ = new DeckField(QStringLiteral("Find"), text(&RenameRule::findText), QStringLiteral("Text in the name"), false,
                          false, false);
    replace_ = new DeckField(QStringLiteral("Replace with"), text(&RenameRule::replaceText),
                             QStringLiteral("Leave empty to remove"), false, false, false);
    regex_ = check(QStringLiteral("Regex"), &RenameRule::useRegex);
    case_ = check(QStringLiteral("Case sensitive"), &RenameRule::caseSensitive);
    auto* checks = new QWidget;
    auto* checkRow = new QHBoxLayout(checks);
    checkRow->setContentsMargins(0, 0, 0, 0);
    checkRow->setSpacing(24);
    checkRow->addWidget(regex_, 0, Qt::AlignVCenter);
    checkRow->addWidget(case_, 0, Qt::AlignVCenter);
    checkRow->addStretch(1);
    auto* findContent = new QWidget;
    auto* findStack = new QVBoxLayout(findContent);
    findStack->setContentsMargins(0, 0, 0, 0);
    findStack->setSpacing(14);
    findStack->addWidget(new DeckPair(find_, replace_));
    findStack->addWidget(checks);
    deck_->addCard(new DeckCard(QStringLiteral("Find & replace"), nullptr, findContent));

    prefix_ = new DeckField(QStringLiteral("Prefix"), text(&RenameRule::prefix), QStringLiteral("Before the name"),
                            false, false, false);
    suffix_ = new DeckField(QStringLiteral("Suffix"), text(&RenameRule::suffix), QStringLiteral("After the name"),
                            false, false, false);
    auto* addContent = new QWidget;
    auto* addStack = new QVBoxLayout(addContent);
    addStack->setContentsMargins(0, 0, 0, 0);
    addStack->setSpacing(14);
    addStack->addWidget(new DeckPair(prefix_, suffix_));
    addStack->addWidget(new ThemeText({.size = 12, .tracking = true, .ink = dim(), .wraps = true},
                                      localized(QStringLiteral("Suffix goes before the file extension."))));
    deck_->addCard(new DeckCard(QStringLiteral("Add to the name"), nullptr, addContent));

    // The content is built while the arguments are evaluated, which is also when `keep_` and the
    // range fields get their values. The numbering and letter case sections below work the same
    // way.
    rangeSection_ = new DeckExpandRow(QStringLiteral("character.cursor.ibeam"), QStringLiteral("Keep characters"), true,
                                      {[this] { return model_->showRange(); },
                                       [this](bool open) { model_->setShowRange(open); }},
                                      rangeContent());
    deck_->addCard(rangeSection_);
    numberingSection_ = new DeckExpandRow(QStringLiteral("list.number"), QStringLiteral("Numbering"), true,
                                          {[this] { return model_->showNumbering(); },
                                           [this](bool open) { model_->setShowNumbering(open); }},
                                          numberingContent());
    deck_->addCard(numberingSection_);
    caseSection_ = new DeckExpandRow(QStringLiteral("textformat"), QStringLiteral("Letter case & extension"), true,
                                     {[this] { return model_->showCase(); },
                                      [this](bool open) { model_->setShowCase(open); }},
                                     caseContent());
    deck_->addCard(caseSection_);
}

QWidget* BatchRenamePage::rangeContent()
{
    keep_ = new DeckSwitchRow(QStringLiteral("Keep only part of the name"), QString(),
                              {[this] { return model_->rule().keepRange; },
                               [this](bool on) { edit([&](RenameRule& r) { r.keepRange = on; }); }});
    // Both ends of the range are kept as text, so an empty field stays different from a number: an
    // empty end means the rest of the name.
    rangeFrom_ = new DeckField(QStringLiteral("From character"),
                               {[this] { return model_->rule().rangeFrom; },
                                [this](const QString& value) { edit([&](RenameRule& r) { r.rangeFrom = value; }); }},
                               QStringLiteral("1"), true, false, false);
    rangeTo_ = new DeckField(QStringLiteral("To character"),
                             {[this] { return model_->rule().rangeTo; },
                              [this](const QString& value) { edit([&](RenameRule& r) { r.rangeTo = value; }); }},
                             QStringLiteral("End of the name"), true, false, false);
    auto* pair = capped(new DeckPair(rangeFrom_, rangeTo_), 420);
    auto* help = new ThemeText(
        {.size = 12, .tracking = true, .ink = dim(), .wraps = true},
        localized(QStringLiteral("Counting starts at 1. Negative numbers count from the end: \u22121 is the last "
                                 "character, \u22123 the third from the end. Leave \u201CTo\u201D empty to keep the "
                                 "rest. Applied to the name before Find & replace, the extension stays.")));
    // Only the fields and their help are in this inner column. It is hidden while the switch is
    // off, and the switch itself stays in reach.
    rangeFields_ = column({pair, help}, 14);
    return column({keep_, rangeFields_}, 14);
}

QWidget* BatchRenamePage::numberingContent()
{
    number_ = new DeckSwitchRow(QStringLiteral("Number the files"), QString(),
                                {[this] { return model_->rule().numbering; },
                                 [this](bool on) { edit([&](RenameRule& r) { r.numbering = on; }); }});
    start_ = new QSpinBox;
    // The spin box clamps to its limits, so the values it writes to the rule lie between 0 and
    // 10000. The digits below are held to 1 to 6 in the same way.
    start_->setRange(0, 10000);
    start_->setPrefix(localized(QStringLiteral("Start at ")));
    digits_ = new QSpinBox;
    digits_->setRange(1, 6);
    for (QSpinBox* stepper : {start_, digits_})
        stepper->setFont(Typography::contentFont(13));
    // Fires for a value set by code too, not only for one the user enters, which is why
    // `showState` blocks the signals of both steppers while it fills them.
    connect(start_, &QSpinBox::valueChanged, this,
            [this](int value) { edit([&](RenameRule& r) { r.startNumber = value; }); });
    connect(digits_, &QSpinBox::valueChanged, this,
            [this](int value) { edit([&](RenameRule& r) { r.padding = value; }); });
    steppers_ = new QWidget;
    auto* row = new QHBoxLayout(steppers_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(24);
    row->addWidget(start_, 0, Qt::AlignVCenter);
    row->addWidget(digits_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    separator_ = new DeckField(QStringLiteral("Separator \u2014 between the name and the number"),
                               {[this] { return model_->rule().separator; },
                                [this](const QString& value) { edit([&](RenameRule& r) { r.separator = value; }); }},
                               QStringLiteral("none"), true, false, false);
    // The separator stands outside `steppers_`, so it stays visible when numbering is off and the
    // two steppers are hidden.
    return column({number_, steppers_, capped(separator_, 300)}, 14);
}

QWidget* BatchRenamePage::caseContent()
{
    // The pills are titled from the table's entries, but a picked index is looked up in
    // `allCaseModes`. Both must list the modes in the same order, or a pill would set a mode other
    // than the one it names.
    QStringList titles;
    for (const auto& entry : RawValueTable<RenameRule::CaseMode>::entries)
        titles.append(rawValue(entry.value));
    casePills_ = new PillSwitch(titles, PillSwitch::Style::light);
    connect(casePills_, &PillSwitch::picked, this, [this](int index) {
        // An index outside the modes, such as -1 for no pill, is ignored instead of read past the
        // array.
        if (index >= 0 && index < int(RenameRule::allCaseModes.size()))
            edit([&](RenameRule& r) { r.caseMode = RenameRule::allCaseModes[size_t(index)]; });
    });
    extension_ = new DeckField(QStringLiteral("New extension"),
                               {[this] { return model_->rule().newExtension; },
                                [this](const QString& value) { edit([&](RenameRule& r) { r.newExtension = value; }); }},
                               QStringLiteral("Keep the current one"), true, false, false);
    auto* label = new ThemeText({.size = 12, .tracking = true, .ink = dim()}, localized(QStringLiteral("Letter case")));
    return column({label, casePills_, capped(extension_, 300)}, 14);
}

QWidget* BatchRenamePage::footer()
{
    auto* leading = new QWidget;
    auto* row = new QHBoxLayout(leading);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    reset_ = new DeckSecondaryButton(QStringLiteral("Reset"), false, [this] { model_->resetRule(); });
    reset_->setToolTip(localized(QStringLiteral("Clear all fields and options")));
    row->addWidget(reset_);
    auto* note = new ThemeText({.size = 12, .tracking = true, .ink = dim(), .wraps = true},
                               localized(QStringLiteral("Preview before applying")));
    row->addWidget(note, 1);
    // Created without a title, since the title depends on the model; `showState` sets it together
    // with the enabled state.
    rename_ = new DeckMainButton(QString(), false, std::nullopt, true, [this] { model_->apply(); });
    return new DeckFooter(leading, rename_);
}

// Changes a copy and hands it back whole, so the model gets one complete rule for each edit and
// never sees a half-changed one. `change` is run here and not kept, so callers may capture their
// locals by reference.
void BatchRenamePage::edit(const std::function<void(RenameRule&)>& change)
{
    RenameRule rule = model_->rule();
    change(rule);
    model_->setRule(rule);
}

void BatchRenamePage::toggleShowAll()
{
    // The flag changes at once while the height follows over the animation, so the triangle and
    // the label already show the new state as the list begins to move. `showState` is called
    // directly because the model has not changed and sends no signal.
    showAll_ = !showAll_;
    static_cast<ShowAllButton*>(showAllButton_)->setOpen(showAll_);
    listReveal_->moveTo(showAll_ ? 1.0 : 0.0, std::chrono::milliseconds(kShowAllMilliseconds),
                        EasedValue::easeInOut(), true);
    showState();
}

// Derives visibility and height from the reveal value, from 0 for folded to 1 for open. At 0.25 a
// list with a full height of 200 is 50 high. At 0 the box is hidden altogether, so it takes no
// spacing in the card either.
void BatchRenamePage::placeList()
{
    const double shown = listReveal_->value();
    listBox_->setVisible(shown > 0);
    listBox_->setFixedHeight(int(std::lround(shown * listHeight(model_->previewRows().size()))));
}

// Sets the whole page from the model and `showAll_`, without asking what changed, so it can be
// called at any time after building and as often as needed. It runs at construction, on each
// `changed` of the model, when the list is folded or unfolded, and at the first show.
void BatchRenamePage::showState()
{
    const BatchRenameSheetModel& model = *model_;
    const RenameRule& rule = model.rule();
    const QList<BatchRenameSheetModel::PreviewRow>& rows = model.previewRows();
    const qsizetype changes = model.changeCount();

    badge_->setText(model.badgeText());
    const std::optional<BatchRenameSheetModel::PreviewRow> featured = model.featuredRow();
    // The message and the featured names exclude each other: without a row to feature only the
    // message is visible, and the name texts keep their old content unseen.
    nothing_->setVisible(!featured);
    featured_->setVisible(featured.has_value());
    if (featured) {
        featuredOld_->setText(featured->old);
        featuredNew_->setText(featured->name);
    }
    hint_->setVisible(changes == 0);
    // With a single row the featured names already show everything the list would, so the button
    // appears from two rows on.
    showAllButton_->setVisible(rows.size() >= 2);
    showAllButton_->setText(showAll_ ? localized(QStringLiteral("Hide the list"))
                                     : localizedNumbers(QStringLiteral("Show all %lld"), {qint64(rows.size())}));
    // The button's size hint is worked out from its text, which has just changed.
    showAllButton_->updateGeometry();
    // The number of rows may have changed, and with it the full height, even when no animation
    // runs.
    placeList();

    const qsizetype folders = model.selectedFolders().size();
    // The choice between the folders and the files in them only matters when a folder is selected.
    inside_->setVisible(folders > 0);
    inside_->title().setText(
        folders == 1 ? localized(QStringLiteral("Rename the files inside the folder"))
                     : pseudoMarked(localizedNumbers(QStringLiteral("Rename the files inside the %lld folders"),
                                                     {qint64(folders)})));
    // The note describes the current state, so it is swapped whenever the switch changes the
    // model.
    inside_->note()->setText(
        localized(model.insideFolders() ? QStringLiteral("Files only \u2014 subfolders and hidden files are left alone.")
                                        : QStringLiteral("Off \u2014 the selected folders themselves get the new names.")));
    folderName_->note()->setText(
        rule.baseFromFolder
            ? localized(QStringLiteral("Each file takes the name of its folder; numbers restart in every folder."))
            : localized(QStringLiteral("Start with \u201C%1\u201D instead of the current base name."))
                  .arg(model.firstFolderName().value_or(localized(QStringLiteral("the folder")))));

    // The placeholder follows the Regex check box, because the same field then takes a pattern
    // instead of plain text.
    find_->placeholder().setText(
        localized(rule.useRegex ? QStringLiteral("Pattern") : QStringLiteral("Text in the name")));
    // Brings rule changes that were not typed into these fields, such as a reset, into them.
    for (DeckField* field : {find_, replace_, prefix_, suffix_, rangeFrom_, rangeTo_, separator_, extension_})
        field->refresh();

    keep_->note()->setText(rule.keepRange ? model.rangeNote()
                                          : localized(QStringLiteral("Cut the name down to the characters you need")));
    rangeFields_->setVisible(rule.keepRange);
    number_->note()->setText(rule.numbering ? model.numberingExample()
                                            : localized(QStringLiteral("Adds 01, 02, 03\u2026 after the name")));
    steppers_->setVisible(rule.numbering);
    {
        // Without the blockers `setValue` would send `valueChanged`, and that would edit the rule
        // from within showing it. With the start going from 1 to 5, the digits would still hold
        // their old value at that moment. The braces end the blocking right after the steppers are
        // filled.
        const QSignalBlocker startQuiet(start_);
        const QSignalBlocker digitsQuiet(digits_);
        start_->setValue(int(rule.startNumber));
        digits_->setValue(int(rule.padding));
        // The stepper shows the number itself: its label is the rest of
        // "Start at 3" and of "1 digit" / "2 digits".
        digits_->setSuffix(rule.padding == 1 ? localized(QStringLiteral(" digit"))
                                             : localized(QStringLiteral(" digits")));
    }
    // The pill's index is the mode's place in the list: the third mode selects pill 2. A mode that
    // is not found there selects the first pill.
    const auto position = std::find(RenameRule::allCaseModes.begin(), RenameRule::allCaseModes.end(), rule.caseMode);
    casePills_->setSelection(position == RenameRule::allCaseModes.end()
                                 ? 0
                                 : int(position - RenameRule::allCaseModes.begin()));

    // The rule may have changed without a click on these, for instance through Reset, so a repaint
    // is asked for. The switches of the rows below need the same.
    regex_->update();
    case_->update();
    for (DeckSwitchRow* row : {inside_, folderName_, keep_, number_})
        row->toggle().update();

    // There is nothing to reset while the rule equals the default one.
    reset_->setEnabled(!model.isDefaultRule());
    rename_->setText(model.mainTitle());
    // The main button works only while at least one name would change.
    rename_->setActionEnabled(changes > 0);
}

void BatchRenamePage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Qt sends this event each time the page is shown, but preparing again would be wasted or
    // could replace what the user has entered, so only the first show goes on.
    if (prepared_)
        return;
    // Set before the model is prepared, so a show event that arrives meanwhile does not prepare it
    // a second time.
    prepared_ = true;
    model_->prepare();
    // The sections the stored rule uses are open from the start.
    for (DeckExpandRow* section : {rangeSection_, numberingSection_, caseSection_})
        section->refresh(false);
    // Called after the sections are refreshed, so the page matches the prepared model whether or
    // not preparing it sent `changed`.
    showState();
}

} // namespace tarnwick
