/*
 * Builds the two-column batch rename sheet: rule editors on the left, the live preview on the
 * right, and Reset, Cancel and Rename below. The model holds the rule; the widgets only mirror it.
 * A user's change goes to the model, mostly through edit, and the model's changed signal runs
 * showState, which writes the whole state back into the controls. The constructor builds and wires
 * everything with no tool set, and the first show event then hands the model its tool and prepares
 * it. Closing goes through one dismiss method, shared by Cancel, the keyboard shortcut and the
 * model.
 */
#include "ui/rename/BatchRenameSheet.h"

#include "core/theme/Theme.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "platform/RawValues.h"
#include "platform/store/Defaults.h"
#include "platform/text/Localization.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SheetField.h"
#include "ui/kit/SheetSection.h"
#include "ui/kit/SheetTextField.h"
#include "ui/kit/SurfacePalette.h"
#include "ui/kit/ThemeDivider.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/menus/ThemedPicker.h"
#include "ui/rename/BatchRenameSheetModel.h"
#include "ui/rename/RenamePreviewList.h"
#include "ui/strips/StripText.h"
#include "ui/tools/ToolContextKey.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tarnwick {
namespace {

// The title may be empty: the inside-folders box starts that way and gets its text from showState,
// because its wording comes from the model.
QCheckBox* checkbox(const QString& title)
{
    auto* box = new QCheckBox(localized(title));
    box->setFont(Typography::contentFont(12));
    return box;
}

// A positive width fixes the field, as for the short range, separator and extension fields. The
// default of 0 lets it grow with the row, but never below the width its prompt needs.
SheetTextField* textField(const QString& prompt, bool monospaced, int width = 0)
{
    auto* field = new SheetTextField(localized(prompt), monospaced);
    if (width > 0) {
        field->setFixedWidth(width);
    } else {
        field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The row lays a field out at its natural width, which may be less
        // than a long prompt such as "Leave empty to remove" takes.
        field->setMinimumWidth(field->promptWidth());
    }
    return field;
}

// Stacks the rows from top to bottom, 8 apart, as the single content widget of a section. Adding
// them to the layout makes the box their parent, so they are deleted with it.
QWidget* stack(const QList<QWidget*>& rows)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (QWidget* row : rows)
        layout->addWidget(row);
    return box;
}

// A row of a section; the note is made empty and filled as options change.
SheetField* row(const QString& title, QList<QWidget*> controls, bool note = false)
{
    // An empty string and no value differ here: the empty string asks for a note that showNote can
    // fill later, while nullopt asks for none.
    return new SheetField(title, note ? std::optional<QString>(QString()) : std::nullopt,
                          BatchRenameSheet::kLabelWidth, std::move(controls));
}

// No text clears the note and hides it, so a switched-off option leaves no stale line behind. A
// field made without a note is left untouched.
void showNote(SheetField& field, const std::optional<QString>& text)
{
    if (ThemeText* note = field.note()) {
        note->setText(text.value_or(QString()));
        note->setVisible(text.has_value());
    }
}

// Writes the control's text back without moving the cursor of one being
// typed in.
void showText(QLineEdit& field, const QString& text)
{
    if (field.text() != text)
        field.setText(text);
}

// The box around the preview list: the pane colour in the style's rounded
// rectangle with a 1-point stroke inside it.
class PreviewBox : public QWidget {
public:
    // The margin of 1 keeps the content off the outermost pixels, where paintEvent draws the
    // stroke; without it the list would cover the line.
    explicit PreviewBox(QWidget* content)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(1, 1, 1, 1);
        layout->addWidget(content);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double radius = Theme::isInstrument() ? 10 : Theme::isTeenage() ? 4 : 6;
        QPainterPath path;
        // A pen of width 1 is centred on its path, so the half-pixel inset puts the stroke exactly
        // on the edge pixels. In a box 100 wide the path runs from 0.5 to 99.5 and the stroke
        // covers 0 to 1 and 99 to 100; without the inset half of it would be clipped.
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        painter.fillPath(path, Theme::pane().resolve());
        painter.setPen(QPen(Theme::stroke().resolve(), 1));
        painter.drawPath(path);
    }
};

} // namespace

