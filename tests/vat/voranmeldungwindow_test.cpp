/*
 * Runs the actual window on top of the controller fixture. The tests find its widgets by object
 * name, type or click as a user would, and compare the tab record with the text shown afterwards.
 * Typed amounts travel from a field through the controller into the selected tab and come back
 * formatted in the current locale. Other tests cover the German texts, the room for the page
 * titles, the filed mark and the popover requests.
 */
#include "vat/voranmeldungwindow.h"

#include "platform/images.h"
#include "platform/localization.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QXmlStreamReader>

#include "controllerfixture.h"
#include "support/testsupport.h"

using namespace selvano;
using namespace vatfixtures;

namespace {

// The keys of every German translation file (one per area of the program).
QSet<QString> germanKeys()
{
    QSet<QString> keys;
    // The context is dropped, so a key counts as translated if at least one context has it; keys
    // found in several are kept once.
    for (const auto& [context, inContext] : testsupport::germanKeysByContext())
        keys.unite(inContext);
    return keys;
}

// The window is given plain pointers to the image library and to objects of the base fixture. As
// the last member it is destroyed first, while those still exist.
class WindowTest : public ControllerTest {
protected:
    WindowTest() : images(paths.resourcesFolder()) {}
    template <class W>
    W* child(const char* name) const
    {
        // Gives null if no child has both this name and this type. Callers mostly use the result
        // directly, so the names passed in must match the window's object names.
        return window->findChild<W*>(QString::fromLatin1(name));
    }
    ImageLibrary images;
    LocaleGuard locale{english()};
    std::unique_ptr<VoranmeldungWindow> window;
};

} // namespace

TEST_F(WindowTest, ShowsTheFiguresAndWritesTypedPaymentsIntoTheTab)
{
    window = std::make_unique<VoranmeldungWindow>(controller.get(), &localizer, &images, &settings);
    auto t = addTab(QStringLiteral("Januar"),
                    {entryWith({2, 1, 19.0f, 100.0f}), entryWith({2, 2, 7.0f, 1234.5f}), entryWith({1, 1, 10.0f, -62.5f})});
    controller->openVoranmeldungsWindow();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(child<QLineEdit>("tax2SumField")->text(), QStringLiteral("1234.50"));
    // 19 + 7 - 10 = 16, shown with two decimals. The 1234.50 above also shows that no thousands
    // separator is put in.
    EXPECT_EQ(child<QLineEdit>("saldoField")->text(), QStringLiteral("16.00"));
    EXPECT_EQ(child<QTabWidget>("voranmeldungTabView")->currentIndex(), 0);
    EXPECT_FALSE(child<QProgressBar>("voranmeldungContentIndicator")->isVisible());

    child<QLineEdit>("tabPaymentField")->setText(QStringLiteral("100"));
    // setText() alone does not send this signal, so it is emitted by hand to stand for the user
    // leaving the field; that is when the amount is taken over.
    emit child<QLineEdit>("tabPaymentField")->editingFinished();
    child<QLineEdit>("tabRepaymentField")->setText(QStringLiteral("30.5"));
    emit child<QLineEdit>("tabRepaymentField")->editingFinished();
    child<QPushButton>("calculateTabButton")->click();
    EXPECT_EQ(t->floatValue(QStringLiteral("payment")), 100.0f);
    // 100 - 30.5 = 69.5, as no additional payment was entered.
    EXPECT_EQ(t->floatValue(QStringLiteral("balance")), 69.5f);
    EXPECT_EQ(child<QLineEdit>("tabBalanceField")->text(), QStringLiteral("69.50"));

    // Text that is no amount leaves the tab as it was.
    child<QLineEdit>("tabPaymentField")->setText(QStringLiteral("abc"));
    emit child<QLineEdit>("tabPaymentField")->editingFinished();
    EXPECT_EQ(t->floatValue(QStringLiteral("payment")), 100.0f);
    // The field is filled again from the stored amount, so the rejected text does not stay on
    // screen.
    EXPECT_EQ(child<QLineEdit>("tabPaymentField")->text(), QStringLiteral("100.00"));

    alerts.queueAnswer(kAlertDefault);
    child<QPushButton>("meldungBuchenButton")->click();
    EXPECT_EQ(child<QLineEdit>("zahlungFieldBuchung")->text(), QStringLiteral("26.00"));
    // Booking writes the output VAT of 19 + 7 = 26 into the tab as its payment, and the payment
    // field follows, replacing the 100 typed before.
    EXPECT_EQ(child<QLineEdit>("tabPaymentField")->text(), QStringLiteral("26.00"));
}

