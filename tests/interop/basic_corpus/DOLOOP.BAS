10 ' Loops in the numbered form with WHILE; its QBasic-style twin does the same with DO/LOOP WHILE and UNTIL
20 ' end: Ok
30 SCREEN 7
40 N = 0
50 WHILE N < 10
60 LINE (N * 20, 0)-(N * 20 + 15, 50), N + 1, BF: N = N + 1
70 WEND
80 N = 0: S = 0
90 S = S + N: N = N + 1: IF N <= 20 THEN 90
100 PRINT S
110 N = 5
120 N = N - 1: PSET (N * 30, 100), 14: IF NOT (N = 0) THEN 120
130 PRINT N
140 END