// Both columns and the three buttons must exist before showState runs at the end, since it writes
// through their pointers unchecked. The model starts with a null tool because the environment that
// supplies it is read only at the first showing.
BatchRenameSheet::BatchRenameSheet(AppState& app, QWidget* parent)
    : QWidget(parent), model_(new BatchRenameSheetModel(app, nullptr, Defaults::standard(), this))
{
    setFixedSize(kWidth, kHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    auto* scroll = new QScrollArea(this);
    QWidget* editor = editorColumn();
    // This has to come before the auto-fill is switched off, because QScrollArea::setWidget turns
    // it on for the widget it takes.
    scroll->setWidget(editor);
    // The scroll area fills what it holds; the sheet's base shows through.
    editor->setAutoFillBackground(false);
    // Resizable lets the editor follow the viewport's width and grow past its height, so the
    // column scrolls only vertically. With the horizontal bar off, the rows have to fit within
    // kEditorWidth.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedWidth(kEditorWidth);
    scroll->viewport()->setAutoFillBackground(false);
    body->addWidget(scroll);
    body->addWidget(new ThemeDivider(Qt::Vertical, this));
    body->addWidget(previewColumn(), 1);
    layout->addLayout(body, 1);
    layout->addWidget(new ThemeDivider(Qt::Horizontal, this));

    reset_ = new SheetButton(localized(QStringLiteral("Reset")), SheetButtonStyle::Weight::normal, this);
    reset_->setToolTip(localized(QStringLiteral("Clear all fields and options")));
    cancel_ = new SheetButton(localized(QStringLiteral("Cancel")), SheetButtonStyle::Weight::normal, this);
    rename_ = new SheetButton(localized(QStringLiteral("Rename")), SheetButtonStyle::Weight::primary, this);
    auto* foot = new QHBoxLayout;
    foot->setContentsMargins(12, 12, 12, 12);
    foot->setSpacing(8);
    foot->addWidget(reset_);
    foot->addStretch(1);
    foot->addWidget(cancel_);
    foot->addWidget(rename_);
    layout->addLayout(foot);

    connect(reset_, &QAbstractButton::clicked, model_, &BatchRenameSheetModel::resetRule);
    connect(cancel_, &QAbstractButton::clicked, this, &BatchRenameSheet::dismiss);
    connect(rename_, &QAbstractButton::clicked, model_, &BatchRenameSheetModel::apply);
    auto* cancelKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Escape), this);
    // The shortcut also works while a child such as a text field has the focus, but not from
    // widgets outside the sheet.
    cancelKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(cancelKey, &QShortcut::activated, this, &BatchRenameSheet::dismiss);
    model_->setDismiss([this] { dismiss(); });
    // The checkboxes' and labels' ink follow the theme, as the card does.
    const auto restyle = [this] {
        setPalette(surfacePalette(palette(), Theme::base().resolve(), Theme::elevated().resolve()));
    };
    restyle();
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, restyle);
    connect(model_, &BatchRenameSheetModel::changed, this, &BatchRenameSheet::showState);
    showState();
}

