/*
 * Lets the user type the guide's least logo width and shows it as plain text outside the editor. A
 * typed text passes the validator, then parsed, then setMinLogoWidth; the state's signals come
 * back through follow, which shows the guide's width. The guide holds the width and the field only
 * a text for it. fieldText and parsed must therefore use the same locale, as both do by asking
 * QLocale() at each call.
 */
#include "ui/brand/BrandMinWidthRow.h"

#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/brand/BrandGuardianState.h"
#include "ui/kit/SheetTextField.h"
#include "ui/kit/ThemeText.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QValidator>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// Lets through what is, or may become, a width in the user's locale: its
// digits and group separators; everything else is refused as it is typed.
// What is left half typed (Return, or the field left) becomes the width
// the guide holds.
class WidthValidator : public QValidator {
public:
    WidthValidator(std::function<QString()> held, QObject* parent) : QValidator(parent), held_(std::move(held)) {}

    // Called by the line edit on Return or loss of focus when the text is not acceptable. held_ is
    // asked only then, so it gives the guide's present width: after "1" and then "1,", the guide
    // still holds 1 and the field goes back to "1".
    void fixup(QString& input) const override { input = held_(); }

    State validate(QString& input, int&) const override
    {
        if (BrandMinWidthRow::parsed(input))
            return Acceptable;
        const QLocale locale;
        const QString group = locale.groupSeparator();
        // Spaces pass because some locales group digits with a no-break space. Numbers too big for
        // qint64, from 9223372036854775808 on, end up Intermediate: they can be typed but set no
        // width.
        const bool numeral = std::ranges::all_of(input, [&](QChar character) {
            return character.isDigit() || group.contains(character) || character.isSpace();
        });
        return numeral ? Intermediate : Invalid;
    }

private:
    std::function<QString()> held_;
};

ThemeText* dimText(const QString& text = {})
{
    auto* made = new ThemeText({.size = 12, .tracking = true, .ink = [] { return Theme::textDim().resolve(); }}, text);
    made->setTextFormat(Qt::PlainText);
    return made;
}

} // namespace

BrandMinWidthRow::BrandMinWidthRow(BrandGuardianState& state, QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , label_(dimText(localized(u"Min width"_s)))
    , field_(new SheetTextField(localized(u"px"_s), false))
    , closed_(dimText())
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kSpacing);
    row->addWidget(label_, 0, Qt::AlignVCenter);
    row->addWidget(field_, 0, Qt::AlignVCenter);
    row->addWidget(closed_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    field_->setFixedWidth(kFieldWidth);
    field_->setValidator(
        new WidthValidator([this] { return fieldText(state_.guide().minLogoWidthPx); }, field_));
    field_->setAccessibleName(localized(u"Min width"_s));

    // textEdited comes from the user's typing and not from setText, so a text written by showWidth
    // does not come back as a change to the guide.
    connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (const std::optional<std::optional<qint64>> width = parsed(text))
            state_.setMinLogoWidth(*width);
    });
    // The width as the locale writes it once the field is left.
    connect(field_, &QLineEdit::editingFinished, this,
            [this] { field_->setText(fieldText(state_.guide().minLogoWidthPx)); });
    for (const auto signal : {&BrandGuardianState::guideChanged, &BrandGuardianState::editingChanged,
                              &BrandGuardianState::analyzingChanged})
        connect(&state_, signal, this, &BrandMinWidthRow::follow);
    follow();
}

QString BrandMinWidthRow::fieldText(std::optional<qint64> pixels)
{
    return pixels ? QLocale().toString(*pixels) : QString();
}

// The outer optional tells whether the text counts at all, the inner one is the width: "" gives an
// absent width, which clears the guide's, "0" gives 0, and "-5" gives nothing.
std::optional<std::optional<qint64>> BrandMinWidthRow::parsed(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::optional<qint64>();
    bool ok = false;
    const qint64 pixels = QLocale().toLongLong(trimmed, &ok);
    if (!ok || pixels < 0)
        return std::nullopt;
    return std::optional<qint64>(pixels);
}

void BrandMinWidthRow::follow()
{
    const bool editing = state_.editing();
    const std::optional<qint64> width = state_.guide().minLogoWidthPx;
    label_->setVisible(editing);
    field_->setVisible(editing);
    field_->setReadOnly(state_.reading());
    showWidth();
    // Presence is tested and not the number, so a width of 0 is shown too. Without a width the
    // label keeps its old text but is hidden.
    closed_->setVisible(!editing && width);
    if (width)
        closed_->setText(localizedNumbers(u"min width %lld px"_s, {*width}));
}

bool BrandMinWidthRow::showsSomething() const { return state_.editing() || state_.guide().minLogoWidthPx; }

void BrandMinWidthRow::showWidth()
{
    // The text typed stays while it says the same width ("1200" for
    // "1,200"), and so do the cursor and the focus.
    const std::optional<qint64> width = state_.guide().minLogoWidthPx;
    const std::optional<std::optional<qint64>> typed = parsed(field_->text());
    if (!typed || *typed != width)
        field_->setText(fieldText(width));
}

} // namespace tarnwick
