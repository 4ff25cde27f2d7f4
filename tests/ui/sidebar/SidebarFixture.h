#pragma once

#include "core/files/ServerDisk.h"
#include "ui/PaneFixture.h"
#include "ui/sidebar/SidebarRow.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QWidget>

#include <memory>

namespace tarnwick::test {

// The sidebar's rows over a real application state and real folders: drags
// arrive as real drag and drop events on the widget under test.
class SidebarTest : public PaneWidgetTest {
protected:
    // A saved-server file "<name>.vlserver" in the Servers folder; its path.
    static QString saveServer(const QString& name, const QString& scheme, const QString& host,
                              const std::optional<QString>& user = std::nullopt,
                              const std::optional<CertificatePin>& pin = std::nullopt)
    {
        ServerDisk disk;
        disk.scheme = scheme;
        disk.host = host;
        disk.user = user;
        disk.path = QStringLiteral("/srv");
        disk.trusted = pin;
        QDir().mkpath(ServerDisk::serversFolder());
        const QString file = ServerDisk::serversFolder() + u'/' + name + QStringLiteral(".vlserver");
        QFile out(file);
        if (out.open(QIODevice::WriteOnly))
            out.write(disk.encode());
        return file;
    }

    static std::unique_ptr<QMimeData> files(const QList<QUrl>& urls)
    {
        auto data = std::make_unique<QMimeData>();
        data->setUrls(urls);
        return data;
    }

    static std::unique_ptr<QMimeData> text(const QString& words)
    {
        auto data = std::make_unique<QMimeData>();
        data->setText(words);
        return data;
    }

    // A drag entering the widget's middle; whether the widget took it.
    static bool dragEnter(QWidget& target, const QMimeData& data)
    {
        QDragEnterEvent enter(target.rect().center(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(&target, &enter);
        return enter.isAccepted();
    }

    // The drag entering, then dropped; whether the drop was accepted.
    static bool drop(QWidget& target, const QMimeData& data)
    {
        dragEnter(target, data);
        QDropEvent dropped(QPointF(target.rect().center()), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                           Qt::NoModifier);
        QCoreApplication::sendEvent(&target, &dropped);
        settle();
        return dropped.isAccepted();
    }
};

} // namespace tarnwick::test
