#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>
#include <utility>

class QStackedLayout;

namespace tarnwick {

class DeckSymbol;
class IndexFigures;
class ThemeText;

// The results area at the end of the visual search tool tab's column:
// without results its empty state (a tile with an hourglass while a search
// runs, else a viewfinder, a headline and a detail line); with results the
// line "Checking the closest matches pixel by pixel…" while a picture
// search verifies, over the result grid the sheet hands in.
//
// Contract: the file count comes from the figures; whether there are
// results, whether a search runs or verifies, the compact layout and the
// explanation of a words search that found nothing are the sheet's, set
// with the setters. The tile is filled with the glass white on glass
// themes, else the elevated colour. Main thread.
class TabResultsArea : public QWidget {
    Q_OBJECT
public:
    using Explanation = std::pair<QString, QString>;

    explicit TabResultsArea(IndexFigures& figures, QWidget* parent = nullptr);

    void setGrid(QWidget* grid);
    void setHasResults(bool hasResults);
    void setSearching(bool searching);
    void setVerifying(bool verifying);
    void setCompact(bool compact);
    void setExplanation(std::optional<Explanation> explanation);

    // The symbol, headline and detail of the empty state.
    struct Empty {
        QString symbol;
        QString headline;
        QString detail;
        friend bool operator==(const Empty&, const Empty&) = default;
    };
    static Empty emptyState(bool searching, qint64 count, const std::optional<Explanation>& explanation);
    // The tile's fill now.
    static QColor tileFill();

    QWidget& emptyPage() const { return *empty_; }
    QWidget& tile() const { return *tile_; }
    DeckSymbol& symbol() const { return *symbol_; }
    ThemeText& headline() const { return *headline_; }
    ThemeText& detail() const { return *detail_; }
    QWidget& verificationLine() const { return *verification_; }
    bool showsResults() const;

private:
    void render();

    IndexFigures& figures_;
    QStackedLayout* pages_;
    QWidget* empty_;
    QWidget* tile_;
    DeckSymbol* symbol_;
    ThemeText* headline_;
    ThemeText* detail_;
    QWidget* results_;
    QWidget* verification_;
    QPointer<QWidget> grid_;
    bool hasResults_ = false;
    bool searching_ = false;
    bool verifying_ = false;
    bool compact_ = false;
    std::optional<Explanation> explanation_;
};

} // namespace tarnwick
