/*
 * Builds the four popover views of the pre-return window and hands them back keyed by their
 * popover tag. The services, the shared controllers and the localizer all come from the
 * AddController, which must therefore not be null. The pre-return window only emits a tag number
 * with the button it belongs to, so the keys here have to agree with the numbers it emits.
 */
#include "vat/voranmeldungpopovers.h"

#include "editing/addcontroller.h"
#include "editing/popoverviews.h"
#include "model/recordviews.h"
#include "platform/localization.h"
#include "platform/popover.h"
#include "platform/settingkeys.h"

namespace selvano {

QHash<int, QWidget*> makeVoranmeldungPopoverViews(AddController* controller, QWidget* owner)
{
    const Localizer* l = controller->services().localizer;
    // Without a localizer the key itself is shown, so most keys are readable English.
    const auto loc = [l](const char* k) {
        const QString key = QString::fromUtf8(k);
        return l ? l->text(key) : key;
    };
    QHash<int, QWidget*> views;
    views.insert(popovertag::TaxSettings,
                 new SettingsPopoverView(controller->services().settings, loc("VAT Pre-Return"),
                                         {{settingkeys::exportPrintWithList.name(), loc("The tab report includes its entry list")},
                                          {settingkeys::showUnpaid.name(), loc("Include open items in reports")},
                                          {settingkeys::dontShowDatevTaxesHint.name(), loc("Do not show the DATEV hint again")},
                                          {settingkeys::alwaysShowVoranmeldungHelpDrawer.name(), loc("Open the help with the window")}},
                                         owner));
    views.insert(popovertag::TaxHelp, makeHelpPopoverView(QStringLiteral("taxHelpView"), loc("VoranmeldungHelp"), owner));
    // Gets the list controller and a key instead of a finished text, so the view itself reaches
    // the selected tab's comment.
    views.insert(popovertag::TaxComment,
                 new RecordTextPopoverView(controller->controllers().listController, ThelistKeys::voranmeldungComment(),
                                           loc("Comment on the pre-return"), owner));
    views.insert(popovertag::OpenItems, new OpenItemsPopoverView(controller->controllers(), l, owner));
    return views;
}

} // namespace selvano
