/*
 * Builds a form for three numbered rates with their titles and one account number, and keeps it
 * level with the settings store. An edit travels from a field's signal to a settings write; a
 * change in the store comes back by key name through load(), which fills the one matching field.
 * Without a store the rate and title fields still exist and can be edited, but their contents are
 * neither read nor written.
 */
#include "shell/taxesprefspane.h"

#include "platform/settingkeys.h"
#include "platform/settings.h"
#include "shell/settingbinding.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace selvano {

TaxesPrefsPane::TaxesPrefsPane(SettingsStore* settings, const Localizer* localizer, QWidget* parent)
    : PreferencesPane(localizer, parent), m_settings(settings)
{
    QVBoxLayout* paneLayout = startLayout(text("Taxes"));
    auto* intro = new QLabel(text("The three VAT rates offered for entries, in percent."), this);
    intro->setWordWrap(true);
    paneLayout->addWidget(intro);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(text("Title"), this), 0, 1);
    grid->addWidget(new QLabel(text("Rate"), this), 0, 2);
    for (int i = 0; i < 3; ++i) {
        // The tag numbers the setting and is the grid row as well, since row 0 holds the headings.
        // The member arrays start at 0, so tag 3 sits at index 2.
        const int tag = i + 1;
        grid->addWidget(new QLabel(QString::number(tag), this), tag, 0);
        auto* title = new QLineEdit(this);
        title->setObjectName(settingkeys::vatRateTitle(tag).name());
        title->setMinimumWidth(180);
        auto* rate = new QDoubleSpinBox(this);
        rate->setObjectName(QStringLiteral("prefsTax%1").arg(tag));
        rate->setRange(0.0, 100.0);
        rate->setDecimals(2);
        rate->setSuffix(QStringLiteral(" %"));
        rate->setAlignment(Qt::AlignRight);
        rate->setKeyboardTracking(false); // written when the user is done, not per keystroke
        grid->addWidget(title, tag, 1);
        grid->addWidget(rate, tag, 2);
        m_titles[i] = title;
        m_rates[i] = rate;
        // editingFinished also comes when the focus leaves an untouched field; the comparison
        // keeps that from writing the setting again.
        connect(title, &QLineEdit::editingFinished, this, [this, title, tag] {
            if (m_settings && m_settings->get(settingkeys::vatRateTitle(tag)) != title->text())
                m_settings->set(settingkeys::vatRateTitle(tag), title->text());
        });
        connect(rate, &QDoubleSpinBox::valueChanged, this, [this, tag](double value) {
            if (m_settings)
                writeRate(*m_settings, settingkeys::vatRate(tag), value);
        });
    }
    grid->setColumnStretch(1, 1);
    paneLayout->addLayout(grid);

    // The DATEV batch file books every entry without its own DATEV data against this account.
    paneLayout->addSpacing(8);
    paneLayout->addWidget(paneSection(text("DATEV"), this));
    auto* datevForm = new QFormLayout;
    auto* contra = new QLineEdit(this);
    contra->setObjectName(settingkeys::defaultDatevAccount.name());
    contra->setMaximumWidth(120);
    // load() does not look at this key, so the account field depends on this binding alone.
    bindSetting(contra, m_settings, settingkeys::defaultDatevAccount);
    datevForm->addRow(text("Default contra account"), contra);
    paneLayout->addLayout(datevForm);
    auto* datevHint = new QLabel(text("The bank or cash account the DATEV export books entries against, unless an "
                                      "entry has its own DATEV data."),
                                 this);
    datevHint->setWordWrap(true);
    paneLayout->addWidget(datevHint);
    paneLayout->addStretch(1);
    addHelpButton(paneLayout);

    if (m_settings)
        connect(m_settings, &SettingsStore::changed, this, &TaxesPrefsPane::load);
    // Needs all six fields in place. The rates' signals are already connected, but load() blocks
    // them, so filling the pane writes nothing.
    for (int tag = 1; tag <= 3; ++tag) {
        load(settingkeys::vatRate(tag).name());
        load(settingkeys::vatRateTitle(tag).name());
    }
}

QDoubleSpinBox* TaxesPrefsPane::rateField(int tag) const
{
    return tag >= 1 && tag <= 3 ? m_rates[tag - 1] : nullptr;
}

QLineEdit* TaxesPrefsPane::rateTitleField(int tag) const
{
    return tag >= 1 && tag <= 3 ? m_titles[tag - 1] : nullptr;
}

void TaxesPrefsPane::writeRate(SettingsStore& settings, const ValueSetting& key, double rate)
{
    // An equal number stays as it is stored, in whichever form; a value that is no number is
    // replaced.
    const Value current = settings.get(key);
    if (current.isNumber() && current.toDouble() == rate)
        return;
    // 19.0 equals its floor and is stored as the integer 19, while 7.5 is stored as a real. The
    // cast needs a rate within the range of qint64; the pane's fields give 0 to 100.
    if (rate == std::floor(rate))
        settings.set(key, Value::int64(qint64(rate)));
    else
        settings.set(key, Value::real(rate));
}

void TaxesPrefsPane::load(const QString& key)
{
    if (!m_settings)
        return;
    for (int tag = 1; tag <= 3; ++tag) {
        const ValueSetting rate = settingkeys::vatRate(tag);
        const StringSetting title = settingkeys::vatRateTitle(tag);
        if (key == rate.name()) {
            // Without the block, setValue would report the field's value as an edit. A stored
            // 19.556 shows as 19.56, and that rounded number would then overwrite the stored one.
            // The titles need no block, because setText does not emit editingFinished.
            const QSignalBlocker block(m_rates[tag - 1]);
            m_rates[tag - 1]->setValue(m_settings->get(rate).toDouble());
        } else if (key == title.name()) {
            m_titles[tag - 1]->setText(m_settings->get(title));
        }
    }
}

} // namespace selvano
