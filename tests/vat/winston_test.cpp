/*
 * Pins down the hand-over of a tab's tax figures to Winston, first as plain functions and then
 * through the controller. The plain tests fix the building blocks: period code, file name, amount
 * text, clipboard text, XML, escaping and launch command. The fixture tests then set up settings
 * and tabs, call doTheWinston() and read back its four effects: the clipboard, the file in the
 * outbox, the launch and the alerts. Setup has to come before that call, because the selected tab,
 * the "1winston" flag and the launchable programs decide what it does.
 */
#include "vat/winston.h"

#include "platform/settings.h"
#include "platform/textcodec.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "controllerfixture.h"

using namespace selvano;
using namespace vatfixtures;

namespace {

// The file read by a reader of its own: Python's XML parser, which takes the
// encoding from the declaration. One line per element below the root:
// tag, the `nr` attribute and the text, separated by tabs.
QStringList readWithPython(const QString& path)
{
    // With -c the path arrives as argv[1]. An element without content has the text None, hence the
    // "or ''". Writing UTF-8 bytes to the raw buffer keeps the output independent of the encoding
    // Python would pick for its standard output, and fromUtf8 below relies on that.
    const QString script = QStringLiteral(
        "import sys, xml.etree.ElementTree as ET\n"
        "root = ET.parse(sys.argv[1]).getroot()\n"
        "out = [root.tag] + ['%s\\t%s\\t%s' % (e.tag, e.get('nr', ''), e.text or '') for e in root]\n"
        "sys.stdout.buffer.write('\\n'.join(out).encode('utf-8'))\n");
    QByteArray out;
    // A missing interpreter or a file that does not parse gives an empty list, so the comparing
    // tests fail instead of being skipped.
    if (testsupport::runProgram(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path}, &out) != 0)
        return {};
    // The script joins its lines without a final line feed, so no empty string follows the last
    // element.
    return QString::fromUtf8(out).split(u'\n');
}

// Nearly every amount differs, so two swapped fields show up in the XML. The saldo is set freely
// and does not follow from the others (234.56 - 10.25 would be 224.31), which proves that it is
// passed on and not computed again.
PeriodFigures sampleFigures()
{
    PeriodFigures f;
    f.tax1Sum = 1234.5f;
    f.tax2Sum = 100.0f;
    f.tax3Sum = 0.0f;
    f.nichtSteuerbar = 250.0f;
    f.abziehbareBetraegeSteuerAmount = 10.25f;
    f.saldo = -19.5f;
    f.steuerfreieUmsaetze = 48.0f;
    f.tax1Amount = 234.56f; // not handed over
    return f;
}

} // namespace

// ---- The texts -------------------------------------------------------------------------

TEST(Winston, PeriodCodesComeFromTheExactTabTitle)
{
    // The match is exact: a lower-case first letter, a trailing space or a shorthand such as "Q2"
    // gives an empty code. The umlaut is spelled as its two UTF-8 bytes, so the titles must be
    // read with fromUtf8.
    const std::pair<const char*, const char*> cases[] = {
        {"Jahr", "19"},
        {"1. Kalendervierteljahr", "41"},
        {"2. Kalendervierteljahr", "42"},
        {"3. Kalendervierteljahr", "43"},
        {"4. Kalendervierteljahr", "44"},
        {"Januar", "01"},
        {"Februar", "02"},
        {"M\xC3\xA4rz", "03"},
        {"April", "04"},
        {"Mai", "05"},
        {"Juni", "06"},
        {"Juli", "07"},
        {"August", "08"},
        {"September", "09"},
        {"Oktober", "10"},
        {"November", "11"},
        {"Dezember", "12"},
        {"m\xC3\xA4rz", ""},
        {"Jahr ", ""},
        {"Q2", ""},
        {"", ""},
    };
    for (const auto& [title, code] : cases)
        EXPECT_EQ(winstonPeriodCode(QString::fromUtf8(title)), QString::fromLatin1(code)) << title;
}