TEST_F(WindowTest, PaymentFieldsReadTheUsersLocaleAndRefuseWhatIsNoAmount)
{
    // Takes the place of the fixture's English locale until the end of this test, so a dot groups
    // thousands and a comma marks the decimals.
    LocaleGuard german{QLocale(QStringLiteral("de_DE"))};
    window = std::make_unique<VoranmeldungWindow>(controller.get(), &localizer, &images, &settings);
    auto t = addTab(QStringLiteral("Januar"), {entryWith({2, 1, 19.0f, 100.0f})});
    controller->openVoranmeldungsWindow();
    auto* payment = child<QLineEdit>("tabPaymentField");
    payment->setText(QStringLiteral("1.234,56"));
    emit payment->editingFinished();
    EXPECT_EQ(t->floatValue(QStringLiteral("payment")), 1234.56f);
    EXPECT_EQ(payment->text(), QStringLiteral("1234,56"));
    EXPECT_EQ(alerts.count(), 0);

    for (const char* typed : {"nan", "inf", "-inf", "1e40", "1.000.000.000", "-5", "12,5x"}) {
        SCOPED_TRACE(typed);
        alerts.clear();
        payment->setText(QString::fromLatin1(typed));
        emit payment->editingFinished();
        // The amount accepted earlier survives each refusal, in the tab and in the field, and
        // every refusal raises exactly one alert.
        EXPECT_EQ(t->floatValue(QStringLiteral("payment")), 1234.56f);
        EXPECT_EQ(payment->text(), QStringLiteral("1234,56"));
        ASSERT_EQ(alerts.count(), 1);
        EXPECT_EQ(alerts.last().message,
                  localizer.text(QStringLiteral("The amount is not a number. Please enter a positive amount.")));
    }
}

TEST_F(WindowTest, EveryTextLookedUpHasAGermanTranslation)
{
    // The calls that follow take the controller through its refusals, questions and hints, so that
    // their texts are looked up through the localizer. A new message is covered only if some call
    // here reaches it.
    window = std::make_unique<VoranmeldungWindow>(controller.get(), &localizer, &images, &settings);
    controller->openVoranmeldungsWindow();  // no tab
    controller->printAbrechnung();          // no tab
    settings.setBool(QStringLiteral("firstStepsDone"), false);
    controller->openVoranmeldungsWindow();
    settings.setBool(QStringLiteral("firstStepsDone"), true);
    addTab(QStringLiteral("Jahr"), {});
    alerts.queueAnswer(kAlertAlternate);
    controller->openVoranmeldungsWindow(); // the question on a tab without entries
    addTab(QStringLiteral("Jahr"), {entryWith({2, 5, 0.0f, 250.0f})});
    settings.setInteger(QStringLiteral("prefsSelectedExportTab"), 99);
    controller->changeAlLCalculates();
    controller->meldungBuchen();
    // Long enough for the non-taxable turnover hint, which comes 0.6 seconds after the booking.
    scheduler.advance(1);
    controller->doTheWinston(); // no outbox, first hint, refused launch
    // Creates a folder with the name of the output file, so that writing the file must fail and
    // the error text is looked up.
    QDir().mkpath(outbox() + QStringLiteral("Selvano_19_2015.xml"));
    controller->doTheWinston(); // the file cannot be written

    const QSet<QString> translated = germanKeys();
    ASSERT_FALSE(translated.isEmpty());
    QSet<QString> looked(localizer.keys().begin(), localizer.keys().end());
    // A lower bound, so that the loop below cannot pass merely because hardly any text was looked
    // up.
    EXPECT_GE(looked.size(), 40);
    for (const QString& key : looked)
        EXPECT_TRUE(translated.contains(key)) << key.toStdString();
}