// Creates the sections from top to bottom, then connects them. The connections come last so that
// setting up ranges and options cannot write into the rule; the values shown come from showState.
QWidget* BatchRenameSheet::editorColumn()
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(18);

    auto* title = new StripText([] { return StripText::tracked(Typography::font(13, QFont::DemiBold)); },
                                [](const QPalette&) { return Theme::text().resolve(); });
    title->setText(localized(QStringLiteral("Batch Rename")));
    summary_ = new StripText([] { return StripText::tracked(Typography::contentFont(11)); },
                             [](const QPalette&) { return Theme::textDim().resolve(); });
    auto* header = new QVBoxLayout;
    header->setSpacing(4);
    header->addWidget(title);
    header->addWidget(summary_);
    layout->addLayout(header);

    inside_ = checkbox(QString());
    whatRow_ = row(QString(), {inside_}, true);
    what_ = new SheetSection(QStringLiteral("What to rename"), whatRow_);
    layout->addWidget(what_);

    folderName_ = checkbox(QStringLiteral("Use the folder's name"));
    baseRow_ = row(QString(), {folderName_}, true);
    layout->addWidget(new SheetSection(QStringLiteral("Base name"), baseRow_));

    only_ = checkbox(QStringLiteral("Only"));
    rangeFrom_ = textField(QStringLiteral("1"), true, 50);
    auto* to = new QLabel(localized(QStringLiteral("to")));
    to->setFont(Typography::contentFont(12));
    rangeTo_ = textField(QStringLiteral("end"), true, 50);
    rangeRow_ = row(QString(), {only_, rangeFrom_, to, rangeTo_}, true);
    layout->addWidget(new SheetSection(QStringLiteral("Keep characters"), rangeRow_));

    find_ = textField(QStringLiteral("Text in the name"), false);
    replace_ = textField(QStringLiteral("Leave empty to remove"), false);
    regex_ = checkbox(QStringLiteral("Regex"));
    case_ = checkbox(QStringLiteral("Case sensitive"));
    layout->addWidget(new SheetSection(QStringLiteral("Find and replace"),
                                       stack({row(QStringLiteral("Find"), {find_}),
                                              row(QStringLiteral("Replace"), {replace_}),
                                              row(QString(), {regex_, case_})})));

    prefix_ = textField(QStringLiteral("Before the name"), false);
    suffix_ = textField(QStringLiteral("After the name"), false);
    number_ = checkbox(QStringLiteral("Number files"));
    start_ = new QSpinBox;
    start_->setRange(0, 10000);
    start_->setPrefix(localized(QStringLiteral("from ")));
    digits_ = new QSpinBox;
    // A new spin box holds 0, so this range moves it to 1 and emits valueChanged. Nothing is
    // connected yet, so the rule's padding stays as it was.
    digits_->setRange(1, 6);
    digits_->setSuffix(localized(QStringLiteral(" digits")));
    for (QSpinBox* stepper : {start_, digits_})
        stepper->setFont(Typography::contentFont(12));
    numbersRow_ = row(QStringLiteral("Numbers"), {number_, start_, digits_}, true);
    // Built directly rather than through row because its note is fixed text. showState hides the
    // whole row, note included, while numbering is off.
    separator_ = textField(QStringLiteral("none"), true, 60);
    separatorRow_ = new SheetField(QStringLiteral("Separator"), QStringLiteral("Between the name and the number"),
                                   kLabelWidth, {separator_});
    layout->addWidget(new SheetSection(QStringLiteral("Add"),
                                       stack({row(QStringLiteral("Prefix"), {prefix_}),
                                              row(QStringLiteral("Suffix"), {suffix_}), numbersRow_,
                                              separatorRow_})));

    // The picker lists the modes in table order and carries each enum value as an int. The
    // selection handler below casts that int back, and showState selects by the same int, so all
    // three must agree.
    QList<ThemedPicker::Option> modes;
    for (const auto& entry : RawValueTable<RenameRule::CaseMode>::entries)
        modes.append({QVariant(int(entry.value)), rawValue(entry.value)});
    caseMode_ = new ThemedPicker(modes, 0);
    extension_ = textField(QStringLiteral("e.g. jpg"), true, 110);
    layout->addWidget(new SheetSection(
        QStringLiteral("Name"),
        stack({row(QStringLiteral("Case"), {caseMode_}),
               new SheetField(QStringLiteral("Extension"), QStringLiteral("Leave empty to keep the current one"),
                              kLabelWidth, {extension_})})));
    // Takes up the spare height, so the sections stay together at the top when the column is
    // shorter than the viewport.
    layout->addStretch(1);

    // These two bypass edit: inside-folders is a mode of the model and not a field of the rule,
    // and baseFromFolder has a setter of its own in the model.
    connect(inside_, &QCheckBox::clicked, model_, &BatchRenameSheetModel::setInsideFolders);
    connect(folderName_, &QCheckBox::clicked, model_, &BatchRenameSheetModel::setBaseFromFolder);
    // Binds a box to one bool of the rule through a pointer to member: ticking Regex calls edit
    // with a change that sets useRegex to true. The clicked signal comes from the user and not
    // from setChecked, so showState can set the boxes without coming back here.
    const auto ticked = [this](QCheckBox* box, bool RenameRule::*member) {
        connect(box, &QCheckBox::clicked, this, [this, member](bool on) { edit([&](RenameRule& r) { r.*member = on; }); });
    };
    ticked(only_, &RenameRule::keepRange);
    ticked(regex_, &RenameRule::useRegex);
    ticked(case_, &RenameRule::caseSensitive);
    ticked(number_, &RenameRule::numbering);
    // Uses textEdited, which setText does not emit, so text written back by showState is not taken
    // for typing. With textChanged each refresh could call edit again.
    const auto typed = [this](QLineEdit* line, QString RenameRule::*member) {
        connect(line, &QLineEdit::textEdited, this,
                [this, member](const QString& text) { edit([&](RenameRule& r) { r.*member = text; }); });
    };
    typed(rangeFrom_, &RenameRule::rangeFrom);
    typed(rangeTo_, &RenameRule::rangeTo);
    typed(find_, &RenameRule::findText);
    typed(replace_, &RenameRule::replaceText);
    typed(prefix_, &RenameRule::prefix);
    typed(suffix_, &RenameRule::suffix);
    typed(separator_, &RenameRule::separator);
    typed(extension_, &RenameRule::newExtension);
    // Unlike the signals above, valueChanged also fires when code calls setValue. That is why
    // showState blocks both spin boxes while it writes them.
    connect(start_, &QSpinBox::valueChanged, this,
            [this](int value) { edit([&](RenameRule& r) { r.startNumber = value; }); });
    connect(digits_, &QSpinBox::valueChanged, this,
            [this](int value) { edit([&](RenameRule& r) { r.padding = value; }); });
    connect(caseMode_, &ThemedPicker::selectionChanged, this, [this](const QVariant& value) {
        edit([&](RenameRule& r) { r.caseMode = RenameRule::CaseMode(value.toInt()); });
    });
    return column;
}

