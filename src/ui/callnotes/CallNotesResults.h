#pragma once

#include "capture/transcripts/CallNotesLines.h"
#include "capture/transcripts/CallNotesReply.h"

#include <QWidget>

#include <optional>
#include <span>
#include <vector>

class QVBoxLayout;

namespace tarnwick {

class DeckCard;
class DeckExpandRow;
class ThemeText;

// The notes on the page: a card for each part that holds something
// (Summary, Key points, Decisions, Action items, Open questions), the
// action items as "<who>  <what>  · <when>" with the speaker's word in the
// notes' language, and below them the transcript row, closed until asked,
// its lines "[m:ss] <speaker>: <text>". Every text can be selected; it is
// drawn again when the theme changes. Main thread.
class CallNotesResults : public QWidget {
    Q_OBJECT
public:
    struct Transcript {
        std::function<bool()> open;
        std::function<void(bool)> setOpen;
    };

    explicit CallNotesResults(Transcript transcript, QWidget* parent = nullptr);

    // Shows these notes and lines in the language `code`; the same again
    // changes nothing.
    void show(const std::optional<CallNotes::Notes>& notes, std::span<const CallNotes::Line> lines,
              const QString& code);

    // The cards shown, in order.
    QList<DeckCard*> cards() const { return cards_; }
    DeckExpandRow* transcriptRow() const { return transcript_; }
    // The texts of a card's rows, as shown (plain).
    static QStringList rowTexts(const DeckCard& card);

private:
    void rebuild();

    Transcript binding_;
    QVBoxLayout* column_;
    QList<DeckCard*> cards_;
    DeckExpandRow* transcript_ = nullptr;
    std::optional<CallNotes::Notes> notes_;
    std::vector<CallNotes::Line> lines_;
    QString code_;
    bool built_ = false;
};

} // namespace tarnwick
