10 ' PAINT fills shapes up to their border colour: a circle, a box, a region between lines
20 ' end: Ok
30 SCREEN 7
40 CIRCLE (80, 100), 50, 14: PAINT (80, 100), 2, 14
50 LINE (180, 40)-(300, 160), 9, B: PAINT (200, 100), 9
60 LINE (150, 0)-(170, 199), 5: LINE (170, 0)-(150, 199), 5
70 PAINT (160, 10), 12, 5
80 PAINT (1, 1), 3, 14
90 END