TEST_F(WindowTest, InGermanEveryPageTitleShowsWhole)
{
    Localizer german(Localizer::Language::German);
    window = std::make_unique<VoranmeldungWindow>(controller.get(), &german, &images, &settings);
    addTab(QStringLiteral("Januar"), {entryWith({2, 1, 19.0f, 100.0f})});
    controller->openVoranmeldungsWindow();
    ASSERT_TRUE(window->isVisible());
    // Lets the pending layout work finish; the tab rectangles measured below are not settled
    // before that.
    QApplication::processEvents();
    const QTabBar* bar = child<QTabWidget>("voranmeldungTabView")->tabBar();
    ASSERT_EQ(bar->count(), 3);
    EXPECT_EQ(bar->tabText(2), QStringLiteral("Winston"));
    for (int i = 0; i < bar->count(); ++i) {
        // The first check keeps each title inside the bar, so none is pushed out of view. The
        // second makes each tab at least as wide as its text, so none has to be shortened.
        EXPECT_LE(bar->tabRect(i).right(), bar->width()) << i;
        EXPECT_GE(bar->tabRect(i).width(), bar->fontMetrics().horizontalAdvance(bar->tabText(i))) << i;
    }
}

// The filed mark is the user's: the box writes the selected tab's `taxBool`,
// follows the tab chosen, and the next tab report shows the declaration.
TEST_F(WindowTest, TheFiledBoxMarksTheSelectedTabAndTheReportShowsTheDeclaration)
{
    window = std::make_unique<VoranmeldungWindow>(controller.get(), &localizer, &images, &settings);
    auto* box = child<QCheckBox>("taxBool");
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isEnabled()); // no tab

    auto first = addTab(QStringLiteral("Januar"), {entryWith({2, 1, 19.0f, 100.0f})});
    controller->openVoranmeldungsWindow();
    EXPECT_TRUE(box->isEnabled());
    EXPECT_FALSE(box->isChecked());
    alerts.queueAnswer(kAlertDefault);
    child<QPushButton>("meldungBuchenButton")->click();
    EXPECT_FALSE(first->flag(QStringLiteral("taxBool"))); // booking alone never marks it

    settings.setString(QStringLiteral("locVATDeclaration"), QStringLiteral("VAT declaration"));
    settings.setString(QStringLiteral("locCreatedOn"), QStringLiteral("created on"));
    settings.setString(QStringLiteral("locNotCreatedYet"), QStringLiteral("not yet created"));
    // Writes the report anew on each call before reading it, so the result reflects the mark at
    // that moment. The three labels must be in the settings by then, as the report takes its
    // wording from them.
    const auto report = [this] {
        controller->infoWindowVoid();
        return QString::fromUtf8(testsupport::readFile(paths.supportFolder() + QStringLiteral("/PDFPreviewTab.html")));
    };
    EXPECT_TRUE(report().contains(QStringLiteral("VAT declaration not yet created")));
    box->click();
    EXPECT_TRUE(first->flag(QStringLiteral("taxBool")));
    const QString html = report();
    EXPECT_TRUE(html.contains(QStringLiteral("VAT declaration created on"))) << html.toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("not yet created")));

    // Another tab shows its own mark; the first keeps its own.
    auto second = addTab(QStringLiteral("Februar"), {entryWith({2, 1, 19.0f, 50.0f})});
    // Adding a tab also selects it, so the box now shows the new tab's mark, which is not set.
    EXPECT_FALSE(box->isChecked());
    select(first);
    EXPECT_TRUE(box->isChecked());
    box->click();
    EXPECT_FALSE(first->flag(QStringLiteral("taxBool")));
    EXPECT_FALSE(second->flag(QStringLiteral("taxBool")));
    // A change made elsewhere shows at once.
    first->setValue(QStringLiteral("taxBool"), Value::boolean(true));
    // The value was set directly on the record, so the list controller has to be told of the
    // change before the box follows.
    ctl.listController->objectDidChange(first);
    EXPECT_TRUE(box->isChecked());
}

// The small buttons ask the shared popover for their views.
TEST_F(WindowTest, ItsPopoverButtonsAskForTheirViews)
{
    window = std::make_unique<VoranmeldungWindow>(controller.get(), &localizer, &images, &settings);
    QList<int> tags;
    // The list is a local captured by reference, so the buttons may be clicked only while this
    // test runs.
    QObject::connect(window.get(), &VoranmeldungWindow::popoverRequested, [&tags](int tag, QWidget*) { tags << tag; });
    for (const char* name : {"taxSettingsButton", "taxHelpPopoverButton", "taxCommentButton"})
        child<QPushButton>(name)->click();
    // The tags must arrive in the order of the clicks, one for each button.
    EXPECT_EQ(tags, (QList<int>{8, 9, 10}));
}
