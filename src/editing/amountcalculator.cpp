// The amount calculator of the entry window (editing/amountcalculator.h).
#include "editing/amountcalculator.h"

#include "editing/amounttext.h"
#include "editing/calculator.h"
#include "editing/vatarithmetic.h"
#include "model/recordviews.h"
#include "platform/alerts.h"
#include "platform/localization.h"
#include "platform/mainloop.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"

#include <QPointer>

#include <cmath>

namespace selvano {

namespace {

QString key(const char* k) { return QString::fromUtf8(k); }

const char kMessageNoRate[] = "Posten ist unvollständig ausgefüllt. Bitte Steuersatz angeben.";
const char kMessageNoRateNeeded[] = "Bei dem ausgewählten Steuersatz ist die Aktion überflüssig.";
const char kMessageInvalidAmount[] = "The amount is not a number. Please enter a positive amount.";

} // namespace

AmountCalculator::AmountCalculator(const Services& services, EntryEditing& entries, QObject* parent)
    : QObject(parent), m_s(services), m_entries(entries)
{
}

AmountCalculator::~AmountCalculator() = default;

QString AmountCalculator::loc(const char* k) const
{
    return m_s.localizer ? m_s.localizer->text(key(k)) : key(k);
}

void AmountCalculator::showError(const char* message)
{
    runWarning(m_s.alerts, loc("Error!"), loc(message), {loc("OK")});
}

void AmountCalculator::awake()
{
    if (m_awake || !m_s.notifications)
        return;
    m_awake = true;
    QPointer<AmountCalculator> self(this);
    m_s.notifications->addObserver(SPLITACTIONNF, this, [self] {
        if (self)
            self->openSplitWindow();
    });
}

void AmountCalculator::openSplitWindow()
{
    CalculatorViewState& c = m_view;
    c.sumFieldCalChelp.text.clear();
    if (const RecordPtr e = m_entries.selectedEntry()) {
        const int kind = ItemView(*e).kind();
        if (kind == entrykind::Expense) {
            c.algebraicFieldCalcHelp.text = QStringLiteral("-");
            c.algebraicFieldCalcHelp.tint = c.sumFieldCalChelp.tint = EntryEditing::Tint::Expense;
        } else if (kind == entrykind::Income) {
            c.algebraicFieldCalcHelp.text = QStringLiteral("+");
            c.algebraicFieldCalcHelp.tint = c.sumFieldCalChelp.tint = EntryEditing::Tint::Income;
        }
    }
    emit calculatorViewChanged();
}

void AmountCalculator::setCalculatorInputText(const QString& text)
{
    if (m_view.sumFieldCalChelp.text == text)
        return;
    m_view.sumFieldCalChelp.text = text;
    emit calculatorViewChanged();
}

void AmountCalculator::splitAction()
{
    const RecordPtr e = m_entries.selectedEntry();
    if (!e) {
        m_s.alerts->beep();
        return;
    }
    const SettingsStore& s = *m_s.settings;
    float amount = 0.0f;
    if (s.get(settingkeys::calculatorMode) == 0) {
        // A part of the amount the entry holds; an amount still being typed goes to the entry first.
        if (!m_entries.finishEditing())
            return;
        const float percent = splitPercent(s.get(settingkeys::calculatorPart),
                                           s.get(settingkeys::calculatorCustomPart).toFloat());
        amount = partOfAmount(e->value(ItemKeys::enteredAmount()).toFloat(), percent);
    } else {
        const ItemView entry(*e);
        const int tag = entry.taxTag();
        if (!entry.hasVat() || tag == 0) {
            m_s.alerts->beep();
            runWarning(m_s.alerts, loc("Error!"), loc(kMessageNoRate), {key("OK")});
            return;
        }
        if (tag < 1 || tag > 3) {
            m_s.alerts->beep();
            runWarning(m_s.alerts, loc("Error!"), loc(kMessageNoRateNeeded), {key("OK")});
            return;
        }
        // Nothing typed is no net amount of 0: the entry keeps its amount.
        const QString typed = m_view.sumFieldCalChelp.text;
        if (typed.trimmed().isEmpty()) {
            m_s.alerts->beep();
            return;
        }
        // The net is read as the amount field reads an amount, and refused as it refuses one.
        const std::optional<float> net = parseAmountText(typed, m_entries.amountLocale());
        if (!net) {
            m_s.alerts->beep();
            showError(kMessageInvalidAmount);
            return;
        }
        amount = grossFromNet(*net, s.get(settingkeys::vatRate(tag)).toFloat());
    }
    // A custom percentage or a large net may give anything: a result the amount
    // field would not take is not stored.
    if (!std::isfinite(amount) || amount < 0.0f || double(amount) >= kMaxAmount) {
        m_s.alerts->beep();
        showError(kMessageInvalidAmount);
        return;
    }
    if (amount == 0.0f)
        amount = 0.0f; // never a negative zero

    ItemEdit(*e).setEnteredAmount(amount);
    // The amount field shows the new amount at once: the arithmetic reads it from there.
    m_entries.showAmountOf(e);
    if (ArrayController* list = m_entries.entryList())
        list->objectDidChange(e);
    m_entries.notifyItemWindowChanged();
    m_entries.scheduleCalculateItem();
    if (m_s.notifications)
        m_s.notifications->post(CLOSEMULTIPOPOVERNF);
}

void AmountCalculator::cancelSplitWindow()
{
    emit splitWindowEnded();
}

} // namespace selvano
