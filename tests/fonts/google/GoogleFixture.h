#pragma once

#include "fonts/google/GoogleFonts.h"
#include "platform/store/Defaults.h"
#include "support/EventLoop.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <memory>

namespace tarnwick::test {

// A Google Fonts client whose hosts are a loopback server the test starts,
// with its folder in a fresh temporary home.
class GoogleFixture : public TempHomeTest {
protected:
    void SetUp() override
    {
        const QString host = QStringLiteral("127.0.0.1:") + QString::number(server.port());
        defaults.set(QStringLiteral("googleFontsHost"), host);
        defaults.set(QStringLiteral("googleFontsCSSHost"), host);
        defaults.set(QStringLiteral("googleFontsFileHosts"), QVariantList{host});
    }

    QString folder() const { return home.path() + QStringLiteral("/data/google-fonts"); }
    std::unique_ptr<GoogleFonts> fonts() { return std::make_unique<GoogleFonts>(folder(), defaults); }

    LoopbackHttpServer server;
    Defaults defaults{temp / QStringLiteral("defaults.json")};
};

} // namespace tarnwick::test
