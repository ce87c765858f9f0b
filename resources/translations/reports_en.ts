<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="en">
    <!-- English texts of the annual reports, only for keys that are not already the English text. See src/platform/localization.h. -->
    <context>
        <name>Selvano</name>
    </context>
</TS>
