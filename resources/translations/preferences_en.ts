<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="en">
    <!-- English texts of the preferences window, only for keys that are not already the English text. See src/platform/localization.h. -->
    <context>
        <name>Selvano</name>
        <message>
            <source>CategoriesPaneIntro</source>
            <translation>The categories of the selected client.</translation>
        </message>
        <message>
            <source>AccountsPaneIntro</source>
            <translation>The chart of accounts of the selected client.</translation>
        </message>
        <message>
            <source>TemplatesPaneIntro</source>
            <translation>The entry templates of the selected client.</translation>
        </message>
        <message>
            <source>ClientsPaneIntro</source>
            <translation>Select a client to edit its company data.</translation>
        </message>
        <message>
            <source>GeneralHelpText</source>
            <translation>How reports and printouts look, and what Selvano shows you. Each setting counts from the next report on.</translation>
        </message>
        <message>
            <source>DataHelpText</source>
            <translation>Where Selvano keeps your database, its backups and the files attached to entries. Choose each folder with its button; the database, backup and attachments folders must differ. With backups switched on, every start makes a backup of the database folder.</translation>
        </message>
        <message>
            <source>CategoriesHelpText</source>
            <translation>Categories group your entries, for example office supplies or travel. Double-click a title to change it. Entries keep their category when it is removed here.</translation>
        </message>
        <message>
            <source>AccountsHelpText</source>
            <translation>The chart of accounts of the selected client. Double-click a number or title to change it. The charts menu loads a chart that comes with Selvano, or adds accounts from a CSV file.</translation>
        </message>
        <message>
            <source>TemplatesHelpText</source>
            <translation>Templates hold what an entry takes over in one step: description, category, account, amount and VAT. Make one from an entry in the entry window, or add an empty one here.</translation>
        </message>
        <message>
            <source>ClientsHelpText</source>
            <translation>Every client keeps its own years, accounts, categories and templates. The company, tax number and currency of the selected client appear on reports, exports and the VAT pre-return.</translation>
        </message>
    </context>
</TS>