// The year is text and could carry path separators. Each slash becomes a dash while the dots stay,
// so "../../x" turns into "..-..-x", a single name that cannot leave the folder. An empty period
// code is accepted and leaves two underscores in a row.
TEST(Winston, FileNameNamesPeriodAndYearAndStaysInTheOutbox)
{
    EXPECT_EQ(winstonFileName(QStringLiteral("42"), QStringLiteral("2015")), QStringLiteral("Selvano_42_2015.xml"));
    EXPECT_EQ(winstonFileName(QString(), QStringLiteral("2015")), QStringLiteral("Selvano__2015.xml"));
    EXPECT_EQ(winstonFileName(QStringLiteral("19"), QStringLiteral("../../x")), QStringLiteral("Selvano_19_..-..-x.xml"));
}

TEST(Winston, AmountsHaveTwoDecimalsAndTheLocalesSeparatorWithoutGrouping)
{
    struct Case { float value; const char* german; const char* english; };
    // A value that rounds to zero loses its minus sign: -0.001 gives "0.00", not "-0.00". 7.125 is
    // exact in binary and therefore a true tie, which goes to the even digit 2; a value such as
    // 7.13 could not test this rule.
    const Case cases[] = {
        {-19.5f, "-19,50", "-19.50"},
        {1234.5f, "1234,50", "1234.50"},
        {1000000.0f, "1000000,00", "1000000.00"},
        {0.0f, "0,00", "0.00"},
        {-0.001f, "0,00", "0.00"},
        {7.125f, "7,12", "7.12"}, // half-even
    };
    for (const Case& c : cases) {
        EXPECT_EQ(winstonAmountText(c.value, german()), QString::fromLatin1(c.german));
        EXPECT_EQ(winstonAmountText(c.value, english()), QString::fromLatin1(c.english));
    }
}

// The year goes in twice, once behind the tax number and once behind the period. The six amounts
// are matched to the codes by position alone, so their order in the list is part of the contract.
// Code 48 exists only in the file, not here.
TEST(Winston, ClipboardTextHasAHeadingAndSixFormLines)
{
    const QString text = winstonClipboardText(QStringLiteral("Muster GmbH"), QStringLiteral("123/456/78901"),
                                              QStringLiteral("2015"), QStringLiteral("Januar"),
                                              {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                                               QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("f")});
    EXPECT_EQ(text, QStringLiteral("Muster GmbH - 1/123/456/78901/2015 / - [Selvanosteuer-Voranmeldung Januar 2015]\n"
                                   "\t\t81\ta\n\t\t86\tb\n\t\t35\tc\n\t\t45\td\n\t\t66\te\n\t\t83\tf\n"));
}

TEST(Winston, FileTextHoldsTheSevenKennzahlenInOrder)
{
    const QString xml = winstonXml(QStringLiteral("9198012345678"), QStringLiteral("2015"), QStringLiteral("42"),
                                   sampleFigures(), german());
    // The whole text is compared, so the tabs, the order of the elements and the missing line feed
    // after the closing tag are fixed too. The 234.56 in tax1Amount must appear nowhere.
    EXPECT_EQ(xml, QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n"
                                  "<WinstonAusgang>\n"
                                  "\t<Formular Typ=\"UST\"></Formular>\n"
                                  "\t<Ordnungsnummer>9198012345678</Ordnungsnummer>\n"
                                  "\t<AnmeldeJahr>2015</AnmeldeJahr>\n"
                                  "\t<AnmeldeZeitraum>42</AnmeldeZeitraum>\n"
                                  "\t<Kennzahl nr=\"Kz81\">1234,50</Kennzahl>\n"
                                  "\t<Kennzahl nr=\"Kz86\">100,00</Kennzahl>\n"
                                  "\t<Kennzahl nr=\"Kz35\">0,00</Kennzahl>\n"
                                  "\t<Kennzahl nr=\"Kz45\">250,00</Kennzahl>\n"
                                  "\t<Kennzahl nr=\"Kz66\">10,25</Kennzahl>\n"
                                  "\t<Kennzahl nr=\"Kz83\">-19,50</Kennzahl>\n"
                                  "\t<Kennzahl nr=\"Kz48\">48,00</Kennzahl>\n"
                                  "</WinstonAusgang>"));
}

