<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <!-- German texts of the reasons the readers and writers give for a failure (src/platform/reasontexts.h). The source of each message is its lookup key (see src/platform/localization.h). -->
    <context>
        <name>Selvano</name>
        <message>
            <source>Cannot write "%1": %2</source>
            <translation>„%1“ kann nicht geschrieben werden: %2</translation>
        </message>
        <message>
            <source>Cannot write "%1"</source>
            <translation>„%1“ kann nicht geschrieben werden</translation>
        </message>
        <message>
            <source>Cannot read "%1": %2</source>
            <translation>„%1“ kann nicht gelesen werden: %2</translation>
        </message>
        <message>
            <source>"%1" is too large.</source>
            <translation>„%1“ ist zu groß.</translation>
        </message>
        <message>
            <source>"%1" was changed by another program while it was read.</source>
            <translation>„%1“ wurde von einem anderen Programm geändert, während es gelesen wurde.</translation>
        </message>
        <message>
            <source>"%1": %2</source>
            <translation>„%1“: %2</translation>
        </message>
        <message>
            <source>Not a readable archive: %1</source>
            <translation>Kein lesbares Archiv: %1</translation>
        </message>
        <message>
            <source>Broken property list: %1</source>
            <translation>Beschädigte Eigenschaftsliste: %1</translation>
        </message>
        <message>
            <source>object %1: %2</source>
            <translation>Objekt %1: %2</translation>
        </message>
        <message>
            <source>not a binary property list</source>
            <translation>keine binäre Eigenschaftsliste</translation>
        </message>
        <message>
            <source>bad trailer</source>
            <translation>fehlerhafter Dateiabschluss</translation>
        </message>
        <message>
            <source>bad object count</source>
            <translation>fehlerhafte Objektanzahl</translation>
        </message>
        <message>
            <source>offset table out of range</source>
            <translation>Positionstabelle außerhalb der Datei</translation>
        </message>
        <message>
            <source>reference out of range</source>
            <translation>Verweis außerhalb des gültigen Bereichs</translation>
        </message>
        <message>
            <source>object offset out of range</source>
            <translation>Objektposition außerhalb der Datei</translation>
        </message>
        <message>
            <source>object runs past its end</source>
            <translation>Objekt reicht über das Dateiende hinaus</translation>
        </message>
        <message>
            <source>bad length</source>
            <translation>fehlerhafte Länge</translation>
        </message>
        <message>
            <source>unknown object</source>
            <translation>unbekanntes Objekt</translation>
        </message>
        <message>
            <source>bad integer</source>
            <translation>fehlerhafte Ganzzahl</translation>
        </message>
        <message>
            <source>bad real</source>
            <translation>fehlerhafte Kommazahl</translation>
        </message>
        <message>
            <source>bad date</source>
            <translation>fehlerhaftes Datum</translation>
        </message>
        <message>
            <source>bad uid</source>
            <translation>fehlerhafte Objektkennung</translation>
        </message>
        <message>
            <source>the file is not a binary property list</source>
            <translation>die Datei ist keine binäre Eigenschaftsliste</translation>
        </message>
        <message>
            <source>the file is not a keyed archive</source>
            <translation>die Datei ist kein Schlüsselarchiv</translation>
        </message>
        <message>
            <source>the archive holds no objects</source>
            <translation>das Archiv enthält keine Objekte</translation>
        </message>
        <message>
            <source>the archive has no top object</source>
            <translation>das Archiv hat kein oberstes Objekt</translation>
        </message>
        <message>
            <source>too many objects</source>
            <translation>zu viele Objekte</translation>
        </message>
        <message>
            <source>dictionary key is not a text</source>
            <translation>ein Schlüssel eines Verzeichnisses ist kein Text</translation>
        </message>
        <message>
            <source>broken object</source>
            <translation>beschädigtes Objekt</translation>
        </message>
    </context>
</TS>
