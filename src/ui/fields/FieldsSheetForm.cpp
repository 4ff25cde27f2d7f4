/*
 * Builds the header, scroll area and footer once and afterwards follows three signals of the
 * model. fieldsReset replaces the cards, fieldChanged refills the options of one card, and
 * stateChanged refreshes the texts and the empty state. Edits travel the other way, straight from
 * each control into the model. Most controls carry the field and option positions they were built
 * with, so a change in the number or order of fields has to arrive as a reset. Typing a name
 * triggers neither a rebuild nor a refill, which keeps the text field and its cursor alive.
 */
#include "ui/fields/FieldsSheetForm.h"

#include "core/theme/Theme.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "ui/deck/ActiveToolDefaultAction.h"
#include "ui/fields/FieldColourSwatch.h"
#include "ui/fields/FieldsPlainButton.h"
#include "ui/fields/FieldsSheetModel.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SheetEmptyState.h"
#include "ui/kit/SheetTextField.h"
#include "ui/kit/ThemeDivider.h"
#include "ui/kit/ThemeText.h"
#include "ui/menus/ThemedPicker.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace tarnwick {
namespace {

using Kind = FieldDefinition::Kind;

// A field's card: the elevated colour at the theme's corner radius.
class Card : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), Theme::cornerRadius(), Theme::cornerRadius());
        painter.fillPath(shape, Theme::elevated().resolve());
    }
};

class PaneFill : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Theme::pane().resolve()); }
};

// Spoken name of a card's trash button, which shows a symbol and no text: a field named "Client"
// gives "Remove Client" before translation.
QString removeLabel(const QString& name) { return localized(QStringLiteral("Remove ")) + name; }

} // namespace

FieldsSheetForm::FieldsSheetForm(FieldsSheetModel& model, std::function<void()> dismiss, QWidget* parent)
    : QWidget(parent), model_(model), dismiss_(std::move(dismiss))
{
    setFixedSize(kWidth, kHeight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QVBoxLayout;
    header->setContentsMargins(12, 12, 12, 12);
    header->setSpacing(4);
    header->addWidget(new ThemeText({.size = 13, .weight = QFont::DemiBold, .face = ThemeText::Face::interface,
                                     .tracking = true},
                                    localized(QStringLiteral("Custom fields"))));
    // Left without text here; refresh fills it at the end of the constructor.
    explanation_ = new ThemeText(
        {.size = 11, .tracking = true, .ink = [] { return Theme::textDim().resolve(); }, .wraps = true});
    header->addWidget(explanation_);
    column->addLayout(header);
    column->addWidget(new ThemeDivider(Qt::Horizontal));

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The content takes the viewport's width, so the cards stretch across it and need no
    // horizontal bar.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* content = new PaneFill;
    auto* holder = new QVBoxLayout(content);
    holder->setContentsMargins(12, 12, 12, 12);
    holder->setSpacing(8);
    // A layout of its own for the cards: rebuild empties it completely, and the empty state and
    // the stretch beside it must survive that.
    list_ = new QVBoxLayout;
    list_->setSpacing(8);
    holder->addLayout(list_);
    empty_ = new SheetEmptyState(QStringLiteral("tablecells"), QStringLiteral("No fields yet"),
                                 QStringLiteral("Add one to turn this folder into a small table."), false);
    empty_->setContentsMargins(0, 30, 0, 30);
    holder->addWidget(empty_);
    // Takes the spare height, so a few cards stay at the top instead of spreading out.
    holder->addStretch(1);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
    column->addWidget(new ThemeDivider(Qt::Horizontal));

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(12, 12, 12, 12);
    footer->setSpacing(8);
    addField_ = new FieldsPlainButton({.text = localized(QStringLiteral("Add Field")), .size = 13,
                                       .ink = [] { return Theme::accentInk().resolve(); }});
    // Direct, unlike the buttons inside the cards: this one sits in the footer, outside what the
    // reset deletes.
    connect(addField_, &QAbstractButton::clicked, this, [this] { model_.addField(); });
    footer->addWidget(addField_);
    error_ = new ThemeText({.size = 11, .tracking = true, .ink = [] { return Theme::danger(); }, .wraps = true});
    error_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    footer->addWidget(error_, 1);
    footer->addStretch(0);
    cancel_ = new SheetButton(localized(QStringLiteral("Cancel")), SheetButtonStyle::Weight::normal);
    connect(cancel_, &QAbstractButton::clicked, this, [this] { dismiss_(); });
    // Clicks the Cancel button instead of calling dismiss_, so key and mouse share one path. The
    // context limits it to keyboard focus in the form or its children.
    auto* escape = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, cancel_, &QAbstractButton::click);
    footer->addWidget(cancel_);
    save_ = new SheetButton(localized(QStringLiteral("Save")), SheetButtonStyle::Weight::primary);
    connect(save_, &QAbstractButton::clicked, this, [this] { model_.save(); });
    new ActiveToolDefaultAction(*save_);
    footer->addWidget(save_);
    column->addLayout(footer);

    connect(&model_, &FieldsSheetModel::fieldsReset, this, &FieldsSheetForm::rebuild);
    connect(&model_, &FieldsSheetModel::stateChanged, this, &FieldsSheetForm::refresh);
    // Refills the options alone, since the card's name field and kind picker may be in use while
    // the signal runs. The position is checked against the cards on screen, not the model's list,
    // because it indexes the cards.
    connect(&model_, &FieldsSheetModel::fieldChanged, this, [this](int field) {
        const QList<QWidget*> shown = cards();
        if (field >= 0 && field < shown.size())
            if (auto* block = shown[field]->findChild<QWidget*>(QStringLiteral("options")))
                fillOptions(*block, field);
    });
    // Shows what the model holds already; later loads arrive through fieldsReset.
    rebuild();
}