TEST(Winston, ValuesAreEscapedAndCharactersOutsideLatin1BecomeReferences)
{
    struct Case { QString value; QString written; };
    // The declared encoding is ISO-8859-1, so a character up to U+00FF is kept and a higher one
    // becomes a decimal reference: U+0141 is 321, U+20AC is 8364. The plug sign U+1F50C takes two
    // UTF-16 units but must give the one number 128268; a reference per unit would be invalid XML.
    // Control characters are dropped, though the tab is allowed and stays.
    const Case cases[] = {
        {QStringLiteral("A&B <1> \"x\" 'y'"), QStringLiteral("A&amp;B &lt;1&gt; &quot;x&quot; &apos;y&apos;")},
        {QStringLiteral("M\u00fcller"), QStringLiteral("M\u00fcller")}, // Latin-1 stays a character
        {QStringLiteral("\u0141\u00f3d\u017a \u20ac"), QStringLiteral("&#321;\u00f3d&#378; &#8364;")},
        {QString::fromUtf8("\xF0\x9F\x94\x8C"), QStringLiteral("&#128268;")}, // one reference for a surrogate pair
        {QStringLiteral("a\u0001b\u000Bc\tz"), QStringLiteral("abc\tz")},      // XML cannot carry these at all
    };
    for (const Case& c : cases)
        EXPECT_EQ(xmlEscapedLatin1(c.value), c.written) << c.value.toStdString();

    // Starts as true so that the check below passes only if encodeText really clears it.
    bool lossy = true;
    const QByteArray bytes = encodeText(winstonXml(QStringLiteral("\u0141&\u20ac"), QStringLiteral("2015"), {},
                                                   sampleFigures(), german()),
                                        TextEncoding::IsoLatin1, &lossy);
    EXPECT_FALSE(lossy);
    // The file bytes are exactly the Latin-1 encoding of the XML text. Nothing gets lost on the
    // way, because the escaping has already replaced what Latin-1 cannot hold.
    EXPECT_EQ(winstonFileBytes(winstonXml(QStringLiteral("\u0141&\u20ac"), QStringLiteral("2015"), {}, sampleFigures(),
                                          german())),
              bytes);
}

TEST(Winston, LaunchCommandIsSplitWithoutAShell)
{
    // Empty text gives an empty command. Quotes group words and are then removed, so a program
    // path or an argument may contain spaces.
    EXPECT_EQ(winstonLaunchCommand(QString()), LaunchCommand{});
    EXPECT_EQ(winstonLaunchCommand(QStringLiteral("\"/opt/Winston App/winston\" --outbox \"a b\"")),
              (LaunchCommand{QStringLiteral("/opt/Winston App/winston"), {QStringLiteral("--outbox"), QStringLiteral("a b")}}));

    QtWorkspace workspace;
    SettingsStore settings{QString()};
    // Called once, before the setting exists. The check after setString expects the new command
    // without a second call, so a changed setting has to take effect in a workspace that is
    // already configured.
    configureWinstonLaunch(workspace, settings);
    EXPECT_TRUE(workspace.launchCommands().value(QStringLiteral("winston")).program.isEmpty());
    EXPECT_FALSE(workspace.launchApplication(QStringLiteral("winston")));
    settings.setString(QStringLiteral("winstonCommand"), QStringLiteral("/usr/bin/true --x"));
    EXPECT_EQ(workspace.launchCommands().value(QStringLiteral("winston")),
              (LaunchCommand{QStringLiteral("/usr/bin/true"), {QStringLiteral("--x")}}));
}

// ---- The hand-over -------------------------------------------------------------------------

