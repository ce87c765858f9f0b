<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="en">
    <!-- English texts of the attachments, only for keys that are not already the English text (one entry so the pair is never empty). See src/platform/localization.h. -->
    <context>
        <name>Selvano</name>
        <message>
            <source>Attachment</source>
            <translation>Attachment</translation>
        </message>
    </context>
</TS>
