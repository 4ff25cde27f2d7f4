#pragma once

#include "search/query/VisualQuery.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <optional>

namespace tarnwick {

class VisualSearchState;

// The "Looking for" line: what the last search understood, as a heading
// and one chip per element, wrapping like words (FlowLayout, spacing 6).
//
// Contract:
// - chips() lists, in this order: "year N"; each colour; the aspect; each
//   label term with "_" read as a space; each text term in curly quotes;
//   "text/logo" when text is wished for; the position ("top-left",
//   "bottom", "center"); with a picture "this picture, or a part of it"
//   and, when the words were matched by the model, "≈ description";
//   without one, "similar to NAME" for a Find Similar, else "≈ description"
//   when the results came with model hits. Chip texts are shown as built,
//   never translated; only the heading is.
// - The widget rebuilds its chips whenever the state changes.
// Main thread.
class QuerySummary : public QWidget {
    Q_OBJECT
public:
    struct Chip {
        QString text;
        QString symbol;
        bool operator==(const Chip&) const = default;
    };

    static QList<Chip> chips(const VisualQuery& parsed, bool hasPicture, bool wordsByModel,
                             const std::optional<QUrl>& similarTo, bool usedSemantic);

    explicit QuerySummary(VisualSearchState& state, QWidget* parent = nullptr);

    // The chips shown now, in order.
    const QList<Chip>& shown() const { return shown_; }

private:
    void refresh();

    VisualSearchState& state_;
    QList<Chip> shown_;
};

} // namespace tarnwick
