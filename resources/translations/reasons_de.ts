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
            <source>Write error: %1</source>
            <translation>Schreibfehler: %1</translation>
        </message>
        <message>
            <source>Read error: %1</source>
            <translation>Lesefehler: %1</translation>
        </message>
        <message>
            <source>Seek error: %1</source>
            <translation>Fehler beim Positionieren in der Datei: %1</translation>
        </message>
        <message>
            <source>Tell error: %1</source>
            <translation>Fehler beim Bestimmen der Position in der Datei: %1</translation>
        </message>
        <message>
            <source>Failure to create temporary file: %1</source>
            <translation>Die temporäre Datei kann nicht angelegt werden: %1</translation>
        </message>
        <message>
            <source>Renaming temporary file failed: %1</source>
            <translation>Die temporäre Datei kann nicht umbenannt werden: %1</translation>
        </message>
        <message>
            <source>Closing zip archive failed: %1</source>
            <translation>Das Zip-Archiv kann nicht abgeschlossen werden: %1</translation>
        </message>
        <message>
            <source>Can&apos;t open file: %1</source>
            <translation>Die Datei kann nicht geöffnet werden: %1</translation>
        </message>
        <message>
            <source>The backup folder "%1" does not exist.</source>
            <translation>Der Ordner der Sicherungen „%1“ existiert nicht.</translation>
        </message>
        <message>
            <source>The folder "%1" does not exist.</source>
            <translation>Der Ordner „%1“ existiert nicht.</translation>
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
        <message>
            <source>The property list cannot be read: %1 (line %2).</source>
            <translation>Die Eigenschaftsliste kann nicht gelesen werden: %1 (Zeile %2).</translation>
        </message>
        <message>
            <source>The property list cannot be read: %1.</source>
            <translation>Die Eigenschaftsliste kann nicht gelesen werden: %1.</translation>
        </message>
        <message>
            <source>The property list is empty.</source>
            <translation>Die Eigenschaftsliste ist leer.</translation>
        </message>
        <message>
            <source>it is not an XML property list</source>
            <translation>sie ist keine XML-Eigenschaftsliste</translation>
        </message>
        <message>
            <source>it holds a NUL character</source>
            <translation>sie enthält ein NUL-Zeichen</translation>
        </message>
        <message>
            <source>the property list holds no value</source>
            <translation>die Eigenschaftsliste enthält keinen Wert</translation>
        </message>
        <message>
            <source>it declares entities</source>
            <translation>sie deklariert Entitäten</translation>
        </message>
        <message>
            <source>unknown entity &quot;%1&quot;</source>
            <translation>unbekannte Entität „%1“</translation>
        </message>
        <message>
            <source>text outside a value</source>
            <translation>Text außerhalb eines Werts</translation>
        </message>
        <message>
            <source>unexpected content</source>
            <translation>unerwarteter Inhalt</translation>
        </message>
        <message>
            <source>a value outside &lt;plist&gt;</source>
            <translation>ein Wert außerhalb von &lt;plist&gt;</translation>
        </message>
        <message>
            <source>more than one value in &lt;plist&gt;</source>
            <translation>mehr als ein Wert in &lt;plist&gt;</translation>
        </message>
        <message>
            <source>a value without a key</source>
            <translation>ein Wert ohne Schlüssel</translation>
        </message>
        <message>
            <source>an element inside &lt;%1&gt;</source>
            <translation>ein Element innerhalb von &lt;%1&gt;</translation>
        </message>
        <message>
            <source>the root element is not &lt;plist&gt;</source>
            <translation>das Wurzelelement ist nicht &lt;plist&gt;</translation>
        </message>
        <message>
            <source>it is nested more than %1 levels deep</source>
            <translation>sie ist mehr als %1 Ebenen tief verschachtelt</translation>
        </message>
        <message>
            <source>a key outside a dictionary</source>
            <translation>ein Schlüssel außerhalb eines Verzeichnisses</translation>
        </message>
        <message>
            <source>a key without a value</source>
            <translation>ein Schlüssel ohne Wert</translation>
        </message>
        <message>
            <source>unknown element &lt;%1&gt;</source>
            <translation>unbekanntes Element &lt;%1&gt;</translation>
        </message>
        <message>
            <source>text inside &lt;%1&gt;</source>
            <translation>Text innerhalb von &lt;%1&gt;</translation>
        </message>
        <message>
            <source>an integer is not a number</source>
            <translation>eine Ganzzahl ist keine Zahl</translation>
        </message>
        <message>
            <source>an integer is out of range</source>
            <translation>eine Ganzzahl liegt außerhalb des gültigen Bereichs</translation>
        </message>
        <message>
            <source>a real is not a number</source>
            <translation>eine Kommazahl ist keine Zahl</translation>
        </message>
        <message>
            <source>a real is out of range</source>
            <translation>eine Kommazahl ist zu groß</translation>
        </message>
        <message>
            <source>a date is not of the form YYYY-MM-DDTHH:MM:SSZ</source>
            <translation>ein Datum hat nicht die Form YYYY-MM-DDTHH:MM:SSZ</translation>
        </message>
        <message>
            <source>a date names a day or time the calendar lacks</source>
            <translation>ein Datum nennt einen Tag oder eine Uhrzeit, die es im Kalender nicht gibt</translation>
        </message>
        <message>
            <source>a date lies outside the years 1000 to 9999</source>
            <translation>ein Datum liegt außerhalb der Jahre 1000 bis 9999</translation>
        </message>
        <message>
            <source>data is not Base64</source>
            <translation>Daten sind nicht in Base64 geschrieben</translation>
        </message>
        <message>
            <source>an attribute name is not an XML name</source>
            <translation>ein Attributname ist kein XML-Name</translation>
        </message>
        <message>
            <source>the document type declaration is not well-formed</source>
            <translation>die Dokumenttyp-Deklaration ist nicht wohlgeformt</translation>
        </message>
        <message>
            <source>a document type declaration outside the prolog</source>
            <translation>eine Dokumenttyp-Deklaration außerhalb des Prologs</translation>
        </message>
        <message>
            <source>The settings file &quot;%1&quot; could not be read (%2). The unreadable file is kept as &quot;%3&quot;.</source>
            <translation>Die Einstellungsdatei „%1“ konnte nicht gelesen werden (%2). Die unlesbare Datei wird als „%3“ aufbewahrt.</translation>
        </message>
        <message>
            <source>the file is larger than %1 MB</source>
            <translation>die Datei ist größer als %1 MB</translation>
        </message>
        <message>
            <source>it holds no dictionary of settings</source>
            <translation>sie enthält kein Verzeichnis von Einstellungen</translation>
        </message>
        <message>
            <source>The settings were not saved: the unreadable settings file &quot;%1&quot; could not be renamed to &quot;%2&quot;, and it is not overwritten.</source>
            <translation>Die Einstellungen wurden nicht gesichert: Die unlesbare Einstellungsdatei „%1“ konnte nicht in „%2“ umbenannt werden und wird nicht überschrieben.</translation>
        </message>
        <message>
            <source>The settings were not saved: the folder &quot;%1&quot; cannot be created.</source>
            <translation>Die Einstellungen wurden nicht gesichert: Der Ordner „%1“ kann nicht angelegt werden.</translation>
        </message>
        <message>
            <source>The settings were not saved, because the settings file could not be read back (%1). The settings file keeps its earlier content.</source>
            <translation>Die Einstellungen wurden nicht gesichert, weil die Einstellungsdatei nicht zurückgelesen werden konnte (%1). Die Einstellungsdatei behält ihren bisherigen Inhalt.</translation>
        </message>
        <message>
            <source>The settings were not saved. %1</source>
            <translation>Die Einstellungen wurden nicht gesichert. %1</translation>
        </message>
    </context>
</TS>
