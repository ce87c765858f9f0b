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

// A reason set inside the sentence of another ends with the outer sentence's bracket or full
// stop, not with a full stop of its own before it; at the end of the outer sentence it keeps it.
TEST(ReasonTexts, AReasonInsideAnotherSentenceLeavesItsFullStopToThatSentence)
{
    const Localizer german(Localizer::Language::German);
    const Localizer english(Localizer::Language::English);
    const struct {
        const char* reason;
        const char* english;
        const char* german;
    } cases[] = {
        {"The settings file \"/x/s.plist\" could not be read (The property list cannot be read: a real is out of "
         "range (line 3).). The unreadable file is kept as \"/x/s.plist.broken\".",
         "The settings file \"/x/s.plist\" could not be read (The property list cannot be read: a real is out of "
         "range (line 3)). The unreadable file is kept as \"/x/s.plist.broken\".",
         "Die Einstellungsdatei „/x/s.plist“ konnte nicht gelesen werden (Die Eigenschaftsliste kann nicht gelesen "
         "werden: eine Kommazahl ist zu groß (Zeile 3)). Die unlesbare Datei wird als „/x/s.plist.broken“ aufbewahrt."},
        {"The settings were not saved, because the settings file could not be read back (The property list is "
         "empty.). The settings file keeps its earlier content.",
         "The settings were not saved, because the settings file could not be read back (The property list is "
         "empty). The settings file keeps its earlier content.",
         "Die Einstellungen wurden nicht gesichert, weil die Einstellungsdatei nicht zurückgelesen werden konnte (Die "
         "Eigenschaftsliste ist leer). Die Einstellungsdatei behält ihren bisherigen Inhalt."},
        {"The settings were not saved. The property list is empty.",
         "The settings were not saved. The property list is empty.",
         "Die Einstellungen wurden nicht gesichert. Die Eigenschaftsliste ist leer."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(localizedReason(&english, k(c.reason)), k(c.english)) << c.reason;
        EXPECT_EQ(localizedReason(nullptr, k(c.reason)), k(c.english)) << c.reason;
        EXPECT_EQ(localizedReason(&german, k(c.reason)), k(c.german)) << c.reason;
    }
}
