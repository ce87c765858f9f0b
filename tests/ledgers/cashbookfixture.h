/*
 * Builds the world a cash-book test runs in and offers helpers to fill it and read it back. The
 * constructor puts a recording localizer and scripted panels into the services, gives the shared
 * controllers one client with two years and a tab, and then creates the controller under test on
 * top of them. Tests add books, lines and entries through the same shared controllers, so the
 * controller sees them as the user's selection. Results are read from the records, the shown
 * alerts and the panels.
 */
#pragma once
// A client with the years 2014 and 2015, a tab of entries and a
// KassenbuchController over scripted services, for the cash-book tests.
#include "ledgers/cashbook.h"
#include "ledgers/kassenbuchcontroller.h"
#include "model/sharedcontrollers.h"
#include "platform/testing/recordinglocalizer.h"
#include "platform/testing/scriptedpanels.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>

#include <memory>

#include "support/pdfprintpanel.h"
#include "support/servicesfixture.h"

namespace cashbookfixture {

using namespace selvano;

inline QString k(const char* key) { return QString::fromLatin1(key); }

// Sets the program's locale for the lifetime of the guard.
class LocaleGuard {
public:
    // QLocale() is the current default, and the initializer copies it before the body replaces it.
    // Guards may therefore be nested, as each restores what it found.
    explicit LocaleGuard(const QLocale& locale) : m_old(QLocale()) { QLocale::setDefault(locale); }
    ~LocaleGuard() { QLocale::setDefault(m_old); }

private:
    QLocale m_old;
};

inline QLocale german() { return QLocale(QLocale::German, QLocale::Germany); }
inline QLocale english() { return QLocale(QLocale::English, QLocale::UnitedStates); }

struct NewEntry {
    int kind = 1; // 1 expense, 2 income, 0 none
    float amount = 0.0f;
    QString title = QStringLiteral("Kaffee");
    QString receipt = QStringLiteral("B-1");
    // In percent, so 19.0f means 19 %.
    float rate = 19.0f;
    QDate date = QDate(2014, 2, 1);
};

struct CashBookWorld : testsupport::TestServices {
    explicit CashBookWorld(const QLocale& locale = english())
    {
        clearDataFolders();
        // The services are filled in before the controller is created from them further down.
        services.localizer = &localizer;
        services.panels = &panels;
        ctl = makeSharedControllers(&owner);
        client = Record::create(RecordType::Client);
        for (const char* title : {"2014", "2015"}) {
            auto year = Record::create(RecordType::Year);
            year->setValue(k("dateValue"), Value::string(QString::fromLatin1(title)));
            client->mutableRecords(k("theYears")).append(year);
        }
        tab = Record::create(RecordType::Thelist);
        client->records(k("theYears")).first()->mutableRecords(k("thelists")).append(tab);
        clients = std::make_shared<RecordList>(RecordList{client});
        ctl.clientController->setContent(clients);
        // The year is selected before the list, because the tab hangs below the year. Index 0 is
        // "2014", the one year that has a tab.
        ctl.yearController->setSelectionIndex(0);
        ctl.listController->setSelectionIndex(0);

        printPanel.outputPath = QDir(testsupport::home()).filePath(QStringLiteral("cashbook.pdf"));
        // A PDF left by an earlier test would otherwise pass for the output of this one.
        QFile::remove(printPanel.outputPath);
        controller = std::make_unique<KassenbuchController>(services, ctl);
        controller->setLocale(locale);
        controller->output().setPrintPanel(&printPanel);
        // The account is fetched by a call, so a test may change accountText after construction.
        // The lambda keeps this world's address, so the world must stay where it was built.
        controller->setEntryWindowFields({nullptr, nullptr, [this] { return accountText; }});
        controller->lines().awakeFromNib();
    }

    // A cash book with that balance, selected (added as the user does, then the balance set).
    RecordPtr addCashBook(const QString& title, float balance)
    {
        auto book = Record::create(RecordType::Cashbook);
        book->setValue(k("title"), Value::string(title));
        book->setValue(k("kassenbestand"), Value::float32(balance));
        ctl.cashBookController->addObject(book);
        return book;
    }

    // A line of the selected cash book, as if booked earlier.
    RecordPtr addLine(int number, float receipt, float payment)
    {
        // The balance of the book is left as it is. A test that needs both to agree picks the
        // numbers itself, such as a balance of 15 with a receipt of 20 and a payment of 5.
        auto line = Record::create(RecordType::CashBookItem);
        line->setValue(k("nummer"), Value::int32(number));
        line->setValue(k("sumEinnahme"), Value::float32(receipt));
        line->setValue(k("sumAusgabe"), Value::float32(payment));
        ctl.cashBookItemsController->addObject(line);
        return line;
    }

    // An entry of the tab, selected as the entry window shows it.
    RecordPtr addEntry(const NewEntry& e)
    {
        auto entry = Record::create(RecordType::Item);
        entry->setValue(k("kind"), Value::int32(e.kind));
        entry->setValue(k("amount"), Value::float32(e.amount));
        entry->setValue(k("title"), Value::string(e.title));
        entry->setValue(k("misc1"), Value::string(e.receipt));
        entry->setValue(k("taxPerecent"), Value::float32(e.rate));
        // The amount includes the tax, so the fee is what remains after taking out the net sum:
        // 119 at 19 % gives 119 - 11900 / 119 = 19.
        entry->setValue(k("taxFee"), Value::float32(e.amount - 100.0f * e.amount / (100.0f + e.rate)));
        entry->setValue(k("date"), Value::date(Date::fromDateTime(QDateTime(e.date, QTime(12, 0)))));
        ctl.itemsController->addObject(entry);
        return entry;
    }

    RecordList lines() const { return ctl.cashBookItemsController->arrangedObjects(); }
    float balance(const RecordPtr& book) const { return book->floatValue(k("kassenbestand")); }
    bool shown(const QString& message) const
    {
        for (const auto& s : alerts.shown())
            if (s.alert.message == message)
                return true;
        return false;
    }

    QObject owner;
    RecordingLocalizer localizer;
    ScriptedPanels panels;
    SharedControllers ctl;
    RecordPtr client, tab;
    RecordListPtr clients;
    testsupport::PdfPrintPanel printPanel;
    QString accountText = QStringLiteral("4930");
    // Declared last and so destroyed first, while the panels, the print panel and the shared
    // controllers it was given still exist.
    std::unique_ptr<KassenbuchController> controller;
};

inline const QString kNegative =
    QStringLiteral("This transaction is not possible. A ledger cannot have a negative balance.");

} // namespace cashbookfixture
