10 ' The functions INT, FIX, ABS, SGN, SQR, SIN and COS, printed and used to draw a wave
20 ' end: Ok
30 PRINT INT(2.7); INT(-2.7); FIX(2.7); FIX(-2.7); ABS(-4); SGN(-3); SGN(0); SGN(9)
40 PRINT SQR(2); SQR(16); SIN(1); COS(1); SIN(0); COS(0)
50 SCREEN 7
60 FOR X = 0 TO 319: PSET (X, 100 + INT(SIN(X / 20) * 40)), 14: PSET (X, 100 + COS(X / 30) * 30), 11: NEXT X
70 END
