/*
 * Drives the cash book controller the way a user would and checks what ends up in the book: its
 * balance, its lines, the mark on the copied entry, and the alerts and beeps on the way. A test
 * builds its own CashBookWorld, adds a book and entries, opens a sheet, fills in values, confirms,
 * and then reads the records back. The order matters. Opening a sheet resets or prefills its
 * settings, so values are typed after it opens, and answers to an alert are queued before the
 * command that raises it. The controller works on the current selections, which tests set up or
 * clear first. A few cases call the cashbook functions directly for limits, rounding, numbering
 * and colours.
 */
#include "ledgers/kassenbuchcontroller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "cashbookfixture.h"
#include "platform/settingkeys.h"

using namespace selvano;
using namespace cashbookfixture;

namespace {

using Sheet = KassenbuchController::Sheet;

// Title shared by the question before a second copy and the questions before deletes. Refusals
// carry "Error!" instead, so checking the title tells a question from a refusal.
const QString kWatchOut = QStringLiteral("Watch Out!");

// Copies the selected entry: opens the sheet and confirms it.
bool copyEntry(CashBookWorld& w)
{
    // May end without a sheet, either because the command was refused or because the question
    // about an entry already copied was answered with Cancel. A queued answer is used up here, not
    // by the confirmation below.
    w.controller->openAddCashBookItem();
    // Stops before confirming when no copy sheet came up. The helper returns false for a refusal
    // on opening and for one on confirming alike, so callers that care which it was have to check
    // the alerts or the sheet themselves.
    if (w.controller->openSheet() != Sheet::CopyItem)
        return false;
    return w.controller->addCashBookItem();
}

} // namespace

// ---- Copying entries --------------------------------------------------------------------

TEST(CashBookCopy, ExpensesMayNotTurnTheBalanceNegativeOthersAlwaysCopy)
{
    struct Case {
        float balance;
        int kind;
        float amount;
        bool copied;
        float balanceAfter;
        cashbook::LineTint tint;
    };
    // Kind 1 is an expense, and kinds 0 and 2 go in as receipts. In the second row 50 - 50.0009
    // leaves -0.0009, which is within the tolerance and is stored as a balance of 0. In the third,
    // -0.002 is beyond it. The last row shows that a balance below zero blocks even an expense of
    // 0, which would not change it.
    const Case cases[] = {
        {50.0f, 1, 50.0f, true, 0.0f, cashbook::LineTint::Red},
        {50.0f, 1, 50.0009f, true, 0.0f, cashbook::LineTint::Red},     // short by less than a tenth of a cent
        {50.0f, 1, 50.002f, false, 50.0f, cashbook::LineTint::Black},  // refused
        {0.0f, 1, 0.01f, false, 0.0f, cashbook::LineTint::Black},
        {10.0f, 2, 30.0f, true, 40.0f, cashbook::LineTint::Green},     // incomes copy at any balance
        {-5.0f, 2, 3.0f, true, -2.0f, cashbook::LineTint::Green},
        {0.0f, 0, 12.5f, true, 12.5f, cashbook::LineTint::Green},      // kind 0 is a receipt
        {-5.0f, 1, 0.0f, false, -5.0f, cashbook::LineTint::Black},     // below zero: every expense is refused
    };
    for (const Case& c : cases) {
        CashBookWorld w;
        const RecordPtr book = w.addCashBook(QStringLiteral("2014"), c.balance);
        // The copy works on the selected entry, so this relies on the fixture leaving the entry it
        // just added selected.
        const RecordPtr entry = w.addEntry({c.kind, c.amount});
        SCOPED_TRACE(testing::Message() << "balance " << c.balance << " kind " << c.kind << " amount " << c.amount);

        EXPECT_EQ(copyEntry(w), c.copied);
        EXPECT_EQ(w.controller->openSheet(), Sheet::None);
        EXPECT_FLOAT_EQ(w.balance(book), c.balanceAfter);
        // The message about a negative balance has to appear exactly when the copy is refused. A
        // refusal without it, or a copy with it, fails here.
        EXPECT_EQ(w.shown(kNegative), !c.copied);
        // The mark is what makes a later copy of the same entry ask first. A refused copy must
        // leave it empty, or the next attempt would warn about a line that does not exist.
        EXPECT_EQ(entry->text(k("misc9")), c.copied ? QStringLiteral("isKassenbuch") : QString());
        // An ASSERT rather than an EXPECT, because first() below must not be called on an empty
        // list.
        ASSERT_EQ(w.lines().size(), c.copied ? 1 : 0);
        if (!c.copied)
            continue;
        const RecordPtr line = w.lines().first();
        EXPECT_EQ(cashbook::lineTint(line->properties()), c.tint);
        EXPECT_EQ(line->value(k("nummer")), Value::int32(1));
        EXPECT_FLOAT_EQ(line->floatValue(k("kassenbestand")), c.balanceAfter);
        // The kind picks the column: expenses go to sumAusgabe, the others to sumEinnahme, and the
        // opposite column holds 0. The amount itself is not rounded. The line for 50.0009 keeps
        // that figure although the balance beside it is 0.
        EXPECT_FLOAT_EQ(line->floatValue(k(c.kind == 1 ? "sumAusgabe" : "sumEinnahme")), c.amount);
        EXPECT_FLOAT_EQ(line->floatValue(k(c.kind == 1 ? "sumEinnahme" : "sumAusgabe")), 0.0f);
        EXPECT_EQ(line->value(k("image")).imageName(), c.kind == 1 ? "miniItemRed" : "miniItemGreen");
    }
    // A balance or amount that is no number (a damaged file) never lets an expense through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Any ordering comparison with NaN is false. A check phrased as "refuse when the remainder is
    // too low" would therefore let NaN through, so the rule has to be phrased as a condition that
    // must hold before the expense is allowed.
    EXPECT_FALSE(cashbook::expenseAllowed(nan, 1.0f));
    EXPECT_FALSE(cashbook::expenseAllowed(50.0f, nan));
}

