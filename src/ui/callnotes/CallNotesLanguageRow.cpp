/*
 * Puts the notes language menu and the spoken language line into one box layout that turns between
 * horizontal and vertical. follow copies the page's state into both and then calls arrange, which
 * compares the line's natural width with the room there is; a resize calls arrange as well. A
 * choice in the menu goes straight to the page, and the row stores no language of its own. It
 * listens to no signal of the page, so its owner has to call follow after the page changes.
 */
#include "ui/callnotes/CallNotesLanguageRow.h"

#include "capture/transcripts/CallNotesLanguage.h"
#include "platform/text/Localization.h"
#include "ui/callnotes/CallNotesLooks.h"
#include "ui/callnotes/CallNotesPage.h"
#include "ui/deck/DeckSymbol.h"
#include "ui/kit/ThemeText.h"
#include "ui/menus/ThemedPicker.h"

#include <QBoxLayout>
#include <QFontMetricsF>

using namespace Qt::StringLiterals;

namespace tarnwick {

// Built on the first call and kept, so the reference stays valid. follow looks for the code "auto"
// by its text, so the two must agree.
const QList<std::pair<QString, QString>>& CallNotesLanguageRow::languageOptions()
{
    static const QList<std::pair<QString, QString>> options{
        {u"auto"_s, u"Same as the call"_s}, {u"en"_s, u"English"_s},      {u"ru"_s, u"Русский"_s},
        {u"cs"_s, u"Čeština"_s},            {u"uk"_s, u"Українська"_s},    {u"sk"_s, u"Slovenčina"_s},
        {u"de"_s, u"Deutsch"_s},            {u"fr"_s, u"Français"_s},      {u"es"_s, u"Español"_s},
        {u"it"_s, u"Italiano"_s},           {u"pl"_s, u"Polski"_s},
    };
    return options;
}

CallNotesLanguageRow::CallNotesLanguageRow(CallNotesPage& page, QWidget* parent)
    : QWidget(parent)
    , page_(page)
    , picker_(new ThemedPicker({}, page.notesLanguage()))
    , spoken_(CallNotesLooks::smallText(QString(), CallNotesLooks::dimInk, false))
{
    // Made in the body because it wraps picker_, which the initialisers create.
    menu_ = CallNotesLooks::row(
        10, {new DeckSymbol(u"globe"_s, 13, CallNotesLooks::dimInk),
             CallNotesLooks::smallText(localized(u"Notes in"_s), CallNotesLooks::dimInk, false), picker_},
        false);
    layout_ = new QBoxLayout(QBoxLayout::LeftToRight, this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->addWidget(menu_, 0, Qt::AlignLeft | Qt::AlignVCenter);
    layout_->addStretch(1);
    layout_->addWidget(spoken_, 0, Qt::AlignVCenter);
    connect(picker_, &ThemedPicker::selectionChanged, this,
            [this](const QVariant& code) { page_.chooseLanguage(code.toString()); });
    follow();
}

void CallNotesLanguageRow::follow()
{
    const std::optional<QString>& spoken = page_.job().spoken();
    QList<ThemedPicker::Option> options;
    for (const auto& [code, title] : languageOptions()) {
        // Once a language was detected, the first entry carries its name in brackets. That title
        // is put together here, so its fixed part is localised before the name is added.
        if (code == u"auto" && spoken)
            options.append({code, localized(title) + u" ("_s + CallNotes::languageName(*spoken) + u')'});
        else
            options.append({code, title});
    }
    // The options go in before the selection, so the page's code is set against the list that now
    // applies.
    picker_->setOptions(options);
    picker_->setSelection(page_.notesLanguage());
    picker_->setEnabled(!page_.busy());
    spoken_->setText(spoken ? localized(u"Spoken: %1"_s).arg(CallNotes::languageName(*spoken))
                            : localized(u"Spoken language is detected automatically"_s));
    // The new text may be longer or shorter than the old one, so the fit is checked again without
    // waiting for a resize.
    arrange();
}

void CallNotesLanguageRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void CallNotesLanguageRow::arrange()
{
    // The line never gets cut: beside the menu only when it fits whole.
    const double natural = QFontMetricsF(spoken_->styledFont()).horizontalAdvance(spoken_->text());
    // The 8 is the gap used side by side and the 2 is slack. A menu of 200 and a text of 150.5
    // need 360.5, so a width of 361 keeps one row and 360 stacks them.
    const bool row = menu_->sizeHint().width() + 8 + natural + 2 <= width();
    // Nothing is touched while the layout already matches, which spares restyling the text at
    // every step of a resize.
    if (row == inRow_ && spoken_->style().wraps == !row)
        return;
    inRow_ = row;
    ThemeText::Style style = spoken_->style();
    style.wraps = !row;
    spoken_->setStyle(style);
    // Stacked, the line ignores its natural width and may shrink to one point, so the row can get
    // narrower and the text wraps. Side by side, it asks for its full width again and the minimum
    // is cleared.
    spoken_->setSizePolicy(row ? QSizePolicy::Preferred : QSizePolicy::Ignored, QSizePolicy::Preferred);
    spoken_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    spoken_->setMinimumSize(row ? QSize(0, 0) : QSize(1, 1));
    layout_->setDirection(row ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    layout_->setSpacing(row ? 8 : 6);
    // An aligned item is held to its size hint; with no alignment the stacked line fills the row's
    // width and wraps to it.
    layout_->setAlignment(spoken_, row ? Qt::AlignVCenter : Qt::Alignment{});
}

} // namespace tarnwick
