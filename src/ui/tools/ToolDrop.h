#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace tarnwick {

class ToolTab;

// Makes a tool's page take files dragged onto it: the files join the tool's
// sources (ToolTab::addSources) and `targeted` says while a drag that can
// be taken hovers, so the page can show its drop overlay.
//
// Contract:
// - For kinds that do not accept drops nothing is installed: the page is no
//   drop target at all.
// - A drag is taken only when it carries at least one local file URL; web
//   links alone are refused at once and never target the page.
// - A drop hands every URL to addSources and is accepted only when the
//   tool took something. `targeted` is true from the entry of a drag that
//   can be taken to its leave or drop.
// Main thread; lives as long as the page.
class ToolDrop : public QObject {
    Q_OBJECT
public:
    // Installs the drop target on `page` for `tool`; none for a kind that
    // takes no drops.
    static ToolDrop* install(QWidget& page, ToolTab& tool, std::function<void(bool)> targeted);

    bool targeted() const { return targeted_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ToolDrop(QWidget& page, ToolTab& tool, std::function<void(bool)> targeted);
    void setTargeted(bool targeted);

    QPointer<ToolTab> tool_;
    std::function<void(bool)> report_;
    bool targeted_ = false;
};

} // namespace tarnwick
