/*
 * Builds the VAT pre-return window and keeps it in step with the VoranmeldungState its controller
 * fills. Clicks and finished payment fields go to the VatController; when the state emits
 * `changed()`, `refresh()` rewrites the fields, labels, busy displays and help drawer from it. The
 * amounts live in the state, not in the widgets, so whatever a field shows can be replaced at the
 * next refresh. Two things bypass the controller: the window sets the help drawer's flag in the
 * state itself, and it keeps the selected page in the settings. Popover buttons only emit
 * `popoverRequested` with a tag and the button.
 */
#include "vat/voranmeldungwindow.h"

#include "model/recordviews.h"
#include "platform/images.h"
#include "platform/localization.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"
#include "platform/windowing.h"
#include "vat/numberformat.h"
#include "vat/vatcontroller.h"
#include "vat/voranmeldung.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvano {

namespace {

// Labels of the eleven figure fields, in the order of PeriodFigures.
const char* const kFigureLabels[PeriodFigures::kCount] = {
    "Tax-exempt turnover", "Net turnover, rate 1", "Net turnover, rate 2", "Net turnover, rate 3",
    "VAT, rate 1",         "VAT, rate 2",          "VAT, rate 3",          "Turnover not taxable",
    "Deductible amounts",  "Deductible input VAT", "VAT balance",
};

// The VAT rate a figure belongs to (1 to 3), 0 for none.
int rateOfFigure(int i)
{
    // Figures 1 to 3 are the net turnovers, so the index is already the rate.
    if (i >= 1 && i <= 3)
        return i;
    // Figures 4 to 6 are the VAT amounts of the same rates: index 5 gives 5 - 3 = 2, the rate of
    // net turnover 2.
    if (i >= 4 && i <= 6)
        return i - 3;
    return 0;
}

// Made without a parent; the button gets one when its layout is installed on or added to a page.
// The object name lets the button be found from outside.
QPushButton* button(const QString& name, const QString& title)
{
    auto* b = new QPushButton(title);
    b->setObjectName(name);
    return b;
}

} // namespace

