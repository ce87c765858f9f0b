<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <!-- German texts of the update check. The source of each message is its lookup key (see src/platform/localization.h); the context WyUpdateChecker is the checker's own string table. -->
    <context>
        <name>Selvano</name>
        <message>
            <source>Update available!</source>
            <translation>Update verfügbar!</translation>
        </message>
        <message>
            <source>Do you want to download the update now?</source>
            <translation>Möchtest du das Update jetzt herunterladen?</translation>
        </message>
        <message>
            <source>Download…</source>
            <translation>Herunterladen …</translation>
        </message>
        <message>
            <source>UPDATE_PLIST_URL</source>
            <translation>/macpad/brevaloPRO-versions.plist</translation>
        </message>
        <message>
            <source>Check for Updates…</source>
            <translation>Nach Updates suchen …</translation>
        </message>
        <message>
            <source>Updates</source>
            <translation>Updates</translation>
        </message>
        <message>
            <source>Check for a newer version once a day at start-up</source>
            <translation>Beim Start einmal am Tag nach einer neuen Version suchen</translation>
        </message>
    </context>
    <context>
        <name>WyUpdateChecker</name>
        <message>
            <source>CHECK_FOR_UPDATES_TITLE</source>
            <translation>Automatisch nach Updates suchen?</translation>
        </message>
        <message>
            <source>CHECK_FOR_UPDATES_TEXT</source>
            <translation>Soll %1 beim Start einmal am Tag nachsehen, ob es eine neue Version gibt? Du kannst das jederzeit in den Einstellungen ändern.</translation>
        </message>
        <message>
            <source>UP_TO_DATE_TITLE</source>
            <translation>Du bist auf dem neuesten Stand.</translation>
        </message>
        <message>
            <source>UP_TO_DATE_TEXT</source>
            <translation>Es gibt keine neuere Version von %1.</translation>
        </message>
        <message>
            <source>UPDATE_ERROR_TITLE</source>
            <translation>Suche nach Updates fehlgeschlagen</translation>
        </message>
        <message>
            <source>UPDATE_ERROR_TEXT</source>
            <translation>%1 konnte nicht herausfinden, ob es eine neue Version gibt. Bitte prüf die Internetverbindung und versuch es später noch einmal.</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>UPDATE_NO_SERVER_TEXT</source>
            <translation>%1 kann nicht nach einer neuen Version suchen: Es ist keine Serveradresse eingestellt, daher sendet %1 nichts.</translation>
        </message>
    </context>
</TS>
