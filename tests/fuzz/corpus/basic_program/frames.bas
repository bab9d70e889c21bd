10 ' Frame cycling: three frames taken with GET, shown in turn with PUT PSET, a TIMER pause between
20 ' end: Ok
30 SCREEN 7
40 DIM F0%(50), F1%(50), F2%(50)
50 FOR K = 0 TO 2
60 LINE (0, 0)-(9, 9), 0, BF: LINE (K * 3, 0)-(K * 3 + 3, 9), K + 10, BF
70 IF K = 0 THEN GET (0, 0)-(9, 9), F0% ELSE IF K = 1 THEN GET (0, 0)-(9, 9), F1% ELSE GET (0, 0)-(9, 9), F2%
80 NEXT K
90 CLS
100 FOR S = 0 TO 40
110 F = S MOD 3: IF F = 0 THEN PUT (S * 7, 90), F0%, PSET ELSE IF F = 1 THEN PUT (S * 7, 90), F1%, PSET ELSE PUT (S * 7, 90), F2%, PSET
120 T! = TIMER: WHILE TIMER < T! + .1: WEND
130 NEXT S
140 END
