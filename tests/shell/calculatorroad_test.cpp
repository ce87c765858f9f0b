// The calculator as the user reaches it: the entry window's calculator button
// opens the shared popover with the calculator, a net amount typed there
// becomes the entry's gross amount, the popover closes, and the entry is in
// the database file with its computed keys after the next autosave.
//
// With SELVANO_SCREENSHOTS set to a folder, the entry window with the
// calculator open is saved there as "calculator-LANG.png" (texts and amounts in
// the system's language and locale).
#include "editing/amounttext.h"
#include "editing/itemwindow.h"
#include "editing/popoverviews.h"
#include "editing/vatarithmetic.h"
#include "model/appdelegate.h"
#include "platform/localization.h"
#include "platform/popover.h"
#include "shell/guicontroller.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include "support/modelfixture.h"
#include "support/servicesfixture.h"

using namespace selvano;

namespace {

QString k(const char* key) { return QString::fromUtf8(key); }

// Types text into a widget key by key, as the user does.
void type(QWidget* w, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
}

template <typename T> T* child(QWidget* parent, const char* name)
{
    T* w = parent->findChild<T*>(k(name));
    EXPECT_TRUE(w) << name;
    return w;
}

// The entry window and the popover beside it, as one picture.
void saveScreenshot(QWidget* itemWindow, QWidget* popover, const QString& path)
{
    const QRect all = itemWindow->frameGeometry().united(popover->geometry()).adjusted(-10, -10, 10, 10);
    QPixmap picture(all.size());
    picture.fill(QColor(90, 90, 100));
    QPainter p(&picture);
    p.drawPixmap(itemWindow->geometry().topLeft() - all.topLeft(), itemWindow->grab());
    p.drawPixmap(popover->geometry().topLeft() - all.topLeft(), popover->grab());
    p.end();
    picture.save(path);
}

} // namespace

