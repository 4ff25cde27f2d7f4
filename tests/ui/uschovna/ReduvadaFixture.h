#pragma once

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "remote/uschovna/Reduvada.h"
#include "support/EventLoop.h"
#include "support/LoopbackHttpServer.h"
#include "ui/PaneFixture.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/uschovna/ReduvadaSheet.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tarnwick::test {

// The Úschovna send over a real application state whose service address
// is a loopback server of the test's own that takes every package (link
// ".../zasilka/FIN"), and files in the left pane's "w": a 1,500,000-byte
// report.pdf, notes.txt and the folder Photos with a picture.
class ReduvadaTest : public PaneWidgetTest {
protected:
    void SetUp() override
    {
        using Answer = LoopbackHttpServer::Answer;
        Answer page;
        page.body = "<html></html>";
        service.answer("/poslat-zasilku", page);
        service.answer("/ajax/package_target/", Answer::json(R"({"status":1})"));
        service.answer("/ajax/zalozeni_zasilky", Answer::json(R"({"status":1,"code":"FIN"})"));
        service.answer("/ajax/ajax_upload/*", Answer::json(R"({"res":2})"));
        defaults.set(QString(Reduvada::kServiceAddressKey), service.base().toString());
        QFile::resize(temp.file(QStringLiteral("w/report.pdf")), 1'500'000);
        temp.file(QStringLiteral("w/notes.txt"), "twelve bytes");
        temp.file(QStringLiteral("w/Photos/a.jpg"), "jpeg");
        ViewEnvironment::set<SheetDismissKey>(window, [this] { ++dismissed; });
        new QVBoxLayout(&window);
    }

    QUrl link() const { return QUrl(service.base().toString() + QStringLiteral("/zasilka/FIN")); }

    // Until the job rests (idle, done or failed).
    bool resting(const ReduvadaSheet& sheet)
    {
        return test::spinUntil([&] { return !sheet.busy(); });
    }
    bool surveyed(const ReduvadaSheet& sheet)
    {
        return test::spinUntil([&] { return sheet.totalSize().has_value(); });
    }

    LoopbackHttpServer service;
    int dismissed = 0;
};

} // namespace tarnwick::test
