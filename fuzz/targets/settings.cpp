// The settings file, loaded as at the start, read, changed and written.
#include "fuzzing.h"

#include "platform/settings.h"

using namespace selvano;

SELVANO_FUZZ_TARGET(settings)
{
    const QString path = fuzz::scratchFile(fuzz::bytesOf(data, size), "brevalo.plist");
    {
        // The inner scope ends the first store before a second one opens the same path.
        SettingsStore store(path);
        if (!store.load().ok)
            return 0;
        // Each key is read as several types, whatever type the loaded file gave it, so the
        // conversions also meet values that do not fit.
        for (const char* key : {"prefs1Rate", "prefsCompany", "locDate", "isSaveAllowed", "lastBackup", "importFilePath"}) {
            const QString k = QString::fromLatin1(key);
            (void)store.value(k);
            (void)store.boolValue(k);
            (void)store.integerValue(k);
            (void)store.doubleValue(k);
            (void)store.floatValue(k);
            (void)store.stringValue(k);
            (void)store.value(k).toDate();
            (void)store.value(k).toData();
            (void)store.value(k).toArray();
            (void)store.value(k).toDict();
        }
        // The literal keeps its embedded NUL: 11 characters go in, and the check at the end
        // expects the 10 without it.
        store.setString(QStringLiteral("prefsCompany"), QStringLiteral("Müller\0GmbH"));
        // The store never writes a file it could not load again.
        if (!store.synchronize().ok)
            return 0;
    }
    // A fresh store has only the file to go by, so the check covers what was written and not what
    // the first store held in memory.
    SettingsStore again(path);
    fuzz::check(again.load().ok, "a settings file written by the store loads again");
    fuzz::check(again.stringValue(QStringLiteral("prefsCompany")) == QStringLiteral("MüllerGmbH"),
                "a setting written reads back without its NUL");
    return 0;
}
