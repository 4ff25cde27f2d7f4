#pragma once

#include "fonts/google/GoogleFonts.h"
#include "fonts/library/FontLibrary.h"
#include "platform/files/NativePath.h"
#include "platform/store/XdgFolders.h"
#include "state/chrome/WindowBars.h"
#include "state/FolderStateFixture.h"
#include "support/EventLoop.h"
#include "support/FontFixtures.h"
#include "support/LoopbackHttpServer.h"
#include "ui/fonts/FontManagerState.h"

#include <QFile>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace tarnwick::test {

// The font views over a real library in a temporary home: its state in
// $XDG_DATA_HOME/Tarnwick/fonts.json and a watched folder "Fonts" holding
// copies of DejaVu Sans, Sans Bold, Serif and Sans Mono, scanned; a Google
// Fonts client whose hosts are a loopback server of the test's, its folder
// in the data folder; an application state for the bars; a window to show
// the views in.
class FontViewTest : public FolderStateTest {
protected:
    void SetUp() override
    {
        for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSerif.ttf", "DejaVuSansMono.ttf"}) {
            const QByteArray bytes = dejavu(name);
            if (bytes.isEmpty())
                GTEST_SKIP() << "fonts-dejavu-core is not installed.";
            temp.file(QStringLiteral("Fonts/") + QString::fromUtf8(name), bytes);
        }
    }

    static QString stateFile() { return XdgFolders::dataHome() + QStringLiteral("/Tarnwick/fonts.json"); }

    // The library, made on first use with no folder; with `systemRoots`
    // set before, those folders are its built-in roots and hold system
    // fonts; with `scansGoogle` set before, the Google Fonts folder is its
    // first built-in root.
    FontLibrary& library()
    {
        if (!library_)
            library_ = std::make_unique<FontLibrary>(
                FontLibrary::Places{stateFile(), scansGoogle ? QStringList{googleFolder()} + systemRoots : systemRoots,
                                    XdgFolders::dataHome() + QStringLiteral("/Tarnwick/Font Library")},
                systemRoots.isEmpty()
                    ? FontRegistration::standard()
                    : FontRegistration(XdgFolders::dataHome() + QStringLiteral("/fonts/Tarnwick"), systemRoots),
                clock);
        return *library_;
    }
    // The library watching "Fonts", its scan finished.
    FontLibrary& scanned()
    {
        library().addFolder(fileURL(temp / "Fonts"));
        finishScan();
        return library();
    }
    void finishScan() { ASSERT_TRUE(spinUntil([&] { return !library().scanning(); })); }

    const FontFamily& family(const QString& name)
    {
        for (const FontFamily& family : library().families())
            if (family.name == name)
                return family;
        ADD_FAILURE() << "no family " << name.toStdString();
        static const FontFamily none;
        return none;
    }
    const FontFace& face(const QString& postScript)
    {
        for (const FontFace& face : library().faces())
            if (face.postScript == postScript)
                return face;
        ADD_FAILURE() << "no face " << postScript.toStdString();
        static const FontFace none;
        return none;
    }
    static QString googleFolder() { return XdgFolders::dataHome() + QStringLiteral("/Tarnwick/google-fonts"); }
    // The Google Fonts client, made on first use.
    GoogleFonts& google()
    {
        if (!google_) {
            const QString host = QStringLiteral("127.0.0.1:") + QString::number(googleServer.port());
            googleDefaults.set(QStringLiteral("googleFontsHost"), host);
            googleDefaults.set(QStringLiteral("googleFontsCSSHost"), host);
            googleDefaults.set(QStringLiteral("googleFontsFileHosts"), QVariantList{host});
            google_ = std::make_unique<GoogleFonts>(googleFolder(), googleDefaults);
        }
        return *google_;
    }
    FontManagerState& view()
    {
        if (!view_)
            view_ = std::make_unique<FontManagerState>(library(), google());
        return *view_;
    }

    void showWindow(int width = 900, int height = 600)
    {
        window.resize(width, height);
        window.show();
        settle();
    }
    static void settle()
    {
        for (int round = 0; round < 4; ++round)
            QCoreApplication::processEvents();
    }

    WindowBars& bars() { return state().bars(); }

    QStringList systemRoots;
    bool scansGoogle = false;
    LoopbackHttpServer googleServer;
    Defaults googleDefaults{temp / QStringLiteral("google-defaults.json")};

private:
    std::unique_ptr<FontLibrary> library_;
    std::unique_ptr<GoogleFonts> google_;
    std::unique_ptr<FontManagerState> view_;

protected:
    // Made after the library and the view state, so it goes first.
    QWidget window;
};

} // namespace tarnwick::test
