10 ' Mode 8 with a background of bands and a sprite moved by arrow keys with PUT PSET over a black lane
20 ' keys: Right Right Right Right Down Down Right Up Left q
30 ' end: Ok
40 SCREEN 8
50 FOR I = 0 TO 9: LINE (0, I * 20)-(639, I * 20 + 9), I + 1, BF: NEXT I
60 DIM S%(60)
70 LINE (0, 0)-(15, 7), 0, BF: LINE (1, 1)-(14, 6), 15, B: LINE (4, 3)-(11, 4), 12, BF
80 GET (0, 0)-(15, 7), S%
90 X = 16: Y = 60
100 PUT (X, Y), S%, PSET
110 K$ = INKEY$: IF K$ = "" THEN 110
120 IF K$ = "q" THEN END
130 DX = 0: DY = 0
140 IF K$ = CHR$(0) + "M" THEN DX = 16
150 IF K$ = CHR$(0) + "K" THEN DX = -16
160 IF K$ = CHR$(0) + "P" THEN DY = 10
170 IF K$ = CHR$(0) + "H" THEN DY = -10
180 X = X + DX: Y = Y + DY: PUT (X, Y), S%, PSET
190 GOTO 110
