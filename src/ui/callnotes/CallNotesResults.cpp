/*
 * Turns finished notes and transcript lines into a column of cards with an expandable transcript
 * below. show() keeps copies of its input and calls rebuild() only when something differs;
 * rebuild() throws the column away and makes it again from those copies, which also serves a
 * change of theme. Whether the transcript is open is held outside, behind binding_, so it survives
 * a rebuild.
 */
#include "ui/callnotes/CallNotesResults.h"

#include "capture/transcripts/CallNotesLanguage.h"
#include "capture/transcripts/TranscriptSegments.h"
#include "core/theme/ThemeNotifier.h"
#include "platform/text/Localization.h"
#include "ui/callnotes/CallNotesLooks.h"
#include "ui/deck/DeckCard.h"
#include "ui/deck/DeckExpandRow.h"
#include "ui/deck/DeckSymbol.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QTextDocument>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using namespace CallNotesLooks;

// Rich text would otherwise collapse the double spaces set between the parts of a line. `runs` is
// inserted as markup, so its text must be escaped already.
QString preserved(const QString& runs) { return u"<span style=\"white-space:pre-wrap\">"_s + runs + u"</span>"_s; }

QWidget* column(double spacing)
{
    auto* made = new QWidget;
    auto* layout = new QVBoxLayout(made);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(int(spacing));
    return made;
}

// A bullet list: the symbol in the signal orange centred in 12 points.
QWidget* bullets(const QStringList& items, const QString& symbol)
{
    QWidget* list = column(9);
    const double size = symbol == u"circle.fill" ? 5 : 11;
    for (const QString& item : items) {
        ThemeText* text = bodyText(item);
        auto* mark = new DeckSymbol(symbol, size, meInk);
        mark->setFixedWidth(12);
        auto* line = new QWidget;
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(10);
        // The mark is as tall as one line of the text and aligned to the top, so it stays centred
        // on the first line when the text wraps.
        mark->setFixedHeight(QFontMetrics(text->styledFont()).height());
        layout->addWidget(mark, 0, Qt::AlignTop);
        layout->addWidget(text, 1);
        list->layout()->addWidget(line);
    }
    return list;
}

QWidget* actionItems(const std::vector<CallNotes::ActionItem>& items, const QString& code)
{
    QWidget* list = column(10);
    for (const CallNotes::ActionItem& item : items) {
        QString runs;
        // A blank name or an empty date drops out with its spacing. With the label "Me", the task
        // "send draft" and the date "Friday", the line reads "Me  send draft  · Friday".
        if (!item.who.trimmed().isEmpty())
            runs += run(CallNotes::speakerLabel(item.who, code) + u"  "_s, meInk(), true);
        runs += run(item.what, textInk());
        if (!item.when.isEmpty())
            runs += run(u"  · "_s + item.when, dimInk());
        list->layout()->addWidget(symbolLine(u"square"_s, 12, dimInk, bodyText(preserved(runs), true), 10));
    }
    return list;
}

QString transcriptLine(const CallNotes::Line& line, const QString& code)
{
    QString runs = u"<span style=\"font-family:monospace;font-size:11pt;color:%1\">%2</span>"_s.arg(
        dimInk().name(), (u"["_s + ClipFinder::timeText(line.start) + u"] "_s).toHtmlEscaped());
    // The colour is chosen by the stored speaker and not by the label, which depends on the
    // language code. A line without a speaker goes straight from time to text.
    if (line.speaker)
        runs += run(CallNotes::speakerLabel(*line.speaker, code) + u": "_s,
                    *line.speaker == CallNotes::meSpeaker() ? meInk() : themInk(), true);
    runs += run(line.text, textInk());
    return preserved(runs);
}

} // namespace

CallNotesResults::CallNotesResults(Transcript transcript, QWidget* parent)
    : QWidget(parent), binding_(std::move(transcript)), column_(new QVBoxLayout(this))
{
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(20);
    // The runs carry their colours: a new theme draws them anew.
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, &CallNotesResults::rebuild);
}

