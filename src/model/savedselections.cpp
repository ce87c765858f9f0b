/*
 * Carries list selections over from one run to the next, each as a single number under its own
 * settings key. A selection of several rows therefore comes back as its first row only. Storing
 * may go in any order, but restoring must go from source to dependent list, since selecting a year
 * or a cash book decides which rows the next controller has.
 */
#include "model/savedselections.h"

#include "platform/settingkeys.h"
#include "platform/settings.h"

namespace selvano {

void storeSelection(SettingsStore& settings, ArrayController* controller, const IntSetting& key)
{
    // With rows 2 and 5 selected, 2 is stored; with none, kNotFound.
    settings.set(key, qint64(controller->selectionIndex()));
}

void restoreSelection(SettingsStore& settings, ArrayController* controller, const IntSetting& key)
{
    const qint64 index = settings.get(key);
    // Clears on purpose, so the controller does not pick the first row by itself. An index past
    // the end takes the other branch and is refused there, which keeps the current selection.
    if (index < 0 || quint64(index) == quint64(kNotFound))
        controller->setSelectionIndexes({});
    else
        controller->setSelectionIndex(qsizetype(index));
}

void storeFourSelections(SettingsStore& settings, const SharedControllers& ctl)
{
    storeSelection(settings, ctl.yearController, settingkeys::yearSelection);
    storeSelection(settings, ctl.listController, settingkeys::tabSelection);
    storeSelection(settings, ctl.cashBookController, settingkeys::cashBookSelection);
    storeSelection(settings, ctl.cashBookItemsController, settingkeys::cashBookLineSelection);
}

void restoreFourSelections(SettingsStore& settings, const SharedControllers& ctl)
{
    // Year before tab and cash book before line: an index only fits once its list is filled.
    restoreSelection(settings, ctl.yearController, settingkeys::yearSelection);
    restoreSelection(settings, ctl.listController, settingkeys::tabSelection);
    restoreSelection(settings, ctl.cashBookController, settingkeys::cashBookSelection);
    restoreSelection(settings, ctl.cashBookItemsController, settingkeys::cashBookLineSelection);
}

} // namespace selvano
