// The amount calculator of the entry window: a part of the selected entry's
// amount, or a typed net amount plus its VAT, becomes the entry's amount.
#include "editing/addcontroller.h"

#include "editing/amounttext.h"
#include "editing/calculator.h"
#include "platform/alerts.h"
#include "platform/mainloop.h"
#include "platform/settings.h"

#include <cmath>

namespace selvano {

namespace {

QString key(const char* k) { return QString::fromUtf8(k); }

const char kMessageNoRate[] = "Posten ist unvollständig ausgefüllt. Bitte Steuersatz angeben.";
const char kMessageNoRateNeeded[] = "Bei dem ausgewählten Steuersatz ist die Aktion überflüssig.";
const char kMessageInvalidAmount[] = "The amount is not a number. Please enter a positive amount.";

} // namespace

void AddController::setCalculatorInputText(const QString& text)
{
    if (m_calculatorView.sumFieldCalChelp.text == text)
        return;
    m_calculatorView.sumFieldCalChelp.text = text;
    emit calculatorViewChanged();
}

void AddController::splitAction()
{
    const RecordPtr e = selectedEntry();
    if (!e) {
        m_s.alerts->beep();
        return;
    }
    const SettingsStore& s = *m_s.settings;
    float amount = 0.0f;
    if (s.integerValue(key("calculatorHelpIndex")) == 0) {
        // A part of the amount the entry holds; an amount still being typed goes to the entry first.
        if (!finishEditing())
            return;
        const float percent = splitPercent(s.integerValue(key("selectedSplitIndex")),
                                           s.floatValue(key("customSplitValue")));
        amount = partOfAmount(e->value(key("amount")).toFloat(), percent);
    } else {
        const int tag = e->intValue(key("taxTag"));
        if (!e->flag(key("taxBool")) || tag == 0) {
            m_s.alerts->beep();
            showAlert(loc("Error!"), loc(kMessageNoRate), {key("OK")});
            return;
        }
        if (tag < 1 || tag > 3) {
            m_s.alerts->beep();
            showAlert(loc("Error!"), loc(kMessageNoRateNeeded), {key("OK")});
            return;
        }
        // Nothing typed is no net amount of 0: the entry keeps its amount.
        const QString typed = m_calculatorView.sumFieldCalChelp.text;
        if (typed.trimmed().isEmpty()) {
            m_s.alerts->beep();
            return;
        }
        // The net is read as the amount field reads an amount, and refused as it refuses one.
        const std::optional<float> net = parseAmountText(typed, amountLocale());
        if (!net) {
            m_s.alerts->beep();
            showError(loc(kMessageInvalidAmount), loc("OK"));
            return;
        }
        amount = grossFromNet(*net, s.floatValue(QStringLiteral("prefs%1Rate").arg(tag)));
    }
    // A custom percentage or a large net may give anything: a result the amount
    // field would not take is not stored.
    if (!std::isfinite(amount) || amount < 0.0f || double(amount) >= kMaxAmount) {
        m_s.alerts->beep();
        showError(loc(kMessageInvalidAmount), loc("OK"));
        return;
    }
    if (amount == 0.0f)
        amount = 0.0f; // never a negative zero

    e->setValue(key("amount"), Value::float32(amount));
    // The amount field shows the new amount at once: the arithmetic reads it from there.
    m_itemWindow.sumField.edited = false;
    loadSumField(e);
    m_ctl.itemsController->objectDidChange(e);
    emit itemWindowChanged();
    scheduleCalculateItem();
    if (m_s.notifications)
        m_s.notifications->post(CLOSEMULTIPOPOVERNF);
}

void AddController::cancelSplitWindow()
{
    emit splitWindowEnded();
}

} // namespace selvano
