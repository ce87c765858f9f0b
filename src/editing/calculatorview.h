#pragma once
// The amount calculator as the shared popover shows it: the mode (a part of
// the entry's amount, or a net amount to gross), the part (25 %, 50 % or an
// own percentage), the net amount with the sign of the entry's kind, and the
// calculate and cancel buttons. The mode, part and own percentage are the
// settings `calculatorHelpIndex`, `selectedSplitIndex` and `customSplitValue`;
// the rest is AmountCalculator::calculatorView(). Children carry the names the
// tests look them up by.
#include "editing/addcontroller.h"

#include <QWidget>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;

namespace selvano {

class CalculatorView : public QWidget {
    Q_OBJECT
public:
    // The view starts hidden among the owner's children.
    CalculatorView(AddController* controller, QWidget* owner);

private:
    void syncSettings();
    void syncState();
    void customEdited();

    AddController* m_c;
    QButtonGroup* m_mode = nullptr;
    QButtonGroup* m_part = nullptr;
    QLineEdit* m_custom = nullptr;
    QLabel* m_sign = nullptr;
    QLineEdit* m_net = nullptr;
    QLabel* m_hint = nullptr;
    QList<QWidget*> m_partControls;
    QList<QWidget*> m_netControls;
};

} // namespace selvano
