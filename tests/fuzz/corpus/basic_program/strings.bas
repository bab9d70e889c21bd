10 ' String functions: LEFT$, MID$, RIGHT$, LEN, CHR$, ASC, STR$, VAL and joining with +
20 ' end: Ok
30 A$ = "PUPILS DRAW SPRITES"
40 PRINT LEFT$(A$, 6); "|"; MID$(A$, 8, 4); "|"; RIGHT$(A$, 7); "|"; MID$(A$, 13)
50 PRINT LEN(A$); LEN(""); ASC("A"); ASC(A$); CHR$(66); CHR$(97 + 2)
60 PRINT STR$(42); STR$(-3.5); "<"; VAL("12.5E1"); VAL("  -7xyz"); VAL("abc")
70 B$ = "": FOR I = 1 TO 5: B$ = B$ + CHR$(64 + I): NEXT I: PRINT B$
80 PRINT LEFT$(A$, 0); "["; RIGHT$(A$, 99); "]"; MID$(A$, 30); "."
90 PRINT A$ = "PUPILS DRAW SPRITES"; "ABC" < "ABD"; "B" > "ABC"
100 END
