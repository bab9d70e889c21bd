10 ' POINT reads the screen back: a drawing tested pixel by pixel and copied with PSET
20 ' end: Ok
30 SCREEN 7
40 CIRCLE (30, 30), 20, 12: LINE (10, 10)-(50, 50), 9
50 FOR Y = 0 TO 60: FOR X = 0 TO 60
60 C = POINT(X, Y): IF C <> 0 THEN PSET (X + 200, Y + 100), 15 - C
70 NEXT X, Y
80 PRINT POINT(30, 10); POINT(10, 10); POINT(0, 0); POINT(500, 5)
90 END
