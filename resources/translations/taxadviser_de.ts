<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <!-- German texts of the tax-adviser folder. The source of each message is its lookup key (see src/platform/localization.h). -->
    <context>
        <name>Selvano</name>
        <message>
            <source>Creating reports is a lot of work for your Mac. Especially when there is lots of data to compute. Even though it may look like nothing is happening or worse - everything is fine.</source>
            <translation>Berichte zu erstellen ist viel Arbeit für deinen Mac, besonders wenn viele Daten zu berechnen sind. Auch wenn es so aussieht, als passiere nichts oder Schlimmeres – alles ist in Ordnung.</translation>
        </message>
        <message>
            <source>Mist!</source>
            <translation>Mist!</translation>
        </message>
        <message>
            <source>Fehler beim Erstellen des Berichtes. Sollte dies wiederholt vorkommen bitte den Dravik Support kontaktieren. Eventuell ist dein Mac einfach zu schwach auf der Brust. Wenn möglich bitte auf einem etwas schnelleren Mac probieren.</source>
            <translation>Fehler beim Erstellen des Berichtes. Sollte dies wiederholt vorkommen bitte den Dravik Support kontaktieren. Eventuell ist dein Mac einfach zu schwach auf der Brust. Wenn möglich bitte auf einem etwas schnelleren Mac probieren.</translation>
        </message>
        <message>
            <source>brevalo has created a folder named "brevalo Annual Reports" on your Desktop containing all relevant files to happify your tax professional.</source>
            <translation>Selvano hat auf deinem Schreibtisch einen Ordner namens „brevalo Annual Reports“ angelegt, der alle wichtigen Dateien enthält, um deinen Steuerberater glücklich zu machen.</translation>
        </message>
        <message>
            <source>Reveal</source>
            <translation>Zeigen</translation>
        </message>
        <message>
            <source>Send As Mail Attachment…</source>
            <translation>Als E-Mail-Anhang senden …</translation>
        </message>
        <message>
            <source>The folder could not be handed to the mail program: %1</source>
            <translation>Der Ordner konnte nicht an das E-Mail-Programm übergeben werden: %1</translation>
        </message>
        <message>
            <source>Folder for the Tax Adviser…</source>
            <translation>Ordner für den Steuerberater …</translation>
        </message>
        <message>
            <source>The folder “%1” could not be created on your Desktop.</source>
            <translation>Der Ordner „%1“ konnte auf deinem Schreibtisch nicht angelegt werden.</translation>
        </message>
    </context>
</TS>
