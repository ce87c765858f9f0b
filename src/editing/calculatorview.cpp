/*
 * Builds the calculator form and keeps it in step with two sources: the settings hold the mode,
 * part and own percentage, while the controller's calculator holds the net text, its sign and the
 * tints. User input is written to those sources, and their change signals bring it back through
 * syncSettings and syncState, which write to widgets only. Qt emits idClicked and textEdited for
 * user input, not for setChecked or setText, so these updates do not loop. Without a localizer the
 * keys serve as texts; the settings store must exist, as it is used unchecked.
 */
#include "editing/calculatorview.h"

#include "editing/amounttext.h"
#include "editing/itemwindow.h"
#include "platform/localization.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace selvano {

namespace {

QString key(const char* k) { return QString::fromUtf8(k); }


// An invalid colour means no tint: the role then takes the application's default colour, which
// also clears a tint set by an earlier call.
void setTextColor(QWidget* w, QPalette::ColorRole role, const QColor& color)
{
    QPalette p = w->palette();
    p.setColor(role, color.isValid() ? color : QPalette().color(role));
    w->setPalette(p);
}

QLocale amountLocale() { return QLocale(); }

} // namespace

CalculatorView::CalculatorView(AddController* controller, QWidget* owner) : m_c(controller)
{
    setObjectName(QStringLiteral("calculatorView"));
    const Localizer* l = m_c->services().localizer;
    const auto loc = [l](const char* k) { return l ? l->text(key(k)) : key(k); };
    SettingsStore* settings = m_c->services().settings;

    auto* title = new QLabel(loc("Amount Calculator"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);

    // The mode.
    m_mode = new QButtonGroup(this);
    auto* partMode = new QRadioButton(loc("Part of the amount"), this);
    partMode->setObjectName(QStringLiteral("partModeButton"));
    auto* netMode = new QRadioButton(loc("Net to gross"), this);
    netMode->setObjectName(QStringLiteral("netModeButton"));
    m_mode->addButton(partMode, 0);
    m_mode->addButton(netMode, 1);
    // The click stores the mode and nothing more; enabling the controls and changing the hint
    // follow from the store's changed signal through syncSettings.
    connect(m_mode, &QButtonGroup::idClicked, this, [settings](int id) { settings->set(settingkeys::calculatorMode, id); });

    // The part.
    m_part = new QButtonGroup(this);
    auto* quarter = new QRadioButton(QStringLiteral("25 %"), this);
    quarter->setObjectName(QStringLiteral("quarterButton"));
    auto* half = new QRadioButton(QStringLiteral("50 %"), this);
    half->setObjectName(QStringLiteral("halfButton"));
    auto* own = new QRadioButton(loc("Own value"), this);
    own->setObjectName(QStringLiteral("customButton"));
    m_part->addButton(quarter, 0);
    m_part->addButton(half, 1);
    m_part->addButton(own, 2);
    connect(m_part, &QButtonGroup::idClicked, this, [settings](int id) { settings->set(settingkeys::calculatorPart, id); });
    m_custom = new QLineEdit(this);
    m_custom->setObjectName(QStringLiteral("customSplitField"));
    m_custom->setAlignment(Qt::AlignRight);
    m_custom->setFixedWidth(70);
    connect(m_custom, &QLineEdit::editingFinished, this, &CalculatorView::customEdited);
    connect(m_custom, &QLineEdit::textEdited, this, [settings] {
        if (settings->get(settingkeys::calculatorPart) != 2)
            settings->set(settingkeys::calculatorPart, 2); // typing an own value chooses it
    });
    auto* percent = new QLabel(QStringLiteral("%"), this);
    auto* partRow = new QHBoxLayout;
    partRow->addWidget(quarter);
    partRow->addWidget(half);
    partRow->addWidget(own);
    partRow->addWidget(m_custom);
    partRow->addWidget(percent);
    partRow->addStretch(1);
    // The two lists exist for syncSettings, which enables one and disables the other; a control
    // added to either row has to join its list to follow the mode.
    m_partControls = {quarter, half, own, m_custom, percent};

    // The net amount.
    auto* netLabel = new QLabel(loc("Net amount"), this);
    m_sign = new QLabel(this);
    m_sign->setObjectName(QStringLiteral("algebraicFieldCalcHelp"));
    m_sign->setMinimumWidth(10);
    m_net = new QLineEdit(this);
    m_net->setObjectName(QStringLiteral("sumFieldCalChelp"));
    m_net->setAlignment(Qt::AlignRight);
    m_net->setMinimumWidth(140);
    // Each edit goes straight to the calculator, so unlike the own percentage the net amount needs
    // no commit before splitAction reads it.
    connect(m_net, &QLineEdit::textEdited, &m_c->calculator(), &AmountCalculator::setCalculatorInputText);
    connect(m_net, &QLineEdit::returnPressed, &m_c->calculator(), &AmountCalculator::splitAction);
    auto* netRow = new QHBoxLayout;
    netRow->addWidget(netLabel);
    netRow->addWidget(m_sign);
    netRow->addWidget(m_net, 1);
    m_netControls = {netLabel, m_sign, m_net};

    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("calculatorHint"));
    m_hint->setWordWrap(true);
    m_hint->setFixedWidth(330);
    QFont small = m_hint->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    m_hint->setFont(small);

    auto* cancel = new QPushButton(loc("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelSplitButton"));
    auto* calculate = new QPushButton(loc("Calculate"), this);
    calculate->setObjectName(QStringLiteral("splitActionButton"));
    calculate->setDefault(true);
    connect(cancel, &QPushButton::clicked, &m_c->calculator(), &AmountCalculator::cancelSplitWindow);
    // The own value is otherwise stored on editingFinished, which needs Return or a loss of focus.
    // A button click need not take the focus from the field, so the value is stored here before
    // splitAction runs.
    connect(calculate, &QPushButton::clicked, this, [this] {
        customEdited(); // an own value still being typed counts
        m_c->calculator().splitAction();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(calculate);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title);
    layout->addWidget(partMode);
    auto* indentedPart = new QHBoxLayout;
    indentedPart->addSpacing(22);
    indentedPart->addLayout(partRow, 1);
    layout->addLayout(indentedPart);
    layout->addWidget(netMode);
    auto* indentedNet = new QHBoxLayout;
    indentedNet->addSpacing(22);
    indentedNet->addLayout(netRow, 1);
    layout->addLayout(indentedNet);
    layout->addWidget(m_hint);
    layout->addLayout(buttons);

    connect(settings, &SettingsStore::changed, this, [this](const QString& changed) {
        if (changed == settingkeys::calculatorMode.name() || changed == settingkeys::calculatorPart.name() ||
            changed == settingkeys::calculatorCustomPart.name())
            syncSettings();
    });
    connect(&m_c->calculator(), &AmountCalculator::calculatorViewChanged, this, &CalculatorView::syncState);
    // The signals report only later changes, so both halves are filled once by hand for the first
    // showing.
    syncSettings();
    syncState();
    // Hiding explicitly after joining the owner keeps the view hidden when the owner itself is
    // shown; Qt would otherwise show it along with the other children.
    setParent(owner);
    hide();
}

// Stores the own percentage from the field. An emptied field removes the setting instead of
// storing 0, so syncSettings finds null and leaves the field empty.
void CalculatorView::customEdited()
{
    SettingsStore* settings = m_c->services().settings;
    const QString text = m_custom->text().trimmed();
    if (text.isEmpty()) {
        settings->remove(settingkeys::calculatorCustomPart);
        return;
    }
    bool ok = false;
    // The user's locale is tried first and the C locale second: where the comma is the decimal
    // sign, "12,5" is read by the first attempt and "12.5" can still be read by the second.
    double value = amountLocale().toDouble(text, &ok);
    if (!ok)
        value = QLocale::c().toDouble(text, &ok);
    // QLocale also accepts texts such as "inf" and "nan", which the finite check turns away. The
    // value is narrowed to float before storing because splitPercent and partOfAmount calculate in
    // single precision.
    if (ok && std::isfinite(value))
        settings->set(settingkeys::calculatorCustomPart, Value::real(double(float(value))));
    else
        syncSettings(); // not a number: the field shows the stored value again
}

// Brings the mode, part, own percentage, focus target and hint in line with the settings. It runs
// once at construction, after a change of one of the three settings, and after an unreadable own
// value.
void CalculatorView::syncSettings()
{
    const SettingsStore* settings = m_c->services().settings;
    const bool netMode = settings->get(settingkeys::calculatorMode) != 0;
    m_mode->button(netMode ? 1 : 0)->setChecked(true);
    const qint64 part = settings->get(settingkeys::calculatorPart);
    // A stored part other than 1 or 2 selects the quarter button, matching the 25 that
    // splitPercent returns for such an index.
    m_part->button(part == 1 || part == 2 ? int(part) : 0)->setChecked(true);
    const Value custom = settings->get(settingkeys::calculatorCustomPart);
    QString customText;
    // Seven significant digits hide the float's rounding: 33.3 is held as about 33.299999 and is
    // shown as 33.3 again.
    if (!custom.isNull())
        customText = QLocale().toString(double(custom.toFloat()), 'g', 7);
    // A focused field is left alone. The first typed character may switch the part to 2, and the
    // resulting sync would otherwise replace that character with the stored value.
    if (!m_custom->hasFocus() && m_custom->text() != customText)
        m_custom->setText(customText);
    for (QWidget* w : m_partControls)
        w->setEnabled(!netMode);
    for (QWidget* w : m_netControls)
        w->setEnabled(netMode);
    // The view opens on what the mode asks for: the chosen part, which the arrow keys change,
    // or the net amount to type.
    setFocusProxy(netMode ? static_cast<QWidget*>(m_net) : m_part->checkedButton());
    // The hint of the mode; room for the longer of the two, so the view keeps its size when the mode changes.
    const Localizer* l = m_c->services().localizer;
    const auto loc = [l](const char* k) { return l ? l->text(key(k)) : key(k); };
    const QString hints[] = {loc("The entry's amount becomes this part of itself."),
                             loc("The net amount plus the VAT at the entry's rate becomes the entry's amount.")};
    // Both hints are put into the label only to be measured at its fixed width of 330; the text
    // that stays is set after the loop.
    int height = 0;
    for (const QString& hint : hints) {
        m_hint->setText(hint);
        height = std::max(height, m_hint->heightForWidth(m_hint->width()));
    }
    m_hint->setText(hints[netMode ? 1 : 0]);
    m_hint->setFixedHeight(height);
}

void CalculatorView::syncState()
{
    const AddController::CalculatorViewState& st = m_c->calculator().calculatorView();
    // setText moves the cursor to the end, so it is skipped when the text already matches;
    // otherwise typing in the middle of the amount could lose its place.
    if (m_net->text() != st.sumFieldCalChelp.text)
        m_net->setText(st.sumFieldCalChelp.text);
    m_sign->setText(st.algebraicFieldCalcHelp.text);
    // The roles differ because a label paints its text with WindowText and a line edit with Text.
    setTextColor(m_sign, QPalette::WindowText, ItemWindow::colorOf(st.algebraicFieldCalcHelp.tint));
    setTextColor(m_net, QPalette::Text, ItemWindow::colorOf(st.sumFieldCalChelp.tint));
}

} // namespace selvano
