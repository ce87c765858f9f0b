#pragma once
// The main window's controller of entries, years and tabs (and, in the vat
// library, of the period figures and the VAT pre-return). One object for the
// whole run, made by the composition root. It reaches the data only through the
// shared list controllers; windows are thin views over the state kept here, so
// every operation runs headless in tests.
//
// The class is large; its operations are implemented by feature in
//   editing/addcontroller_entries.cpp   entry arithmetic and the entry editor
//   editing/addcontroller_yearstabs.cpp years and tabs
//   vat/addcontroller_vat.cpp           period figures, tab report, VAT pre-return, Winston
// and each feature keeps its members in its own section below.
#include "model/sharedcontrollers.h"
#include "platform/services.h"

#include <QObject>

namespace selvano {

class AddController : public QObject {
    Q_OBJECT
public:
    AddController(const Services& services, const SharedControllers& controllers, QObject* parent = nullptr);
    ~AddController() override;

    const Services& services() const { return m_s; }
    const SharedControllers& controllers() const { return m_ctl; }

    // ---- Entry arithmetic and entry editor -------------------------------------------

    // ---- Years and tabs ---------------------------------------------------------------

    // ---- Period figures, tab report, VAT pre-return, Winston (vat library) ----------

private:
    Services m_s;
    SharedControllers m_ctl;

    // ---- Entry editor state -------------------------------------------------------------

    // ---- Years and tabs state -----------------------------------------------------------

    // ---- VAT state ------------------------------------------------------------------------
};

} // namespace selvano
