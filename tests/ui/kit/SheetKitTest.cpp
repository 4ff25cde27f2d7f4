/*
 * Checks the parts that settings forms and sheets are built from: translated titles, command rows,
 * text fields, empty states and labelled fields. Some tests read texts and inks straight from the
 * widgets. Those about positions show the widgets and process events first, because geometry is
 * only right once the layout has run. The labelled fields share a fixture whose host widget
 * carries the compact setting and the width that decide their arrangement.
 */
#include "core/theme/ControlInk.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/SettingsCommandRow.h"
#include "ui/kit/TerminalCommandField.h"
#include "ui/kit/SettingsGroup.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/SettingsRowHead.h"
#include "ui/kit/SheetField.h"
#include "ui/kit/SheetEmptyState.h"
#include "ui/kit/SheetSection.h"
#include "ui/kit/SheetTextField.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

#include <cstring>

using namespace tarnwick;

namespace {

// French for the one title the tests translate.
class FrenchTitle : public QTranslator {
public:
    // A null string means there is no translation, so Qt goes on to the source text for everything
    // else.
    QString translate(const char* context, const char* text, const char*, int) const override
    {
        if (std::strcmp(context, kTranslationContext) == 0 && std::strcmp(text, "Recipients") == 0)
            return QStringLiteral("Destinataires");
        return {};
    }
    // The base class calls a translator without loaded data empty, and installTranslator treats an
    // empty one as a failed install.
    bool isEmpty() const override { return false; }
};

TEST(SheetKitTest, ARowShowsItsTitleTranslatedAndAHeadUsedDirectlyAsGiven)
{
    FrenchTitle french;
    QCoreApplication::installTranslator(&french);
    const SettingsRow row(QStringLiteral("Recipients"), std::nullopt, nullptr);
    const SettingsRowHead head(QStringLiteral("Recipients"), std::nullopt, nullptr);
    const SheetSection section(QStringLiteral("Recipients"), new QLabel);
    // Removed before the texts are read: they have to be those taken when the widgets were built.
    // The section made in the last check comes after this and so stays English.
    QCoreApplication::removeTranslator(&french);
    EXPECT_EQ(row.title().text(), QStringLiteral("Destinataires"));
    EXPECT_EQ(head.title().text(), QStringLiteral("Recipients"));
    EXPECT_EQ(section.caption().text(), QStringLiteral("DESTINATAIRES")) << "capitals after translating";
    EXPECT_EQ(SheetSection(QStringLiteral("Recipients"), new QLabel).caption().text(), QStringLiteral("RECIPIENTS"));
}

TEST(SheetKitTest, ACommandRowWithoutACommandIsAPlainRowAndWithOneShowsItUnderTheHead)
{
    SettingsGroup group(std::nullopt);
    // The cast back holds because addRow returns the row it was given.
    auto* plain = static_cast<SettingsCommandRow*>(group.addRow(new SettingsCommandRow(
        QStringLiteral("ffmpeg"), QStringLiteral("Installed"), std::nullopt, QStringLiteral("ffmpeg"), new QLabel)));
    auto* offered = static_cast<SettingsCommandRow*>(
        group.addRow(new SettingsCommandRow(QStringLiteral("Ghostscript"), QStringLiteral("Missing"),
                                            QStringLiteral("sudo apt install ghostscript"),
                                            QStringLiteral("Install Ghostscript"), new QLabel)));
    group.resize(500, group.sizeHint().height());
    group.show();
    // Lets the layout run, so that the positions and heights read below are the final ones.
    QCoreApplication::processEvents();

    EXPECT_EQ(plain->commandLine(), nullptr);
    // The same hint as a plain row: no room is kept for a command that isn't there.
    EXPECT_EQ(plain->sizeHint(), SettingsRow(QStringLiteral("ffmpeg"), QStringLiteral("Installed"), new QLabel).sizeHint());
    ASSERT_TRUE(offered->commandLine());
    EXPECT_EQ(offered->commandLine()->text(), QStringLiteral("sudo apt install ghostscript"));
    EXPECT_TRUE(offered->commandLine()->textInteractionFlags() & Qt::TextSelectableByMouse);
    ASSERT_TRUE(offered->commandField());
    EXPECT_EQ(offered->commandField()->title(), QStringLiteral("Install Ghostscript"));
    // QRect's bottom() is the last row inside the rectangle, hence the − 1: a head from 0 with
    // height 40 has its bottom at 39, and a field at 48 leaves 8.
    EXPECT_EQ(offered->commandField()->geometry().top() - offered->head().geometry().bottom() - 1, 8);
    EXPECT_GT(offered->height(), plain->height());
}

TEST(SheetKitTest, TheTextFieldsPromptShowsWhileItIsEmptyInTheProportionalFont)
{
    SheetTextField field(QStringLiteral("user@example.com"), true);
    field.resize(240, field.sizeHint().height());
    field.show();
    EXPECT_TRUE(field.showsPrompt());
    EXPECT_TRUE(field.placeholderText().isEmpty()) << "the field draws its own prompt";
    // Qt draws a placeholder in the field's own font, so a prompt in another family and size needs
    // its own drawing.
    EXPECT_EQ(field.font().pointSizeF(), 12);
    EXPECT_EQ(SheetTextField::promptFont().pointSizeF(), 13);
    EXPECT_NE(SheetTextField::promptFont().family(), field.font().family());
    EXPECT_EQ(SheetTextField::promptInk(), Theme::promptInk().resolve()) << "a prompt as legible as any text";

    // A click on the prompt starts editing; typing hides it, deleting shows it.
    QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(12, field.height() / 2));
    QTest::keyClick(&field, Qt::Key_A);
    EXPECT_EQ(field.text(), QStringLiteral("a"));
    EXPECT_FALSE(field.showsPrompt());
    QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_TRUE(field.showsPrompt());
}