TEST(CashBookCopy, TheLineTakesTheSheetsTextsTheAccountFieldAndTheEntrysVatAndDate)
{
    CashBookWorld w;
    w.addCashBook(QStringLiteral("2014"), 100.0f);
    // The title, receipt number, VAT rate and date are all given, so each one can be followed to
    // its place on the line.
    const RecordPtr entry = w.addEntry({1, 12.5f, QStringLiteral("Kaffee"), QStringLiteral("B-7"), 19.0f, QDate(2014, 3, 4)});

    w.controller->openAddCashBookItem();
    ASSERT_EQ(w.controller->openSheet(), Sheet::CopyItem);
    // The sheet starts with the entry window's title and receipt number; the user changes the title.
    EXPECT_EQ(w.settings.stringValue(k("prefsAddCashBookItemTitle")), QStringLiteral("Kaffee"));
    EXPECT_EQ(w.settings.stringValue(k("prefsAddCashBookItemBeleg")), QStringLiteral("B-7"));
    // Changed only after opening, since opening fills this setting from the entry. The line must
    // then show the typed title and not the entry's "Kaffee".
    w.controller->setSheetValue(settingkeys::cashBookCopyTitle, Value::string(QStringLiteral("Kaffee, Tee")));
    // Set while the sheet is already open and still expected on the line, so the account text has
    // to be read on confirming, not on opening.
    w.accountText = QStringLiteral("4930 typed");
    ASSERT_TRUE(w.controller->addCashBookItem());

    // value(0) yields a null record when the list is empty, so a missing line fails at the next
    // check instead of reading past the end.
    const RecordPtr line = w.lines().value(0);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text(k("vorfall")), QStringLiteral("Kaffee, Tee"));
    EXPECT_EQ(line->text(k("beleg")), QStringLiteral("B-7"));
    EXPECT_EQ(line->text(k("konto")), QStringLiteral("4930 typed"));
    // The keys differ between the two records: taxPerecent on the entry becomes taxRate on the
    // line, and taxFee becomes taxAmount. The odd spelling is the key in use and has to be kept.
    // Comparing whole Values checks that the figures are carried over rather than worked out
    // again.
    EXPECT_EQ(line->value(k("taxRate")), entry->value(k("taxPerecent")));
    EXPECT_EQ(line->value(k("taxAmount")), entry->value(k("taxFee")));
    EXPECT_EQ(line->value(k("date")), entry->value(k("date")));
    EXPECT_FLOAT_EQ(line->floatValue(k("kassenbestand")), 87.5f);
}

