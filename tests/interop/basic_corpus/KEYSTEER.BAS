10 ' A snake steered by arrow keys leaves a trail of PSETs, keys read with INKEY$ until q
20 ' keys: Right Right Right Down Down Down Left Left Up "q"
30 ' end: Ok
40 SCREEN 7
50 X = 160: Y = 100: DX = 1: DY = 0
60 K$ = INKEY$: IF K$ = "" THEN 60
70 IF K$ = CHR$(0) + "M" THEN DX = 1: DY = 0
80 IF K$ = CHR$(0) + "K" THEN DX = -1: DY = 0
90 IF K$ = CHR$(0) + "H" THEN DX = 0: DY = -1
100 IF K$ = CHR$(0) + "P" THEN DX = 0: DY = 1
110 FOR S = 1 TO 12: X = X + DX: Y = Y + DY: PSET (X, Y), 14: NEXT S
120 IF K$ <> "q" THEN 60
130 LOCATE 1, 1: PRINT X; Y
140 END
