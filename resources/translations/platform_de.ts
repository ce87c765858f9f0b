<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <!-- German texts. The source of each message is its lookup key (see src/platform/localization.h). -->
    <context>
        <name>Selvano</name>
        <message>
            <source>Show Calendar</source>
            <translation>Kalender zeigen</translation>
        </message>
        <message>
            <source>"%1" is not a date. Please type a date such as %2.</source>
            <translation>„%1“ ist kein Datum. Bitte gib ein Datum wie %2 ein.</translation>
        </message>
        <message>
            <source>The settings could not be read. Selvano starts with its default settings.</source>
            <translation>Die Einstellungen konnten nicht gelesen werden. Selvano startet mit den voreingestellten Einstellungen.</translation>
        </message>
        <message>
            <source>The settings could not be saved. Changes of the settings made now may be lost when Selvano ends.</source>
            <translation>Die Einstellungen konnten nicht gesichert werden. Jetzt geänderte Einstellungen gehen beim Beenden von Selvano möglicherweise verloren.</translation>
        </message>
        <message>
            <source>The database is open in another Selvano.</source>
            <translation>Die Datenbank ist in einem anderen Selvano geöffnet.</translation>
        </message>
        <message>
            <source>Only one Selvano at a time may work with a database, or one would erase what the other saved. Please quit the other Selvano first. This one ends without changing anything.</source>
            <translation>Mit einer Datenbank darf immer nur ein Selvano zugleich arbeiten, sonst würde das eine löschen, was das andere gesichert hat. Bitte beende zuerst das andere Selvano. Dieses Programm wird jetzt beendet, ohne etwas zu ändern.</translation>
        </message>
        <message>
            <source>The lock file of the database cannot be opened.</source>
            <translation>Die Sperrdatei der Datenbank kann nicht geöffnet werden.</translation>
        </message>
        <message>
            <source>Selvano cannot open the lock file “%1”: %2.</source>
            <translation>Selvano kann die Sperrdatei „%1“ nicht öffnen: %2.</translation>
        </message>
        <message>
            <source>The lock file keeps two Selvanos from working with the same database at once. This one ends without changing anything.</source>
            <translation>Die Sperrdatei verhindert, dass Selvano zweimal zugleich mit derselben Datenbank arbeitet. Dieses Programm wird jetzt beendet, ohne etwas zu ändern.</translation>
        </message>
        <message>
            <source>If the data folder is shared with another user, its owner can make the lock file readable, and the database readable and writable, for you.</source>
            <translation>Teilst du den Datenordner mit einem anderen Benutzer, kann der Eigentümer des Ordners die Sperrdatei für dich lesbar und die Datenbank für dich les- und schreibbar machen.</translation>
        </message>
        <message>
            <source>A folder stands where the lock file belongs. Please rename that folder or move it out of the data folder, then start Selvano again.</source>
            <translation>An der Stelle der Sperrdatei liegt ein Ordner. Bitte benenne diesen Ordner um oder verschiebe ihn aus dem Datenordner und starte Selvano dann erneut.</translation>
        </message>
    </context>
</TS>
