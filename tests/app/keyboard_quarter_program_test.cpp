// A quarter typed by keyboard alone through the real program's entry window:
// fifteen entries of every kind of VAT choice, expenses and incomes, an open
// item, categories and accounts; one of them opened again from the entry list
// by the arrow keys and Return and its amount corrected; each entry's figures
// read back from the database the program saved. The welcome sheet of the
// start is walked through its set-up assistant by Tab alone. Once with key events on a desktop without a
// screen, once with real key presses on an X desktop of the test's own, where
// a window manager decides which window has the keyboard.
#include "editing/vatarithmetic.h"
#include "model/record.h"
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstring>
#include <iomanip>

#include "support/samebits.h"
#include "support/modelfixture.h"
#include "support/programfixture.h"
#include "support/testsupport.h"
#include "support/xdesktop.h"

using namespace selvano;

namespace {

QString k(const char* s) { return QString::fromUtf8(s); }

struct Typed {
    int month, day;
    const char* title;
    const char* number;
    int kind;             // 1 expense, 2 income
    const char* amount;   // as typed in German
    float gross;
    int choice;           // 0 no VAT; 1..5 the five VAT choices from the left (19 %, 7 %, 5 %, exempt, not taxable)
    bool open;
    const char* category; // typed: its first letters
    const char* group;    // chosen
    const char* accountNumber;
    const char* account;
};

const Typed kQuarter[] = {
    {1, 5, "Honorar Webdesign Januar", "RE-2026-001", 2, "2.380,00", 2380.0f, 1, false, "H", "Honorare", "8400", "Erlöse 19 % USt"},
    {1, 7, "Druckerpapier", "", 1, "23,80", 23.8f, 1, false, "Bü", "Büro", "4930", "Bürobedarf"},
    {1, 9, "Fachbuch Steuerrecht", "", 1, "42,80", 42.8f, 2, false, "Bü", "Büro", "4940", "Zeitschriften, Bücher"},
    {1, 12, "Briefmarken", "", 1, "17,00", 17.0f, 4, false, "Bü", "Büro", "4910", "Porto"},
    {1, 15, "Bahnfahrt Köln", "", 1, "89,90", 89.9f, 1, false, "R", "Reise", "4670", "Reisekosten"},
    {1, 20, "Kontoführung Januar", "", 1, "9,90", 9.9f, 0, false, "Ba", "Bank", "4970", "Nebenkosten des Geldverkehrs"},
    {2, 2, "Honorar Beratung Februar", "RE-2026-002", 2, "1.190,00", 1190.0f, 1, true, "H", "Honorare", "8400", "Erlöse 19 % USt"},
    {2, 5, "Software-Abo", "", 1, "59,50", 59.5f, 1, false, "Bü", "Büro", "4930", "Bürobedarf"},
    {2, 10, "Tageszeitung", "", 1, "31,50", 31.5f, 3, false, "Bü", "Büro", "4940", "Zeitschriften, Bücher"},
    {2, 14, "Erstattung Auslagen", "", 2, "150,00", 150.0f, 5, false, "H", "Honorare", "8200", "Erlöse"},
    {2, 20, "Bewirtung Kunde", "", 1, "71,40", 71.4f, 1, false, "R", "Reise", "4650", "Bewirtungskosten"},
    {3, 3, "Lizenz Fotos", "RE-2026-003", 2, "535,00", 535.0f, 2, false, "H", "Honorare", "8300", "Erlöse 7 % USt"},
    {3, 10, "Miete Büro März", "", 1, "450,00", 450.0f, 0, false, "M", "Miete", "4210", "Miete"},
    {3, 18, "Telefon März", "", 1, "35,70", 35.7f, 1, false, "Bü", "Büro", "4920", "Telefon"},
    {3, 31, "Honorar Webdesign März", "RE-2026-004", 2, "2.975,00", 2975.0f, 1, false, "H", "Honorare", "8400", "Erlöse 19 % USt"},
};

RecordList quarterStart()
{
    const RecordList clients = programfixture::oneTabDatabase("1. Kalendervierteljahr", "Muster Design");
    const RecordPtr& client = clients.first();
    QSet<QString> accounts;
    for (const Typed& t : kQuarter) {
        if (accounts.contains(k(t.accountNumber)))
            continue;
        accounts.insert(k(t.accountNumber));
        auto a = Record::create(RecordType::Account);
        a->setValue(k("number"), Value::string(k(t.accountNumber)));
        a->setValue(k("title"), Value::string(k(t.account)));
        client->mutableRecords(k("accounts")).append(a);
    }
    for (const char* title : {"Bank", "Büro", "Honorare", "Miete", "Reise"}) {
        auto g = Record::create(RecordType::Group);
        g->setValue(k("title"), Value::string(k(title)));
        client->mutableRecords(k("groups")).append(g);
    }
    return clients;
}

using testsupport::sameBits;

// The entry opened again from the entry list, and its amount typed anew.
const struct {
    const char* title;
    const char* amount;
    float gross;
} kCorrected = {"Fachbuch Steuerrecht", "48,15", 48.15f};

// Types the quarter through the driven program (with `more` in its environment) and reads
// every entry back from the database it saved; returns what the program said.
std::string typeTheQuarter(const QList<std::pair<QString, QString>>& more = {})
{
    const QString home = testsupport::home();
    QDir(home + k("/.config/brevalo")).removeRecursively();
    QDir(home + k("/.local/share/brevalo")).removeRecursively();
    EXPECT_TRUE(testsupport::writeFile(
        programfixture::settingsPath(home),
        programfixture::settingsDocument(programfixture::setUpUserSettings() + programfixture::vatRateSettings() +
                                         programfixture::firstTabSelectedSettings() +
                                         QByteArrayLiteral("<key>prefsAlwaysShowWelcomeSheet</key><true/>\n"
                                                           "<key>prefsAlwaysShowItemHelpDawer</key><false/>\n"
                                                           "<key>geduld</key><true/>\n"))));
    EXPECT_TRUE(testsupport::writeDatabase(Paths(), quarterStart()));

    QStringList lines;
    for (const Typed& t : kQuarter)
        lines << QStringList{QStringLiteral("%1.%2.26").arg(t.day, 2, 10, QLatin1Char('0')).arg(t.month, 2, 10, QLatin1Char('0')),
                             k(t.title), k(t.number), t.kind == 2 ? k("E") : k("A"), k(t.amount),
                             QString::number(t.choice), t.open ? k("1") : k("0"), k(t.category), k(t.accountNumber)}
                     .join(QLatin1Char('|'));
    QList<std::pair<QString, QString>> environment = more;
    environment.append({k("SELVANO_DRIVE_KEYBOARD_CORRECT"), k(kCorrected.title) + QLatin1Char('|') + k(kCorrected.amount)});
    const programfixture::ProgramRun run = programfixture::runOnGermanDesktop(
        k(SELVANO_DRIVEN_PROGRAM), k("SELVANO_DRIVE_KEYBOARD"), lines.join(QLatin1Char('\n')), 180000, environment);
    const std::string& output = run.output;
    EXPECT_TRUE(run.ended) << "the driven program did not quit\n" << output;
    EXPECT_EQ(run.exitCode, 0) << output;
    for (int i = 1; i <= int(std::size(kQuarter)); ++i) {
        const std::string said = "driver: entry " + std::to_string(i) + " saved by keys";
        EXPECT_NE(output.find(said), std::string::npos) << said << "\n" << output;
    }
    EXPECT_NE(output.find("driver: saved with Ctrl+S"), std::string::npos) << output;
    // The welcome sheet of the start is closed with Escape, Ctrl+N itself opens the entry window,
    // and each key reaches a window.
    EXPECT_NE(output.find("driver: the welcome sheet closed with Escape"), std::string::npos) << output;
    // The set-up assistant: the keyboard starts in the accounts table, Tab leaves each table for
    // its "+" and goes on to "Open Preferences…" and "Finish", which Space presses.
    EXPECT_NE(output.find("driver: the assistant by Tab: accountsTableSetup, addAccountSetupButton, groupsTableSetup, "
                          "addGroupSetupButton, assistantPrefsButton, finishAssiButton\n"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("driver: the assistant finished by keys"), std::string::npos) << output;
    // The entry list is reached by Tab, the entry by the arrow keys, its window by Return.
    for (const std::string& said : {std::string("driver: entry opened by Return: ") + kCorrected.title,
                                   std::string("driver: entry corrected by keys: ") + kCorrected.title})
        EXPECT_NE(output.find(said), std::string::npos) << said << "\n" << output;
    for (const char* fault : {"no entry window from Ctrl+N", "does not get the keyboard", "does not have the keyboard",
                              "nothing has the keyboard", "no key for", "Tab never reaches"})
        EXPECT_EQ(output.find(fault), std::string::npos) << fault << "\n" << output;

    auto clients = testsupport::readDatabase(Paths());
    EXPECT_TRUE(clients.ok()) << clients.error().toStdString();
    if (!clients.ok())
        return output;
    const RecordList& entries = programfixture::firstTab(*clients)->records(k("items"));
    EXPECT_EQ(entries.size(), qsizetype(std::size(kQuarter))) << output;
    for (const Typed& t : kQuarter) {
        SCOPED_TRACE(t.title);
        RecordPtr e;
        for (const RecordPtr& candidate : entries)
            if (candidate->text(k("title")) == k(t.title))
                e = candidate;
        EXPECT_TRUE(e);
        if (!e)
            continue;
        const std::optional<Date> date = e->value(k("date")).toDate();
        EXPECT_TRUE(date);
        if (!date)
            continue;
        EXPECT_EQ(date->toDateTime().toLocalTime().date(), QDate(2026, t.month, t.day));
        EXPECT_EQ(e->text(k("number")), k(t.number));
        EXPECT_EQ(e->intValue(k("kind")), t.kind);
        EXPECT_EQ(e->flag(k("taxBool")), t.choice > 0);
        EXPECT_EQ(e->intValue(k("taxTag")), t.choice);
        EXPECT_EQ(e->flag(k("unpaidBool")), t.open);
        EXPECT_EQ(e->text(k("group")), k(t.group));
        EXPECT_EQ(e->text(k("accountNumber")), k(t.accountNumber));
        EXPECT_EQ(e->text(k("account")), k(t.account));
        const float gross = std::strcmp(t.title, kCorrected.title) == 0 ? kCorrected.gross : t.gross;
        EXPECT_TRUE(sameBits(gross, e->floatValue(k("amount"))));
        // The figures the entry arithmetic gives for what was typed, to the bit.
        VatInput in;
        in.amount = gross;
        in.kind = t.kind;
        in.taxBool = t.choice > 0;
        in.taxTag = t.choice;
        in.unpaid = t.open;
        in.rates = {19.0f, 7.0f, 5.0f};
        const EntryAmounts expected = *computeEntryAmounts(in);
        EXPECT_TRUE(sameBits(expected.taxPerecent, e->floatValue(k("taxPerecent"))));
        EXPECT_TRUE(sameBits(expected.taxFee, e->floatValue(k("taxFee"))));
        EXPECT_TRUE(sameBits(expected.taxFeeGet, e->floatValue(k("taxFeeGet"))));
        EXPECT_TRUE(sameBits(expected.taxFeePay, e->floatValue(k("taxFeePay"))));
        EXPECT_TRUE(sameBits(expected.finalAmount, e->floatValue(k("finalAmount"))));
        EXPECT_TRUE(sameBits(expected.finalAmountWithout, e->floatValue(k("finalAmountWithout"))));
        EXPECT_TRUE(sameBits(expected.openWith, e->floatValue(k("openWith"))));
        EXPECT_TRUE(sameBits(expected.openWithout, e->floatValue(k("openWithout"))));
    }
    return output;
}

} // namespace

TEST(KeyboardQuarterProgram, FifteenEntriesTypedByKeysAloneAreSavedWithTheirFigures)
{
    typeTheQuarter();
}

// On an X desktop under openbox, with a German layout: the keys go where the window manager
// gives the keyboard, and only a window it gives the keyboard to can be typed into: the welcome
// sheet at the start, the entry window Ctrl+N opens, the main window once that closes.
TEST(KeyboardQuarterProgram, OnADesktopWithAWindowManagerRealKeyPressesTypeTheQuarter)
{
    testsupport::XDesktop desktop;
    QString why;
    ASSERT_TRUE(desktop.start(&why)) << why.toStdString();
    const std::string output =
        typeTheQuarter({{k("DISPLAY"), desktop.display()}, {k("QT_QPA_PLATFORM"), k("xcb")}});
    EXPECT_NE(output.find("driver: keys pressed on the X keyboard"), std::string::npos) << output;
}
