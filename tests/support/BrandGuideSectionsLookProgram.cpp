// The guide card's typography, fonts, legal text, rules and notes sections
// alone, with the editor closed and open, each written to a PNG to be
// looked at under Xvfb ("<name>-view.png", "<name>-editor.png"). Run with
// "dark" after the name for the dark appearance.
#include "checks/brand/BrandStore.h"
#include "core/theme/ThemeRoles.h"
#include "platform/store/Defaults.h"
#include "support/LookWindow.h"
#include "ui/brand/BrandFontsSection.h"
#include "ui/brand/BrandGuardianState.h"
#include "ui/brand/BrandLegalSection.h"
#include "ui/brand/BrandNotesText.h"
#include "ui/brand/BrandRulesSection.h"
#include "ui/brand/BrandTypographySection.h"
#include "ui/kit/Disclosure.h"
#include "ui/kit/Mono.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

BrandGuide acme()
{
    BrandGuide guide(u"ACME"_s, u"Acme Worldwide"_s);
    // Builds one typeface entry. A usage of std::nullopt leaves the field unset, as for "body" and
    // "pull quote", so the section is seen with and without usage lines.
    auto face = [](const QString& role, const QString& family, std::optional<QString> usage) {
        BrandGuide::Typeface made;
        made.role = role;
        made.family = family;
        made.usage = std::move(usage);
        return made;
    };
    guide.typography = QList<BrandGuide::Typeface>{
        face(u"headline"_s, u"Inter Display"_s, u"titles, covers and posters"_s),
        face(u"subhead"_s, u"Inter"_s, u"semibold, sentence case"_s), face(u"body"_s, u"Lora"_s, std::nullopt),
        face(u"ui"_s, u"Inter"_s, u"buttons and labels"_s), face(u"pull quote"_s, u"Lora Italic"_s, std::nullopt)};
    BrandGuide::TypeRules rules;
    rules.textCase = u"sentence"_s;
    rules.allCaps = u"avoid"_s;
    rules.italic = u"avoid"_s;
    // One list holds two ratios and the other a single one, so that both lengths are drawn.
    rules.subheadOfHeadline = QList<double>{0.5, 0.7};
    rules.bodyOfSubhead = QList<double>{0.6};
    guide.typeRules = rules;
    guide.fonts = {u"Inter"_s, u"Lora"_s, u"Inter Display"_s};
    // The first text is short. The second is far too long for one line of the 560 pixel window, so
    // it shows how the section treats long text.
    guide.legalText = {u"© Acme Worldwide Ltd. All rights reserved."_s,
                       u"Acme and the Acme mark are registered trademarks of Acme Worldwide Ltd in the United "
                       u"Kingdom, the European Union and other countries; their use without written consent is "
                       u"forbidden and will be pursued."_s};
    // The colour group has two rules, a "dont" before a "do", and the other groups have one each.
    // "type" and "typography" are different group strings. card() clicks the header of the
    // "colour" group, so rules of that group have to stay here.
    guide.rules = QList<BrandGuide::Rule>{
        {u"colour"_s, u"dont"_s, u"Never set the logo on a busy photograph or a clashing colour."_s},
        {u"colour"_s, u"do"_s, u"Use Acme Red for calls to action."_s},
        {u"type"_s, u"do"_s, u"Headlines in sentence case."_s},
        {u"logo"_s, u"do"_s, u"Clear space of one x-height on every side."_s},
        {u"imagery"_s, u"dont"_s, u"No stock handshakes."_s},
        {u"typography"_s, u"do"_s, u"Counted, in no group."_s}};
    // Ten numbered lines, joined with line breaks between them and none after the last, give the
    // notes enough length to show how a long text is laid out.
    QStringList notes;
    for (int line = 1; line <= 10; ++line)
        notes.append(u"Note %1: keep layouts calm, with one message per page and generous margins."_s.arg(line));
    guide.notes = notes.join(u'\n');
    return guide;
}

// The sections under their captions on the card's fill, as the card
// stacks them.
QWidget* card(BrandGuardianState& state, bool editing)
{
    // The panel is returned without a parent, and the caller's layout takes it over. The sections
    // are built on `state` by reference, so the state has to outlive the panel.
    auto* panel = new QWidget;
    // A plain QWidget paints no background of its own unless this is set. The theme colour is
    // resolved once, here, so the appearance has to be chosen before the card is built: a later
    // change would not reach this palette.
    panel->setAutoFillBackground(true);
    QPalette colours = panel->palette();
    colours.setColor(QPalette::Window, Theme::elevated().resolve());
    panel->setPalette(colours);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(editing ? 12 : 20);
    // Stacks an optional caption 8 pixels above its content. An empty heading adds no caption at
    // all, so no blank line is left above the rules section.
    auto section = [column](const QString& heading, QWidget* content) {
        auto* frame = new QVBoxLayout;
        frame->setSpacing(8);
        if (!heading.isEmpty())
            frame->addWidget(new Mono(heading));
        frame->addWidget(content);
        column->addLayout(frame);
    };
    // `editing` only picks which sections are built and how widely they are spaced. It doesn't
    // switch the state into editing, so the caller has to pass a state that agrees with it.
    if (editing)
        section(u"FONTS"_s, new BrandFontsSection(state));
    else
        section(u"TYPOGRAPHY"_s, new BrandTypographySection(state));
    auto* rules = new BrandRulesSection(state);
    section(QString(), rules);
    section(u"MANDATORY LEGAL TEXT"_s, new BrandLegalSection(state));
    section(u"NOTES"_s, new BrandNotesText(state));
    // Opens the colour group in the view card by clicking its header as a user would, which shows
    // one group open beside closed ones. The editor card is left as it was built.
    if (!editing)
        QTest::mouseClick(&rules->group(u"colour"_s)->header(), Qt::LeftButton);
    column->addStretch(1);
    return panel;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const std::optional<QString> output = test::lookOutput(argc, argv);
    if (!output)
        return 2;

    QTemporaryDir temporary;
    Defaults defaults(temporary.filePath(u"defaults.json"_s));
    const BrandStore store(temporary.filePath(u"brands"_s), defaults);
    store.save(acme());
    // Two states over the same store let one card be in editing while the other stays a plain
    // view.
    BrandGuardianState viewing({}, defaults, store);
    BrandGuardianState editing({}, defaults, store);
    // Editing is switched on and the new font's name filled in before card() builds its sections.
    // The name is not among the guide's fonts and has a letter outside ASCII.
    editing.setEditing(true);
    editing.setNewFont(u"Söhne"_s);

    QWidget* viewWindow = test::lookWindow(560, 900);
    viewWindow->layout()->addWidget(card(viewing, false));
    viewWindow->show();
    QWidget* editorWindow = test::lookWindow(560, 900);
    editorWindow->layout()->addWidget(card(editing, true));
    editorWindow->show();

    // Waits 900 ms so that both windows are laid out and painted before they are grabbed.
    QTimer::singleShot(900, [&] {
        viewWindow->grab().save(*output + u"-view.png"_s);
        editorWindow->grab().save(*output + u"-editor.png"_s);
        QApplication::quit();
    });
    const int code = QApplication::exec();
    // The windows go before main() returns, because their sections refer to the two states, which
    // are locals and end with it.
    delete viewWindow;
    delete editorWindow;
    return code;
}
