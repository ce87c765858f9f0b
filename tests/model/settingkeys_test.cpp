#include "model/appdelegate.h"
#include "platform/settingkeys.h"

#include <gtest/gtest.h>

#include <QObject>

#include "support/modelfixture.h"
#include "support/servicesfixture.h"
#include "support/settingkinds.h"

using namespace selvano;

// The program's defaults are the values it writes on the very first start (the
// interface's first-start settings, the one-time upgrade, the delegate's first
// settings, the label texts and the mirror of the first client): each of them
// is of the type the table gives its key, and every label text the reports
// read is one the program ships.
TEST(SettingKeys, TheFirstStartWritesEveryKeyAsItsType)
{
    testsupport::TestServices t;
    t.clearDataFolders();
    writeInterfaceFirstStartSettings(t.settings);
    QObject owner;
    const SharedControllers ctl = makeSharedControllers(&owner);
    SelvanoAppDelegate delegate(t.services, ctl);
    testsupport::FakeAppWindows windows;
    delegate.setWindows(&windows);
    t.alerts.queueAnswer(kAlertDefault); // accept the disclaimer
    ASSERT_TRUE(delegate.startUp().awakeFromNib());
    t.scheduler.advance(0.3);

    int checked = 0;
    for (const SettingKeyInfo& k : settingKeyTable()) {
        const Value v = t.settings.value(k.name);
        if (k.name.startsWith(QLatin1String("loc"))) {
            EXPECT_FALSE(v.toString().isEmpty()) << "no label text shipped for " << qPrintable(k.name);
        }
        if (v.isNull())
            continue;
        ++checked;
        EXPECT_TRUE(testsupport::fitsSettingType(k.type, v)) << qPrintable(k.name) << " holds a value of another type";
    }
    EXPECT_GT(checked, 80);

    // The keys made at run time: the rates are numbers, their titles texts.
    for (int tag = 1; tag <= 3; ++tag) {
        EXPECT_TRUE(t.settings.get(settingkeys::vatRate(tag)).isNumber()) << tag;
        EXPECT_FALSE(t.settings.get(settingkeys::vatRateTitle(tag)).isEmpty()) << tag;
    }
    EXPECT_EQ(t.settings.get(settingkeys::vatRate(1)).toInt(), 20);
}