// The controller is asked for its state right here, so it must not be null, and both have to
// outlive the window, which holds plain pointers to them. Localizer, images and settings may be
// null; the code that uses them checks first.
VoranmeldungWindow::VoranmeldungWindow(VatController* controller, const Localizer* localizer,
                                       const ImageLibrary* images, SettingsStore* settings, QWidget* parent)
    : QWidget(parent, Qt::Window), m_controller(controller), m_state(&controller->voranmeldung()),
      m_localizer(localizer), m_images(images), m_settings(settings)
{
    setObjectName(QStringLiteral("voranmeldungWindow"));
    setWindowTitle(text("VAT Pre-Return"));

    // Figures.
    auto* figuresPage = new QWidget;
    auto* figuresForm = new QFormLayout(figuresPage);
    for (int i = 0; i < PeriodFigures::kCount; ++i) {
        m_figureFields[size_t(i)] = amountField(PeriodFigures::fieldName(i), false);
        auto* label = new QLabel(text(kFigureLabels[i]));
        // `refresh()` looks the label up by this name to add the VAT rate, so the field name plus
        // "Label" must stay the same in both places.
        label->setObjectName(PeriodFigures::fieldName(i) + QStringLiteral("Label"));
        figuresForm->addRow(label, m_figureFields[size_t(i)]);
    }
    auto* figureButtons = new QHBoxLayout;
    auto* recompute = button(QStringLiteral("changeAlLCalculatesButton"), text("Recompute"));
    m_printButton = button(QStringLiteral("printAbrechnungButton"), text("Print"));
    m_printIndicator = new QProgressBar;
    m_printIndicator->setObjectName(QStringLiteral("printAbrechnungIndicator"));
    // A range of 0 to 0 makes Qt show a moving busy bar instead of a percentage. It starts hidden
    // and takes the print button's place while the state says `printBusy`.
    m_printIndicator->setRange(0, 0);
    m_printIndicator->setTextVisible(false);
    m_printIndicator->hide();
    m_openButton = new QToolButton;
    m_openButton->setObjectName(QStringLiteral("tabOpenButton"));
    m_openButton->setText(text("Open items"));
    m_openButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_openButton->setAutoRaise(true);
    figureButtons->addWidget(m_openButton);
    figureButtons->addStretch();
    figureButtons->addWidget(recompute);
    figureButtons->addWidget(m_printButton);
    figureButtons->addWidget(m_printIndicator);
    figuresForm->addRow(figureButtons);

    // The tab's payments and the booking.
    auto* bookingPage = new QWidget;
    auto* bookingForm = new QFormLayout(bookingPage);
    // Only these three payment fields accept typing; the balance and the booked amounts below are
    // read-only and change through the state alone.
    m_tabPayment = amountField(QStringLiteral("tabPaymentField"), true);
    m_tabAdditionalPay = amountField(QStringLiteral("tabAdditionalPayField"), true);
    m_tabRepayment = amountField(QStringLiteral("tabRepaymentField"), true);
    m_tabBalance = amountField(QStringLiteral("tabBalanceField"), false);
    m_zahlungBuchung = amountField(QStringLiteral("zahlungFieldBuchung"), false);
    m_erstattungBuchung = amountField(QStringLiteral("erstattungFieldBuchung"), false);
    m_saldoBuchung = amountField(QStringLiteral("saldoFieldBuchung"), false);
    bookingForm->addRow(text("Payment"), m_tabPayment);
    bookingForm->addRow(text("Additional payment"), m_tabAdditionalPay);
    bookingForm->addRow(text("Repayment"), m_tabRepayment);
    bookingForm->addRow(text("Balance"), m_tabBalance);
    auto* calculate = button(QStringLiteral("calculateTabButton"), text("Calculate"));
    bookingForm->addRow(QString(), calculate);
    bookingForm->addRow(text("Booked payment"), m_zahlungBuchung);
    bookingForm->addRow(text("Booked repayment"), m_erstattungBuchung);
    bookingForm->addRow(text("Booked balance"), m_saldoBuchung);
    auto* book = button(QStringLiteral("meldungBuchenButton"), text("Book Declaration"));
    bookingForm->addRow(QString(), book);
    // The user's own mark, apart from the booking: the pre-return has gone to the tax office.
    m_filedBox = new QCheckBox(text("The VAT pre-return of this tab has been filed"));
    m_filedBox->setObjectName(QStringLiteral("taxBool"));
    m_filedBox->setToolTip(text("While this is on, the tab report shows the declaration, and changing or deleting "
                                "an entry of the tab asks first."));
    bookingForm->addRow(QString(), m_filedBox);
    // Uses `clicked`, which only the user's action emits, so setting the box from the state in
    // `refresh()` never files or unfiles the tab.
    connect(m_filedBox, &QCheckBox::clicked, this, [this](bool on) { m_controller->setTabFiled(on); });

    // Winston.
    auto* winstonPage = new QWidget;
    auto* winstonLayout = new QVBoxLayout(winstonPage);
    auto* handOver = button(QStringLiteral("doTheWinstonButton"), text("Hand Over to Winston"));
    auto* webPage = button(QStringLiteral("winstonWebseiteButton"), text("Winston's Web Page"));
    auto* taxNumber = button(QStringLiteral("elsterNummerButton"), text("What is the tax number?"));
    winstonLayout->addWidget(handOver);
    winstonLayout->addWidget(webPage);
    winstonLayout->addWidget(taxNumber);
    winstonLayout->addStretch();

    m_pages = new QTabWidget;
    m_pages->setObjectName(QStringLiteral("voranmeldungTabView"));
    // Every tab shows its whole title: the window is as wide as its (German) titles need.
    m_pages->setUsesScrollButtons(false);
    m_pages->tabBar()->setElideMode(Qt::ElideNone);
    m_pages->addTab(figuresPage, text("VAT Pre-Return"));
    m_pages->addTab(bookingPage, text("Booking"));
    m_pages->addTab(winstonPage, QStringLiteral("Winston"));

    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("voranmeldungContentView"));
    auto* contentLayout = new QVBoxLayout(m_content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->addWidget(m_pages);
    m_contentIndicator = new QProgressBar;
    m_contentIndicator->setObjectName(QStringLiteral("voranmeldungContentIndicator"));
    m_contentIndicator->setRange(0, 0);
    m_contentIndicator->setTextVisible(false);
    // Shows either the pages or the busy bar, never both; `refresh()` picks one by `contentBusy`.
    m_stack = new QStackedWidget;
    m_stack->addWidget(m_content);
    m_stack->addWidget(m_contentIndicator);

    m_helpButton = button(QStringLiteral("taxHelpButton"), QStringLiteral("?"));
    // Checkable, so that each click carries the new on/off value that opens or closes the drawer.
    m_helpButton->setCheckable(true);
    m_helpDrawer = new QTextBrowser;
    m_helpDrawer->setObjectName(QStringLiteral("voranmeldungHelpDrawer"));
    m_helpDrawer->setPlainText(text("VoranmeldungHelp"));
    m_helpDrawer->setMinimumWidth(220);
    m_helpDrawer->hide();

    auto* left = new QVBoxLayout;
    left->addWidget(m_stack);
    auto* helpRow = new QHBoxLayout;
    // ---- shared popover: settings, comment and open items of the tab ----
    auto* settingsButton = button(QStringLiteral("taxSettingsButton"), text("Settings"));
    auto* commentButton = button(QStringLiteral("taxCommentButton"), text("Comment"));
    // The numbers here and below are popover tags: 8 settings, 10 comment, 99 open items, 9 quick
    // help. They must match the keys under which the popover views are registered. The button goes
    // along with the tag.
    connect(settingsButton, &QPushButton::clicked, this, [this, settingsButton] { emit popoverRequested(8, settingsButton); });
    connect(commentButton, &QPushButton::clicked, this, [this, commentButton] { emit popoverRequested(10, commentButton); });
    connect(m_openButton, &QToolButton::clicked, this, [this] { emit popoverRequested(99, m_openButton); });
    auto* quickHelp = button(QStringLiteral("taxHelpPopoverButton"), text("Quick help"));
    connect(quickHelp, &QPushButton::clicked, this, [this, quickHelp] { emit popoverRequested(9, quickHelp); });
    helpRow->addWidget(settingsButton);
    helpRow->addWidget(commentButton);
    helpRow->addWidget(quickHelp);
    // ---- end shared popover ----
    helpRow->addStretch();
    helpRow->addWidget(m_helpButton);
    left->addLayout(helpRow);
    auto* outer = new QHBoxLayout(this);
    outer->addLayout(left, 1);
    outer->addWidget(m_helpDrawer);

    connect(recompute, &QPushButton::clicked, this, [this] { m_controller->changeAlLCalculates(); });
    connect(m_printButton, &QPushButton::clicked, this, [this] { m_controller->printAbrechnung(); });
    connect(calculate, &QPushButton::clicked, this, [this] { m_controller->calculateTab(); });
    connect(book, &QPushButton::clicked, this, [this] { m_controller->meldungBuchen(); });
    connect(handOver, &QPushButton::clicked, this, [this] { m_controller->doTheWinston(); });
    connect(webPage, &QPushButton::clicked, this, [this] { m_controller->winstonWebseite(); });
    connect(taxNumber, &QPushButton::clicked, this, [this] { m_controller->elsterNummer(); });
    // The click only changes the state; the drawer itself is shown or hidden by `refresh()`, which
    // `notifyChanged()` sets off.
    connect(m_helpButton, &QPushButton::clicked, this, [this](bool on) {
        m_state->helpDrawerOpen = on;
        m_state->notifyChanged();
    });
    // `editingFinished` comes on Return and when the field loses focus, so an amount is handed
    // over without a press of Calculate.
    connect(m_tabPayment, &QLineEdit::editingFinished, this,
            [this] { commitTabField(m_tabPayment, VatController::TabPaymentField::Payment); });
    connect(m_tabAdditionalPay, &QLineEdit::editingFinished, this,
            [this] { commitTabField(m_tabAdditionalPay, VatController::TabPaymentField::AdditionalPayment); });
    connect(m_tabRepayment, &QLineEdit::editingFinished, this,
            [this] { commitTabField(m_tabRepayment, VatController::TabPaymentField::RePayment); });
    // Connected only after the pages were added: adding the first page to an empty tab widget
    // already changes the current index, which would overwrite the stored page with 0 before
    // `refresh()` could read it.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) {
        if (m_settings)
            m_settings->set(settingkeys::selectedVoranmeldungPane, index);
    });
    // With the window as receiver, Qt drops both connections when it is deleted, so the state can
    // go on emitting after the window is gone.
    connect(m_state, &VoranmeldungState::changed, this, &VoranmeldungWindow::refresh);
    connect(m_state, &VoranmeldungState::showRequested, this, &VoranmeldungWindow::bringToFront);

    // Fills the new window from the state at once, since the state may have changed before the
    // window existed.
    refresh();
}