// Read from the layout at each call, so there is no second list to keep in step. Cards are added
// in field order, which makes a card's position its field's index.
QList<QWidget*> FieldsSheetForm::cards() const
{
    QList<QWidget*> shown;
    for (int index = 0; index < list_->count(); ++index)
        if (QWidget* widget = list_->itemAt(index)->widget())
            shown.append(widget);
    return shown;
}

// Deletes the cards at once, not later, so a control inside a card must not start this from its
// own signal; the remove button is queued for that reason. Focus and cursor in a card are lost
// here.
void FieldsSheetForm::rebuild()
{
    // A layout item does not own its widget, so both are deleted.
    while (QLayoutItem* item = list_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (int field = 0; field < model_.fields().size(); ++field)
        list_->addWidget(card(field));
    refresh();
}

// Builds one card for the field at this position. The name, kind and option controls keep the
// position, which holds until the next rebuild; the remove button keeps the field's id instead,
// because its queued call may run after positions have moved.
QWidget* FieldsSheetForm::card(int field)
{
    const FieldDefinition& definition = model_.fields()[field];
    auto* shown = new Card;
    auto* column = new QVBoxLayout(shown);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* name = new SheetTextField(localized(QStringLiteral("Column name")), false);
    name->setObjectName(QStringLiteral("name"));
    name->setText(definition.name);
    row->addWidget(name, 1);
    // The picker carries the enum's values as ints, and the handler below casts them back to Kind.
    auto* kind = new ThemedPicker({{int(Kind::text), pseudoMarked(QStringLiteral("Text"))},
                                   {int(Kind::choice), pseudoMarked(QStringLiteral("Choice"))}},
                                  int(definition.kind));
    kind->setObjectName(QStringLiteral("kind"));
    kind->setFieldWidth(110);
    // setKind answers with fieldChanged, which refills the options and leaves this picker in place
    // while its signal is still running.
    connect(kind, &ThemedPicker::selectionChanged, this,
            [this, field](const QVariant& value) { model_.setKind(field, Kind(value.toInt())); });
    row->addWidget(kind);
    auto* remove = new FieldsPlainButton({.symbol = QStringLiteral("trash"), .size = 10,
                                          .ink = [] { return Theme::danger(); }, .frame = QSize(20, 20)});
    remove->setObjectName(QStringLiteral("remove"));
    remove->setAccessibleName(removeLabel(definition.name));
    // Queued: the card goes with the rebuild the click starts.
    connect(remove, &QAbstractButton::clicked, this, [this, id = definition.id] { model_.removeField(id); },
            Qt::QueuedConnection);
    // textEdited fires for the user's typing and not for setText, so filling the field does not
    // mark the list as edited. The button's spoken name follows the typing, as no rebuild would
    // renew it.
    connect(name, &QLineEdit::textEdited, this, [this, field, remove](const QString& text) {
        model_.setName(field, text);
        remove->setAccessibleName(removeLabel(text));
    });
    row->addWidget(remove);
    column->addLayout(row);

    auto* block = new QWidget;
    // The fieldChanged handler finds the block by this name.
    block->setObjectName(QStringLiteral("options"));
    auto* rows = new QVBoxLayout(block);
    rows->setContentsMargins(2, 0, 0, 0);
    rows->setSpacing(4);
    column->addWidget(block);
    fillOptions(*block, field);
    return shown;
}

// Empties the block and builds a row per option, then the add button. Used for a new card and
// again after a change of kind, options or colour, which also renews the option positions held by
// the rows: with the first of three removed, the former row 1 is built again as row 0.
void FieldsSheetForm::fillOptions(QWidget& block, int field)
{
    auto* rows = static_cast<QVBoxLayout*>(block.layout());
    while (QLayoutItem* item = rows->takeAt(0)) {
        delete item->widget();
        delete item->layout();
        delete item;
    }
    const FieldDefinition& definition = model_.fields()[field];
    // A text field gets its rows too, hidden, because the model keeps its options. Switching back
    // to Choice shows them again.
    block.setVisible(definition.kind == Kind::choice);
    for (int option = 0; option < definition.choices.size(); ++option) {
        auto* line = new QWidget;
        line->setObjectName(QStringLiteral("option"));
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        row->addWidget(new FieldColourSwatch(model_, field, option));
        auto* name = new SheetTextField(localized(QStringLiteral("Option")), false);
        name->setFont(Typography::contentFont(12));
        name->setText(definition.choices[option].name);
        // setOptionName does not emit fieldChanged, so the row being typed in is not replaced
        // under the cursor.
        connect(name, &QLineEdit::textEdited, this,
                [this, field, option](const QString& text) { model_.setOptionName(field, option, text); });
        row->addWidget(name, 1);
        auto* remove = new FieldsPlainButton({.symbol = QStringLiteral("minus.circle"), .size = 10,
                                              .ink = [] { return Theme::textDim().resolve(); },
                                              .frame = QSize(20, 20)});
        remove->setAccessibleName(localized(QStringLiteral("Remove option")));
        // Queued: the click's own row goes with the rebuild it starts.
        connect(remove, &QAbstractButton::clicked, this,
                [this, field, option] { model_.removeOption(field, option); }, Qt::QueuedConnection);
        row->addWidget(remove);
        rows->addWidget(line);
    }
    auto* add = new FieldsPlainButton({.symbol = QStringLiteral("plus"), .text = localized(QStringLiteral("Add option")),
                                       .size = 11, .ink = [] { return Theme::accentInk().resolve(); }});
    add->setObjectName(QStringLiteral("addOption"));
    // Queued because the refill deletes this very button; a direct call would destroy it inside
    // its own click.
    connect(add, &QAbstractButton::clicked, this, [this, field] { model_.addOption(field); }, Qt::QueuedConnection);
    rows->addWidget(add, 0, Qt::AlignLeft);
}

// Brings the texts up to the model's state. Cheap enough to run on each stateChanged, as it
// touches no card.
void FieldsSheetForm::refresh()
{
    explanation_->setText(model_.explanation());
    empty_->setVisible(model_.fields().isEmpty());
    // A load error goes first: while the folder's own list is unreadable it is the one that
    // matters, and an earlier save error waits behind it.
    const std::optional<QString> shown = model_.loadError() ? model_.loadError() : model_.saveError();
    error_->setText(shown.value_or(QString()));
    // Hidden when there is no error, so the empty line takes no room in the footer.
    error_->setVisible(shown.has_value());
}

void FieldsSheetForm::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), Theme::base().resolve()); }

} // namespace tarnwick
