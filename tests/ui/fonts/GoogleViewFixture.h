/*
 * Supplies what the Google Fonts tests share: it turns short family lists into catalogue answers,
 * serves style sheets and font files from the loopback server, and builds the section on demand.
 * Views and actions are made at first use and then kept, rows() reaching the section through
 * list(), and section() reaching both action objects. A test therefore sets up its server answers
 * before it touches any of these. Clicks and pictures work on the list's viewport in the
 * coordinates of its rows.
 */
#pragma once

#include "FontViewFixture.h"

#include "fonts/google/GoogleFonts.h"
#include "ui/fonts/FamilyActions.h"
#include "ui/fonts/GoogleFamilyActions.h"
#include "ui/fonts/GoogleFamilyModel.h"
#include "ui/fonts/GoogleFontsList.h"
#include "ui/fonts/GoogleFontsSection.h"
#include "ui/fonts/GoogleRowDelegate.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QVBoxLayout>

#include <array>
#include <memory>

namespace tarnwick::test {

// The Google Fonts section over the fixture's loopback server and a library
// that scans the Google Fonts folder: catalogue answers made of families,
// style sheets naming files on the same server, the files DejaVu bytes.
class GoogleViewTest : public FontViewTest {
protected:
    struct Family {
        QString name;
        QString category;
        QStringList variants;
        QStringList designers;
    };

    // The views go before the actions they use.
    ~GoogleViewTest() override { delete section_; }

    void SetUp() override
    {
        FontViewTest::SetUp();
        // A skip in the base SetUp() only returns from that function, so it has to be checked here
        // before more is set up.
        if (IsSkipped())
            return;
        scansGoogle = true;
        sans = dejavu("DejaVuSans.ttf");
        bold = dejavu("DejaVuSans-Bold.ttf");
    }

    static QByteArray catalogue(const QList<Family>& families)
    {
        QJsonArray list;
        for (const Family& family : families) {
            QJsonObject fonts;
            // Each style becomes a key with an empty object. QJsonObject sorts its keys and holds
            // each once, so the order given in `variants` is lost and a repeated style counts
            // once.
            for (const QString& variant : family.variants)
                fonts.insert(variant, QJsonObject());
            list.append(QJsonObject{{"family", family.name},
                                    {"category", family.category},
                                    {"fonts", fonts},
                                    {"designers", QJsonArray::fromStringList(family.designers)}});
        }
        // The prefix is not JSON, so the client has to skip it before it parses the rest.
        return ")]}'" + QJsonDocument(QJsonObject{{"familyMetadataList", list}}).toJson(QJsonDocument::Compact);
    }
    void serveCatalogue(const QList<Family>& families)
    {
        googleServer.answer("/metadata/fonts", LoopbackHttpServer::Answer::json(catalogue(families)));
    }
    // The catalogue fetched into the client, as the section's first showing does.
    void loadCatalogue(const QList<Family>& families)
    {
        serveCatalogue(families);
        google().loadCatalog(true);
        ASSERT_TRUE(spinUntil([&] { return !google().loading(); }));
        ASSERT_FALSE(google().catalog().isEmpty());
    }
    const GoogleFamily& catalogued(const QString& name)
    {
        for (const GoogleFamily& family : google().catalog())
            if (family.family == name)
                return family;
        ADD_FAILURE() << "not catalogued: " << name.toStdString();
        // Static, so that the reference returned after a failure still points to a living object.
        static const GoogleFamily none;
        return none;
    }