class WinstonHandOver : public ControllerTest {
protected:
    // The hand-over does not create the outbox itself, so it must exist before a test expects a
    // file there.
    WinstonHandOver() { QDir().mkpath(outbox()); }
    LocaleGuard locale{german()};
};

TEST_F(WinstonHandOver, WritesTheFileForTheTabsPeriodAndYear)
{
    // The number mixes markup characters with letters outside Latin-1. Reading the file back with
    // a parser must return it unchanged, which covers escaping and encoding together.
    settings.setString(QStringLiteral("prefsELSTERID"), QStringLiteral("91/98 \u0141&<\u20ac>"));
    // The second number of each entry picks the line for entries that begin with 2: 1 feeds Kz81,
    // 2 feeds Kz86, 4 feeds Kz48 and 5 feeds Kz45, each with the fourth number. The entry
    // beginning with 1 supplies Kz66 from its third number; its -300 shows up nowhere.
    addTab(QStringLiteral("2. Kalendervierteljahr"),
           {entryWith({2, 1, 234.56f, 1234.5f}), entryWith({2, 2, 7.0f, 100.0f}), entryWith({2, 4, 0.0f, 48.0f}),
            entryWith({2, 5, 0.0f, 250.0f}), entryWith({1, 1, 261.06f, -300.0f})});
    workspace.setLaunchable(QStringLiteral("winston"));
    controller->doTheWinston();

    EXPECT_EQ(testsupport::entriesIn(outbox()),
              QStringList{QStringLiteral("Selvano_42_2015.xml")});
    const QString path = outbox() + QStringLiteral("Selvano_42_2015.xml");
    const QByteArray bytes = testsupport::readFile(path);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n"));
    // xmllint is an optional extra check, while the Python reading below is required.
    if (QFileInfo::exists(QStringLiteral("/usr/bin/xmllint"))) {
        EXPECT_EQ(testsupport::runProgram(QStringLiteral("/usr/bin/xmllint"), {QStringLiteral("--noout"), path}), 0);
    }

    // Worked out in float from the same amounts: 241.56 - 261.06. The later check against "-19,50"
    // makes sure that float error does not reach the second decimal.
    const float saldo = (234.56f + 7.0f) - 261.06f;
    EXPECT_EQ(readWithPython(path),
              (QStringList{
                  QStringLiteral("WinstonAusgang"),
                  QStringLiteral("Formular\t\t"),
                  QStringLiteral("Ordnungsnummer\t\t91/98 \u0141&<\u20ac>"),
                  QStringLiteral("AnmeldeJahr\t\t2015"),
                  QStringLiteral("AnmeldeZeitraum\t\t42"),
                  QStringLiteral("Kennzahl\tKz81\t1234,50"),
                  QStringLiteral("Kennzahl\tKz86\t100,00"),
                  QStringLiteral("Kennzahl\tKz35\t0,00"),
                  QStringLiteral("Kennzahl\tKz45\t250,00"),
                  QStringLiteral("Kennzahl\tKz66\t261,06"),
                  QStringLiteral("Kennzahl\tKz83\t") + winstonAmountText(saldo, german()),
                  QStringLiteral("Kennzahl\tKz48\t48,00"),
              }));
    EXPECT_EQ(winstonAmountText(saldo, german()), QStringLiteral("-19,50"));
    // The first-time hint, then where the file is.
    ASSERT_EQ(alerts.count(), 2);
    EXPECT_EQ(alerts.shown()[0].alert.title, QStringLiteral("Hinweis!"));
    EXPECT_EQ(alerts.last().title, QStringLiteral("Handed over to Winston"));
    EXPECT_EQ(alerts.last().message, QStringLiteral("The file for Winston was saved here:\n") + path);
}

