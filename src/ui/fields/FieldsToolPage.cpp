/*
 * Lays out the fields editor as a page of cards around a FieldsSheetModel, which holds the list
 * being edited. The constructor builds the fixed parts once; the field cards are thrown away and
 * made again when the model resets its list. Edits in a card go straight to the model, whose
 * signals bring the result back: fieldsReset leads to rebuild(), fieldChanged refills one card's
 * options, and stateChanged leads to refresh(). Callbacks in the cards mostly address fields and
 * options by index, so the cards must be rebuilt whenever those indexes shift.
 */
#include "ui/fields/FieldsToolPage.h"

#include "core/files/FolderPaths.h"
#include "core/panes/ToolTab.h"
#include "core/theme/ControlInk.h"
#include "core/theme/Theme.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"
#include "ui/deck/DeckCardBackground.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckField.h"
#include "ui/deck/DeckFlags.h"
#include "ui/deck/DeckFooter.h"
#include "ui/deck/DeckHead.h"
#include "ui/deck/DeckMainButton.h"
#include "ui/deck/DeckMenu.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/fields/FieldColourSwatch.h"
#include "ui/fields/FieldsPlainButton.h"
#include "ui/fields/FieldsSheetModel.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/Motion.h"
#include "ui/kit/ThemeText.h"
#include "ui/tools/ToolTabHeader.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace tarnwick {
namespace {

using Kind = FieldDefinition::Kind;

// Gives a function instead of a colour, so the ink is resolved from the theme each time it is
// asked for and not fixed when the widget is built.
std::function<QColor()> dim()
{
    return [] { return Theme::textDim().resolve(); };
}

// The name is appended as typed, after the translated prefix, so only the prefix needs a
// translation.
QString removeLabel(const QString& name) { return localized(QStringLiteral("Remove ")) + name; }

// The folder symbol on its tint.
class FolderTile : public QWidget {
public:
    void setSide(int side)
    {
        setFixedSize(side, side);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath tile;
        const double radius = Theme::radius(11);
        tile.addRoundedRect(QRectF(rect()), radius, radius);
        painter.fillPath(tile, DeckColors::at(Theme::text().resolve(), 0.06));
        // The glyph keeps its 17 points while the tile changes: it starts at 14.5 in a 46-point
        // tile and at 11.5 in a 40-point one.
        GlyphImage::paint(painter, QRectF((width() - 17) / 2.0, (height() - 17) / 2.0, 17, 17),
                          QStringLiteral("folder"), Theme::textDim().resolve(), false);
    }
};

// "Add field": a dashed rounded frame as wide as the page.
class AddFieldButton : public QAbstractButton {
public:
    AddFieldButton()
    {
        setCursor(Qt::PointingHandCursor);
        setText(localized(QStringLiteral("Add field")));
        // Takes the width of the page but keeps the height of sizeHint(), so the 200 given there
        // is a hint for the width and not a limit.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // Asks for the compact flag on each call, so painting and hit testing agree and a plain
    // repaint is enough after the flag changes. The value is still to be mapped by
    // Theme::radius().
    double radius() const { return DeckFlags::compact(*this) ? 14 : 18; }
    QSize sizeHint() const override
    {
        // The text height is rounded up and gets 14 points above and below: a font 16.2 high gives
        // 17 + 28 = 45.
        return {200, int(std::ceil(QFontMetricsF(Typography::contentFont(13)).height())) + 28};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(Theme::controlOutline().resolve(), 1);
        // Dash lengths count in pen widths; with a pen of 1 this is 5 points drawn and 4 left
        // open.
        pen.setDashPattern({5, 4});
        painter.setPen(pen);
        const double corner = Theme::radius(radius());
        // The half-point inset keeps the one-point stroke inside the widget; on the bare edge its
        // outer half would be cut off.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), corner, corner);
        const QFont font = Typography::contentFont(13);
        const double textWidth = QFontMetricsF(font).horizontalAdvance(text());
        // Centres glyph, gap and text as one group. With a width of 300 and a text of 61 the group
        // is 80 wide, so the glyph starts at 110 and the text at 110 + 19 = 129.
        const double x = (width() - (13 + 6 + textWidth)) / 2;
        GlyphImage::paint(painter, QRectF(x, (height() - 13) / 2.0, 13, 13), QStringLiteral("plus"),
                          Theme::text().resolve(), false);
        painter.setFont(font);
        painter.setPen(Theme::text().resolve());
        painter.drawText(QRectF(x + 19, 0, textWidth + 2, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    }
    // Tests the filled rounded shape, so a click between two dashes or in the middle counts, while
    // one in the cut-off corners does not.
    bool hitButton(const QPoint& position) const override
    {
        QPainterPath shape;
        const double corner = Theme::radius(radius());
        shape.addRoundedRect(QRectF(rect()), corner, corner);
        return shape.contains(position);
    }
};

// The option name's plain field on its tint.
class OptionField : public QLineEdit {
public:
    OptionField()
    {
        setFrame(false);
        setFont(Typography::contentFont(13));
        setTextMargins(12, 8, 12, 8);
        QPalette palette = this->palette();
        // The base class would otherwise fill its background over the tint painted in
        // paintEvent().
        palette.setColor(QPalette::Base, Qt::transparent);
        palette.setColor(QPalette::Text, Theme::text().resolve());
        setPalette(palette);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        {
            // This painter lives in its own block because it must end before
            // QLineEdit::paintEvent() opens another on the same widget; two active painters on one
            // widget are not allowed.
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            const double radius = Theme::radius(10);
            QPainterPath box;
            box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
            painter.fillPath(box, DeckColors::at(Theme::text().resolve(), 0.05));
            painter.setPen(QPen(Theme::controlOutline().resolve(), 1));
            painter.drawPath(box);
        }
        QLineEdit::paintEvent(event);
    }
};

} // namespace

// Creates the widgets in display order, connects the model, and then fills the page by hand, so a
// list that is already loaded shows without waiting for a signal.
FieldsToolPage::FieldsToolPage(AppState& app, ToolTab& tool, FieldsSheetModel& model, std::function<void()> dismiss,
                               Motion& motion, QWidget* parent)
    : QWidget(parent), model_(model), dismiss_(std::move(dismiss)), motion_(motion)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The head starts empty; refresh() puts the number of fields into it.
    scaffold_ = new ToolDeckScaffold(new ToolTabHeader(app, tool, true), DeckHead{}, 20, 16, [](double) {});
    column->addWidget(scaffold_);

    auto* folderCard = new DeckCardBackground(deckCardBackground(true));
    auto* folderRow = new QHBoxLayout;
    folderRow->setSpacing(14);
    folderRow->setAlignment(Qt::AlignTop);
    auto* tile = new FolderTile;
    tile_ = tile;
    folderRow->addWidget(tile, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(new ThemeText({.size = 12, .tracking = true, .ink = dim()}, localized(QStringLiteral("Columns for"))));
    folder_ = new ThemeText({.size = 13, .weight = QFont::Medium, .tracking = true, .elide = Qt::ElideMiddle});
    // Ignoring the width hint keeps a long folder name from widening the page; the label takes the
    // room there is and cuts the name in the middle.
    folder_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(folder_);
    texts->addSpacing(2);
    explanation_ = new ThemeText({.size = 12, .tracking = true, .ink = dim(), .wraps = true});
    texts->addWidget(explanation_);
    folderRow->addLayout(texts, 1);
    folderCard->body().addLayout(folderRow);
    scaffold_->addCard(folderCard);

    auto* emptyCard = new DeckCardBackground(deckCardBackground(false));
    emptyCard->body().setSpacing(6);
    emptyCard->body().addWidget(new ThemeText({.size = 13, .weight = QFont::Medium, .tracking = true},
                                              localized(QStringLiteral("No fields yet"))));
    emptyCard->body().addWidget(new ThemeText(
        {.size = 12, .tracking = true, .ink = dim(), .wraps = true},
        localized(QStringLiteral("Add one to turn this folder into a small table: a column you fill in for each file."))));
    // Kept so that refresh() can show it while there are no fields; rebuild() hides the cards'
    // holder in the same case, so one of the two takes the place.
    empty_ = emptyCard;
    scaffold_->addCard(emptyCard);

    // One widget around all the cards lets a single opacity effect fade them together.
    cardsHolder_ = new QWidget;
    cards_ = new QVBoxLayout(cardsHolder_);
    cards_->setContentsMargins(0, 0, 0, 0);
    scaffold_->addCard(cardsHolder_);

    addField_ = new AddFieldButton;
    // A direct connection is fine here: this button stands outside the cards, so the rebuild it
    // starts does not delete it.
    connect(addField_, &QAbstractButton::clicked, this, [this] { model_.addField(); });
    scaffold_->addCard(addField_);

    auto* leading = new QWidget;
    auto* leadingRow = new QHBoxLayout(leading);
    leadingRow->setContentsMargins(0, 0, 0, 0);
    leadingRow->setSpacing(16);
    cancel_ = new DeckSecondaryButton(QStringLiteral("Cancel"), false, [this] { dismiss_(); });
    leadingRow->addWidget(cancel_);
    status_ = new ThemeText({.size = 12, .tracking = true, .ink = dim(), .wraps = true});
    leadingRow->addWidget(status_, 1);
    // The returned task is not waited for. What becomes of the save reaches the page through the
    // model's state, which refresh() reads.
    save_ = new DeckMainButton(QStringLiteral("Save fields"), true, std::nullopt, false, [this] { model_.save(); });
    scaffold_->setFooter(new DeckFooter(leading, save_));

    connect(&model_, &FieldsSheetModel::fieldsReset, this, &FieldsToolPage::rebuild);
    connect(&model_, &FieldsSheetModel::stateChanged, this, &FieldsToolPage::refresh);
    // Refills the options block alone, so the name editor and the type menu of the card survive a
    // change that may have started in that menu. The index is checked against the cards on show,
    // and a card without the block is skipped.
    connect(&model_, &FieldsSheetModel::fieldChanged, this, [this](int field) {
        const QList<QWidget*> shown = cards();
        if (field >= 0 && field < shown.size())
            if (auto* block = shown[field]->findChild<QWidget*>(QStringLiteral("options")))
                fillOptions(*block, field);
    });
    DeckFlags::watch(*this, [this] { applyCompact(); });
    applyCompact();
    // Has to come last, because it ends in refresh(), which uses the status line, the empty card
    // and the save button made above.
    rebuild();
}

// Cards come in layout order, which rebuild() makes the order of the model's fields, so a position
// in this list is also a field index.
QList<QWidget*> FieldsToolPage::cards() const
{
    QList<QWidget*> shown;
    for (int index = 0; index < cards_->count(); ++index)
        if (QWidget* widget = cards_->itemAt(index)->widget())
            shown.append(widget);
    return shown;
}

// The cast holds because the constructor makes addField_ as an AddFieldButton and nothing replaces
// it.
double FieldsToolPage::addFieldRadius() const { return static_cast<AddFieldButton*>(addField_)->radius(); }

void FieldsToolPage::applyCompact()
{
    static_cast<FolderTile*>(tile_)->setSide(DeckFlags::compact(*this) ? 40 : 46);
    cards_->setSpacing(DeckFlags::compact(*this) ? 16 : 20);
    // A repaint is enough, since the button looks up its radius while painting.
    addField_->update();
}

// Replaces all the cards instead of patching them: after field 1 of 3 is removed, the old field 2
// becomes 1, and callbacks that captured 2 would address the wrong place.
void FieldsToolPage::rebuild()
{
    const int count = int(model_.fields().size());
    // A field added or removed by the user fades the page in; a load does not.
    animated_ = false;
    // shownCount_ starts at -1, so the first build never fades. Going from 3 to 4 fields in an
    // edited list does, unless motion is reduced.
    if (shownCount_ >= 0 && count != shownCount_ && model_.edited() && !motion_.isReduced()) {
        // The widget owns its effect and the animation is a child of the effect. A second change
        // during a fade therefore deletes both, and the old animation cannot clear the new effect.
        auto* fade = new QGraphicsOpacityEffect(cardsHolder_);
        cardsHolder_->setGraphicsEffect(fade);
        auto* motion = new QPropertyAnimation(fade, "opacity", fade);
        motion->setDuration(kFadeMilliseconds);
        motion->setStartValue(0.0);
        motion->setEndValue(1.0);
        motion->setEasingCurve(QEasingCurve::InOutQuad);
        connect(motion, &QPropertyAnimation::finished, cardsHolder_, [holder = cardsHolder_] { holder->setGraphicsEffect(nullptr); });
        motion->start();
        animated_ = true;
    }
    shownCount_ = count;
    // takeAt() hands over the layout item, and deleting the item does not delete its widget, so
    // both are deleted. This happens at once, which is why buttons inside the cards use queued
    // connections.
    while (QLayoutItem* item = cards_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (int field = 0; field < count; ++field)
        cards_->addWidget(card(field));
    cardsHolder_->setVisible(count > 0);
    refresh();
}

// Builds the card for one field; the index must be valid, as it is in rebuild()'s loop. The
// definition refers into the model's list, so callbacks that run later copy what they need or look
// it up again.
QWidget* FieldsToolPage::card(int field)
{
    const FieldDefinition& definition = model_.fields()[field];
    auto* shown = new DeckCardBackground(deckCardBackground(true));
    shown->body().setSpacing(14);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    // The type column carries a label above its menu, so bottom alignment puts the remove button
    // level with the controls and not with the labels.
    row->setAlignment(Qt::AlignBottom);
    // The getter can be asked after the list shrank and before this card is gone; it then gives an
    // empty name and does not read past the end.
    auto* name = new DeckField(QStringLiteral("Column name"),
                               {[this, field] { return field < model_.fields().size() ? model_.fields()[field].name : QString(); },
                                [this, field](const QString& text) { model_.setName(field, text); }},
                               QStringLiteral("Column name"), false, false, false);
    name->setObjectName(QStringLiteral("name"));
    row->addWidget(name, 1, Qt::AlignBottom);
    auto* typeColumn = new QWidget;
    typeColumn->setFixedWidth(118);
    auto* typeRows = new QVBoxLayout(typeColumn);
    typeRows->setContentsMargins(0, 0, 0, 0);
    typeRows->setSpacing(8);
    typeRows->addWidget(new ThemeText({.size = 12, .tracking = true, .ink = dim()}, localized(QStringLiteral("Type"))));
    // The menu carries the kind as an int inside a QVariant, so getter, setter and entries must
    // all use the same conversion.
    auto* kind = new DeckMenu(
        {[this, field] { return QVariant(field < model_.fields().size() ? int(model_.fields()[field].kind) : 0); },
         [this, field](const QVariant& value) { model_.setKind(field, Kind(value.toInt())); }},
        {{int(Kind::text), pseudoMarked(QStringLiteral("Text"))}, {int(Kind::choice), pseudoMarked(QStringLiteral("Choice"))}},
        true, true);
    kind->setObjectName(QStringLiteral("kind"));
    typeRows->addWidget(kind);
    row->addWidget(typeColumn, 0, Qt::AlignBottom);
    auto* remove = new FieldsPlainButton({.symbol = QStringLiteral("trash"), .size = 14, .ink = dim(),
                                          .frame = QSize(38, 38),
                                          .tile = [] { return DeckColors::at(Theme::text().resolve(), 0.07); },
                                          .radius = 11});
    remove->setObjectName(QStringLiteral("remove"));
    remove->setToolTip(localized(QStringLiteral("Remove this field")));
    remove->setAccessibleName(removeLabel(definition.name));
    // Queued: the card goes with the rebuild the click starts.
    connect(remove, &QAbstractButton::clicked, this, [this, id = definition.id] { model_.removeField(id); },
            Qt::QueuedConnection);
    // Typing does not rebuild the card, so the button's accessible name has to follow the editor
    // here. With the button as context the connection ends when it is deleted.
    connect(&name->editor(), &QLineEdit::textEdited, remove,
            [remove](const QString& text) { remove->setAccessibleName(removeLabel(text)); });
    row->addWidget(remove, 0, Qt::AlignBottom);
    shown->body().addLayout(row);

    auto* block = new QWidget;
    // The fieldChanged handler finds the block by this name, and fillOptions() relies on its
    // layout being a QVBoxLayout; change them together.
    block->setObjectName(QStringLiteral("options"));
    auto* rows = new QVBoxLayout(block);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    shown->body().addWidget(block);
    fillOptions(*block, field);
    return shown;
}

// Empties the block and fills it from the model, both for a new card and after a change of kind or
// options. The index must be valid, as it is not checked here.
void FieldsToolPage::fillOptions(QWidget& block, int field)
{
    auto* rows = static_cast<QVBoxLayout*>(block.layout());
    while (QLayoutItem* item = rows->takeAt(0)) {
        // The spacing item has no widget; deleting null does nothing.
        delete item->widget();
        delete item;
    }
    const FieldDefinition& definition = model_.fields()[field];
    // The rows are made for a text field as well and just hidden. A change of kind comes back here
    // through fieldChanged and sets this again.
    block.setVisible(definition.kind == Kind::choice);
    rows->addWidget(new ThemeText({.size = 12, .tracking = true, .ink = dim()}, localized(QStringLiteral("Options"))));
    for (int option = 0; option < definition.choices.size(); ++option) {
        auto* line = new QWidget;
        line->setObjectName(QStringLiteral("option"));
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        row->addWidget(new FieldColourSwatch(model_, field, option));
        auto* name = new OptionField;
        name->setText(definition.choices[option].name);
        // textEdited fires for the user's typing and not for setText(). The captured indexes hold
        // until the options change, when the block is filled with new rows.
        connect(name, &QLineEdit::textEdited, this,
                [this, field, option](const QString& text) { model_.setOptionName(field, option, text); });
        row->addWidget(name, 1);
        auto* remove = new FieldsPlainButton({.symbol = QStringLiteral("minus.circle"), .size = 14, .ink = dim(),
                                              .frame = QSize(22, 22)});
        remove->setAccessibleName(localized(QStringLiteral("Remove option")));
        // Queued because removing an option refills the block and deletes this very button, which
        // must first finish its click.
        connect(remove, &QAbstractButton::clicked, this,
                [this, field, option] { model_.removeOption(field, option); }, Qt::QueuedConnection);
        row->addWidget(remove);
        rows->addWidget(line);
    }
    rows->addSpacing(2);
    auto* add = new FieldsPlainButton({.symbol = QStringLiteral("plus"), .text = localized(QStringLiteral("Add option")),
                                       .size = 13, .ink = [] { return Theme::text().resolve(); }});
    add->setObjectName(QStringLiteral("addOption"));
    // Queued for the same reason: the new option's refill deletes this button too.
    connect(add, &QAbstractButton::clicked, this, [this, field] { model_.addOption(field); }, Qt::QueuedConnection);
    rows->addWidget(add, 0, Qt::AlignLeft);
}

// Brings everything outside the cards in line with the model. It leaves the cards alone, so a
// state change while typing does not disturb the editor.
void FieldsToolPage::refresh()
{
    DeckHead head;
    head.count = int(model_.fields().size());
    scaffold_->setHead(head);
    // Before the first load there is no loaded folder, so the target's is named. Afterwards the
    // folder the list came from stays on show, even when the target tab has moved on.
    const QUrl folder = model_.loadedFolder().isEmpty() ? model_.targetFolder() : model_.loadedFolder();
    folder_->setText(displayName(folder));
    folder_->setToolTip(displayName(folder));
    explanation_->setText(model_.explanation());
    empty_->setVisible(model_.fields().isEmpty());

    // A load error goes first because it blocks saving, so an older save error matters less.
    const std::optional<QString> problem = model_.loadError() ? model_.loadError() : model_.saveError();
    ThemeText::Style style = status_->style();
    if (problem) {
        style.ink = [] { return Theme::danger(); };
        status_->setText(*problem);
        status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Lifts the two-line limit of the other branch, so a long error can wrap in full.
        status_->setMaximumHeight(QWIDGETSIZE_MAX);
    } else {
        style.ink = dim();
        status_->setText(model_.folderNotice().value_or(localized(QStringLiteral("Values stay on the files"))));
        status_->setTextInteractionFlags(Qt::NoTextInteraction);
        // Room for two lines and a little spare: a line spacing of 15 gives 32.
        status_->setMaximumHeight(2 * QFontMetrics(status_->styledFont()).lineSpacing() + 2);
    }
    status_->setStyle(style);
    save_->setActionEnabled(model_.canSave());
}

} // namespace tarnwick
