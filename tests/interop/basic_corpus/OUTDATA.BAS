10 ' READ past the last DATA on purpose: the error and its line
20 ' end: Out of DATA in 60
30 SCREEN 7: LINE (10, 10)-(100, 100), 3, BF
40 DATA 1, 2, 3
50 FOR I = 1 TO 3: READ A: PRINT A;: NEXT I
60 READ B
70 PRINT "not reached"
