#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QList>
#include <QStringList>

namespace tarnwick::test {

// The desktop's file manager as the bus shows it: records every ShowItems
// call and answers it.
class FileManagerStandIn : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() != QLatin1String("ShowItems"))
            return false;
        calls.append(message.arguments().value(0).toStringList());
        connection.send(message.createReply());
        return true;
    }
    QList<QStringList> calls;
};

} // namespace tarnwick::test