VoranmeldungWindow::~VoranmeldungWindow() = default;

QString VoranmeldungWindow::text(const char* key) const
{
    const QString k = QString::fromUtf8(key);
    // Without a localizer the key is shown as it stands, which is why most keys are written as
    // English captions.
    return m_localizer ? m_localizer->text(k) : k;
}

// Creates a right-aligned amount field; like the buttons, it gets its parent from the layout that
// takes it.
QLineEdit* VoranmeldungWindow::amountField(const QString& name, bool editable)
{
    auto* field = new QLineEdit;
    field->setObjectName(name);
    field->setAlignment(Qt::AlignRight);
    field->setReadOnly(!editable);
    return field;
}

void VoranmeldungWindow::commitTabField(QLineEdit* field, VatController::TabPaymentField which)
{
    // Shown again from the state whether taken or refused.
    const QString typed = field->text();
    // Focus has to go first, because `refresh()` skips a focused payment field and would leave the
    // typed text standing. Losing focus can emit `editingFinished` and run this function again,
    // whose refresh rewrites the field; the text is therefore read before this line.
    field->clearFocus();
    // The result is not needed: if the text is refused the state keeps its old amount, and the
    // refresh below puts that back into the field.
    m_controller->setTabPaymentFieldText(which, typed);
    refresh();
}

