#include "shell/preferenceswindow.h"

#include "platform/localization.h"
#include "platform/settings.h"

#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace selvano {

namespace {
QString rateKey(int tag) { return QStringLiteral("prefs%1Rate").arg(tag); }
QString titleKey(int tag) { return QStringLiteral("prefs%1RateTitle").arg(tag); }
} // namespace

PreferencesWindow::PreferencesWindow(SettingsStore* settings, const Localizer* localizer, QWidget* parent)
    : QWidget(parent, Qt::Window), m_settings(settings), m_localizer(localizer)
{
    const auto text = [localizer](const char* key) {
        const QString k = QString::fromUtf8(key);
        return localizer ? localizer->text(k) : k;
    };
    setObjectName(QStringLiteral("prefs"));
    setWindowTitle(QStringLiteral("Preferences - Taxes"));

    auto* pane = new QWidget(this);
    pane->setObjectName(QStringLiteral("datevView"));
    auto* paneLayout = new QVBoxLayout(pane);
    auto* heading = new QLabel(text("Taxes"), pane);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.2);
    heading->setFont(headingFont);
    paneLayout->addWidget(heading);
    auto* intro = new QLabel(text("The three VAT rates offered for entries, in percent."), pane);
    intro->setWordWrap(true);
    paneLayout->addWidget(intro);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(text("Title"), pane), 0, 1);
    grid->addWidget(new QLabel(text("Rate"), pane), 0, 2);
    for (int i = 0; i < 3; ++i) {
        const int tag = i + 1;
        grid->addWidget(new QLabel(QString::number(tag), pane), tag, 0);
        auto* title = new QLineEdit(pane);
        title->setObjectName(titleKey(tag));
        title->setMinimumWidth(180);
        auto* rate = new QDoubleSpinBox(pane);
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
        connect(title, &QLineEdit::editingFinished, this, [this, title, tag] {
            if (m_settings && m_settings->stringValue(titleKey(tag)) != title->text())
                m_settings->setString(titleKey(tag), title->text());
        });
        connect(rate, &QDoubleSpinBox::valueChanged, this, [this, tag](double value) {
            if (m_settings)
                writeRate(*m_settings, rateKey(tag), value);
        });
    }
    grid->setColumnStretch(1, 1);
    paneLayout->addLayout(grid);
    paneLayout->addStretch(1);
    auto* helpButton = new QPushButton(QStringLiteral("?"), pane);
    helpButton->setObjectName(QStringLiteral("helpButton"));
    helpButton->setFixedWidth(32);
    helpButton->setToolTip(text("Help"));
    paneLayout->addWidget(helpButton, 0, Qt::AlignLeft);

    m_drawer = new QFrame(this);
    m_drawer->setObjectName(QStringLiteral("helpDrawer"));
    m_drawer->setFrameShape(QFrame::StyledPanel);
    m_drawer->setFixedWidth(240);
    auto* drawerLayout = new QVBoxLayout(m_drawer);
    auto* help = new QLabel(text("TaxesHelpText"), m_drawer);
    help->setWordWrap(true);
    help->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    drawerLayout->addWidget(help, 1);
    auto* hide = new QPushButton(text("Hide Help"), m_drawer);
    drawerLayout->addWidget(hide, 0, Qt::AlignRight);
    m_drawer->hide();

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(pane, 1);
    layout->addWidget(m_drawer);

    connect(helpButton, &QPushButton::clicked, this, [this] {
        if (isHelpDrawerClosed())
            openHelpDrawer();
        else
            closeHelpDrawer();
    });
    connect(hide, &QPushButton::clicked, this, &PreferencesWindow::closeHelpDrawer);
    if (m_settings)
        connect(m_settings, &SettingsStore::changed, this, &PreferencesWindow::load);
    for (int tag = 1; tag <= 3; ++tag) {
        load(rateKey(tag));
        load(titleKey(tag));
    }
    resize(460, 240);
}

QDoubleSpinBox* PreferencesWindow::rateField(int tag) const
{
    return tag >= 1 && tag <= 3 ? m_rates[tag - 1] : nullptr;
}

QLineEdit* PreferencesWindow::rateTitleField(int tag) const
{
    return tag >= 1 && tag <= 3 ? m_titles[tag - 1] : nullptr;
}

bool PreferencesWindow::isHelpDrawerClosed() const
{
    return m_drawer->isHidden();
}

void PreferencesWindow::openHelpDrawer()
{
    if (!isHelpDrawerClosed())
        return;
    m_drawer->show();
    resize(width() + m_drawer->width(), height());
}

void PreferencesWindow::closeHelpDrawer()
{
    if (isHelpDrawerClosed())
        return;
    m_drawer->hide();
    resize(qMax(minimumSizeHint().width(), width() - m_drawer->width()), height());
}

void PreferencesWindow::writeRate(SettingsStore& settings, const QString& key, double rate)
{
    const Value current = settings.value(key);
    if (current.isNumber() && current.toDouble() == rate)
        return;
    if (rate == std::floor(rate))
        settings.setInteger(key, qint64(rate));
    else
        settings.setDouble(key, rate);
}

void PreferencesWindow::load(const QString& key)
{
    if (!m_settings)
        return;
    for (int tag = 1; tag <= 3; ++tag) {
        if (key == rateKey(tag)) {
            const QSignalBlocker block(m_rates[tag - 1]);
            m_rates[tag - 1]->setValue(m_settings->doubleValue(key));
        } else if (key == titleKey(tag)) {
            m_titles[tag - 1]->setText(m_settings->stringValue(key));
        }
    }
}

} // namespace selvano
