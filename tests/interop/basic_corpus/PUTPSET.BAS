10 ' PUT with PSET walks a block across a striped background, each step covering the last
20 ' end: Ok
30 SCREEN 7
40 FOR I = 0 TO 319 STEP 4: LINE (I, 0)-(I, 199), I MOD 15 + 1: NEXT I
50 DIM B%(60)
60 LINE (0, 0)-(11, 9), 0, BF: LINE (1, 1)-(10, 8), 12, B: PSET (5, 5), 15
70 GET (0, 0)-(11, 9), B%
80 FOR X = 20 TO 200 STEP 9
90 PUT (X, 100), B%, PSET
100 NEXT X
110 END
