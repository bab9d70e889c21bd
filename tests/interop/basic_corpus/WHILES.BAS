10 ' WHILE/WEND nested, and a loop whose condition is false at the start
20 ' end: Ok
30 SCREEN 8
40 Y = 0
50 WHILE Y < 190
60 X = 0
70 WHILE X < 600: PSET (X, Y), (X + Y) MOD 15 + 1: X = X + 13: WEND
80 Y = Y + 9
90 WEND
100 WHILE 0: PRINT "never": WEND
110 PRINT Y
120 END