TEST(SheetKitTest, AnEmptyStateShowsANoteOnlyWhenGivenAndAnErrorOnlyRecoloursTheSymbol)
{
    const SheetEmptyState plain(QStringLiteral("magnifyingglass"), QStringLiteral("No results"), std::nullopt, false);
    // Without a note there is no label at all, not a hidden one.
    EXPECT_EQ(plain.note(), nullptr);
    EXPECT_EQ(plain.symbol().ink(), Theme::textDim().resolve());
    const SheetEmptyState failed(QStringLiteral("exclamationmark.triangle"), QStringLiteral("Could not load"),
                                 QStringLiteral("The server did not answer."), true);
    ASSERT_TRUE(failed.note());
    EXPECT_EQ(failed.note()->text(), QStringLiteral("The server did not answer."));
    EXPECT_EQ(failed.note()->maximumWidth(), SheetEmptyState::kNoteWidth);
    EXPECT_EQ(failed.symbol().ink(), Theme::danger());
    EXPECT_EQ(failed.title().ink(), plain.title().ink()) << "the title keeps the text colour";
}

// Three buttons 120 points wide in a field of a form that is compact or not.
class SheetFieldTest : public testing::Test {
protected:
    // The stretch takes the spare height, so a field placed above it isn't pulled to the host's
    // 300.
    SheetFieldTest() { (new QVBoxLayout(&host))->addStretch(1); }

    // Builds one field in the host and returns it laid out. The host owns it, so the reference
    // holds for the whole test. The compact setting goes on the host before the field is made. A
    // second call would put another field above the first.
    SheetField& field(const QString& title, bool compact, int width)
    {
        ViewEnvironment::set<FormCompactKey>(host, compact);
        QList<QWidget*> buttons;
        for (int index = 0; index < 3; ++index) {
            auto* button = new QPushButton(QStringLiteral("Choose"));
            button->setFixedWidth(120);
            buttons.append(button);
        }
        auto* made = new SheetField(title, QStringLiteral("Applies to every file."), 96, buttons);
        // Index 0 is above the stretch. The cast is right because the constructor gave the host a
        // QVBoxLayout.
        static_cast<QVBoxLayout*>(host.layout())->insertWidget(0, made);
        host.resize(width, 300);
        host.show();
        host.layout()->activate();
        QCoreApplication::processEvents();
        return *made;
    }

    QWidget host;
};

TEST_F(SheetFieldTest, ARegularFieldKeepsItsLabelColumnEvenWithoutATitle)
{
    SheetField& untitled = field(QString(), false, 600);
    EXPECT_FALSE(untitled.isCompact());
    // The label column of 96 stays reserved though the title is empty. mapTo gives the position
    // within the field, whatever widget lies between.
    EXPECT_EQ(untitled.controls()[0]->mapTo(&untitled, QPoint()).x(), 96 + SheetField::kSpacing);
    EXPECT_EQ(untitled.controls()[1]->x() - untitled.controls()[0]->geometry().right() - 1, SheetField::kControlSpacing);
    ASSERT_TRUE(untitled.note());
    EXPECT_EQ(untitled.note()->mapTo(&untitled, QPoint()).x(), 96 + SheetField::kSpacing);
}

TEST_F(SheetFieldTest, ACompactFieldStacksControlsThatDoNotFitSideBySide)
{
    // Three buttons need 3 × 120 = 360 before any gap, more than the host's 300.
    SheetField& narrow = field(QStringLiteral("Format"), true, 300);
    ASSERT_TRUE(narrow.isCompact());
    EXPECT_TRUE(narrow.stacksControls());
    const QList<QWidget*>& buttons = narrow.controls();
    EXPECT_EQ(buttons[0]->x(), 0);
    EXPECT_EQ(buttons[1]->x(), 0);
    EXPECT_EQ(buttons[1]->y() - buttons[0]->geometry().bottom() - 1, SheetField::kStackedControlSpacing);
    EXPECT_LT(narrow.label().y(), buttons[0]->mapTo(&narrow, QPoint()).y()) << "the title is the first line";

    // The same field decides again on a resize: 500 has room for the 360 and the gaps.
    host.resize(500, 300);
    QCoreApplication::processEvents();
    EXPECT_FALSE(narrow.stacksControls());
    EXPECT_EQ(buttons[1]->y(), buttons[0]->y());
}

TEST_F(SheetFieldTest, ACompactFieldWithoutATitleStartsWithItsControls)
{
    SheetField& untitled = field(QString(), true, 500);
    EXPECT_FALSE(untitled.label().isVisible());
    // Neither a label column nor an empty title line may push the first control away from the
    // corner.
    EXPECT_EQ(untitled.controls()[0]->mapTo(&untitled, QPoint()), QPoint(0, 0));
}

} // namespace