TEST(CashBookCopy, AMarkedEntryAsksFirstAndCancelChangesNothing)
{
    CashBookWorld w;
    const RecordPtr book = w.addCashBook(QStringLiteral("2014"), 0.0f);
    const RecordPtr entry = w.addEntry({2, 20.0f});
    // The first copy sets the mark that the rest of the test depends on, and takes the balance
    // from 0 to 20.
    ASSERT_TRUE(copyEntry(w));
    EXPECT_EQ(w.alerts.count(), 0); // the first copy asks nothing

    // Cancel is the default button: Return, Escape and the close box all cancel.
    for (const int answer : {kAlertDefault, ScriptedAlerts::kEscape}) {
        // Without this the count below would include the alert of the previous round.
        w.alerts.clear();
        w.alerts.queueAnswer(answer);
        w.controller->openAddCashBookItem();
        ASSERT_EQ(w.alerts.count(), 1);
        EXPECT_EQ(w.alerts.last().title, kWatchOut);
        // The order of the titles matters: the first is the default button, the second the
        // alternate one, and the queued answers refer to these positions.
        EXPECT_EQ(w.alerts.last().buttons, (QStringList{QStringLiteral("Cancel"), QStringLiteral("Copy\u2026")}));
        EXPECT_EQ(w.controller->openSheet(), Sheet::None);
        EXPECT_EQ(w.lines().size(), 1);
    }

    // "Copy…" adds a second line for the same entry.
    w.alerts.queueAnswer(kAlertAlternate);
    // The question comes up while the sheet is being opened, so the answer queued above lets the
    // helper go on to confirm. The second copy books the amount again: 20 + 20 = 40.
    ASSERT_TRUE(copyEntry(w));
    EXPECT_EQ(w.lines().size(), 2);
    EXPECT_FLOAT_EQ(w.balance(book), 40.0f);
    EXPECT_EQ(entry->text(k("misc9")), QStringLiteral("isKassenbuch"));
}

TEST(CashBookCopy, CancellingTheSheetLeavesEntryAndCashBookAsTheyWere)
{
    CashBookWorld w;
    const RecordPtr book = w.addCashBook(QStringLiteral("2014"), 80.0f);
    const RecordPtr entry = w.addEntry({1, 50.0f});
    w.controller->openAddCashBookItem();
    ASSERT_EQ(w.controller->openSheet(), Sheet::CopyItem);
    w.controller->cancelItemSheet();
    EXPECT_EQ(w.controller->openSheet(), Sheet::None);
    // Confirming without an open sheet has to return false and book nothing, as the checks on the
    // mark, the lines and the balance show.
    EXPECT_FALSE(w.controller->addCashBookItem()); // nothing left to confirm
    EXPECT_EQ(entry->text(k("misc9")), QString());
    EXPECT_TRUE(w.lines().isEmpty());
    EXPECT_FLOAT_EQ(w.balance(book), 80.0f);
}

TEST(CashBookCopy, TheBalanceIsCheckedAgainWhenTheSheetIsConfirmed)
{
    CashBookWorld w;
    const RecordPtr book = w.addCashBook(QStringLiteral("2014"), 50.0f);
    // The fixture's addLine stores a line without moving the till, so the balance is set by hand
    // to 50 + 20 = 70 to match a receipt that was really booked.
    w.addLine(1, 20.0f, 0.0f);
    book->setValue(k("kassenbestand"), Value::float32(70.0f));
    const RecordPtr entry = w.addEntry({1, 60.0f});

    w.controller->openAddCashBookItem();
    ASSERT_EQ(w.controller->openSheet(), Sheet::CopyItem); // 70 holds 60
    // While the sheet is open the receipt of 20 is deleted: 50 no longer holds 60.
    w.ctl.cashBookItemsController->setSelectionIndex(0);
    // Deleting works on the selected line, hence the selection just before. The second button is
    // the one that deletes.
    w.alerts.queueAnswer(kAlertAlternate); // Delete
    w.controller->lines().deleteCashBookItem();
    ASSERT_FLOAT_EQ(w.balance(book), 50.0f);

    // Opening allowed the copy at 70 - 60 = 10, but confirming has to use the current balance, and
    // 50 - 60 = -10 is refused. Relying on the first check alone would let the till go negative.
    EXPECT_FALSE(w.controller->addCashBookItem());
    EXPECT_TRUE(w.shown(kNegative));
    // A refused copy closes its sheet, unlike a deposit with an unreadable amount, whose sheet
    // stays open for correction.
    EXPECT_EQ(w.controller->openSheet(), Sheet::None);
    EXPECT_EQ(entry->text(k("misc9")), QString());
    EXPECT_TRUE(w.lines().isEmpty());
    EXPECT_FLOAT_EQ(w.balance(book), 50.0f);
}

TEST(CashBookCopy, WithoutCashBookCopyAndDepositAreRefusedWithTheirMessages)
{
    CashBookWorld w;
    // An income, so the balance cannot be the reason for the refusal. Only the absent cash book
    // can.
    const RecordPtr entry = w.addEntry({2, 10.0f});
    w.controller->openAddCashBookItem();
    w.controller->openBareinzahlung();
    ASSERT_EQ(w.alerts.count(), 2);
    // Alerts are kept in the order they were shown: index 0 belongs to the copy, index 1 to the
    // deposit.
    EXPECT_EQ(w.alerts.shown()[0].alert.message,
              QStringLiteral("In order to copy an entry into the ledger, you first have to open a year."));
    EXPECT_EQ(w.alerts.shown()[1].alert.message,
              QStringLiteral("In order to deposit cash, you first have to create a year."));
    for (const auto& s : w.alerts.shown()) {
        EXPECT_EQ(s.alert.title, QStringLiteral("Error!"));
        EXPECT_EQ(s.alert.buttons, QStringList{QStringLiteral("OK")});
    }
    EXPECT_EQ(w.controller->openSheet(), Sheet::None);
    EXPECT_EQ(entry->text(k("misc9")), QString());
    // The texts are looked up, the "OK" of the refusals is not.
    EXPECT_TRUE(w.localizer.keys().contains(QStringLiteral("Error!")));
    // Checks that the button title is passed on as it stands. Sending it through the localizer
    // would add its key to this list.
    EXPECT_FALSE(w.localizer.keys().contains(QStringLiteral("OK")));
}

