// The entry window draws the controller's state and hands the user's typing
// back; it keeps nothing of its own.
#include "editing/itemwindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "entryfixture.h"

using namespace selvano;
using namespace selvano::testing;

namespace {
class ItemWindowTest : public EntryFixture {};

template <class T>
T* child(const QWidget& w, const char* name)
{
    T* c = w.findChild<T*>(k(name));
    EXPECT_TRUE(c) << name;
    return c;
}
} // namespace

TEST_F(ItemWindowTest, ShowsTheAmountFieldStateAndHandsTypingBack)
{
    settings.setBool(k("prefsAlwaysRememberLastSettings"), true);
    settings.setInteger(k("itemRememberKind"), 1);
    ItemWindow w(&c());
    auto* sum = child<QLineEdit>(w, "sumField");
    auto* sign = child<QLabel>(w, "algebraicField");
    EXPECT_FALSE(w.isVisible());

    c().addItem();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(sum->isEnabled()); // the remembered kind is an expense
    EXPECT_EQ(sign->text(), k("-"));
    EXPECT_EQ(sum->palette().color(QPalette::Text), colors::red());
    EXPECT_EQ(sign->palette().color(QPalette::WindowText), colors::red());
    EXPECT_FALSE(child<QPushButton>(w, "newButton")->isHidden());
    EXPECT_TRUE(child<QPushButton>(w, "itemNextButton")->isHidden());

    // The user types and leaves the field.
    sum->setText(k("12,5"));
    emit sum->textEdited(sum->text());
    emit sum->editingFinished();
    const RecordPtr e = selected();
    EXPECT_EQ(e->value(k("amount")), Value::float32(12.5f));
    EXPECT_EQ(sum->text(), k("12,50"));
    EXPECT_TRUE(sameBits(-12.5f, e->floatValue(k("finalAmount"))));

    // Bound text fields write the entry's keys; the income button switches the kind.
    auto* title = child<QLineEdit>(w, "titleField");
    title->setText(k("Kaffee"));
    emit title->textEdited(title->text());
    EXPECT_EQ(e->text(k("title")), k("Kaffee"));
    child<QPushButton>(w, "incomeButton")->click();
    scheduler.runPending();
    EXPECT_EQ(sign->text(), k("+"));
    EXPECT_EQ(sum->palette().color(QPalette::Text), colors::green());
    EXPECT_TRUE(sameBits(12.5f, e->floatValue(k("finalAmount"))));

    child<QPushButton>(w, "okButton")->click();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(ItemWindowTest, TaxSegmentsShowTheRatesAndSetTheTag)
{
    settings.setDouble(k("prefs2Rate"), 7.0);
    ItemWindow w(&c());
    c().addItem();
    c().windowDidBecomeKey();
    auto* second = child<QPushButton>(w, "taxSegment1");
    EXPECT_EQ(second->text(), k("7 %"));
    second->click();
    EXPECT_EQ(selected()->intValue(k("taxTag")), 2);
    EXPECT_TRUE(second->isChecked());
    EXPECT_FALSE(child<QPushButton>(w, "taxSegment0")->isChecked());
    child<QPushButton>(w, "notTaxableButton")->click();
    EXPECT_EQ(selected()->intValue(k("taxTag")), 5);
    EXPECT_FALSE(second->isChecked());
}
