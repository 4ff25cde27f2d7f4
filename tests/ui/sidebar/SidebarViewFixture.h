#pragma once

#include "state/sidebar/SidebarLayout.h"
#include "ui/sidebar/SectionHeader.h"
#include "ui/sidebar/SidebarContents.h"
#include "ui/sidebar/SidebarFixture.h"
#include "ui/sidebar/SidebarSectionBlock.h"
#include "ui/sidebar/SidebarView.h"

#include <QWidget>

namespace tarnwick::test {

// The sidebar view in the test window over a real state, its favourites
// real folders. The content table is the program's, with a plain card 40
// points high for each section whose view comes later and a small switch
// stand-in in the share header.
class SidebarViewTest : public SidebarTest {
protected:
    static constexpr int kCardHeight = 40;

    void SetUp() override
    {
        temp.folder("Work");
        temp.folder("Photos");
        state().sidebar().setFavorites({url("Work"), url("Photos")});
    }

    static SidebarContents contents()
    {
        SidebarContents table = SidebarContents::standard();
        for (const SidebarSection::Value card :
             {SidebarSection::pockets, SidebarSection::brand, SidebarSection::share, SidebarSection::weather,
              SidebarSection::clocks, SidebarSection::calendar, SidebarSection::tasks}) {
            SidebarContents::Entry entry{[](AppState&, QWidget* parent) {
                                             auto* card = new QWidget(parent);
                                             card->setFixedHeight(kCardHeight);
                                             return card;
                                         },
                                         {}};
            if (card == SidebarSection::share)
                entry.headerAccessory = [](AppState&, QWidget* parent) {
                    auto* accessory = new QWidget(parent);
                    accessory->setFixedSize(40, 14);
                    return accessory;
                };
            table.set(card, entry);
        }
        return table;
    }

    SidebarView& view()
    {
        if (!view_) {
            view_ = new SidebarView(state(), contents(), &window);
            view_->setGeometry(0, 0, 300, 900);
            showWindow(300, 900);
        }
        return *view_;
    }

    SidebarSectionBlock& block(SidebarSection section)
    {
        SidebarSectionBlock* found = view().block(section);
        EXPECT_TRUE(found) << section.rawValue().toStdString() << " is not on the page";
        return *found;
    }
    SectionHeader& header(SidebarSection section) { return block(section).header(); }

    // The page with every change shown.
    void showPage(int mode)
    {
        state().d().set(QStringLiteral("sidebarMode"), mode);
        settle();
    }

    static QList<SidebarSection> ordered(std::initializer_list<SidebarSection::Value> sections)
    {
        return {sections.begin(), sections.end()};
    }

    // Where a widget lies in another that holds it.
    static QRect placed(const QWidget& widget, const QWidget& within)
    {
        return {widget.mapTo(&within, QPoint(0, 0)), widget.size()};
    }

private:
    SidebarView* view_ = nullptr;
};

} // namespace tarnwick::test
