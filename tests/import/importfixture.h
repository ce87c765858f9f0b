/*
 * Builds a small client tree, connects the shared controllers to it and puts an import controller
 * on top, so that a test can run an import and look at the tab it fills. The constructor works in
 * a fixed order: services and VAT rates first, then the records, then the controllers, and the
 * import controller last, since it is given all of them. Tests steer it through the settings, the
 * queued panel and alert answers and the scheduler, and read the outcome from the tab's items.
 */
#pragma once
// A client with one year and the tab "Februar" selected, the configured VAT
// rates 19, 7 and 5, the import controller on scripted services, and files
// written into the test's home.
#include "import/csvimport.h"
#include "import/importcontroller.h"
#include "model/archive.h"
#include "model/sharedcontrollers.h"
#include "platform/testing/recordinglocalizer.h"
#include "platform/testing/scriptedpanels.h"
#include "platform/textcodec.h"

#include <QFile>

#include <memory>

#include "support/servicesfixture.h"

namespace importtest {

// The literals contain umlauts and « » marks, so they are decoded as UTF-8.
inline QString k(const char* s)
{
    return QString::fromUtf8(s);
}

// The services are a base class and so are constructed before the members below and destroyed
// after them.
class ImportFixture : public ::testing::Test, protected testsupport::TestServices {
protected:
    ImportFixture()
    {
        clearDataFolders();
        services.localizer = &localizer;
        services.panels = &panels;
        settings.setInteger(k("prefs1Rate"), 19);
        settings.setInteger(k("prefs2Rate"), 7);
        settings.setInteger(k("prefs3Rate"), 5);
        client = selvano::Record::create(selvano::RecordType::Client);
        auto year = selvano::Record::create(selvano::RecordType::Year);
        year->setValue(k("dateValue"), selvano::Value::string(k("2014")));
        tab = selvano::Record::create(selvano::RecordType::Thelist);
        tab->setValue(k("title"), selvano::Value::string(k("Februar")));
        year->mutableRecords(k("thelists")) = {tab};
        client->mutableRecords(k("theYears")).append(year);
        ctl = selvano::makeSharedControllers(&owner);
        // The client's year and tab are in place before the client becomes the controllers'
        // content.
        ctl.clientController->setContent(std::make_shared<selvano::RecordList>(selvano::RecordList{client}));
        ctl.itemsController->setSortDescriptors({{k("properties.date"), true}});
        imports = std::make_unique<selvano::ImportController>(services, ctl);
    }

    // Writes the text as the file `name` in the home folder, in the encoding; its path.
    QString writeCsv(const QString& name, const QString& text,
                     selvano::TextEncoding encoding = selvano::TextEncoding::WindowsCp1252)
    {
        // An empty string comes back when the file cannot be opened, so a caller can tell the
        // failure from a path.
        const QString path = testsupport::home() + QLatin1Char('/') + name;
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QString();
        f.write(selvano::encodeText(text, encoding));
        return path;
    }

    const selvano::RecordList& entries() const { return tab->records(k("items")); }
    QByteArray tabArchive() const { return selvano::archiveRecord(*tab); }

    selvano::RecordingLocalizer localizer{true};
    selvano::ScriptedPanels panels;
    // The controllers are made with this object as their owner. Members are destroyed in reverse
    // order, so the import controller goes first and the owner later.
    QObject owner;
    selvano::SharedControllers ctl;
    selvano::RecordPtr client;
    selvano::RecordPtr tab;
    // Held by pointer so that a test can destroy it early, while a delayed step is still waiting.
    std::unique_ptr<selvano::ImportController> imports;
};

} // namespace importtest
