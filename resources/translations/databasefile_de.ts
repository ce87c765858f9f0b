<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <!-- German texts of the database file: a file changed by another program, a quit after a failed save.
         The source of each message is its lookup key (see src/platform/localization.h). -->
    <context>
        <name>Selvano</name>
        <message>
            <source>The database was changed by another program.</source>
            <translation>Die Datenbank wurde von einem anderen Programm geändert.</translation>
        </message>
        <message>
            <source>The database file was changed or replaced outside Selvano since Selvano last read or saved it (for example by a sync service, a restore by hand or a Selvano on another computer). Selvano has not saved over it.</source>
            <translation>Die Datenbankdatei wurde außerhalb von Selvano geändert oder ersetzt, seit Selvano sie zuletzt gelesen oder gesichert hat (zum Beispiel von einem Sync-Dienst, einer Wiederherstellung von Hand oder einem Selvano auf einem anderen Computer). Selvano hat sie nicht überschrieben.</translation>
        </message>
        <message>
            <source>Open Changed File: Selvano first saves its own data beside it as “%1”, then shows the changed file.</source>
            <translation>Geänderte Datei öffnen: Selvano sichert zuerst seine eigenen Daten daneben als „%1“ und zeigt dann die geänderte Datei.</translation>
        </message>
        <message>
            <source>Keep Selvano&apos;s Data: Selvano first moves the changed file aside as “%1”, then saves its own data.</source>
            <translation>Selvanos Daten behalten: Selvano legt die geänderte Datei zuerst als „%1“ beiseite und sichert dann seine eigenen Daten.</translation>
        </message>
        <message>
            <source>Decide Later: Selvano saves its own data beside it as “%1” and leaves the changed file as it is.</source>
            <translation>Später entscheiden: Selvano sichert seine eigenen Daten daneben als „%1“ und lässt die geänderte Datei, wie sie ist.</translation>
        </message>
        <message>
            <source>Decide Later: nothing is saved until you choose; Selvano asks again when you save or quit.</source>
            <translation>Später entscheiden: Bis du wählst, wird nichts gesichert; Selvano fragt wieder, wenn du sicherst oder Selvano beendest.</translation>
        </message>
        <message>
            <source>A file Selvano puts beside the database stays in the folder below until you remove it. To undo a choice later, “%1” reads it back: “%2” holds Selvano&apos;s data, “%3” the changed file.</source>
            <translation>Eine Datei, die Selvano neben die Datenbank legt, bleibt im unten genannten Ordner, bis du sie entfernst. Um eine Wahl später rückgängig zu machen, liest „%1“ sie wieder ein: „%2“ enthält Selvanos Daten, „%3“ die geänderte Datei.</translation>
        </message>
        <message>
            <source>Folder:</source>
            <translation>Ordner:</translation>
        </message>
        <message>
            <source>Open Changed File</source>
            <translation>Geänderte Datei öffnen</translation>
        </message>
        <message>
            <source>Keep Selvano&apos;s Data</source>
            <translation>Selvanos Daten behalten</translation>
        </message>
        <message>
            <source>Decide Later</source>
            <translation>Später entscheiden</translation>
        </message>
        <message>
            <source>The changed database file cannot be moved aside, so Selvano does not save over it:</source>
            <translation>Die geänderte Datenbankdatei kann nicht beiseitegelegt werden, darum sichert Selvano nicht darüber:</translation>
        </message>
        <message>
            <source>Selvano cannot open the lock file “%1” of this folder: %2.</source>
            <translation>Selvano kann die Sperrdatei „%1“ dieses Ordners nicht öffnen: %2.</translation>
        </message>
        <message>
            <source>The lock file keeps two Selvanos from working with the same database at once, so Selvano saves nothing there. If the folder is shared with another user, its owner can make the lock file readable, and the database readable and writable, for you; or choose a folder of your own for the database.</source>
            <translation>Die Sperrdatei verhindert, dass Selvano zweimal zugleich mit derselben Datenbank arbeitet, darum sichert Selvano dort nichts. Teilst du den Ordner mit einem anderen Benutzer, kann der Eigentümer des Ordners die Sperrdatei für dich lesbar und die Datenbank für dich les- und schreibbar machen; oder wähle einen eigenen Ordner für die Datenbank.</translation>
        </message>
        <message>
            <source>A folder stands where the lock file belongs, so Selvano saves nothing there. Please rename that folder or move it elsewhere, or choose another folder for the database.</source>
            <translation>An der Stelle der Sperrdatei liegt ein Ordner, darum sichert Selvano dort nichts. Bitte benenne diesen Ordner um oder verschiebe ihn an einen anderen Ort, oder wähle einen anderen Ordner für die Datenbank.</translation>
        </message>
        <message>
            <source>Your changes could not be saved.</source>
            <translation>Deine Änderungen konnten nicht gesichert werden.</translation>
        </message>
        <message>
            <source>If you quit now, the changes since the last successful save are lost.</source>
            <translation>Wenn du Selvano jetzt beendest, gehen die Änderungen seit der letzten gelungenen Sicherung verloren.</translation>
        </message>
        <message>
            <source>Try Again</source>
            <translation>Erneut versuchen</translation>
        </message>
        <message>
            <source>Quit Without Saving</source>
            <translation>Beenden ohne Sichern</translation>
        </message>
    </context>
</TS>
