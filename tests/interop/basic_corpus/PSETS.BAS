10 ' PSET and PRESET in patterns, with and without a colour, and POINT read back
20 ' end: Ok
30 SCREEN 7: COLOR 11
40 FOR Y = 0 TO 199 STEP 3: FOR X = (Y MOD 7) TO 319 STEP 11: PSET (X, Y): NEXT X: NEXT Y
50 FOR X = 0 TO 319 STEP 2: PSET (X, 100), X MOD 16: PRESET (X + 1, 101): NEXT X
60 PSET (-5, 10), 4: PSET (400, 10), 4: PSET (10, 250), 4
70 C = POINT(0, 100) + POINT(2, 100) * 2 + POINT(10, 101)
80 LOCATE 1, 1: PRINT C; POINT(-1, -1); POINT(2, 0)
90 END
