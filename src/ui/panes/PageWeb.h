#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QWidget;

namespace tarnwick {

// The web engine's side of a pane's document: its view and how it loads.
// The engine is a module of its own (PageWebModule), so the interface holds
// nothing but pure virtual functions and plain values: the program calls
// none of the module's symbols, and the module none of the program's.
//
// Contract:
// - The view is a child of the widget the page web was made for, gone with
//   the page web.
// - Each load replaces the page (PageWebPage) by one kept to the new
//   document's folder.
// - The engine has a private profile that keeps nothing on disk.
// - A download the document starts asks `reserve` for a file to go into.
//   Without one it is cancelled and `failed` told the reason; with one it
//   goes there and `finished` is told how it ended.
// Main thread.
class PageWeb {
public:
    struct Host {
        // Where web links and new windows go instead of the page.
        std::function<void(const QUrl&)> openOutside;
        struct Reserved {
            QString path;     // the file made for the download, when there is one
            QString failure;  // otherwise why not
        };
        // A file for a download named `suggested`.
        std::function<Reserved(const QString& suggested)> reserve;
        // The end of a download into `path`: completed, or why not.
        std::function<void(const QString& path, std::optional<QString> failure)> finished;
        std::function<void(const QString& failure)> failed;
    };

    virtual ~PageWeb() = default;

    virtual QWidget& view() = 0;
    virtual void load(const QUrl& document) = 0;
};

} // namespace tarnwick
