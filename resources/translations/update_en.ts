<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="en">
    <!-- English texts of the update check, only for keys that are not already the English text. See src/platform/localization.h; the context WyUpdateChecker is the checker's own string table. -->
    <context>
        <name>Selvano</name>
        <message>
            <source>UPDATE_PLIST_URL</source>
            <translation>/macpad/brevaloPRO-versions.plist</translation>
        </message>
    </context>
    <context>
        <name>WyUpdateChecker</name>
        <message>
            <source>CHECK_FOR_UPDATES_TITLE</source>
            <translation>Check for updates automatically?</translation>
        </message>
        <message>
            <source>CHECK_FOR_UPDATES_TEXT</source>
            <translation>Should %1 look for a newer version once a day at start-up? You can change this in the preferences at any time.</translation>
        </message>
        <message>
            <source>UP_TO_DATE_TITLE</source>
            <translation>You're up to date.</translation>
        </message>
        <message>
            <source>UP_TO_DATE_TEXT</source>
            <translation>There is no newer version of %1.</translation>
        </message>
        <message>
            <source>UPDATE_ERROR_TITLE</source>
            <translation>Update check failed</translation>
        </message>
        <message>
            <source>UPDATE_ERROR_TEXT</source>
            <translation>%1 could not find out whether a newer version is available. Please check your internet connection and try again later.</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>UPDATE_NO_SERVER_TEXT</source>
            <translation>%1 cannot look for a newer version: no server address is set, so %1 sends nothing.</translation>
        </message>
    </context>
</TS>