    // One "@font-face" block per (style, weight, file path on the server).
    QByteArray sheet(const QList<std::array<QByteArray, 3>>& blocks) const
    {
        QByteArray text;
        // The address is the server's base with the path simply appended, so a block can only name
        // a file on this server.
        for (const auto& [style, weight, path] : blocks)
            text += "@font-face {\n  font-family: 'X';\n  font-style: " + style + ";\n  font-weight: " + weight +
                    ";\n  src: url(" + googleServer.base().toString().toUtf8() + path + ") format('truetype');\n}\n";
        return text;
    }
    void serveSheet(const QByteArray& text)
    {
        LoopbackHttpServer::Answer answer;
        answer.headers = {{"Content-Type", "text/css"}};
        answer.body = text;
        googleServer.answer("/css2*", answer);
    }
    void serveFile(const QByteArray& path, const QByteArray& bytes)
    {
        LoopbackHttpServer::Answer answer;
        answer.body = bytes;
        googleServer.answer(path, answer);
    }
    QList<QByteArray> sheetQueries() const
    {
        QList<QByteArray> queries;
        for (const LoopbackHttpServer::Request& request : googleServer.requests())
            if (request.path.startsWith("/css2?"))
                queries.append(QByteArray::fromPercentEncoding(request.path.mid(6)));
        return queries;
    }
    // A style file put in the Google Fonts folder as a finished download leaves it.
    void place(const QString& family, const QString& variant, const QByteArray& bytes)
    {
        // The client itself names the path, so the file lies where the client will look for it.
        const QString path = google().fontFile(family, variant);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Waits for `done` while the library's clock moves on, so the rescans
    // the downloads schedule come due.
    bool spinWhileRescanning(const std::function<bool()>& done)
    {
        return spinUntil([&] {
            // The clock moves a full rescan delay before each check, so no real waiting for that
            // delay is needed.
            clock->advance(FontLibrary::kRescanDelay);
            return done();
        });
    }
    void rescanned()
    {
        library().rescan();
        finishScan();
    }

    FamilyActions& familyActions()
    {
        if (!familyActions_)
            familyActions_ = std::make_unique<FamilyActions>(view(), state());
        return *familyActions_;
    }
    // The poll interval counts only in the call that creates the object. A test that wants another
    // one must ask before section(), rows() or click() has made it with the default.
    GoogleFamilyActions& googleActions(std::chrono::milliseconds poll = GoogleFamilyActions::kPollInterval)
    {
        if (!googleActions_)
            googleActions_ = std::make_unique<GoogleFamilyActions>(familyActions(), poll);
        return *googleActions_;
    }
    // The section in the window, shown.
    GoogleFontsSection& section(int width = 900, int height = 600)
    {
        // Width and height likewise count only the first time; later calls return the same section
        // at its present size.
        if (!section_) {
            section_ = new GoogleFontsSection(googleActions(), &window);
            auto* column = new QVBoxLayout(&window);
            column->setContentsMargins(0, 0, 0, 0);
            column->addWidget(section_);
            showWindow(width, height);
        }
        return *section_;
    }
    GoogleFontsList& list() { return section().list(); }
    GoogleFamilyModel& rows() { return list().families(); }
    int rowOf(const QString& name)
    {
        const std::optional<int> row = rows().rowOf(name);
        EXPECT_TRUE(row) << name.toStdString();
        // A missing family is reported but does not stop the test, which goes on with row 0.
        return row.value_or(0);
    }
    QRect rectOf(int row) { return list().visualRect(rows().index(row)); }
    void click(int row, GoogleRowDelegate::Hit part)
    {
        const QRectF rect = rectOf(row);
        // A click on the row itself aims 6 pixels above its bottom edge; the other parts are hit
        // at their centre. The hitAt() check below stops the click if the point belongs to a
        // different part.
        const QPointF at = part == GoogleRowDelegate::Hit::row ? QPointF(rect.center().x(), rect.bottom() - 6)
                                                               : list().rows().area(rect, row, part).center();
        ASSERT_EQ(list().rows().hitAt(rect, row, at), part);
        QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, at.toPoint());
        settle();
    }
    QImage picture(const QRect& area)
    {
        list().viewport()->repaint();
        return list().viewport()->grab(area).toImage();
    }

    QByteArray sans;
    QByteArray bold;

private:
    // Members are destroyed in reverse order, so the Google actions go before the family actions
    // they were built on. The section has gone by then, deleted in the destructor's body.
    std::unique_ptr<FamilyActions> familyActions_;
    std::unique_ptr<GoogleFamilyActions> googleActions_;
    GoogleFontsSection* section_ = nullptr;
};

} // namespace tarnwick::test