TEST(CalculatorRoad, ANetAmountTypedInThePopoverReachesTheDatabaseAsItsGrossAmount)
{
    const QString screenshots = qEnvironmentVariable("SELVANO_SCREENSHOTS");
    testsupport::TestServices t;
    t.clearDataFolders();
    auto client = Record::create(RecordType::Client);
    auto year = Record::create(RecordType::Year);
    year->setValue(k("dateValue"), Value::string(k("2015")));
    auto tab = Record::create(RecordType::Thelist);
    tab->setValue(k("title"), Value::string(k("2. Quartal")));
    year->mutableRecords(k("thelists")).append(tab);
    client->mutableRecords(k("theYears")).append(year);
    ASSERT_TRUE(testsupport::writeDatabase(t.paths, {client}));
    t.markStartedBefore();
    writeInterfaceFirstStartSettings(t.settings);
    t.settings.setInteger(k("prefs1Rate"), 19);
    Localizer localizer; // the system's language
    t.services.localizer = &localizer;

    QObject owner;
    const SharedControllers ctl = makeSharedControllers(&owner);
    SelvanoAppDelegate delegate(t.services, ctl);
    testsupport::FakeAppWindows appWindows;
    delegate.setWindows(&appWindows);
    AddController controller(t.services, ctl);
    const QLocale locale = screenshots.isEmpty() ? QLocale(QStringLiteral("de_DE")) : QLocale();
    controller.entries().setAmountLocale(locale.name());
    controller.awakeEntryEditor();
    ASSERT_TRUE(delegate.awakeFromNib());
    t.scheduler.advance(0.5);
    ASSERT_TRUE(ctl.listController->selectedObject());

    // The program's wiring of the entry window to the shared popover.
    QWidget mainWindow;
    ItemWindow itemWindow(&controller, &mainWindow);
    GUIController gui(t.services);
    QtPopover popover(&mainWindow);
    gui.popovers().setMultiPopover(&popover);
    const QHash<int, QWidget*> views = makeEntryPopoverViews(&controller, &itemWindow);
    for (auto it = views.cbegin(); it != views.cend(); ++it)
        gui.popovers().setPopoverView(it.key(), it.value());
    QObject::connect(&itemWindow, &ItemWindow::popoverRequested, &gui.popovers(), &InterfacePopovers::showMultiPopOver);
    QObject::connect(&controller.calculator(), &AmountCalculator::splitWindowEnded, &gui.popovers(), &InterfacePopovers::closeMultiPopover);
    gui.awakeFromNib();

    // A new income with VAT at the first rate.
    controller.entries().addItem();
    ASSERT_TRUE(itemWindow.isVisible());
    child<QPushButton>(&itemWindow, "incomeButton")->click();
    t.scheduler.advance(0);
    type(child<QLineEdit>(&itemWindow, "titleField"), k("Honorar Mai"));
    child<QCheckBox>(&itemWindow, "taxCheckBox")->click();
    child<QPushButton>(&itemWindow, "taxSegment0")->click();
    t.scheduler.advance(0);

    // The calculator: net to gross, 84.03 typed.
    child<QPushButton>(&itemWindow, "calculatorButton")->click();
    ASSERT_TRUE(popover.isShown());
    ASSERT_EQ(popover.view(), views.value(popovertag::Calculator));
    QWidget* calculator = popover.view();
    child<QRadioButton>(calculator, "netModeButton")->click();
    EXPECT_EQ(t.settings.integerValue(k("calculatorHelpIndex")), 1);
    QLineEdit* net = child<QLineEdit>(calculator, "sumFieldCalChelp");
    EXPECT_EQ(net->text(), QString());
    type(net, locale.toString(84.03, 'f', 2));
    EXPECT_EQ(controller.calculator().calculatorView().sumFieldCalChelp.text, locale.toString(84.03, 'f', 2));
    if (!screenshots.isEmpty()) {
        QDir().mkpath(screenshots);
        QApplication::processEvents(); // the windows take their final sizes
        saveScreenshot(&itemWindow, &popover,
                       QDir(screenshots).filePath(QStringLiteral("calculator-%1.png").arg(QLocale().name())));
    }
    child<QPushButton>(calculator, "splitActionButton")->click();
    EXPECT_FALSE(popover.isShown());
    // The field shows the gross amount to the cent; the entry keeps the calculator's figure.
    EXPECT_EQ(child<QLineEdit>(&itemWindow, "sumField")->text(), locale.toString(100.00, 'f', 2));
    EXPECT_EQ(controller.entries().itemWindow().sumField.number, 99.995697f);
    t.scheduler.advance(0);
    if (!screenshots.isEmpty()) { // the settings of new entries, the entry window's other view
        child<QPushButton>(&itemWindow, "itemSettingsButton")->click();
        QApplication::processEvents();
        saveScreenshot(&itemWindow, &popover,
                       QDir(screenshots).filePath(QStringLiteral("entrysettings-%1.png").arg(QLocale().name())));
        popover.close();
    }
    child<QPushButton>(&itemWindow, "okButton")->click();
    ASSERT_EQ(t.alerts.count(), 0) << t.alerts.last().message.toStdString();
    ASSERT_FALSE(controller.entries().itemWindow().visible());

    t.scheduler.advance(30);
    auto saved = testsupport::readDatabase(t.paths);
    ASSERT_TRUE(saved.ok());
    const RecordList& entries = saved->first()->records(k("theYears")).first()->records(k("thelists")).first()->records(k("items"));
    ASSERT_EQ(entries.size(), 1);
    const Record& e = *entries.first();
    const float gross = 99.995697f;
    const float vat = containedVat(gross, 19);
    EXPECT_EQ(e.text(k("title")), k("Honorar Mai"));
    EXPECT_EQ(e.value(k("amount")), Value::float32(gross));
    EXPECT_EQ(e.value(k("taxPerecent")), Value::float32(19));
    EXPECT_EQ(e.value(k("taxFee")), Value::float32(vat));
    EXPECT_EQ(e.value(k("taxFeePay")), Value::float32(vat));
    EXPECT_EQ(e.value(k("incomeWith")), Value::float32(gross));
    EXPECT_EQ(e.value(k("incomeWithout")), Value::float32(gross - vat));
    EXPECT_EQ(e.value(k("finalAmount")), Value::float32(gross));
    EXPECT_EQ(e.value(k("finalAmountWithout")), Value::float32(gross - vat));
    EXPECT_EQ(e.value(k("image")), Value::image(k("miniItemGreenTax")));
}
