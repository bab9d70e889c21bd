10 ' A transparent sprite: its mask PUT with AND and its image with OR over a background, in mode 9
20 ' keys: Right Right Right Right q
30 ' end: Ok
40 SCREEN 9
50 DIM IMG%(150), MSK%(150), BK%(150)
60 CIRCLE (8, 8), 6, 13: PAINT (8, 8), 13, 13
70 GET (0, 0)-(16, 16), IMG%
80 LINE (0, 0)-(16, 16), 15, BF: CIRCLE (8, 8), 6, 0: PAINT (8, 8), 0, 0
90 GET (0, 0)-(16, 16), MSK%
100 CLS
110 FOR Y = 0 TO 349 STEP 10: LINE (0, Y)-(639, Y + 4), Y \ 10 MOD 7 + 1, BF: NEXT Y
120 X = 50: Y = 100
130 GET (X, Y)-(X + 16, Y + 16), BK%
140 PUT (X, Y), MSK%, AND: PUT (X, Y), IMG%, OR
150 K$ = INKEY$: IF K$ = "" THEN 150
160 IF K$ = "q" THEN END
170 PUT (X, Y), BK%, PSET
180 X = X + 13
190 GOTO 130
