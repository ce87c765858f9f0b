<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="en">
    <!-- English texts of the tax-adviser folder. The source of each message is its lookup key (see src/platform/localization.h). -->
    <context>
        <name>Selvano</name>
        <message>
            <source>Creating reports is a lot of work for your Mac. Especially when there is lots of data to compute. Even though it may look like nothing is happening or worse - everything is fine.</source>
            <translation>Creating reports is a lot of work for your Mac. Especially when there is lots of data to compute. Even though it may look like nothing is happening or worse - everything is fine.</translation>
        </message>
        <message>
            <source>Mist!</source>
            <translation>Blast!</translation>
        </message>
        <message>
            <source>Fehler beim Erstellen des Berichtes. Sollte dies wiederholt vorkommen bitte den Dravik Support kontaktieren. Eventuell ist dein Mac einfach zu schwach auf der Brust. Wenn möglich bitte auf einem etwas schnelleren Mac probieren.</source>
            <translation>Error while creating the report. If this happens again, please contact the Dravik Support. Perhaps your Mac is simply short of breath. If possible, please try on a somewhat faster Mac.</translation>
        </message>
        <message>
            <source>brevalo has created a folder named "brevalo Annual Reports" on your Desktop containing all relevant files to happify your tax professional.</source>
            <translation>brevalo has created a folder named "brevalo Annual Reports" on your Desktop containing all relevant files to happify your tax professional.</translation>
        </message>
        <message>
            <source>Reveal</source>
            <translation>Reveal</translation>
        </message>
        <message>
            <source>Send As Mail Attachment…</source>
            <translation>Send As Mail Attachment…</translation>
        </message>
        <message>
            <source>The folder could not be handed to the mail program: %1</source>
            <translation>The folder could not be handed to the mail program: %1</translation>
        </message>
        <message>
            <source>Folder for the Tax Adviser…</source>
            <translation>Folder for the Tax Adviser…</translation>
        </message>
        <message>
            <source>The folder “%1” could not be created on your Desktop.</source>
            <translation>The folder “%1” could not be created on your Desktop.</translation>
        </message>
    </context>
</TS>
