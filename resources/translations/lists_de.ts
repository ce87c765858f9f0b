<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <!-- German texts of the reorderable lists, deleting entries and copying entries between tabs. The source of each message is its lookup key (see src/platform/localization.h). -->
    <context>
        <name>Selvano</name>
        <message>
            <source>Delete Account</source>
            <translation>Konto löschen</translation>
        </message>
        <message>
            <source>Deleting accounts is permanent and cannot be undone. In existing entries those applied accounts will, of course, not be removed. However, this may affect some reports that rely on a chart of accounts. Do you really want to delete the selected account?</source>
            <translation>Das Löschen von Konten ist endgültig und kann nicht rückgängig gemacht werden. In bestehenden Posten bleiben die verwendeten Konten selbstverständlich erhalten. Berichte, die auf einem Kontenrahmen beruhen, können sich dadurch jedoch ändern. Möchtest du das ausgewählte Konto wirklich löschen?</translation>
        </message>
        <message>
            <source>Delete Category</source>
            <translation>Kategorie löschen</translation>
        </message>
        <message>
            <source>Deleting categories is permanent and cannot be undone. In existing entries those applied categories will, of course, not be removed. Do you really want to delete the selected category?</source>
            <translation>Das Löschen von Kategorien ist endgültig und kann nicht rückgängig gemacht werden. In bestehenden Posten bleiben die verwendeten Kategorien selbstverständlich erhalten. Möchtest du die ausgewählte Kategorie wirklich löschen?</translation>
        </message>
        <message>
            <source>Delete Template</source>
            <translation>Vorlage löschen</translation>
        </message>
        <message>
            <source>Deleting templates is permanent and cannot be undone. Do you really want to delete the selected template?</source>
            <translation>Das Löschen von Vorlagen ist endgültig und kann nicht rückgängig gemacht werden. Möchtest du die ausgewählte Vorlage wirklich löschen?</translation>
        </message>
        <message>
            <source>The corresponding tab is already marked as used for a VAT declaration. Do you really want to delete the selected entry?</source>
            <translation>Die zugehörige Abrechnung ist bereits als für eine Umsatzsteuer-Voranmeldung verwendet markiert. Möchtest du den ausgewählten Posten wirklich löschen?</translation>
        </message>
        <message>
            <source>Deleting entries is permanent and cannot be undone. Do you really want to delete the selected entry?</source>
            <translation>Das Löschen von Posten ist endgültig und kann nicht rückgängig gemacht werden. Möchtest du den ausgewählten Posten wirklich löschen?</translation>
        </message>
        <message>
            <source>Hint</source>
            <translation>Hinweis</translation>
        </message>
        <message>
            <source>Please use the 'File' menu commands for importing files/entroes from other apps.</source>
            <translation>Bitte verwende die Befehle im Menü „Datei“, um Dateien oder Posten aus anderen Programmen zu importieren.</translation>
        </message>
        <message>
            <source>This is the first time you 'drop' an entry into another tab. You need to know that by design brevalo does not delete the old one in order to avoid 'lost' entries. You may have to do this by hand. This also applies to possible corresponding ledger entries. Please keep this in mind.</source>
            <translation>Du hast zum ersten Mal einen Posten in eine andere Abrechnung gezogen. Bitte beachte: Selvano löscht den ursprünglichen Posten absichtlich nicht, damit keine Posten „verloren“ gehen. Gegebenenfalls musst du ihn von Hand löschen. Das gilt auch für zugehörige Einträge in Kassenbuch, Abschreibungen und Inventar. Bitte denk daran.</translation>
        </message>
        <message>
            <source>Entry could not be copied.</source>
            <translation>Der Posten konnte nicht kopiert werden.</translation>
        </message>
    </context>
</TS>
