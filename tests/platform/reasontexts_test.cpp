// The reasons of failed reads and writes in the user's language: the program's
// own words looked up, names and the system's words left as they are.
#include "platform/localization.h"
#include "platform/reasontexts.h"

#include <gtest/gtest.h>

using namespace selvano;

namespace {
QString k(const char* s) { return QString::fromUtf8(s); }
} // namespace

TEST(ReasonTexts, TheProgramsWordsAreLookedUpAndTheSystemsStay)
{
    const Localizer german(Localizer::Language::German);
    ASSERT_TRUE(german.hasTranslations());
    const struct {
        const char* reason;
        const char* shown;
    } cases[] = {
        // A failed save: the system's reason comes in the user's language already.
        {"Cannot write \"/home/anna/.local/share/brevalo/brevalo.kxdb4\": Die Operation ist nicht erlaubt",
         "„/home/anna/.local/share/brevalo/brevalo.kxdb4“ kann nicht geschrieben werden: Die Operation ist nicht erlaubt"},
        // A broken archive: the reader's words, nested.
        {"Not a readable archive: Broken property list: bad trailer",
         "Kein lesbares Archiv: Beschädigte Eigenschaftsliste: fehlerhafter Dateiabschluss"},
        {"Not a readable archive: object 12: Broken property list: reference out of range",
         "Kein lesbares Archiv: Objekt 12: Beschädigte Eigenschaftsliste: Verweis außerhalb des gültigen Bereichs"},
        {"Cannot read \"/tmp/a: b.brevo\": Keine Berechtigung", "„/tmp/a: b.brevo“ kann nicht gelesen werden: Keine Berechtigung"},
        {"\"/tmp/x\" is too large.", "„/tmp/x“ ist zu groß."},
        // A zip backup on a full disk: the zip library's words, the system's reason after them.
        {"\"/home/anna/Backups/brevalo_Backup_3.zip\": Write error: Auf dem Gerät ist kein Speicherplatz mehr verfügbar",
         "„/home/anna/Backups/brevalo_Backup_3.zip“: Schreibfehler: Auf dem Gerät ist kein Speicherplatz mehr verfügbar"},
        // Names keep what looks like a placeholder.
        {"Cannot write \"/tmp/%2 %1\": Kein Platz", "„/tmp/%2 %1“ kann nicht geschrieben werden: Kein Platz"},
        // Words the program does not know stay as they are.
        {"Datei ist zu klein", "Datei ist zu klein"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(localizedReason(&german, k(c.reason)), k(c.shown)) << c.reason;

    // In English, and without a localizer, the reason stands as the program gave it.
    const Localizer english(Localizer::Language::English);
    for (const char* reason : {"Not a readable archive: Broken property list: bad trailer", "Cannot write \"/x\": Permission denied"}) {
        EXPECT_EQ(localizedReason(&english, k(reason)), k(reason));
        EXPECT_EQ(localizedReason(nullptr, k(reason)), k(reason));
    }
}