// Writes the whole state into the widgets and can be called at any time, as often as needed. Where
// setting a widget would emit a signal, the signals are blocked, so showing the state does not
// count as input.
void VoranmeldungWindow::refresh()
{
    const VoranmeldungState& st = *m_state;
    for (int i = 0; i < PeriodFigures::kCount; ++i)
        m_figureFields[size_t(i)]->setText(st.figureText(i));
    for (int i = 0; i < PeriodFigures::kCount; ++i) {
        const int rate = rateOfFigure(i);
        // The five figures without a rate keep the caption from the constructor, and so do all of
        // them when there are no settings.
        if (rate == 0 || !m_settings)
            continue;
        auto* label = findChild<QLabel*>(PeriodFigures::fieldName(i) + QStringLiteral("Label"));
        const Value r = m_settings->get(settingkeys::vatRate(rate));
        // Starts from the bare caption each time, so a changed rate replaces the old one in
        // brackets instead of being added behind it. A rate that is not set leaves the caption
        // bare.
        QString caption = text(kFigureLabels[i]);
        if (!r.isNull())
            caption += QStringLiteral(" (") + formatRate(r.toDouble()) + u')';
        if (label)
            label->setText(caption);
    }
    // Leaves a field with focus alone, so a state change that arrives while the user is typing
    // does not overwrite the unfinished amount.
    const auto show = [](QLineEdit* field, float value) {
        if (!field->hasFocus())
            field->setText(figureFieldText(value));
    };
    show(m_tabPayment, st.tabPayment);
    show(m_tabAdditionalPay, st.tabAdditionalPay);
    show(m_tabRepayment, st.tabRepayment);
    show(m_tabBalance, st.tabBalance);
    show(m_zahlungBuchung, st.zahlungBuchung);
    show(m_erstattungBuchung, st.erstattungBuchung);
    show(m_saldoBuchung, st.saldoBuchung);

    {
        // `setChecked` would otherwise emit the box's toggle signals for a value that comes from
        // the state.
        const QSignalBlocker block(m_filedBox);
        m_filedBox->setChecked(st.tabFiled);
        // Without a selected tab there is nothing to mark, so the box is greyed out.
        m_filedBox->setEnabled(st.tabSelected);
    }

    m_stack->setCurrentWidget(st.contentBusy ? static_cast<QWidget*>(m_contentIndicator) : m_content);
    // Button and busy bar swap places, so printing cannot be started again from here while the
    // page is being made.
    m_printButton->setVisible(!st.printBusy);
    m_printIndicator->setVisible(st.printBusy);

    if (m_images)
        m_openButton->setIcon(m_images->icon(st.openImage));
    // `name()` gives the colour as hex, so the default black becomes "color: #000000;".
    m_openButton->setStyleSheet(QStringLiteral("color: %1;").arg(st.openColor.name()));

    m_helpDrawer->setVisible(st.helpDrawerOpen);
    {
        // The button follows the state, so it also matches when the drawer was opened by something
        // other than a click on it.
        const QSignalBlocker block(m_helpButton);
        m_helpButton->setChecked(st.helpDrawerOpen);
    }
    if (m_settings) {
        // Without the blocker, switching the page would emit `currentChanged` and write the
        // setting just read back into the settings. The page still switches, because only the tab
        // widget's own signals are held back.
        const QSignalBlocker block(m_pages);
        const int index = int(m_settings->get(settingkeys::selectedVoranmeldungPane));
        // With three pages 0 to 2 are valid; any other stored number leaves the current page as it
        // is.
        if (index >= 0 && index < m_pages->count())
            m_pages->setCurrentIndex(index);
    }
}

void VoranmeldungWindow::bringToFront()
{
    // Refreshed before the size is adjusted, because the rates in the captions and an open help
    // drawer change the room the window needs; it is centred last, with its final size.
    refresh();
    adjustSize();
    showCentredInFront(this);
}

} // namespace selvano
