10 ' Circles in mode 9, whose pixels are not square: the aspect BASIC gives them
20 ' end: Ok
30 SCREEN 9
40 FOR R = 5 TO 170 STEP 15: CIRCLE (320, 175), R, R \ 15 + 1: NEXT R
50 CIRCLE (50, 50), 40, 15: CIRCLE (600, 300), 60, 4
60 END
