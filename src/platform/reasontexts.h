#pragma once
// The reasons the program's readers and writers give for a failure, in the
// user's language.
//
// A reason is made of the program's own words and, where the system or a
// library gave one, their reason: "Cannot write "/x/y": Operation not
// permitted" (the system's words after the colon, already in the user's
// language), "Not a readable archive: Broken property list: bad trailer".
// localizedReason looks up the program's own words, form by form from the
// outside in, and leaves every part it does not know as it stands: file names
// and the system's reasons.
#include <QString>

namespace selvano {

class Localizer;

QString localizedReason(const Localizer* localizer, const QString& reason);

} // namespace selvano
