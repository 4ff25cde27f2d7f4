#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

namespace tarnwick {

class PaneModel;
class TabModel;

// What a pane shows over its list when the list has nothing to show: a
// symbol, a title and, for a folder that could not be read, the reason.
// Transparent to the mouse; the list under it keeps its clicks. Main thread.
class PaneEmptyState : public QWidget {
    Q_OBJECT
public:
    struct Content {
        QString symbol; // a SymbolCatalog name
        QString title;
        QString description;

        bool operator==(const Content&) const = default;
    };

    // What the pane shows over the tab's list, first case that holds: a
    // tool tab, a pane tool or a page in front shows nothing here; a listing
    // error shows "No access" with the error's sentence; rows, or a listing
    // under way, show nothing; else the empty state, titled by the filter
    // text, then the media filter, and marked by the filter, then the view
    // mode.
    static std::optional<Content> contentFor(const PaneModel& pane, const TabModel& tab);

    explicit PaneEmptyState(QWidget* parent = nullptr);

    // Shows the content, or hides when there is none.
    void setContent(const std::optional<Content>& content);
    const std::optional<Content>& content() const { return content_; }
    // Draws the content again in the current theme's colours and fonts.
    void restyle();

private:

    std::optional<Content> content_;
    QLabel* symbol_;
    QLabel* title_;
    QLabel* description_;
};

} // namespace tarnwick
