#pragma once

#include "ui/brand/BrandFixture.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

namespace tarnwick::test {

// One section of the guide card over the brand guardian's state, the
// guide read from a brand.json written by hand into the real store of the
// temporary home, as an edited or an older file may hold it.
class GuideSectionFixture : public BrandFixture {
protected:
    // Writes the guide "G" named "Acme" with the members given, as
    // brand.json in its folder of the store, and makes the state over it.
    BrandGuardianState& openGuide(const QJsonObject& members)
    {
        QJsonObject guide = members;
        guide.insert(u"id"_s, u"G"_s);
        guide.insert(u"name"_s, u"Acme"_s);
        // A fixed save time, so the guide reads the same every time.
        guide.insert(u"updated"_s, 1767225600.0);
        const QString folder = BrandStore::brandsFolder() + u"/G"_s;
        EXPECT_TRUE(QDir().mkpath(folder));
        QFile file(folder + u"/brand.json"_s);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(guide).toJson());
        file.close();
        const std::optional<BrandGuide> read = store().current();
        EXPECT_TRUE(read && read->id == u"G"_s) << "the store reads the written guide";
        written = read.value_or(BrandGuide(u""_s, u""_s));
        brand = makeState();
        return *brand;
    }

    // The section made over the state, alone in the window at the width,
    // the window active so that fields take the keys.
    template <class Section>
    Section& place(int width = 640, int height = 480)
    {
        auto* section = new Section(*brand);
        window.layout()->addWidget(section);
        window.layout()->setAlignment(section, Qt::AlignTop);
        showWindow(width, height);
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window, int(kEventWait.count())));
        return *section;
    }

    // The card's edits change only the state's guide; "Done Editing"
    // writes it.
    void expectStoreUntouched()
    {
        if (brand) {
            EXPECT_EQ(store().current(), written);
        }
    }

    BrandGuide written{u""_s, u""_s};
    std::unique_ptr<BrandGuardianState> brand;
};

} // namespace tarnwick::test