TEST_F(WinstonHandOver, ClipboardCarriesTheFiguresAsTheWindowShowsThem)
{
    // The saldo comes from the third numbers: 190 - 209.5 = -19.5. No program is launchable here,
    // yet clipboard and file must still be complete.
    addTab(QStringLiteral("M\u00e4rz"), {entryWith({2, 1, 190.0f, 1000.0f}), entryWith({1, 1, 209.5f, -1309.5f})});
    controller->doTheWinston();
    const QStringList lines = clipboard.text().split(u'\n');
    EXPECT_EQ(lines, (QStringList{
                         QStringLiteral("Muster GmbH - 1/123/456/78901/2015 / - [Selvanosteuer-Voranmeldung M\u00e4rz 2015]"),
                         QStringLiteral("\t\t81\t1000,00"),
                         QStringLiteral("\t\t86\t0,00"),
                         QStringLiteral("\t\t35\t0,00"),
                         QStringLiteral("\t\t45\t0,00"),
                         QStringLiteral("\t\t66\t209,50"),
                         QStringLiteral("\t\t83\t-19,50"),
                         QString(), // after the last line feed
                     }));
    EXPECT_TRUE(QFile::exists(outbox() + QStringLiteral("Selvano_03_2015.xml")));
}

TEST_F(WinstonHandOver, UsesTheFiguresOfTheSelectedTabNotOfTheTabComputedLast)
{
    auto a = addTab(QStringLiteral("Jahr"), {entryWith({2, 1, 19.0f, 100.0f})});
    auto b = addTab(QStringLiteral("Januar"), {entryWith({2, 1, 38.0f, 200.0f})});
    select(a);
    controller->openVoranmeldungsWindow(); // the window and the settings hold A's figures
    // Makes sure the stale figures of the first tab are really in place; without them the rest
    // would prove nothing.
    ASSERT_EQ(settings.floatValue(QStringLiteral("tab-tax1SumField")), 100.0f);

    select(b);
    controller->doTheWinston();
    // The second tab must give 200 and 38. Figures left over from the open window would show 100
    // and 19.
    EXPECT_TRUE(clipboard.text().contains(QStringLiteral("\t\t81\t200,00\n")));
    EXPECT_TRUE(clipboard.text().contains(QStringLiteral("\t\t83\t38,00\n")));
    const QStringList file = readWithPython(outbox() + QStringLiteral("Selvano_01_2015.xml"));
    EXPECT_TRUE(file.contains(QStringLiteral("Kennzahl\tKz81\t200,00")));
    EXPECT_TRUE(file.contains(QStringLiteral("Kennzahl\tKz83\t38,00")));
}

TEST_F(WinstonHandOver, HintOnlyAtTheFirstHandOverThenWinstonStarts)
{
    addTab(QStringLiteral("Jahr"), {entryWith({2, 1, 19.0f, 100.0f})});
    // With a launchable program the second alert is the success message and not the launch error.
    workspace.setLaunchable(QStringLiteral("winston"));
    controller->doTheWinston();
    ASSERT_EQ(alerts.count(), 2);
    const Alert hint = alerts.shown()[0].alert;
    EXPECT_EQ(hint.title, QStringLiteral("Hinweis!"));
    EXPECT_TRUE(hint.message.startsWith(QStringLiteral("Sofern Winston auf deinem Mac installiert ist")));
    EXPECT_TRUE(hint.message.endsWith(QStringLiteral("der Ausgangskorb in Winston aktiviert ist.")));
    EXPECT_EQ(hint.message.count(QStringLiteral("\n\n")), 2);
    // This flag is what suppresses the hint in the next hand-over.
    EXPECT_TRUE(settings.boolValue(QStringLiteral("1winston")));
    EXPECT_EQ(alerts.last().title, QStringLiteral("Handed over to Winston"));

    // Later hand-overs: no hint, only where the file is.
    controller->doTheWinston();
    // Two alerts from the first run plus one from the second. The launch itself is repeated each
    // time.
    ASSERT_EQ(alerts.count(), 3);
    EXPECT_EQ(countShown(QStringLiteral("Hinweis!")), 1);
    EXPECT_EQ(alerts.last().message,
              QStringLiteral("The file for Winston was saved here:\n") + outbox() + QStringLiteral("Selvano_19_2015.xml"));
    EXPECT_EQ(workspace.arguments(RecordingWorkspace::Call::Kind::Launch),
              (QStringList{QStringLiteral("winston"), QStringLiteral("winston")}));
}