QWidget* BatchRenameSheet::previewColumn()
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* caption = new StripText(
        [] {
            QFont font = Typography::contentFont(10, QFont::DemiBold);
            font.setLetterSpacing(QFont::AbsoluteSpacing, Theme::resolved().tracking);
            return font;
        },
        [](const QPalette&) { return Theme::textDim().resolve(); });
    caption->setText(localized(QStringLiteral("PREVIEW")));
    auto* captionRow = new QHBoxLayout;
    captionRow->setContentsMargins(12, 12, 12, 0);
    captionRow->addWidget(caption);
    layout->addLayout(captionRow);

    preview_ = new QListView;
    // The list is a view on the sheet's own model and belongs to the list widget, as does the
    // delegate below.
    preview_->setModel(new RenamePreviewList(*model_, preview_));
    preview_->setItemDelegate(
        new RenamePreviewDelegate(RenamePreviewDelegate::kTextSize, [] { return Theme::accent(); }, preview_));
    // Lets Qt measure one row and use its size for the rest, which keeps long lists quick. It
    // holds only while the delegate gives every row the same size.
    preview_->setUniformItemSizes(true);
    // The preview is for reading only: rows cannot be selected and the list never takes the focus,
    // so typing stays with the editors.
    preview_->setSelectionMode(QAbstractItemView::NoSelection);
    preview_->setFocusPolicy(Qt::NoFocus);
    preview_->setFrameShape(QFrame::NoFrame);
    // Both the viewport and the list must leave their background unfilled for the pane colour
    // painted by PreviewBox to show through.
    preview_->viewport()->setAutoFillBackground(false);
    preview_->setAutoFillBackground(false);
    auto* boxRow = new QHBoxLayout;
    boxRow->setContentsMargins(12, 0, 12, 12);
    boxRow->addWidget(new PreviewBox(preview_));
    layout->addLayout(boxRow, 1);
    return column;
}

// Changes a copy and hands the model the complete rule, so the model's own rule is never altered
// behind its back. Typing "a" as a prefix copies the rule, sets prefix to "a" and passes the
// result to setRule. The change runs before this returns, so callers may capture locals by
// reference.
void BatchRenameSheet::edit(const std::function<void(RenameRule&)>& change)
{
    RenameRule rule = model_->rule();
    change(rule);
    model_->setRule(rule);
}