TEST(CashBookCopy, CommandsWithoutTheirSelectionBeepAndDoNothing)
{
    CashBookWorld w;
    const RecordPtr book = w.addCashBook(QStringLiteral("2014"), 10.0f);
    // No entry in the tab.
    w.controller->openAddCashBookItem();
    EXPECT_EQ(w.alerts.beeps(), 1);
    // No line selected.
    w.controller->lines().deleteCashBookItem();
    EXPECT_EQ(w.alerts.beeps(), 2);
    // No cash book selected.
    w.ctl.cashBookController->setSelectionIndex(kNotFound);
    w.controller->lines().deleteCashBook();
    w.controller->output().printKassenbuch();
    w.controller->output().exportKassenbuch();
    // Two beeps from before plus one for each of the three commands. The checks after this make
    // sure that no alert, file panel or print run was started as well.
    EXPECT_EQ(w.alerts.beeps(), 5);
    EXPECT_EQ(w.alerts.count(), 0);
    EXPECT_EQ(w.panels.count(), 0);
    EXPECT_EQ(w.printPanel.runs, 0);
    EXPECT_EQ(w.ctl.cashBookController->content()->size(), 1);
    EXPECT_FLOAT_EQ(w.balance(book), 10.0f);
}

// ---- Deposits and new cash books ----------------------------------------------------------

