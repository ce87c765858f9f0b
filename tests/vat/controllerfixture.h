/*
 * Builds the surroundings a controller test runs in. The constructor points the services at
 * recorders kept in the fixture, fills the shared controllers with a client and its year, writes
 * the company settings and then creates the VatController over all of it. Tests add tabs, which
 * are selected at once, act on the controller and read the outcome from its state, the logged
 * alerts or the outbox folder. The destructor deletes the folders and the printed file, so that no
 * test leaves output behind for the next.
 */
#pragma once
// A VatController over scripted services and one client with a year 2015
// and its tabs, for the tests of the VAT pre-return and the Winston hand-over.
#include "model/sharedcontrollers.h"
#include "platform/testing/recordinglocalizer.h"
#include "platform/testing/recordingworkspace.h"
#include "vat/printpipeline.h"
#include "vat/vatcontroller.h"
#include "vat/voranmeldung.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLocale>
#include <QPrinter>

#include <memory>

#include "support/pdfprintpanel.h"
#include "support/servicesfixture.h"
#include "vatfixtures.h"

namespace vatfixtures {

// Sets the program's locale for the lifetime of the guard.
class LocaleGuard {
public:
    // The member is initialised before the body runs, so it captures the old default locale before
    // setDefault replaces it. Guards may be nested, because they are undone in reverse order.
    explicit LocaleGuard(const QLocale& locale) : m_old(QLocale()) { QLocale::setDefault(locale); }
    ~LocaleGuard() { QLocale::setDefault(m_old); }

private:
    QLocale m_old;
};

// An entry with exactly these amounts (no arithmetic).
struct Amounts {
    // The value 1 makes entryWith write the expense keys; every other value takes the income keys.
    int kind = 2;
    int taxTag = 1;
    float vat = 0.0f;    // taxFeePay of an income, taxFeeGet of an expense
    float amount = 0.0f; // incomeWithout of an income, expenseWith of an expense
    float openWithout = 0.0f;
};

// Amounts are stored with the sign they are given. For example, kind 1 with vat 19 and amount -119
// stores taxFeeGet 19 and expenseWith -119, and sets neither taxFeePay nor incomeWithout.
inline RecordPtr entryWith(const Amounts& a)
{
    auto e = Record::create(RecordType::Item);
    e->setValue(QStringLiteral("kind"), Value::int32(a.kind));
    e->setValue(QStringLiteral("taxBool"), Value::boolean(true));
    e->setValue(QStringLiteral("taxTag"), Value::int32(a.taxTag));
    if (a.kind == 1) {
        e->setValue(QStringLiteral("taxFeeGet"), Value::float32(a.vat));
        e->setValue(QStringLiteral("expenseWith"), Value::float32(a.amount));
    } else {
        e->setValue(QStringLiteral("taxFeePay"), Value::float32(a.vat));
        e->setValue(QStringLiteral("incomeWithout"), Value::float32(a.amount));
    }
    e->setValue(QStringLiteral("openWithout"), Value::float32(a.openWithout));
    return e;
}

using testsupport::PdfPrintPanel;

class ControllerTest : public ::testing::Test, protected testsupport::TestServices {
protected:
    ControllerTest()
    {
        clearDataFolders();
        // These are addresses of fixture members, and they must be in place before the services
        // are handed to the VatController below.
        services.workspace = &workspace;
        services.clipboard = &clipboard;
        services.localizer = &localizer;
        ctl = makeSharedControllers(&owner);

        year = Record::create(RecordType::Year);
        year->setValue(QStringLiteral("dateValue"), Value::string(QStringLiteral("2015")));
        client = Record::create(RecordType::Client);
        client->mutableRecords(QStringLiteral("theYears")) = {year};
        clients = std::make_shared<RecordList>(RecordList{client});
        ctl.clientController->setContent(clients);

        settings.setBool(QStringLiteral("firstStepsDone"), true);
        settings.setString(QStringLiteral("prefsCompany"), QStringLiteral("Muster GmbH"));
        settings.setString(QStringLiteral("prefsTaxID"), QStringLiteral("123/456/78901"));
        settings.setString(QStringLiteral("prefsELSTERID"), QStringLiteral("9198012345678"));

        // The destructor removes the file by this same path, so a test that changes outputPath
        // also changes what is cleaned up.
        printPanel.outputPath = QDir(testsupport::home()).filePath(QStringLiteral("printed.pdf"));
        controller = std::make_unique<VatController>(services, ctl);
        controller->setPrintPanel(&printPanel);
    }

    // The body runs before the members are destroyed, so paths and printPanel can still be used
    // here.
    ~ControllerTest() override
    {
        QDir(paths.applicationSupportFolder(QStringLiteral("Winston"))).removeRecursively();
        QDir(paths.supportFolder()).removeRecursively();
        QFile::remove(printPanel.outputPath);
    }

    // Adds a tab to the year and selects it.
    RecordPtr addTab(const QString& title, const RecordList& entries)
    {
        // The pointer that is added is also the one selected and returned, so a test can go on
        // changing the selected tab through it.
        auto t = tab(title, entries);
        ctl.listController->addObject(t);
        ctl.listController->setSelectedObjects({t});
        return t;
    }
    void select(const RecordPtr& t) { ctl.listController->setSelectedObjects({t}); }

    VoranmeldungState& state() { return controller->voranmeldung(); }

    bool shown(const QString& title) const
    {
        for (const auto& s : alerts.shown())
            if (s.alert.title == title)
                return true;
        return false;
    }
    // Use this instead of shown() where a test must tell one alert from a repeated one, as shown()
    // stops at the first match.
    int countShown(const QString& title) const
    {
        int n = 0;
        for (const auto& s : alerts.shown())
            n += s.alert.title == title ? 1 : 0;
        return n;
    }

    // The parts are joined without a separator, which relies on the support folder path ending in
    // one. The result ends in a slash too, so a file name can be appended directly.
    QString outbox() const { return paths.applicationSupportFolder(QStringLiteral("Winston")) + QStringLiteral("Ausgang/"); }

    RecordingWorkspace workspace;
    MemoryClipboard clipboard;
    RecordingLocalizer localizer;
    QObject owner;
    SharedControllers ctl;
    RecordPtr client, year;
    RecordListPtr clients;
    PdfPrintPanel printPanel;
    // Declared last and therefore destroyed first, while the panel, the shared controllers and the
    // recorders it was given still exist. Keep any new member it depends on above this line.
    std::unique_ptr<VatController> controller;
};

} // namespace vatfixtures