// Refreshes every control from the model, whichever one changed, so it may be called at any time
// once the controls exist. A new option needs a line here as well as a connection in editorColumn,
// or Reset would leave its control showing the old value.
void BatchRenameSheet::showState()
{
    const RenameRule& rule = model_->rule();
    // Without the blockers, setValue would call edit in the middle of this refresh. A value
    // outside a box's range would then be written back clamped: a padding of 0 would show as 1 and
    // become 1 in the rule.
    const QSignalBlocker startQuiet(start_);
    const QSignalBlocker digitsQuiet(digits_);
    summary_->setText(model_->summaryText());

    what_->setVisible(!model_->selectedFolders().isEmpty());
    inside_->setText(model_->insideFoldersTitle());
    inside_->setChecked(model_->insideFolders());
    showNote(*whatRow_, model_->insideFolders() ? std::optional<QString>(localized(
                                                      QStringLiteral("Files only \u2014 subfolders and hidden files are left alone.")))
                                                : std::nullopt);
    folderName_->setChecked(rule.baseFromFolder);
    showNote(*baseRow_, rule.baseFromFolder
                            ? std::optional<QString>(localized(
                                  QStringLiteral("Each file takes the name of its folder; numbers restart in every folder.")))
                            : std::nullopt);
    only_->setChecked(rule.keepRange);
    // With the option off the fields are greyed but keep their text, so ticking it again brings
    // the same range back.
    rangeFrom_->setEnabled(rule.keepRange);
    rangeTo_->setEnabled(rule.keepRange);
    showText(*rangeFrom_, rule.rangeFrom);
    showText(*rangeTo_, rule.rangeTo);
    showNote(*rangeRow_, rule.keepRange ? std::optional<QString>(model_->rangeNote()) : std::nullopt);
    showText(*find_, rule.findText);
    // The cast holds because editorColumn makes this field with textField; setPrompt is needed
    // because the prompt names a pattern while Regex is on.
    static_cast<SheetTextField*>(find_)->setPrompt(
        localized(rule.useRegex ? QStringLiteral("Pattern") : QStringLiteral("Text in the name")));
    showText(*replace_, rule.replaceText);
    regex_->setChecked(rule.useRegex);
    case_->setChecked(rule.caseSensitive);
    showText(*prefix_, rule.prefix);
    showText(*suffix_, rule.suffix);
    number_->setChecked(rule.numbering);
    start_->setVisible(rule.numbering);
    digits_->setVisible(rule.numbering);
    start_->setValue(int(rule.startNumber));
    digits_->setValue(int(rule.padding));
    showNote(*numbersRow_, rule.numbering ? std::optional<QString>(model_->numberingExample()) : std::nullopt);
    separatorRow_->setVisible(rule.numbering);
    showText(*separator_, rule.separator);
    caseMode_->setSelection(int(rule.caseMode));
    showText(*extension_, rule.newExtension);

    reset_->setEnabled(!model_->isDefaultRule());
    rename_->setText(model_->renameTitle());
    // This state also decides whether Return renames, since keyPressEvent checks the button and
    // not the model.
    rename_->setEnabled(model_->changeCount() > 0);
}

void BatchRenameSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (prepared_)
        return;
    // Set before the work, so a later show, or one that arrives during prepare, does not prepare
    // again and the user's edits survive hiding and showing.
    prepared_ = true;
    // In a tool tab the page has put the tool in the environment by now.
    model_->setTool(ViewEnvironment::value<ToolContextKey>(*this).data());
    // Needs the tool set just above. The refresh after it is explicit, so the controls are right
    // even if preparing signals no change.
    model_->prepare();
    showState();
}

// Gets the key only when the focused child has not used it up. Key_Enter is the one on the number
// pad. While Rename is disabled the key goes to QWidget, which passes it on to the parent.
void BatchRenameSheet::keyPressEvent(QKeyEvent* event)
{
    // Return is Rename, the sheet's main action, while it may run.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && rename_->isEnabled()) {
        model_->apply();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Paints the base colour that shows through the editor column, whose scroll area and content are
// left unfilled.
void BatchRenameSheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::base().resolve());
}

// Looks the action up at each call, so the one in the environment at that moment is used. Where
// none is set, nothing happens.
void BatchRenameSheet::dismiss()
{
    if (const auto action = ViewEnvironment::value<SheetDismissKey>(*this))
        action();
}

} // namespace tarnwick
