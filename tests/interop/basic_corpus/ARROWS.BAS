10 ' A sprite drawn with LINE BF, taken with GET and moved by the arrow keys with PUT XOR; q ends
20 ' keys: Right Right Right Down Down Left Up Right q
30 ' end: Ok
40 SCREEN 7: CLS
50 DIM SHIP%(40)
60 LINE (0, 0)-(9, 7), 14, BF: LINE (2, 2)-(7, 5), 4, BF
70 GET (0, 0)-(9, 7), SHIP%
80 CLS: LINE (0, 150)-(319, 199), 2, BF
90 X = 100: Y = 80: PUT (X, Y), SHIP%
100 K$ = INKEY$: IF K$ = "" THEN 100
110 PUT (X, Y), SHIP%
120 IF K$ = CHR$(0) + "M" THEN X = X + 6
130 IF K$ = CHR$(0) + "K" THEN X = X - 6
140 IF K$ = CHR$(0) + "H" THEN Y = Y - 5
150 IF K$ = CHR$(0) + "P" THEN Y = Y + 5
160 PUT (X, Y), SHIP%
170 IF K$ <> "q" THEN 100
180 END
