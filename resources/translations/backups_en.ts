<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="en">
    <!-- English texts of the data folders and zip backups, only where the key is not the English text. See src/platform/localization.h. -->
    <context>
        <name>Selvano</name>
        <message>
            <source>Please don't forget to make periodic backups and to enable the Time Machine.</source>
            <translation>Please don't forget to make periodic backups: switch on Selvano's zip backups in the preferences under “Data” and copy their backup folder to another drive from time to time.</translation>
        </message>
    </context>
</TS>
