10 ' CIRCLE of many radii and colours in mode 7, with centres near and past the edges
20 ' end: Ok
30 SCREEN 7
40 FOR R = 2 TO 90 STEP 8: CIRCLE (160, 100), R, R MOD 15 + 1: NEXT R
50 CIRCLE (0, 0), 30, 14: CIRCLE (319, 199), 45, 10: CIRCLE (-10, 100), 20, 12
60 CIRCLE (160, 100), 0, 15
70 CIRCLE (300, 20), 120, 13
80 END
