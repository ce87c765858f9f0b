// The older GrandTotal sheet as a window: its controls show and write the
// choices, Escape cancels.
#include "import/oldgtimport.h"
#include "import/oldgtimportsheet.h"
#include "platform/localization.h"
#include "platform/plist.h"
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>

#include "importfixture.h"

using namespace selvano;
using namespace importtest;

namespace {

class OldGTImportSheetTest : public ImportFixture {
protected:
    OldGTImportSheetTest()
    {
        auto accounts = std::make_shared<RecordList>();
        for (const char* title : {"Erlöse 19 %", "Erlöse 7 %"}) {
            auto a = Record::create(RecordType::Account);
            a->setValue(k("title"), Value::string(k(title)));
            accounts->append(a);
        }
        ctl.accountController->setContent(accounts);
        auto groups = std::make_shared<RecordList>();
        for (const char* title : {"Handwerk", "Beratung"}) {
            auto g = Record::create(RecordType::Group);
            g->setValue(k("title"), Value::string(k(title)));
            groups->append(g);
        }
        ctl.groupController->setContent(groups);
        ctl.listController->setSelectionIndex(0);
        settings.setInteger(k("selectedImportDateTag"), 1);
        settings.setInteger(k("selectedTagImportTax"), 2);
    }

    template <class W>
    W* child(QWidget& sheet, const char* name)
    {
        W* w = sheet.findChild<W*>(k(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
};

} // namespace

TEST_F(OldGTImportSheetTest, ControlsShowAndWriteTheChoicesAndEscapeCancels)
{
    QWidget window;
    OldGTImportSheet sheet(imports.get(), &imports->oldGT(), &localizer, &window);
    EXPECT_FALSE(sheet.isVisible());
    panels.queuePath(testsupport::home() + k("/Rechnungen.plist"));
    imports->importFile();
    ASSERT_TRUE(sheet.isVisible());

    auto* expense = child<QRadioButton>(sheet, "kindExpenseButton");
    auto* income = child<QRadioButton>(sheet, "kindIncomeButton");
    EXPECT_FALSE(expense->isChecked()); // never chosen: neither
    EXPECT_FALSE(income->isChecked());
    EXPECT_TRUE(child<QRadioButton>(sheet, "dateButton1")->isChecked());
    auto* rate = child<QComboBox>(sheet, "taxTagPopUp");
    EXPECT_EQ(rate->currentText(), k("7 %"));
    EXPECT_EQ(rate->count(), 5);
    auto* account = child<QComboBox>(sheet, "accountPopUp");
    EXPECT_EQ(account->count(), 2);
    EXPECT_EQ(account->currentText(), k("Erlöse 19 %"));

    income->click();
    child<QRadioButton>(sheet, "dateButton2")->click();
    child<QCheckBox>(sheet, "importTaxBox")->click();
    rate->setCurrentIndex(0);
    emit rate->activated(0);
    account->setCurrentIndex(1);
    emit account->activated(1);
    auto* category = child<QComboBox>(sheet, "categoryPopUp");
    category->setCurrentIndex(1);
    emit category->activated(1);

    const OldGTChoices c = imports->oldGT().choices();
    EXPECT_EQ(c.kind, 2);
    EXPECT_EQ(c.dateTag, 2);
    EXPECT_TRUE(c.withVat);
    EXPECT_EQ(c.taxTag, 1);
    EXPECT_EQ(c.accountTitle, k("Erlöse 7 %"));
    EXPECT_EQ(c.categoryTitle, k("Beratung"));
    EXPECT_TRUE(settings.boolValue(k("isImportButtonEnabled")));

    if (const QByteArray dir = qgetenv("SELVANO_SHEET_SHOTS"); !dir.isEmpty()) {
        for (auto lang : {Localizer::Language::German, Localizer::Language::English}) {
            Localizer real(lang);
            OldGTImportSheet shown(imports.get(), &imports->oldGT(), &real, &window);
            shown.adjustSize();
            shown.grab().save(QString::fromLocal8Bit(dir) + (lang == Localizer::Language::German ? k("/oldgt_de.png") : k("/oldgt_en.png")));
        }
    }

    sheet.reject(); // Escape and the close box
    EXPECT_FALSE(imports->isSheetOpen(ImportController::kOldGTImportSheet));
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_TRUE(entries().isEmpty());
}
