#pragma once
// The VAT pre-return window: the eleven period figures of the tab, the tab's
// payments with their balance and the booked declaration, the open-items
// indicator, and the buttons that recompute, print, book and hand over to
// Winston. It only shows the controller's VoranmeldungState and sends the
// buttons to the controller. Widgets carry the names of their roles.
#include "vat/vatcontroller.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTextBrowser;
class QToolButton;

namespace selvano {

class VatController;
class ImageLibrary;
class Localizer;
class SettingsStore;
class VoranmeldungState;

class VoranmeldungWindow : public QWidget {
    Q_OBJECT
public:
    VoranmeldungWindow(VatController* controller, const Localizer* localizer, const ImageLibrary* images,
                       SettingsStore* settings, QWidget* parent = nullptr);
    ~VoranmeldungWindow() override;

    // Shows the state again.
    void refresh();
    // Shows the window centred and in front with the state (what it does when the pre-return asks for it).
    void bringToFront();

signals:
    // A small button asks the shared popover for its view: 8 settings, 10 the
    // tab's pre-return comment, 99 the tab's open items.
    void popoverRequested(int tag, QWidget* anchor);

private:
    QString text(const char* key) const;
    QLineEdit* amountField(const QString& name, bool editable);
    void commitTabField(QLineEdit* field, VatController::TabPaymentField which);

    VatController* m_controller;
    VoranmeldungState* m_state;
    const Localizer* m_localizer;
    const ImageLibrary* m_images;
    SettingsStore* m_settings;

    QStackedWidget* m_stack = nullptr;
    QWidget* m_content = nullptr;
    QProgressBar* m_contentIndicator = nullptr;
    QTabWidget* m_pages = nullptr;
    std::array<QLineEdit*, 11> m_figureFields{};
    QLineEdit* m_tabPayment = nullptr;
    QLineEdit* m_tabAdditionalPay = nullptr;
    QLineEdit* m_tabRepayment = nullptr;
    QLineEdit* m_tabBalance = nullptr;
    QLineEdit* m_zahlungBuchung = nullptr;
    QLineEdit* m_erstattungBuchung = nullptr;
    QLineEdit* m_saldoBuchung = nullptr;
    QCheckBox* m_filedBox = nullptr;
    QPushButton* m_printButton = nullptr;
    QProgressBar* m_printIndicator = nullptr;
    QToolButton* m_openButton = nullptr;
    QPushButton* m_helpButton = nullptr;
    QTextBrowser* m_helpDrawer = nullptr;
};

} // namespace selvano