TEST_F(WinstonHandOver, RefusedLaunchIsReportedAndLeavesClipboardAndFile)
{
    // Marks the hint as already shown, so the single alert counted below can only be the launch
    // error.
    settings.setBool(QStringLiteral("1winston"), true);
    addTab(QStringLiteral("Jahr"), {entryWith({2, 1, 19.0f, 100.0f})});
    controller->doTheWinston(); // no command configured for "winston"
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.last().title, QStringLiteral("Error!"));
    // The user is told where the file is, to hand it over by hand.
    EXPECT_EQ(alerts.last().message,
              QStringLiteral("Winston konnte nicht erfolgreich ge\u00f6ffnet werden. Bitte sicherstellen, dass Winston "
                             "ordentlich auf deinem Mac installiert und eingerichtet ist.\n\n"
                             "The file for Winston was saved here:\n") +
                  outbox() + QStringLiteral("Selvano_19_2015.xml"));
    EXPECT_EQ(alerts.last().buttons, QStringList{QStringLiteral("OK")});
    // A failed launch takes nothing back: the text was put on the clipboard once and stays there.
    EXPECT_EQ(clipboard.writes(), 1);
    EXPECT_TRUE(QFile::exists(outbox() + QStringLiteral("Selvano_19_2015.xml")));
}

TEST_F(WinstonHandOver, AFileThatCannotBeWrittenIsReportedAndTheRestGoesOn)
{
    settings.setBool(QStringLiteral("1winston"), true);
    workspace.setLaunchable(QStringLiteral("winston"));
    addTab(QStringLiteral("Jahr"), {entryWith({2, 1, 19.0f, 100.0f})});

    // No outbox: reported, and nothing is made in Winston's folder.
    QDir(paths.applicationSupportFolder(QStringLiteral("Winston"))).removeRecursively();
    // Clipboard and launch do not depend on the file. With the folder gone, the run gives one
    // alert naming the outbox path, and no success message follows.
    controller->doTheWinston();
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_TRUE(alerts.last().message.contains(outbox()));
    EXPECT_FALSE(QFileInfo::exists(paths.applicationSupportFolder(QStringLiteral("Winston"))));
    EXPECT_EQ(clipboard.writes(), 1);

    // A folder in the file's place: the write fails and says why.
    QDir().mkpath(outbox() + QStringLiteral("Selvano_19_2015.xml"));
    controller->doTheWinston();
    ASSERT_EQ(alerts.count(), 2);
    EXPECT_TRUE(alerts.last().message.startsWith(QStringLiteral("The file for Winston could not be saved.")));
    EXPECT_EQ(clipboard.writes(), 2);
    // One launch per run, although neither run could write its file.
    EXPECT_EQ(workspace.arguments(RecordingWorkspace::Call::Kind::Launch).size(), 2);
}

TEST_F(WinstonHandOver, WithoutATabNothingIsHandedOver)
{
    // Stops before any effect. Even the first-time hint stays away, although its flag is not set
    // here, so the one alert is the request to create a tab.
    controller->doTheWinston();
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.last().message, QStringLiteral("You need to create a tab and at least one entry first."));
    EXPECT_EQ(clipboard.writes(), 0);
    EXPECT_TRUE(testsupport::entriesIn(outbox()).isEmpty());
    EXPECT_TRUE(workspace.calls().empty());
}

TEST_F(WinstonHandOver, WebLinksOpenInTheBrowser)
{
    controller->winstonWebseite();
    controller->elsterNummer();
    // The recorded arguments are compared in call order, so each method must open exactly one
    // address.
    EXPECT_EQ(workspace.arguments(RecordingWorkspace::Call::Kind::OpenUrl),
              (QStringList{QString::fromLatin1(kWinstonWebPage), QStringLiteral("https://de.wikipedia.org/wiki/Steuernummer")}));
}