TEST(CashBookDeposit, AmountsAreReadInTheUsersLocaleAndBookedAsTheyStand)
{
    struct Case {
        const char* typed;
        bool booked;
        float amount;
        float balance;
    };
    // The locale is German, with a comma for decimals and a dot for thousands, so "1.234,56" is
    // 1234.56. A lone dot as in "12.50" is still taken as a decimal point and gives 12.5, not
    // 1250. Signs, surrounding spaces and the typographic minus U+2212 are accepted. Unlike
    // expenses, a withdrawal may overdraw the till: 100 - 150 = -50.
    const Case cases[] = {
        {"12,50", true, 12.5f, 112.5f},
        {"12.50", true, 12.5f, 112.5f},
        {"1.234,56", true, 1234.56f, 1334.56f},
        {"+5", true, 5.0f, 105.0f},
        // Cash taken out, also more than the till holds; zero and nothing typed book a line of 0.
        {"-20", true, -20.0f, 80.0f},
        {" -12,50 ", true, -12.5f, 87.5f},
        {"\u2212" "5", true, -5.0f, 95.0f},
        {"-150", true, -150.0f, -50.0f},
        {"0", true, 0.0f, 100.0f},
        {"-0", true, 0.0f, 100.0f},
        {"", true, 0.0f, 100.0f},
        // Texts that are no amount are refused.
        {"abc", false, 0.0f, 100.0f},
        {"nan", false, 0.0f, 100.0f},
        {"-", false, 0.0f, 100.0f},
        {"--5", false, 0.0f, 100.0f},
        {"-+5", false, 0.0f, 100.0f},
        {"-inf", false, 0.0f, 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CashBookWorld w(german());
        const RecordPtr book = w.addCashBook(QStringLiteral("2014"), 100.0f);
        // Stands in for a value left from an earlier deposit. If opening did not clear it, the row
        // with nothing typed would book 99 instead of 0.
        w.settings.setString(k("prefsKasseneinlageSumme"), QStringLiteral("99")); // last time's amount is cleared
        w.controller->openBareinzahlung();
        ASSERT_EQ(w.controller->openSheet(), Sheet::Deposit);
        EXPECT_EQ(w.settings.stringValue(k("prefsKasseneinlageSumme")), QString());
        w.controller->setSheetValue(settingkeys::depositText, Value::string(QStringLiteral("Einlage")));
        // Decoded as UTF-8 because one row contains the typographic minus, which Latin-1 cannot
        // represent.
        w.controller->setSheetValue(settingkeys::depositAmount, Value::string(QString::fromUtf8(c.typed)));

        EXPECT_EQ(w.controller->addBareinzahlung(), c.booked);
        EXPECT_FLOAT_EQ(w.balance(book), c.balance);
        ASSERT_EQ(w.lines().size(), c.booked ? 1 : 0);
        if (c.booked) {
            EXPECT_EQ(w.controller->openSheet(), Sheet::None);
            EXPECT_EQ(w.alerts.count(), 0);
            const RecordPtr line = w.lines().first();
            EXPECT_EQ(line->text(k("vorfall")), QStringLiteral("Einlage"));
            // A withdrawal stays in the receipts column as a negative figure, so "-20" gives
            // sumEinnahme -20 and sumAusgabe 0. The icon is the green one whatever the sign.
            EXPECT_EQ(line->value(k("sumEinnahme")), Value::float32(c.amount));
            EXPECT_FLOAT_EQ(line->floatValue(k("sumAusgabe")), 0.0f);
            EXPECT_FLOAT_EQ(line->floatValue(k("kassenbestand")), c.balance);
            EXPECT_EQ(line->value(k("image")).imageName(), QStringLiteral("miniItemGreen"));
        } else {
            // Refused with a message; the sheet stays open for a better amount.
            EXPECT_EQ(w.controller->openSheet(), Sheet::Deposit);
            EXPECT_TRUE(w.shown(QStringLiteral("Please enter the deposit as an amount.")));
        }
    }
}

TEST(CashBookDeposit, BalancesAreRoundedToTheCentSoTheyDoNotDrift)
{
    CashBookWorld w;
    const RecordPtr book = w.addCashBook(QStringLiteral("2014"), 0.0f);
    // Many small float additions pile up error. Rounding after each step keeps the sum at 1000 x
    // 19.99 = 19990, and the checks below use exact equality so that even a small drift fails.
    for (int i = 0; i < 1000; ++i) {
        w.controller->openBareinzahlung();
        w.controller->setSheetValue(settingkeys::depositAmount, Value::string(QStringLiteral("19.99")));
        ASSERT_TRUE(w.controller->addBareinzahlung());
    }
    EXPECT_EQ(w.balance(book), 19990.0f);
    EXPECT_EQ(w.lines().last()->floatValue(k("kassenbestand")), 19990.0f);
    EXPECT_EQ(cashbook::balanceAfter(0.1f, 0.2), 0.3f);
    // 50 - 50.0009 is -0.0009, and rounding that to the cent can give negative zero. It compares
    // equal to 0 but may be printed with a minus sign, so the sign bit is checked separately.
    EXPECT_FALSE(std::signbit(cashbook::balanceAfter(50.0f, -50.0009)));
}

TEST(CashBookNew, ACarryOverStartsTheBookWithLineOneOthersStartEmpty)
{
    struct Case {
        bool carryOver;
        const char* amount;
        bool made;
        float balance;
    };
    // With the box ticked the amount must be readable and at least 0, so "0" is accepted while an
    // empty text, "-5" and "zwei" are refused. With the box unticked the text is ignored, and "-5"
    // still makes an empty book.
    const Case cases[] = {
        {true, "250", true, 250.0f},  {true, "12,50", true, 12.5f}, {true, "0", true, 0.0f},
        {false, "", true, 0.0f},      {false, "-5", true, 0.0f},    // the amount only counts with the box ticked
        {true, "-5", false, 0.0f},    {true, "", false, 0.0f},      {true, "zwei", false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.carryOver << " " << c.amount);
        CashBookWorld w(german());
        w.controller->addCashBook();
        ASSERT_EQ(w.controller->openSheet(), Sheet::NewCashBook);
        EXPECT_EQ(w.controller->yearTitles(), (QStringList{QStringLiteral("2014"), QStringLiteral("2015")}));
        EXPECT_EQ(w.controller->chosenYear(), QStringLiteral("2014")); // the selected year
        // Picks the year that is not preselected, so the title check below proves that the choice
        // was used and not the default.
        w.controller->chooseYear(QStringLiteral("2015"));
        w.controller->setSheetValue(settingkeys::carryOver, Value::boolean(c.carryOver));
        w.controller->setSheetValue(settingkeys::carryOverAmount, Value::string(QString::fromUtf8(c.amount)));
        w.controller->setSheetValue(settingkeys::carryOverText, Value::string(QStringLiteral("Übertrag")));

        EXPECT_EQ(w.controller->closeAddCashBook(), c.made);
        if (!c.made) {
            EXPECT_EQ(w.controller->openSheet(), Sheet::NewCashBook);
            EXPECT_TRUE(w.shown(QStringLiteral("Please enter the carry-over as an amount of zero or more.")));
            // A refusal must leave no half-made book behind. The carry-over has to be checked
            // before anything is added.
            EXPECT_EQ(w.ctl.cashBookController->arrangedCount(), 0);
            continue;
        }
        EXPECT_EQ(w.controller->openSheet(), Sheet::None);
        // The new book is expected to be selected afterwards, so that the commands that follow
        // work on it.
        const RecordPtr book = w.ctl.cashBookController->selectedObject();
        ASSERT_TRUE(book);
        EXPECT_EQ(book->text(k("title")), QStringLiteral("2015"));
        EXPECT_FLOAT_EQ(w.balance(book), c.balance);
        // The line depends on the box, not on the amount: a ticked carry-over of 0 still gets line
        // number 1.
        ASSERT_EQ(w.lines().size(), c.carryOver ? 1 : 0);
        if (c.carryOver) {
            const RecordPtr line = w.lines().first();
            EXPECT_EQ(line->value(k("nummer")), Value::int32(1));
            EXPECT_FLOAT_EQ(line->floatValue(k("sumEinnahme")), c.balance);
            EXPECT_FLOAT_EQ(line->floatValue(k("kassenbestand")), c.balance);
            EXPECT_EQ(line->text(k("vorfall")), QStringLiteral("Übertrag"));
        }
    }
}

TEST(CashBookNew, OpeningTheSheetResetsItsValuesAndAYearMustBeChosen)
{
    CashBookWorld w;
    // Leftovers from an earlier use. A carry-over that stayed ticked with 10 in it would slip into
    // the next book unnoticed.
    w.settings.setBool(k("prefsUebertragKassenbuch"), true);
    w.settings.setString(k("prefsUebertragKassenbuchSumme"), QStringLiteral("10"));
    w.settings.setString(k("prefsUebertragKassenbuchBezeichnung"), QStringLiteral("old"));
    w.controller->addCashBook();
    EXPECT_FALSE(w.settings.boolValue(k("prefsUebertragKassenbuch")));
    EXPECT_EQ(w.settings.stringValue(k("prefsUebertragKassenbuchSumme")), QString());
    EXPECT_EQ(w.settings.stringValue(k("prefsUebertragKassenbuchBezeichnung")), QString());

    w.controller->chooseYear(QString());
    EXPECT_FALSE(w.controller->closeAddCashBook());
    // A missing year only beeps and keeps the sheet open, whereas a bad carry-over amount brings
    // up a message.
    EXPECT_EQ(w.alerts.beeps(), 1);
    EXPECT_EQ(w.controller->openSheet(), Sheet::NewCashBook);
    w.controller->cancelAddCashBook();
    EXPECT_EQ(w.controller->openSheet(), Sheet::None);
    EXPECT_EQ(w.ctl.cashBookController->arrangedCount(), 0);
}

// ---- Deletes -------------------------------------------------------------------------------

TEST(CashBookDelete, DeletingALineTakesItsEffectBackEvenBelowZero)
{
    struct Case {
        float balance;
        float receipt;
        float payment;
        bool deleted;
        float balanceAfter;
        const char* logged;
    };
    // Deleting subtracts the receipt and adds back the payment: 70 - 0 + 30 = 100, 10 - 50 = -40,
    // and 100 - (-20) = 120 for cash that had been taken out. The log names the column that held
    // the amount and prints it with six decimals.
    const Case cases[] = {
        {70.0f, 0.0f, 30.0f, true, 100.0f, "Expense: 30.000000"},
        {10.0f, 50.0f, 0.0f, true, -40.0f, "Income: 50.000000"},   // a receipt booked by mistake
        {100.0f, -20.0f, 0.0f, true, 120.0f, "Income: -20.000000"}, // cash taken out comes back
        {60.0f, 50.0f, 0.0f, true, 10.0f, "Income: 50.000000"},
        {50.0f, 50.0f, 0.0f, true, 0.0f, "Income: 50.000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.balance << " " << c.receipt << " " << c.payment);
        CashBookWorld w;
        const RecordPtr book = w.addCashBook(QStringLiteral("2014"), c.balance);
        w.addLine(1, 5.0f, 0.0f);
        const RecordPtr line = w.addLine(2, c.receipt, c.payment);
        // 77 does not fit any of the balances in the table. If deleting recalculated the stored
        // balances of later lines, this figure would change and the last check of the loop would
        // fail.
        w.addLine(3, 1.0f, 0.0f)->setValue(k("kassenbestand"), Value::float32(77.0f));
        w.ctl.cashBookItemsController->setSelectedObjects({line});
        // Drops whatever the setup logged, so that the comparison below sees the delete's message
        // alone.
        w.log.clear();

        w.alerts.queueAnswer(kAlertAlternate); // Delete
        w.controller->lines().deleteCashBookItem();
        EXPECT_FLOAT_EQ(w.balance(book), c.balanceAfter);
        EXPECT_EQ(w.lines().contains(line), !c.deleted);
        EXPECT_FALSE(w.shown(kNegative));
        EXPECT_EQ(w.log.lines(), c.logged ? QStringList{QString::fromLatin1(c.logged)} : QStringList());
        // The other lines keep their stored balances.
        EXPECT_FLOAT_EQ(w.lines().last()->floatValue(k("kassenbestand")), 77.0f);
    }
}

TEST(CashBookDelete, AReceiptDeletedBelowZeroKeepsTheOtherLinesAndStopsExpensesUntilTheTillIsFilled)
{
    CashBookWorld w;
    const RecordPtr book = w.addCashBook(QStringLiteral("2014"), 0.0f);
    // Opens the sheet, types the amount and confirms, in that order, since opening clears the
    // amount. Returns whether the deposit was booked.
    const auto deposit = [&w](const char* amount) {
        w.controller->openBareinzahlung();
        w.controller->setSheetValue(settingkeys::depositAmount, Value::string(QString::fromLatin1(amount)));
        return w.controller->addBareinzahlung();
    };
    // 30 in; a receipt of 50 booked by mistake; 70 paid out; 5 in.
    ASSERT_TRUE(deposit("30"));
    w.addEntry({2, 50.0f});
    ASSERT_TRUE(copyEntry(w));
    w.addEntry({1, 70.0f});
    ASSERT_TRUE(copyEntry(w));
    ASSERT_TRUE(deposit("5"));
    // Keeps hold of the records themselves, so their numbers and balances can be compared after
    // one of them has left the book.
    const RecordList before = w.lines();
    ASSERT_EQ(before.size(), 4);
    // The balances as they were booked: 30, 30 + 50, 80 - 70, 10 + 5.
    const float booked[] = {30.0f, 80.0f, 10.0f, 15.0f};
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(before[i]->value(k("kassenbestand")), Value::float32(booked[i])) << i;

    // The mistaken receipt goes although the till holds only 15: 15 - 50 = -35.
    w.ctl.cashBookItemsController->setSelectedObjects({before[1]});
    w.alerts.queueAnswer(kAlertAlternate); // Delete
    w.controller->lines().deleteCashBookItem();
    // Exact equality is possible here because balances are rounded to the cent and these amounts
    // are whole numbers.
    EXPECT_EQ(w.balance(book), -35.0f);
    EXPECT_EQ(w.lines(), (RecordList{before[0], before[2], before[3]}));
    EXPECT_FALSE(w.shown(kNegative));
    // The other lines keep their numbers and the balances they were booked with.
    for (int i : {0, 2, 3}) {
        EXPECT_EQ(before[i]->value(k("kassenbestand")), Value::float32(booked[i])) << i;
        EXPECT_EQ(before[i]->value(k("nummer")), Value::int32(i + 1)) << i;
    }

    // Below zero every expense is refused, even one of 0; the entry stays unmarked.
    for (float amount : {0.0f, 5.0f}) {
        SCOPED_TRACE(amount);
        const RecordPtr expense = w.addEntry({1, amount});
        // Removes the alerts of the delete and of the previous round, so the count of one refers
        // to this refusal.
        w.alerts.clear();
        EXPECT_FALSE(copyEntry(w));
        ASSERT_EQ(w.alerts.count(), 1);
        EXPECT_EQ(w.alerts.shown().front().alert.title, QStringLiteral("Error!"));
        EXPECT_EQ(w.alerts.shown().front().alert.message, kNegative);
        EXPECT_EQ(w.alerts.shown().front().alert.buttons, QStringList{QStringLiteral("OK")});
        EXPECT_EQ(expense->text(k("misc9")), QString());
        EXPECT_EQ(w.balance(book), -35.0f);
        EXPECT_EQ(w.lines().size(), 3);
    }
    // Receipts and deposits still go in; once the till holds enough, expenses are copied again.
    w.addEntry({2, 20.0f});
    ASSERT_TRUE(copyEntry(w));
    // -35 + 20 = -15. A receipt goes in even when the balance is still below zero afterwards.
    EXPECT_EQ(w.balance(book), -15.0f);
    ASSERT_TRUE(deposit("25"));
    EXPECT_EQ(w.balance(book), 10.0f);
    w.addEntry({1, 10.0f});
    // 10 - 10 = 0, so an expense may empty the till completely.
    EXPECT_TRUE(copyEntry(w));
    EXPECT_EQ(w.balance(book), 0.0f);
}

TEST(CashBookDelete, OnlyDeleteActsAndEscapeChangesNothing)
{
    CashBookWorld w;
    const RecordPtr book = w.addCashBook(QStringLiteral("2014"), 70.0f);
    const RecordPtr line = w.addLine(1, 0.0f, 30.0f);
    // Cancel is the default button: Return deletes nothing, nor do Escape and the close box.
    w.alerts.queueAnswers({kAlertDefault, kAlertDefault, ScriptedAlerts::kEscape, ScriptedAlerts::kEscape});
    w.controller->lines().deleteCashBookItem();
    w.controller->lines().deleteCashBook();
    w.controller->lines().deleteCashBookItem();
    w.controller->lines().deleteCashBook();
    ASSERT_EQ(w.alerts.count(), 4);
    for (const auto& s : w.alerts.shown()) {
        EXPECT_EQ(s.alert.title, kWatchOut);
        EXPECT_EQ(s.alert.buttons, (QStringList{QStringLiteral("Cancel"), QStringLiteral("Delete")}));
    }
    EXPECT_TRUE(w.lines().contains(line));
    EXPECT_FLOAT_EQ(w.balance(book), 70.0f);
    EXPECT_EQ(w.ctl.cashBookController->arrangedCount(), 1);

    // Deleting the cash book takes its lines; a copied entry keeps its mark and asks again.
    const RecordPtr entry = w.addEntry({2, 5.0f});
    // Sets by hand the mark a copy would have left, so the test can show that deleting the book
    // does not touch it.
    entry->setValue(k("misc9"), Value::string(QStringLiteral("isKassenbuch")));
    w.alerts.queueAnswer(kAlertAlternate); // Delete
    w.controller->lines().deleteCashBook();
    EXPECT_EQ(w.ctl.cashBookController->arrangedCount(), 0);
    // Checks the client's stored records as well as the controller, since a book that only
    // vanished from the list would still be saved.
    EXPECT_TRUE(w.client->records(k("cashbooks")).isEmpty());
    EXPECT_EQ(entry->text(k("misc9")), QStringLiteral("isKassenbuch"));
}

TEST(CashBookDelete, NewLinesAreNumberedAfterTheHighestSoNumbersNeverRepeat)
{
    CashBookWorld w;
    w.addCashBook(QStringLiteral("2014"), 0.0f);
    for (int i = 0; i < 3; ++i) {
        w.controller->openBareinzahlung();
        w.controller->setSheetValue(settingkeys::depositAmount, Value::string(QStringLiteral("10")));
        ASSERT_TRUE(w.controller->addBareinzahlung());
    }
    // Index 1 is the line numbered 2, so a gap opens in the middle while number 3 stays in use.
    w.ctl.cashBookItemsController->setSelectionIndex(1);
    w.alerts.queueAnswer(kAlertAlternate); // Delete
    w.controller->lines().deleteCashBookItem();
    w.controller->openBareinzahlung();
    w.controller->setSheetValue(settingkeys::depositAmount, Value::string(QStringLiteral("10")));
    ASSERT_TRUE(w.controller->addBareinzahlung());
    QList<qint32> numbers;
    for (const RecordPtr& line : w.lines())
        numbers << line->intValue(k("nummer"));
    // Taking the number of lines plus one would give 2 + 1 = 3 and clash with the line that
    // already has it. The highest number plus one gives 4.
    EXPECT_EQ(numbers, (QList<qint32>{1, 3, 4}));
    // An empty book has no highest number, and its first line must still get 1.
    EXPECT_EQ(cashbook::nextNumber({}), 1);
}

// ---- The colour of a line -----------------------------------------------------------------

TEST(CashBookLines, ColourFollowsReceiptsAndPayments)
{
    struct Case {
        Value properties;
        cashbook::LineTint tint;
    };
    const auto line = [](float receipt, float payment) {
        return Value::dict(Dict{{k("sumEinnahme"), Value::float32(receipt)}, {k("sumAusgabe"), Value::float32(payment)}});
    };
    // A receipt above zero decides first, so 5 in and 10 out is green. Red needs a payment above
    // zero without such a receipt. Zero, negative figures, a missing dictionary and a value of
    // another type fall back to black, so odd data still gets a colour.
    const Case cases[] = {
        {line(0, 10), cashbook::LineTint::Red},   {line(5, 0), cashbook::LineTint::Green},
        {line(5, 10), cashbook::LineTint::Green}, {line(0, 0), cashbook::LineTint::Black},
        {line(-1, -1), cashbook::LineTint::Black}, {Value(), cashbook::LineTint::Black},
        {Value::dict(Dict{}), cashbook::LineTint::Black}, {Value::string(QStringLiteral("x")), cashbook::LineTint::Black},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cashbook::lineTint(c.properties), c.tint) << debugString(c.properties).toStdString();
    EXPECT_EQ(cashbook::lineColor(cashbook::LineTint::Red), QColor::fromRgbF(0.52844f, 0.083141f, 0.088046f));
    EXPECT_EQ(cashbook::lineColor(cashbook::LineTint::Green), QColor::fromRgbF(0.172f, 0.506f, 0.094f));
    EXPECT_EQ(cashbook::lineColor(cashbook::LineTint::Black), QColor(Qt::black));
}
