<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <!-- German texts of the tab export sheet. Their keys are the English texts; see src/platform/localization.h. -->
    <context>
        <name>Selvano</name>
        <message>
            <source>Export Tab</source>
            <translation>Abrechnung exportieren</translation>
        </message>
        <message>
            <source>Format:</source>
            <translation>Format:</translation>
        </message>
        <message>
            <source>PDF (Tab Overview)</source>
            <translation>PDF (Übersicht der Abrechnung)</translation>
        </message>
        <message>
            <source>RTF (Tab Overview)</source>
            <translation>RTF (Übersicht der Abrechnung)</translation>
        </message>
        <message>
            <source>CSV</source>
            <translation>CSV</translation>
        </message>
        <message>
            <source>CSV (Mac)</source>
            <translation>CSV (Mac)</translation>
        </message>
        <message>
            <source>XML</source>
            <translation>XML</translation>
        </message>
        <message>
            <source>Tab Archive</source>
            <translation>Archiv der Abrechnung</translation>
        </message>
        <message>
            <source>DATEV</source>
            <translation>DATEV</translation>
        </message>
        <message>
            <source>Replace</source>
            <translation>Ersetzen</translation>
        </message>
        <message>
            <source>"%1" already exists. Do you want to replace it?</source>
            <translation>„%1“ existiert bereits. Möchtest du die Datei ersetzen?</translation>
        </message>
        <message>
            <source>A file with the same name already exists in this folder. Replacing it will overwrite its current contents.</source>
            <translation>In diesem Ordner gibt es bereits eine Datei mit diesem Namen. Wenn du sie ersetzt, wird ihr Inhalt überschrieben.</translation>
        </message>
        <message>
            <source>The file "%1" could not be written: %2</source>
            <translation>Die Datei „%1“ konnte nicht geschrieben werden: %2</translation>
        </message>
    </context>
</TS>