void CallNotesResults::show(const std::optional<CallNotes::Notes>& notes, std::span<const CallNotes::Line> lines,
                            const QString& code)
{
    const std::vector<CallNotes::Line> given(lines.begin(), lines.end());
    // Rebuilding destroys the widgets, and with them any text selection, so equal input is
    // ignored. The lines are copied first because the span does not own them.
    if (built_ && notes == notes_ && given == lines_ && code == code_)
        return;
    notes_ = notes;
    lines_ = given;
    code_ = code;
    built_ = true;
    rebuild();
}

void CallNotesResults::rebuild()
{
    // Taking an item from the layout leaves its widget alive as a child, so both are deleted.
    // cards_ and transcript_ would then point at dead widgets and are reset below.
    while (QLayoutItem* item = column_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    cards_.clear();
    transcript_ = nullptr;
    const auto add = [this](const QString& title, QWidget* content) {
        auto* card = new DeckCard(title, nullptr, content);
        cards_.append(card);
        column_->addWidget(card);
    };
    // An empty section gets no card. Without notes the transcript can still be shown on its own.
    if (notes_) {
        if (!notes_->summary.isEmpty())
            add(u"Summary"_s, bodyText(notes_->summary));
        if (!notes_->keyPoints.isEmpty())
            add(u"Key points"_s, bullets(notes_->keyPoints, u"circle.fill"_s));
        if (!notes_->decisions.isEmpty())
            add(u"Decisions"_s, bullets(notes_->decisions, u"checkmark"_s));
        if (!notes_->actionItems.empty())
            add(u"Action items"_s, actionItems(notes_->actionItems, code_));
        if (!notes_->openQuestions.isEmpty())
            add(u"Open questions"_s, bullets(notes_->openQuestions, u"questionmark"_s));
    }
    if (lines_.empty())
        return;
    // One text for the whole transcript, written when first opened: a call
    // of hours has thousands of lines.
    ThemeText* lines = bodyText(QString(), true);
    // The text itself marks whether the writing is done. Reading lines_ and code_ as late as the
    // first opening is sound, since show() rebuilds this row whenever either changes.
    const auto write = [this, lines] {
        if (!lines->text().isEmpty())
            return;
        QString paragraphs;
        for (const CallNotes::Line& line : lines_)
            paragraphs += u"<p style=\"margin:0 0 6px 0\">"_s + transcriptLine(line, code_) + u"</p>"_s;
        lines->setText(paragraphs);
    };
    // After a rebuild the row may already stand open, with no press to come that would fill it.
    if (binding_.open())
        write();
    transcript_ = new DeckExpandRow(u"text.bubble"_s,
                                    localized(u"Transcript · %1 lines"_s).arg(QString::number(lines_.size())), false,
                                    {binding_.open,
                                     [this, write](bool open) {
                                         // The text goes in before the open state is passed on, so
                                         // whoever reacts to that state finds it filled.
                                         if (open)
                                             write();
                                         binding_.setOpen(open);
                                     }},
                                    lines);
    column_->addWidget(transcript_);
}

QStringList CallNotesResults::rowTexts(const DeckCard& card)
{
    QStringList texts;
    // Rich text is passed through a document to shed its markup, so the result holds the words as
    // they are read.
    for (const ThemeText* text : card.content()->findChildren<ThemeText*>()) {
        QTextDocument document;
        if (text->textFormat() == Qt::RichText)
            document.setHtml(text->text());
        else
            document.setPlainText(text->text());
        texts.append(document.toPlainText());
    }
    // findChildren looks only below the content widget. The summary card's content is itself the
    // text, so it is added here; it is plain and needs no conversion.
    if (const auto* self = qobject_cast<const ThemeText*>(card.content()))
        texts.append(self->text());
    return texts;
}

} // namespace tarnwick
