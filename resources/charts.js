/* The chart script of the custom reports' chart page.
   Selvano draws the bars of the page itself; its report view runs no script,
   so this file has no effect. It is copied once into the program's support
   folder and inserted into every chart page, with the currency (%CURRENCY%)
   filled in. */
